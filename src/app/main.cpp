#include "app/CommandLine.h"
#include "planner/frmMain.h"
#include "widgets/Accessibility.h"
#include "widgets/IconPicture.h"

#include <QApplication>

#include <cstdlib>
#include <optional>

namespace {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Plendrix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PLENDRIX_VERSION));
}

// --help and --version need no display, so a first look at the command line
// is taken before the application connects to one. A plain start has no
// arguments and skips it.
std::optional<int> answerBeforeDisplay(int &argc, char *argv[])
{
    if (argc < 2)
        return std::nullopt;
    const QCoreApplication core(argc, argv);
    nameApplication();
    return answerCommandLine(QCoreApplication::arguments(), false);
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = answerBeforeDisplay(argc, argv))
        return *status;
    QApplication app(argc, argv);
    nameApplication();
    if (argc > 1) {
        if (const std::optional<int> status =
                answerCommandLine(QCoreApplication::arguments(), true))
            return *status;
    }
    // Lets the desktop match the windows with their desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.plendrix.Plendrix"));
    QApplication::setWindowIcon(applicationIcon());
    installAccessibility();

    frmMain window;
    window.Event_Open();
    // Start-up has told the user why it cannot go on.
    if (window.quitRequested())
        return EXIT_FAILURE;
    return app.exec();
}
