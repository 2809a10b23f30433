#pragma once

#include <QWidget>

class DishCellDelegate;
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
    // The shared instance, created (for `planner`) when there is none, shown
    // and brought to the front.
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
    bool lbDishes_CellClick(int row, int column);
    bool lbDishes_CellKeyDown(int row, int column, const QString &key);
    void lbDishes_CellTextChange(int row, int column);

    ~frmEditDish() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmEditDish(frmMain *planner);
    void createControls();
    void createTable();
    void connectHandlers();
    void setPageButtonsEnabled(bool enabled);
    void appendRow(const QString &name, const QString &carb, const QString &prot);
    QString cellText(int row, int column) const;
    // Opens a cell for typing; an edit still open elsewhere is kept first.
    void openCell(int row, int column);
    void commitOpenCell();
    void markPageChanged();

    // Commit (Commit.cpp).
    QString askListName(const QString &offered);
    bool acceptListName(const QString &fileName);
    bool writeList(const QString &fileName);
    void switchToNewList(const QString &fileName);

    frmMain *m_planner;
    DishCellDelegate *m_cells = nullptr;
    // A new list was written: closing must keep it, not restore the old list.
    bool m_newListSaved = false;
};
