#include "app/CommandLine.h"
#include "app/SignalEnding.h"
#include "app/SingleInstance.h"
#include "planner/StartupGuard.h"
#include "planner/frmMain.h"
#include "widgets/Accessibility.h"
#include "widgets/IconPicture.h"
#include "widgets/Messages.h"
#include "widgets/ProgramStyle.h"
#include "widgets/myLib.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

const QString ProgramName = QStringLiteral("Plendrix");

void nameApplication()
{
    QCoreApplication::setApplicationName(ProgramName);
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

// Exit status of a start that found another Plendrix running on its data
// folder and could not bring it to the front (it was told "Sorry, "). One that
// could ends with status 0, as the user's Plendrix is then in front of them.
constexpr int AlreadyRunningStatus = 3;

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
    // Decoding the icon's pictures would hold up the planner's window; the
    // window takes its icon as soon as the event loop turns, before a task
    // bar could show it.
    QTimer::singleShot(0, &app, [] { QApplication::setWindowIcon(applicationIcon()); });
    QApplication::setStyle(new ProgramStyle);
    installAccessibility();

    // Before the planner, so that the lock is given up only after it has gone.
    SingleInstance instance;
    instance.prepare(myLib::dataFolderFor(ProgramName));
    // Until start-up holds the data folder a signal ends the program at once,
    // as nothing of this run can be lost yet; from then on it closes the
    // planner as Quit does, once the planner is up.
    std::unique_ptr<SignalEnding> ending;
    frmMain window;
    instance.setWindow(&window);
    SingleInstance::Claim claim = SingleInstance::Claim::Sole;
    setStartupGuard([&](const QString &dataFolder) {
        claim = instance.claim(dataFolder);
        switch (claim) {
        case SingleInstance::Claim::Sole:
        case SingleInstance::Claim::Unguarded:
            ending = std::make_unique<SignalEnding>();
            return true;
        case SingleInstance::Claim::Unreachable:
            sorry(QStringLiteral("Sorry, Plendrix is already running and I can't bring its window "
                                 "to the front. Please switch to it, or close it before starting "
                                 "Plendrix again."));
            return false;
        case SingleInstance::Claim::Raised:
            return false;
        }
        return false;
    });
    window.Event_Open();
    if (claim == SingleInstance::Claim::Raised)
        return EXIT_SUCCESS;
    if (claim == SingleInstance::Claim::Unreachable)
        return AlreadyRunningStatus;
    // Start-up has told the user why it cannot go on.
    if (window.quitRequested())
        return EXIT_FAILURE;
    if (ending)
        ending->watch(&window);
    return app.exec();
}
