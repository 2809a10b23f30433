#include "IconPicture.h"
#include "frmMain.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plendrix"));
    QApplication::setApplicationVersion(QStringLiteral("1.3"));
    // Lets the desktop match the windows with plendrix.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("plendrix"));
    QApplication::setWindowIcon(applicationIcon());

    frmMain window;
    window.Event_Open();
    // Start-up has told the user why it cannot go on.
    if (window.quitRequested())
        return EXIT_FAILURE;
    return app.exec();
}
