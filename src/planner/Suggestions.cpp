#include "frmMain.h"

#include "NumberText.h"
#include "SupperRanking.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {
// The hidden last column keeps each row's dinner position for the double-click.
constexpr int NameColumn = 0;
constexpr int CarbColumn = 1;
constexpr int ProtColumn = 2;
constexpr int PositionColumn = 3;
} // namespace

void frmMain::BevelButton1_Action()
{
    const QList<FoodItem> dinners = dishesOf(4);
    lbSuggest->clear();
    // Read from the fields as shown, so the rows agree with what the user sees.
    const DayBalance day{readNumber(efC(8)->text()), readNumber(efP(8)->text()),
                         readNumber(efC(5)->text()), readNumber(efP(5)->text())};
    QList<QTreeWidgetItem *> rows;
    for (const Suggestion &s : rankSuppers(day, dinners)) {
        auto *row = new QTreeWidgetItem;
        row->setText(NameColumn, dinners[s.position - 1].Name);
        row->setText(CarbColumn, signedOneDecimal(s.carbOver));
        row->setText(ProtColumn, signedOneDecimal(s.protOver));
        row->setText(PositionColumn, QString::number(s.position));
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
    const int position = int(readNumber(selected.first()->text(PositionColumn)));
    // Rows outlive a list switch or an editor commit; a position the dinner
    // popup no longer has is left alone.
    if (position < 1 || position > dishCount(4))
        return;
    selectRow(pm(4), position);
}
