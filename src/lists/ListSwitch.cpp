#include "planner/frmMain.h"

#include "editor/frmEditDish.h"
#include "model/ListFolder.h"
#include "widgets/Messages.h"
#include "widgets/myLib.h"

#include <QComboBox>
#include <QSignalBlocker>

void frmMain::pmBook_Change()
{
    const int row = pmBook->currentIndex();
    // While start-up or a commit fills the chooser its selection only follows
    // the current list; remember where, so a refused switch can go back there.
    if (!AfterStart) {
        m_bookRow = row;
        return;
    }
    if (row < 0)
        return;
    // A user's choice always moves the chooser to another row. Reselecting the
    // row it stands on is the commit making its just-written list current,
    // which is the editor's own list and so safe while the editor is open.
    if (frmEditDish::existing() && row != m_bookRow) {
        putChooserBack();
        sorry(QStringLiteral("Sorry, close the dish list editor before choosing another list: "
                             "its page belongs to the current list"),
              this);
        return;
    }
    // The file the row was listed from, whatever the letter case of its ".dat".
    QString fileName = chooserRowFile(row);
    if (fileName.isEmpty())
        fileName = pmBook->itemText(row) + DishListExtension;
    // The file is opened before anything is reset, so a list that has gone
    // since the chooser was filled leaves the day and the current list alone.
    QString error;
    if (!loadListFile(fileName, &error)) {
        putChooserBack();
        sorry(QStringLiteral("Sorry, the dish list \"%1\" could not be opened (%2), so the "
                             "current list stays")
                  .arg(fileName, error),
              this);
        return;
    }
    m_bookRow = row;
    FileChanged = true;
    dietfile = fileName;
}

void frmMain::putChooserBack()
{
    // Quietly: going back is not a choice, and must not run another switch.
    const QSignalBlocker blocker(pmBook);
    pmBook->setCurrentIndex(m_bookRow);
}

bool frmMain::loadListFile(const QString &fileName, QString *error)
{
    const QString path = myLib::dataFile(fileName);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("it is not a file of the data folder");
        return false;
    }
    const std::optional<DishLists> dishes = loadDishListFile(path, error);
    if (!dishes)
        return false;
    for (int m = 0; m < MealCount; ++m)
        resetMealPopup(m, Meals[size_t(m)].rebuiltRow0);
    appendDishes(*dishes);
    return true;
}

QStringList frmMain::refillChooserRows()
{
    const QStringList files = listedDishFiles(dataFolderFiles(myLib::ApplicationDataFolder()));
    const QStringList rows = chooserRows(files);
    pmBook->clear();
    // Each row keeps the name of the file it stands for: the row text alone
    // does not give it back ("Lunch.DAT", "a.dat.bak").
    for (qsizetype r = 0; r < rows.size(); ++r)
        pmBook->addItem(rows[r], files[r]);
    return rows;
}

QString frmMain::chooserRowFile(int row) const
{
    return pmBook->itemData(row).toString();
}
