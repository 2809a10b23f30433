#include "frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plendrix"));
    frmMain window;
    window.Event_Open();
    if (window.quitRequested())
        return 1;
    return app.exec();
}
