/*
 * Draws a meal popup's rows with the dish's carbohydrate and protein in two right-aligned columns
 * after its name, and gives screen readers the same amounts. figures decides what each row shows:
 * the headings on row 0 when the meal has dishes, a dish's numbers on rows 1 to dishCount, and
 * nothing otherwise. paint and sizeHint both use the widths from columns, which are cached per
 * font and dropped on any of the list's four change signals. Rows without figures are drawn and
 * sized by the base delegate alone.
 */
#include "planner/DishAmountDelegate.h"

#include "model/files/NumberText.h"
#include "model/list/CurrentList.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>

#include <algorithm>

namespace {
// Room between a name and its amounts, between the two amounts, and at the
// right edge.
constexpr int Gap = 12;
constexpr int ColumnGap = 10;
constexpr int Margin = 6;

// As the planner heads its own figures.
const QString CarbHeading = QStringLiteral("Carbs");
const QString ProtHeading = QStringLiteral("Protein");
} // namespace

DishAmountDelegate::DishAmountDelegate(const CurrentList *list, int meal, QComboBox *popup)
    : QStyledItemDelegate(popup), m_list(list), m_meal(meal)
{
    // Any change to the list may change the widest figure, so the cached widths go and are
    // measured again on the next paint or size hint.
    for (auto signal : {&CurrentList::appended, &CurrentList::replaced, &CurrentList::emptied})
        connect(list, signal, this, [this] { m_columns.reset(); });
    connect(list, &CurrentList::mealReplaced, this, [this] { m_columns.reset(); });
    // Rows come one by one as the list changes; each dish row tells a screen
    // reader its amounts as well as its name.
    QAbstractItemModel *rows = popup->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this,
            [this, rows](const QModelIndex &, int first, int last) {
                // Row 0 is the meal's own row and has no dish amounts, so the loop starts at 1
                // even when the insertion begins there.
                for (int row = std::max(first, 1); row <= last; ++row) {
                    const QString amounts = amountsText(row);
                    if (!amounts.isEmpty())
                        rows->setData(rows->index(row, 0),
                                      m_list->meal(m_meal).at(row).Name + QStringLiteral(", ") +
                                          amounts,
                                      Qt::AccessibleTextRole);
                }
            });
}

QString DishAmountDelegate::amountsText(int row) const
{
    // Row 0 is the heading row and dishes are rows 1 to dishCount, so any other row gives empty
    // text.
    if (row < 1 || row > m_list->dishCount(m_meal))
        return {};
    const FoodItem &dish = m_list->meal(m_meal).at(row);
    return numberText(dish.Carb) + QStringLiteral(" g carbohydrate, ") + numberText(dish.Prot) +
           QStringLiteral(" g protein");
}

std::pair<QString, QString> DishAmountDelegate::figures(int row) const
{
    // Headings appear only when the meal has a dish, so an empty meal's row is drawn plainly.
    if (row == 0 && m_list->dishCount(m_meal) > 0)
        return {CarbHeading, ProtHeading};
    if (row < 1 || row > m_list->dishCount(m_meal))
        return {};
    const FoodItem &dish = m_list->meal(m_meal).at(row);
    return {numberText(dish.Carb), numberText(dish.Prot)};
}

DishAmountDelegate::Columns DishAmountDelegate::columns(const QFont &font) const
{
    // The font must match as well as the cache: the same list drawn in another font needs other
    // widths.
    if (m_columns && m_columnsFont == font)
        return *m_columns;
    const QFontMetrics metrics(font);
    // Starting from the headings' widths keeps each column at least as wide as its heading, even
    // when every figure is short.
    Columns widths{metrics.horizontalAdvance(CarbHeading), metrics.horizontalAdvance(ProtHeading)};
    for (int row = 1; row <= m_list->dishCount(m_meal); ++row) {
        const auto [carb, prot] = figures(row);
        widths.carb = std::max(widths.carb, metrics.horizontalAdvance(carb));
        widths.prot = std::max(widths.prot, metrics.horizontalAdvance(prot));
    }
    m_columns = widths;
    m_columnsFont = font;
    return widths;
}

void DishAmountDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const auto [carb, prot] = figures(index.row());
    // carb is empty exactly when figures has nothing for the row, which the base delegate then
    // draws on its own.
    if (carb.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const Columns widths = columns(item.font);
    // A long name gives way to the amounts, which are what the list adds.
    item.text = item.fontMetrics.elidedText(item.text, item.textElideMode,
                                            item.rect.width() - widths.carb - ColumnGap -
                                                widths.prot - Gap - Margin);
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    painter->save();
    const bool selected = item.state & QStyle::State_Selected;
    // The figures take the row's text colour, switching to the highlighted one when the row is
    // selected, so they stay readable on the selection.
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(item.font);
    // Each figure right-aligned in its column, under its heading.
    QRect column = item.rect.adjusted(0, 0, -Margin, 0);
    column.setLeft(column.right() - widths.prot);
    painter->drawText(column, Qt::AlignRight | Qt::AlignVCenter, prot);
    // Moving the right edge to one pixel beyond the gap leaves exactly ColumnGap pixels between
    // the carbohydrate column and the protein column.
    column.moveRight(column.left() - ColumnGap - 1);
    column.setLeft(column.right() - widths.carb);
    painter->drawText(column, Qt::AlignRight | Qt::AlignVCenter, carb);
    painter->restore();
}

QSize DishAmountDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!figures(index.row()).first.isEmpty()) {
        const Columns widths = columns(option.font);
        // Adds the same total that paint takes from the name's room, so a popup sized by these
        // hints leaves the name its full width.
        size.rwidth() += widths.carb + ColumnGap + widths.prot + Gap + Margin;
    }
    return size;
}
