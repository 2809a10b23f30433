#pragma once

#include <QWidget>

class frmMain;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The dish-list editor: edits the planner's meal lists one meal page at a
// time. One shared instance, created on first use; closing it ends it.
class frmEditDish : public QWidget
{
    Q_OBJECT
public:
    // The shared instance, created (for `planner`) when there is none.
    static frmEditDish *instance(frmMain *planner);
    // The shared instance if one exists, else null.
    static frmEditDish *existing();

    bool DishesChanged = false;
    QString DishChangedMeal;
    bool MakingNewList = false;
    QString SaveName;
    bool Duplicating = false;

    QComboBox *pmMeal = nullptr;
    QPushButton *pbOK = nullptr;
    QTableWidget *lbDishes = nullptr;
    QPushButton *pbDelete = nullptr;
    QPushButton *pbAdd = nullptr;
    QLabel *StaticText1 = nullptr;

    void pmMeal_Change();
    void WriteBackPage();
    void pbOK_Action();
    void pbAdd_Action();
    void pbDelete_Action();
    void lbDishes_CellTextChange(int row, int column);

    ~frmEditDish() override;

private:
    explicit frmEditDish(frmMain *planner);
    frmMain *m_planner;
};
