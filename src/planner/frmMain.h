#pragma once

#include "model/day/CurrentDay.h"
#include "model/day/Diary.h"
#include "model/list/CurrentList.h"

#include <QMainWindow>

#include <array>

class Canvas;
class ListChooser;
class QAction;
struct DayPlan;
class QComboBox;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QTreeWidget;

// The day planner: the program's main window. It owns the current dish list
// (six meal lists mirrored row for row by the six meal popups), the day it
// shows, and the flags the other windows share. Its commands hand their work
// to the folders that do it: the list's windows and the day's.
class frmMain : public QMainWindow
{
    Q_OBJECT
    // First, as the day refers to it.
    CurrentList m_list;
    // The day shown, which keeps itself in the diary.
    CurrentDay m_day{m_list};

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // Control arrays, indexed by the rows of MealTable.h: TargetRow, a
    // mealRow(m) per meal, TotalRow, OverUnderRow. Meal m is shown by pm(m)
    // and by efC(mealRow(m)), efP(mealRow(m)).
    QLineEdit *efC(int i) const { return m_efC[size_t(i)]; }
    QLineEdit *efP(int i) const { return m_efP[size_t(i)]; }
    QComboBox *pm(int m) const { return m_pm[size_t(m)]; }

    QComboBox *pmBook = nullptr;
    QTreeWidget *lbSuggest = nullptr;
    QPushButton *BevelButton1 = nullptr;
    Canvas *Canvas1 = nullptr;
    Canvas *Canvas2 = nullptr;
    Canvas *Canvas4 = nullptr;

    // The current list, which other windows work on, and the day shown.
    CurrentList &list() { return m_list; }
    const CurrentList &list() const { return m_list; }
    CurrentDay &day() { return m_day; }

    // Refills pmBook's rows from the data folder without selecting anything.
    QStringList refillChooserRows();
    // The file a row of pmBook was listed from.
    QString chooserRowFile(int row) const;

    // Shared state; the list keeps its own file name and changed flag.
    bool FileChanged = false;
    bool AfterStart = false;

    // The window's place on the screen, by its content area's top-left corner
    // (inside the frame). Placing keeps the title bar where the pointer can
    // reach it.
    QPoint contentPosition() const;
    void placeContentAt(QPoint topLeft);

    // Set when start-up decided the program cannot go on.
    bool quitRequested() const { return m_quitRequested; }

    // Setting a value from code runs its handler even when the value does not
    // change, as a user's action would. Qt stays silent in that case.
    static void setFieldText(QLineEdit *field, const QString &text);
    static void selectRow(QComboBox *popup, int row);

    // Handlers.
    void pm_Change(int m);
    void efC_TextChange(int i);
    void efP_TextChange(int i);
    void DoTotal();
    void Canvas1_Paint(QPainter &g);
    void Canvas2_Paint(QPainter &g);
    void Canvas4_Paint(QPainter &g);
    bool Canvas4_MouseDown(int x, int y);
    void BevelButton1_Action();
    void lbSuggest_DoubleClick();
    void pmBook_Change();
    void Event_Open();
    void Event_Close();
    void Event_MouseMove();
    void Event_EnableMenuItems();
    bool About_Action();
    void quitProgram();
    bool DishesEditdishlist_Action();
    bool DishesNewdishlist_Action();
    bool DishesDuplicatelist_Action();
    bool DishesNewDishfromFoodTable_Action();
    bool DishesImportDishes_Action();
    bool DishesExportDishList_Action();

    // The day as the window shows it, for taking it out of the program.
    DayPlan currentDay() const;
    bool EditCopyDay_Action();
    bool FilePrintDay_Action();
    bool FileSaveDayasPDF_Action();
    bool FileReopenLastDay_Action();
    // Keeps the day shown for FileReopenLastDay_Action; part of closing.
    void saveLastDay();

    // The diary of kept days.
    bool FileDays_Action();
    bool FileKeepDayAs_Action();

    // The targets the days follow.
    bool EditTargets_Action();
    bool EditTargetsForWeekday_Action();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createDayCommands(QMenu *fileMenu, QAction *fileQuit, QMenu *editMenu);
    void createTargetCommands(QMenu *editMenu);
    // Dishes to and from other programs and tables.
    void createDishTransfers(QMenu *dishesMenu);
    void createControls();
    // The meal popups follow the list: a replaced meal gets its row 0 anew,
    // selected, then a row per dish.
    void followList();
    void addDishRows(int m);
    void resetMealPopup(int m);
    void createTargetsAndMeals(QWidget *content);
    void createTotals(QWidget *content);
    void createMetersAndSuggestions(QWidget *content);
    void setKeyboardOrder();
    void connectHandlers();
    void paintMeter(QPainter &g, const QWidget *canvas, QLineEdit *total, QLineEdit *target,
                    double span);
    void targetChanged(int column);
    // Repaints the meters and tells assistive technology what they now show.
    void updateMeters();
    // The popups and targets follow the day, as the program's own selections.
    void showDay();
    // The title names the date shown when it is not the day Plendrix started on.
    void showDate();

    std::array<QLineEdit *, RowCount> m_efC{};
    std::array<QLineEdit *, RowCount> m_efP{};
    std::array<QComboBox *, MealCount> m_pm{};
    ListChooser *m_chooser = nullptr;
    bool m_quitRequested = false;
    bool m_closed = false;
    // Set while the window itself follows the day or the list (a list's rows
    // rebuilt, a kept day shown): those selections are no request of the
    // user's.
    bool m_showing = false;
};
