#include "planner/DishAmountDelegate.h"

#include "model/CurrentList.h"
#include "model/NumberText.h"

#include <QApplication>
#include <QPainter>

namespace {
// Room between a name and its amounts, and at the right edge.
constexpr int Gap = 12;
constexpr int Margin = 6;
} // namespace

DishAmountDelegate::DishAmountDelegate(const CurrentList *list, int meal, QObject *parent)
    : QStyledItemDelegate(parent), m_list(list), m_meal(meal)
{
}

QString DishAmountDelegate::amountsText(int row) const
{
    if (row < 1 || row > m_list->dishCount(m_meal))
        return {};
    const FoodItem &dish = m_list->meal(m_meal).at(row);
    return numberText(dish.Carb) + QStringLiteral(" \u00b7 ") + numberText(dish.Prot);
}

void DishAmountDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QString amounts = amountsText(index.row());
    if (amounts.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const int amountsWidth = item.fontMetrics.horizontalAdvance(amounts);
    // A long name gives way to the amounts, which are what the list adds.
    item.text = item.fontMetrics.elidedText(item.text, item.textElideMode,
                                            item.rect.width() - amountsWidth - Gap - Margin);
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    painter->save();
    const bool selected = item.state & QStyle::State_Selected;
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(item.font);
    painter->drawText(item.rect.adjusted(0, 0, -Margin, 0), Qt::AlignRight | Qt::AlignVCenter,
                      amounts);
    painter->restore();
}

QSize DishAmountDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString amounts = amountsText(index.row());
    if (!amounts.isEmpty())
        size.rwidth() += option.fontMetrics.horizontalAdvance(amounts) + Gap + Margin;
    return size;
}
