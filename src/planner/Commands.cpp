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
#include "model/DayPlan.h"
#include "model/LastDayFile.h"
#include "model/ListFolder.h"
#include "splash/frmSplash.h"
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
    DayPlan day;
    day.listFile = dietfile;
    day.listName = chooserRowText(dietfile);
    if (day.listName.isEmpty())
        day.listName = dietfile;
    day.date = m_day.date();
    for (int m = 0; m < MealCount; ++m) {
        DayMeal &shown = day.meals[size_t(m)];
        shown.meal = Meals[size_t(m)].initialRow0;
        const int row = pm(m)->currentIndex();
        if (row > 0)
            shown.dish = meal(m).at(row).Name;
        shown.carb = efC(mealRow(m))->text();
        shown.prot = efP(mealRow(m))->text();
    }
    day.total = {efC(TotalRow)->text(), efP(TotalRow)->text()};
    day.target = {efC(TargetRow)->text(), efP(TargetRow)->text()};
    day.overUnder = {efC(OverUnderRow)->text(), efP(OverUnderRow)->text()};
    return day;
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
    // As a user's choice: fields, totals and meters follow.
    for (int m = 0; m < MealCount; ++m)
        selectRow(pm(m), day->rows[size_t(m)]);
    m_partlyReopenedDay.clear();
    if (day->shortfall.isEmpty())
        return true;
    // What Quit would keep now is less than the file holds: it stays as it
    // is until the user makes the day their own by choosing a dish.
    m_partlyReopenedDay = lastDayBytes(lastDayOf(currentDay()));
    sorry(day->shortfall, this);
    return true;
}

void frmMain::saveLastDay()
{
    keepLastDay(currentDay(), m_partlyReopenedDay, this);
}

void frmMain::dayChosen()
{
    m_dayIsUsers = true;
    keepDayShown();
}

void frmMain::keepDayShown()
{
    if (!m_dayIsUsers)
        return;
    const KeptDay day = keptDayOf(currentDay());
    // A day the user emptied again replaces nothing.
    if (day.hasDish())
        m_keeper.dayChanged(day);
    else
        m_keeper.forget();
}

bool frmMain::FileDays_Action()
{
    frmDays::instance(m_list, m_day, m_keeper, this);
    return true;
}

bool frmMain::FileKeepDayAs_Action()
{
    const std::optional<QDate> date = askKeepDayAs(keptDayOf(currentDay()), this);
    if (!date || !date->isValid())
        return true;
    // What is pending belongs to the day's old date.
    m_keeper.keepNow();
    m_day.setDate(*date);
    m_dayIsUsers = true;
    keepDayShown();
    m_keeper.keepNow();
    return true;
}

void frmMain::openKeptDay(const QDate &date, const CurrentDay::Positions &positions)
{
    m_keeper.keepNow();
    m_day.setDate(date);
    const QScopedValueRollback itself(m_choosingItself, true);
    for (int m = 0; m < MealCount; ++m)
        selectRow(pm(m), positions[size_t(m)]);
    m_dayIsUsers = false;
}
