#pragma once

#include <QStyledItemDelegate>

class CurrentList;

// Draws a meal popup's open list with each dish's carbohydrate and protein
// right-aligned beside its name, so the user does not pick blind. The rows
// and their texts stay the dish names; only the drawing changes.
class DishAmountDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    DishAmountDelegate(const CurrentList *list, int meal, QObject *parent);

    // "6 · 35" for a dish row; empty for the heading row and rows beyond
    // the meal's dishes.
    QString amountsText(int row) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const CurrentList *m_list;
    int m_meal;
};
