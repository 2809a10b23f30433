#pragma once

#include "model/food/FoodTable.h"
#include "widgets/SingleWindow.h"

#include <QList>
#include <QWidget>

#include <memory>

class CurrentList;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// New Dish from Food Table: makes one dish from foods of the shipped table,
// each row a food and its amount, and adds it at the end of a meal of the
// current list, which is saved as the editor's OK saves it. One shared
// instance, created on first use; closing it ends it, the table read once
// stays for the next time.
class frmFoodTable : public QWidget, public SingleWindow<frmFoodTable>
{
    Q_OBJECT
public:
    // The shared instance, created when there is none as a window of
    // `owner`'s, shown and brought to the front. Nothing when the food table
    // cannot be read: that has been said, and no window opens.
    static frmFoodTable *instance(CurrentList &list, QWidget *owner);

    // Tests read another table; an empty path restores the installed one.
    // Either way the table is read again when the window next opens.
    static void setTablePath(const QString &path);

    QComboBox *cbMeal = nullptr;
    QLineEdit *efSearch = nullptr;
    // The foods found, with their carbohydrate, fibre and protein per 100 g.
    QTreeWidget *twFoods = nullptr;
    QLabel *stFound = nullptr;
    QPushButton *pbAddRow = nullptr;
    QTreeWidget *twRecipe = nullptr;
    QDoubleSpinBox *sbAmount = nullptr;
    QComboBox *cbUnit = nullptr;
    QPushButton *pbRemoveRow = nullptr;
    QRadioButton *rbNet = nullptr;
    QRadioButton *rbTotal = nullptr;
    QLineEdit *efName = nullptr;
    QLabel *stFigures = nullptr;
    QLabel *stStatus = nullptr;
    QPushButton *pbAddToList = nullptr;
    QPushButton *pbClose = nullptr;

    const FoodTable &table() const { return m_table; }
    const QList<RecipeRow> &rows() const { return m_rows; }

    // The food selected among those found becomes a row of the dish.
    void pbAddRow_Action();
    void pbRemoveRow_Action();
    // The dish goes to the end of the chosen meal and the list is saved.
    void pbAddToList_Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    frmFoodTable(CurrentList &list, std::shared_ptr<const FoodTable> table, QWidget *owner);
    void createControls();
    void createSearchPane();
    void createRecipePane();
    void createDishPane();
    void layOutControls();
    void searchChanged();
    void rowSelected();
    void amountChanged();
    void unitChanged();
    void countingChanged(bool net);
    // Shows the rows, the figures and (unless the user has written one) the
    // proposed name as the rows now are.
    void showDish();
    void showRow(int index);
    // The dish's figures, or what keeps it from being added.
    QString figuresText() const;
    int selectedRow() const;

    CurrentList &m_list;
    // Shared with the next window, and kept while this one lives even when a
    // test points the next one at another table.
    std::shared_ptr<const FoodTable> m_tableHeld;
    const FoodTable &m_table;
    QList<RecipeRow> m_rows;
    // The user has typed a name of their own: the proposal no longer follows.
    bool m_ownName = false;
    // Set while the amount controls are filled from a row.
    bool m_showing = false;
};
