#include "planner/frmMain.h"

#include "model/files/NumberText.h"
#include "model/ranking/SupperRanking.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {
// The hidden last column keeps each row's dinner position for the double-click.
// It holds it as data, not text: a screen reader reads every column's text,
// and the position means nothing to the user.
constexpr int NameColumn = 0;
constexpr int CarbColumn = 1;
constexpr int ProtColumn = 2;
constexpr int PositionColumn = 3;
constexpr int PositionRole = Qt::UserRole;
// Beside the shown over/under, each row keeps the dish's own amounts, so a
// double-click can tell whether the dinner at its position is still that dish.
constexpr int AmountRole = Qt::UserRole;

} // namespace

void frmMain::BevelButton1_Action()
{
    const QList<FoodItem> dinners = m_list.dishesOf(MealDinner);
    lbSuggest->clear();
    // From the chosen dishes and the targets: the same figures the fields
    // show, and figures even before the first choice has filled them.
    const DayNumbers figures = m_day.numbers();
    const DayBalance day{figures.carb[OverUnderRow], figures.prot[OverUnderRow],
                         figures.carb[mealRow(MealDinner)], figures.prot[mealRow(MealDinner)]};
    QList<QTreeWidgetItem *> rows;
    for (const Suggestion &s : rankSuppers(day, dinners)) {
        auto *row = new QTreeWidgetItem;
        const FoodItem &dish = dinners[s.position - 1];
        row->setText(NameColumn, dish.Name);
        row->setData(CarbColumn, AmountRole, dish.Carb);
        row->setData(ProtColumn, AmountRole, dish.Prot);
        row->setText(CarbColumn, signedOneDecimal(s.carbOver));
        row->setText(ProtColumn, signedOneDecimal(s.protOver));
        row->setData(PositionColumn, PositionRole, s.position);
        for (int column : {CarbColumn, ProtColumn})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    lbSuggest->addTopLevelItems(rows);
    lbSuggest->setCurrentItem(nullptr);
    lbSuggest->clearSelection();
}

void frmMain::lbSuggest_DoubleClick()
{
    const QList<QTreeWidgetItem *> selected = lbSuggest->selectedItems();
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem *row = selected.first();
    const int position = row->data(PositionColumn, PositionRole).toInt();
    // Rows outlive a list switch or an editor commit. Only the dish the row
    // was made for may become the dinner: a position the dinner popup no
    // longer has, or one that now holds another dish, is left alone.
    const FoodItem dish{row->text(NameColumn), row->data(CarbColumn, AmountRole).toFloat(),
                        row->data(ProtColumn, AmountRole).toFloat()};
    if (!m_list.holdsDish(MealDinner, position, dish))
        return;
    selectRow(pm(MealDinner), position);
}
