/*
 * Tests the day plan window against a live planner window. `init` builds the planner, fills its
 * six meal lists and chooses breakfast. Each test then opens the window through the planner's menu
 * action and waits until planning has stopped. It reads the meal tick boxes, the column headings
 * and the plan rows. Because plans are worked out again after each tick change, every change is
 * followed by `waitForPlans`. The last test picks a plan three ways and checks that the planner's
 * popups and fields take it over.
 */
#include "planner/frmMain.h"
#include "planner/frmPlanDay.h"

#include "TestSupport.h"
#include "widgets/myLib.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

#include <optional>

// The day plan window over a real planner: which meals start open, the
// recomputation as the ticks change, and a plan put into the day.
class TestDayPlanWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsAreNamed();
    void unchosenMealsStartOpen();
    void onlyDinnerOpenListsSupperSuggestions();
    void leavingSnacksEmpty();
    void planBecomesTheDay_data();
    void planBecomesTheDay();

private:
    frmPlanDay *openWindow();
    void waitForPlans(frmPlanDay *window);
    QStringList headings(frmPlanDay *window) const;

    // Emplaced once in `initTestCase`, before `InitMyLib` runs, and held for the whole run rather
    // than per test.
    std::optional<TestHome> m_home;
    // Created and shown in `init` and deleted in `cleanup`, so each test starts on a fresh
    // planner.
    frmMain *m_planner = nullptr;
};

namespace {
// Joins the text of every column with '|', so a whole plan row compares as one string such as "No
// dish|Ham|No dish|-1.0|-1.0".
QString rowText(const QTreeWidgetItem *row)
{
    QStringList cells;
    for (int column = 0; column < row->columnCount(); ++column)
        cells.append(row->text(column));
    return cells.join(u'|');
}
} // namespace

void TestDayPlanWindow::initTestCase()
{
    m_home.emplace();
    myLib::InitMyLib(QStringLiteral("Plendrix"));
}

void TestDayPlanWindow::init()
{
    m_planner = new frmMain;
    m_planner->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_planner));
    // Each entry is a name and two amounts, and the index of a list is the meal it belongs to.
    // Lists 1 to 5 hold 2, 3, 2, 3 and 2 dishes, which gives the 72 possible plans counted in
    // `unchosenMealsStartOpen`.
    DishLists lists;
    lists[0] = {{"Eggs", 1.0f, 12.0f}, {"Yogurt", 5.5f, 10.0f}};
    lists[1] = {{"Nuts", 3.0f, 5.0f}, {"Cheese", 0.5f, 7.0f}};
    lists[2] = {{"Salad", 6.0f, 30.0f}, {"Steak", 0.0f, 45.0f}, {"Soup", 8.5f, 12.0f}};
    lists[3] = {{"Olives", 1.5f, 0.5f}, {"Ham", 0.0f, 9.0f}};
    lists[4] = {{"Fish", 2.0f, 35.0f}, {"Curry", 12.0f, 28.0f}, {"Chicken", 0.0f, 40.0f}};
    lists[5] = {{"Greens", 3.0f, 2.0f}, {"Beans", 9.0f, 6.0f}};
    m_planner->appendDishes(lists);
    // Row 0 of a popup is the no-dish row (it shows the meal's name, as `planBecomesTheDay`
    // expects), so row 1 is the list's first dish.
    m_planner->selectRow(m_planner->pm(0), 1); // breakfast: eggs
}

void TestDayPlanWindow::cleanup()
{
    // `openWindow` finds the window through `existing()`, so deleting it here keeps the next test
    // from being handed a window left over from this one.
    if (frmPlanDay *window = frmPlanDay::existing())
        delete window;
    delete m_planner;
    m_planner = nullptr;
}

frmPlanDay *TestDayPlanWindow::openWindow()
{
    // The action is found by its object name. Returning null lets the caller's `QVERIFY` fail
    // cleanly instead of dereferencing nothing.
    auto *command = m_planner->menuBar()->findChild<QAction *>("DishesPlantherestoftheday");
    if (!command)
        return nullptr;
    command->trigger();
    frmPlanDay *window = frmPlanDay::existing();
    if (window)
        waitForPlans(window);
    return window;
}

void TestDayPlanWindow::waitForPlans(frmPlanDay *window)
{
    // Polls while processing events until `planning()` turns false. If that does not happen within
    // QTest's default timeout, the test fails.
    QTRY_VERIFY(!window->planning());
}

QStringList TestDayPlanWindow::headings(frmPlanDay *window) const
{
    QStringList texts;
    // The header holds one title per open meal, followed by Carbs and Protein. This is how the
    // tests tell which meals a recomputation used.
    QTreeWidgetItem *header = window->lbPlans->headerItem();
    for (int column = 0; column < header->columnCount(); ++column)
        texts.append(header->text(column));
    return texts;
}

void TestDayPlanWindow::controlsAreNamed()
{
    frmPlanDay *window = openWindow();
    QVERIFY(window);
    const QList<QWidget *> controls = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Every direct child needs both an object name and an accessible name. The failure message
    // names the class or the object that lacks one.
    QVERIFY(controls.size() >= 11);
    for (QWidget *control : controls) {
        QVERIFY2(!control->objectName().isEmpty(), control->metaObject()->className());
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }
    for (int m = 0; m < MealCount; ++m)
        QCOMPARE(window->cbOpen[size_t(m)]->objectName(), QStringLiteral("cbOpen_%1").arg(m));
}

