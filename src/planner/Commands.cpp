// The planner's commands. Each hands its work to the folder that does it: the
// dish lists', the day's, the start-up window's.

#include "planner/frmMain.h"

#include "days/KeepDayAs.h"
#include "days/frmDays.h"
#include "daysheet/DayCommands.h"
#include "dishcsv/DishCsvCommands.h"
#include "foodtable/FoodTableCommands.h"
#include "lists/DishesCommands.h"
#include "lists/ListChooser.h"
#include "model/day/DayPlan.h"
#include "model/day/LastDayFile.h"
#include "model/files/ListFolder.h"
#include "splash/frmSplash.h"
#include "targets/TargetsCommands.h"
#include "targets/frmTargets.h"
#include "widgets/Messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>

bool frmMain::About_Action()
{
    frmSplash::instance()->showAbout();
    return true;
}

void frmMain::pmBook_Change()
{
    m_chooser->rowChanged(AfterStart);
}

QStringList frmMain::refillChooserRows()
{
    return m_chooser->refillRows();
}

QString frmMain::chooserRowFile(int row) const
{
    return m_chooser->rowFile(row);
}

bool frmMain::DishesEditdishlist_Action()
{
    editDishList(m_list, *m_chooser, this);
    return true;
}

bool frmMain::DishesNewdishlist_Action()
{
    newDishList(m_list, *m_chooser, this);
    return true;
}

bool frmMain::DishesDuplicatelist_Action()
{
    duplicateDishList(m_list, *m_chooser, this);
    return true;
}

bool frmMain::DishesNewDishfromFoodTable_Action()
{
    newDishFromFoodTable(m_list, this);
    return true;
}

bool frmMain::DishesImportDishes_Action()
{
    importDishes(m_list, this);
    return true;
}

bool frmMain::DishesExportDishList_Action()
{
    exportDishList(m_list, this);
    return true;
}

DayPlan frmMain::currentDay() const
{
    QString listName = chooserRowText(m_list.dietfile());
    if (listName.isEmpty())
        listName = m_list.dietfile();
    return m_day.plan(listName);
}

bool frmMain::EditCopyDay_Action()
{
    copyDay(currentDay());
    return true;
}

bool frmMain::FilePrintDay_Action()
{
    printDay(currentDay(), this);
    return true;
}

bool frmMain::FileSaveDayasPDF_Action()
{
    saveDayAsPdf(currentDay(), this);
    return true;
}

bool frmMain::FileReopenLastDay_Action()
{
    const std::optional<DayToReopen> day = dayToReopen(m_list, this);
    if (!day)
        return true;
    // As the user's choices: fields, totals and meters follow.
    m_day.chooseAll(day->rows);
    if (day->shortfall.isEmpty())
        return true;
    // What Quit would keep now is less than the file holds: it stays as it
    // is until the user makes the day their own by choosing a dish.
    m_day.markPartlyReopened();
    sorry(day->shortfall, this);
    return true;
}

void frmMain::saveLastDay()
{
    if (const std::optional<LastDay> day = m_day.lastDayToKeep())
        keepLastDay(*day, this);
}

bool frmMain::FileDays_Action()
{
    frmDays::instance(m_list, m_day, this);
    return true;
}

bool frmMain::FileKeepDayAs_Action()
{
    keepDayAs(m_day, m_list, this);
    return true;
}

bool frmMain::EditTargets_Action()
{
    frmTargets::instance(m_day, this);
    return true;
}

bool frmMain::EditTargetsForWeekday_Action()
{
    return makeTargetsTheWeekdays(m_day, this);
}
