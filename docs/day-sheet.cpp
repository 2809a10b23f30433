// Writes the day sheet of the README's example day as a PDF: the day of
// docs/screenshot.png with the best suggested supper as dinner. Run by
// docs/day-sheet.sh, which renders the page to docs/day-sheet.png.

#include "ExampleDay.h"
#include "daysheet/DayDialogs.h"
#include "planner/frmMain.h"
#include "widgets/SaveDialog.h"

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output.pdf>\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    useFreshHome(home);

    QApplication app(argc, argv);

    frmMain window;
    if (!openExampleDay(window))
        return 1;
    window.BevelButton1_Action();
    window.lbSuggest->setCurrentItem(window.lbSuggest->topLevelItem(0));
    window.lbSuggest_DoubleClick();

    const QString output = QString::fromLocal8Bit(argv[1]);
    setFileDialogHook([&](const QString &) { return output; });
    bool failed = false;
    failOnSorry(failed);
    window.FileSaveDayasPDF_Action();
    return failed ? 1 : 0;
}
