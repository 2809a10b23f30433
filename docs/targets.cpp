// Draws docs/targets.png: the real Targets window with a rest day and a
// training day for Tuesdays and Thursdays, on a Tuesday. Run by
// docs/targets.sh under an X server.

#include "model/day/CurrentDay.h"
#include "model/files/DataFolder.h"
#include "model/list/CurrentList.h"
#include "targets/frmTargets.h"
#include "widgets/IconPicture.h"
#include "widgets/Messages.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("HOME", home.path().toUtf8());

    QApplication app(argc, argv);
    QApplication::setWindowIcon(applicationIcon());
    bool failed = false;
    setSorryHook([&](const QString &message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        failed = true;
    });
    if (!myLib::setUpDataFolder(QStringLiteral("Plendrix")).isEmpty())
        return 1;

    const QDate tuesday(2026, 12, 15);
    CurrentList list;
    CurrentDay day(list, tuesday);
    day.changeTargetPlan([&](TargetPlan &plan) {
        const QString rest = QStringLiteral("Rest day");
        const QString training = QStringLiteral("Training day");
        plan.putSet(tuesday, {}, {rest, {QStringLiteral("20"), QStringLiteral("80")}, {}});
        plan.putSet(tuesday, {}, {training, {QStringLiteral("40"), QStringLiteral("100")}, {}});
        plan.setWeekdays(tuesday, {rest, training, rest, training, rest, rest, rest});
    });
    day.showDate(tuesday);
    frmTargets *window = frmTargets::instance(day, nullptr);

    QTimer::singleShot(500, &app, [&] {
        const bool saved = window->grab().save(QString::fromLocal8Bit(argv[1]));
        app.exit(saved && !failed ? 0 : 1);
    });
    return app.exec();
}
