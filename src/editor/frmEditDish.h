#pragma once

#include "model/list/DishListFile.h"

#include "widgets/SingleWindow.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CurrentList;
class DishCellDelegate;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;

// The dish-list editor: edits the current list one meal page at a time. One
// shared instance, created on first use; closing it ends it.
class frmEditDish : public QWidget, public SingleWindow<frmEditDish>
{
    Q_OBJECT
public:
    // The shared instance, created when there is none as a window of
    // `owner`'s (the window that shows `list`), shown and brought to the front.
    static frmEditDish *instance(CurrentList &list, QWidget *owner);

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

    // Sets the mode for a Dishes command. Leaving the making of a new list
    // abandons it: the current list comes back from its file and the shown
    // page is built anew from it.
    void setMode(bool makingNewList, bool duplicating);

    // Closes the editor without a question, dropping the visit's unsaved
    // edits as Discard does (the program is being ended from outside).
    void abandon();

    // Asks the user for a new list's name, offering `offered`; returns "" when
    // cancelled. Given by whoever opens the editor for a new or copied list.
    using NameAsker = std::function<QString(QWidget *parent, const QString &offered)>;
    void setNameAsker(NameAsker asker) { m_askName = std::move(asker); }

    // Makes the list just written to `fileName` (now its dietfile) the current
    // one wherever lists are chosen. Given with the name asker.
    using ListWritten = std::function<void(const QString &fileName)>;
    void setListWritten(ListWritten written) { m_listWritten = std::move(written); }

    ~frmEditDish() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    frmEditDish(CurrentList &list, QWidget *owner);
    void createControls();
    void createTable();
    void connectHandlers();
    void setPageButtonsEnabled(bool enabled);
    void appendRow(const FoodItem &dish);
    void appendEmptyRow();
    QString cellText(int row, int column) const;
    float cellAmount(int row, int column) const;
    // Opens a cell for typing; an edit still open elsewhere is kept first.
    void openCell(int row, int column);
    void commitOpenCell();
    void markPageChanged();
    void reloadPage();
    void focusAfterTable();
    bool tableKeyPress(const QKeyEvent &event);
    // Puts the current list back as it was when this visit began: from its
    // file, and DietFileChanged as it was.
    void restoreList();

    // Commit (Commit.cpp).
    QString askListName(const QString &offered);
    bool acceptListName(const QString &fileName);
    bool writeList(const QString &fileName);

    CurrentList &m_list;
    // Null once the list is gone: its window's members go before its child
    // windows do.
    QPointer<CurrentList> m_listGuard;
    NameAsker m_askName;
    ListWritten m_listWritten;
    DishCellDelegate *m_cells = nullptr;
    // How the visit ends. Only a written file keeps what the visit put into
    // the current list; every other end puts the list back.
    enum class Ending
    {
        Open,
        Saved,
        Abandoned
    };
    Ending m_ending = Ending::Open;
    // The user changed something during this visit (typed, added, deleted).
    bool m_changed = false;
    // The list when the visit began, in case its file cannot be read back
    // when the visit is abandoned.
    DishLists m_listAtStart;
};