void TestDayPlanWindow::unchosenMealsStartOpen()
{
    frmPlanDay *window = openWindow();
    QVERIFY(window);
    QList<bool> open;
    for (QCheckBox *box : window->cbOpen)
        open.append(box->isChecked());
    // Breakfast was chosen in `init`, so only its box starts unticked. The five open meals give
    // five dish columns.
    QCOMPARE(open, (QList<bool>{false, true, true, true, true, true}));
    QCOMPARE(headings(window), (QStringList{"Snack 1", "Lunch", "Snack 2", "Dinner", "Side dish",
                                            "Carbs", "Protein"}));
    // 2 x 3 x 2 x 3 x 2 = 72 plans; the 50 best are shown.
    QCOMPARE(window->lbPlans->topLevelItemCount(), 50);
}

void TestDayPlanWindow::onlyDinnerOpenListsSupperSuggestions()
{
    frmPlanDay *window = openWindow();
    QVERIFY(window);
    // Lunch is chosen after the window is open. Meals 1, 2, 3 and 5 are then unticked one at a
    // time, waiting after each, so only dinner stays open.
    m_planner->selectRow(m_planner->pm(2), 2); // lunch: steak
    for (int m : {1, 2, 3, 5}) {
        window->cbOpen[size_t(m)]->setChecked(false);
        waitForPlans(window);
    }
    QCOMPARE(headings(window), (QStringList{"Dinner", "Carbs", "Protein"}));

    // With one open meal, the plans should be exactly the planner's own supper suggestions, row
    // for row.
    m_planner->BevelButton1_Action();
    QStringList suggested;
    for (int i = 0; i < m_planner->lbSuggest->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_planner->lbSuggest->topLevelItem(i);
        // Only the first three suggestion columns are taken, matching the plan's Dinner, Carbs and
        // Protein columns.
        suggested.append(QStringList{row->text(0), row->text(1), row->text(2)}.join(u'|'));
    }
    QStringList planned;
    for (int i = 0; i < window->lbPlans->topLevelItemCount(); ++i)
        planned.append(rowText(window->lbPlans->topLevelItem(i)));
    QCOMPARE(planned, suggested);
}

void TestDayPlanWindow::leavingSnacksEmpty()
{
    // Eggs, salad and curry leave the day at -1.0 and -10.0; the ham alone
    // comes closest, which only leaving the other two meals empty allows.
    m_planner->selectRow(m_planner->pm(2), 1);
    m_planner->selectRow(m_planner->pm(4), 2);
    frmPlanDay *window = openWindow();
    QVERIFY(window);
    window->cbOpen[4]->setChecked(false);
    waitForPlans(window);
    const QString before = rowText(window->lbPlans->topLevelItem(0));
    // While every open meal must get a dish, the best plan fills all of them.
    QVERIFY(!before.contains(QStringLiteral("No dish")));

    // Eggs, salad and curry add up to 19 carbs and 70 protein. Ham adds 0 and 9, moving the day
    // from -1.0/-10.0 to -1.0/-1.0, so the best row leaves both snacks empty.
    window->cbLeaveEmpty->setChecked(true);
    waitForPlans(window);
    QCOMPARE(headings(window),
             (QStringList{"Snack 1", "Snack 2", "Side dish", "Carbs", "Protein"}));
    QCOMPARE(rowText(window->lbPlans->topLevelItem(0)),
             QStringLiteral("No dish|Ham|No dish|-1.0|-1.0"));
}

void TestDayPlanWindow::planBecomesTheDay_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("row");

    // Rows index the plan list and pick different positions, so more than just the best plan is
    // carried over.
    QTest::newRow("double-click on the best") << "double-click" << 0;
    QTest::newRow("double-click on the fourth") << "double-click" << 3;
    QTest::newRow("Return on the third") << "Return" << 2;
    QTest::newRow("Use plan on the second") << "button" << 1;
}

void TestDayPlanWindow::planBecomesTheDay()
{
    QFETCH(QString, how);
    QFETCH(int, row);

    frmPlanDay *window = openWindow();
    QVERIFY(window);
    window->cbLeaveEmpty->setChecked(true);
    waitForPlans(window);
    QTreeWidget *list = window->lbPlans;
    QTreeWidgetItem *plan = list->topLevelItem(row);
    QVERIFY(plan);
    // The row is made current first, so that Return and the Use plan button act on it.
    list->setCurrentItem(plan);
    if (how == QLatin1String("double-click")) {
        const QPoint centre = list->visualItemRect(plan).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    } else if (how == QLatin1String("Return")) {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        QTest::mouseClick(window->pbUse, Qt::LeftButton);
    }

    // Every open meal's popup shows the plan's dish, and the planner's own
    // handlers filled the fields from it.
    const QStringList open{"Snack 1", "Lunch", "Snack 2", "Dinner", "Side dish"};
    for (int column = 0; column < open.size(); ++column) {
        // Plan column 0 is meal 1, because breakfast is chosen and closed. For meal m the carbs
        // field is `efC(m + 1)`, one place further on than its popup.
        const int m = column + 1;
        const QString dish = plan->text(column);
        // An empty meal leaves its popup on row 0, whose text is the meal's own name.
        const QString expected = dish == QLatin1String("No dish") ? open[column] : dish;
        QCOMPARE(m_planner->pm(m)->currentText(), expected);
        QVERIFY(!m_planner->efC(m + 1)->text().isEmpty());
    }
    // The plan's last two columns must equal the planner's fields at index 8, the place after the
    // totals at 7.
    QCOMPARE(m_planner->efC(8)->text(), plan->text(5));
    QCOMPARE(m_planner->efP(8)->text(), plan->text(6));
}

QTEST_MAIN(TestDayPlanWindow)
#include "tst_dayplanwindow.moc"
