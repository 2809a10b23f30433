#pragma once

#include <QFont>
#include <QStyledItemDelegate>

#include <optional>

class CurrentList;
class QComboBox;

// Draws a meal popup's open list with each dish's carbohydrate and protein
// right-aligned beside its name in two columns, headed "Carbs" and "Protein"
// on the meal's own row, so the user does not pick blind and knows which
// figure is which. The rows and their texts stay the dish names; a screen
// reader is told the amounts with their names (Qt::AccessibleTextRole of
// each dish row of `popup`, set as the rows come).
class DishAmountDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    DishAmountDelegate(const CurrentList *list, int meal, QComboBox *popup);

    // "6 g carbohydrate, 35 g protein" for a dish row; empty for the heading
    // row and rows beyond the meal's dishes.
    QString amountsText(int row) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The widths of the two columns in `font`: their headings' and the
    // meal's widest figures'.
    struct Columns
    {
        int carb = 0;
        int prot = 0;
    };
    Columns columns(const QFont &font) const;
    // What the row shows in the two columns: a dish's figures, the headings
    // on the meal's row of a meal with dishes, or nothing.
    std::pair<QString, QString> figures(int row) const;

    const CurrentList *m_list;
    int m_meal;
    // Worked out once per list and font: a long list is drawn row by row.
    mutable std::optional<Columns> m_columns;
    mutable QFont m_columnsFont;
};
