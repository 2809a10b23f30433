#include "planner/frmMain.h"

#include "model/NumberText.h"
#include "model/SupperRanking.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <cmath>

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

bool sameAmount(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}
} // namespace

void frmMain::BevelButton1_Action()
{
    const QList<FoodItem> dinners = dishesOf(MealDinner);
    lbSuggest->clear();
    // Read from the fields as shown, so the rows agree with what the user sees.
    const DayBalance day{
        readNumber(efC(OverUnderRow)->text()), readNumber(efP(OverUnderRow)->text()),
        readNumber(efC(mealRow(MealDinner))->text()), readNumber(efP(mealRow(MealDinner))->text())};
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
    if (position < 1 || position > dishCount(MealDinner))
        return;
    const FoodItem &dish = meal(MealDinner).at(position);
    if (dish.Name != row->text(NameColumn) ||
        !sameAmount(dish.Carb, row->data(CarbColumn, AmountRole).toFloat()) ||
        !sameAmount(dish.Prot, row->data(ProtColumn, AmountRole).toFloat()))
        return;
    selectRow(pm(MealDinner), position);
}
