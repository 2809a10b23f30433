// Draws docs/targets.png: the real Targets window with a rest day and a
// training day for Tuesdays and Thursdays, on a Tuesday. Run by
// docs/targets.sh under an X server.

#include "PictureSupport.h"
#include "model/day/CurrentDay.h"
#include "model/files/DataFolder.h"
#include "model/list/CurrentList.h"
#include "targets/frmTargets.h"
#include "widgets/IconPicture.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    useFreshHome(home);

    QApplication app(argc, argv);
    QApplication::setWindowIcon(applicationIcon());
    bool failed = false;
    failOnSorry(failed);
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

    return grabWhenDrawn(app, window, argv[1], failed);
}
