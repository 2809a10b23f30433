/*
 * Drives the rest-of-day plan window, frmRestOfDay, against a real planner from PlannerFixture.
 * Each test opens the window through the planner's menu command or frmRestOfDay::instance and
 * waits for planning() to turn false before reading rows. init() gives every test a planner
 * holding dayLists() with breakfast set to eggs. cleanup() deletes the window, drops the planner,
 * waits for pool threads, clears the ranker and removes the saved window size, so no state carries
 * over. Several tests install their own ranker through setRanker that waits on shared atomics, so
 * they can watch, cancel or outlive a running ranking. Rows are compared as texts joined with '|'.
 */
#include "planner/frmMain.h"
#include "restofday/frmRestOfDay.h"

#include "PlannerFixture.h"
#include "widgets/myLib.h"

#include "model/files/ProgramFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QThreadPool>
#include <QTreeWidget>

#include <atomic>

// The day plan window over a real planner: which meals start open, the
// recomputation as the ticks change, and a plan put into the day.
class TestRestOfDay : public QObject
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

    void plansFromChosenDishesAndTargets_data();
    void plansFromChosenDishesAndTargets();
    void followsThePlanner_data();
    void followsThePlanner();
    void rowOfOtherDishesIsNotUsed_data();
    void rowOfOtherDishesIsNotUsed();
    void resultOfAnOldRequestIsDropped();
    void rankingStopsWhenUnwanted_data();
    void rankingStopsWhenUnwanted();
    void progressAndInexactResult();
    void nothingToPlanWith_data();
    void nothingToPlanWith();
    void figuresAlwaysShow_data();
    void figuresAlwaysShow();
    void sizeIsRemembered();
    void sizeFileReadDefensively_data();
    void sizeFileReadDefensively();

private:
    frmRestOfDay *openWindow();
    QStringList allRows(frmRestOfDay *window) const;
    void waitForPlans(frmRestOfDay *window);
    QStringList headings(frmRestOfDay *window) const;

    PlannerFixture m_fixture;
    // A reference member bound at construction; it must be declared after m_fixture, since members
    // are initialised in declaration order.
    std::unique_ptr<TestHome> &m_home = m_fixture.home;
    // The fixture's planner, as the window's parent and the helpers take it.
    frmMain *m_planner = nullptr;
};

namespace {
// Six meal lists indexed 0 to 5; the headings show that 1 to 5 are Snack 1, Lunch, Snack 2, Dinner
// and Side dish. A popup's row is one more than the dish index, so row 1 of pm(0) is Eggs and row
// 2 of pm(2) is Steak.
DishLists dayLists()
{
    DishLists lists;
    lists[0] = {{"Eggs", 1.0f, 12.0f}, {"Yogurt", 5.5f, 10.0f}};
    lists[1] = {{"Nuts", 3.0f, 5.0f}, {"Cheese", 0.5f, 7.0f}};
    lists[2] = {{"Salad", 6.0f, 30.0f}, {"Steak", 0.0f, 45.0f}, {"Soup", 8.5f, 12.0f}};
    lists[3] = {{"Olives", 1.5f, 0.5f}, {"Ham", 0.0f, 9.0f}};
    lists[4] = {{"Fish", 2.0f, 35.0f}, {"Curry", 12.0f, 28.0f}, {"Chicken", 0.0f, 40.0f}};
    lists[5] = {{"Greens", 3.0f, 2.0f}, {"Beans", 9.0f, 6.0f}};
    return lists;
}

// Another list of the same shape: none of its dishes is one of dayLists().
DishLists otherLists()
{
    DishLists lists;
    lists[0] = {{"Porridge", 9.0f, 6.0f}, {"Omelette", 1.5f, 18.0f}};
    lists[1] = {{"Almonds", 2.0f, 6.0f}, {"Celery", 1.0f, 0.5f}};
    lists[2] = {{"Tuna", 0.0f, 28.0f}, {"Wrap", 14.0f, 20.0f}, {"Tofu", 3.0f, 17.0f}};
    lists[3] = {{"Jerky", 3.0f, 12.0f}, {"Berries", 6.0f, 1.0f}};
    lists[4] = {{"Lamb", 0.0f, 38.0f}, {"Dal", 16.0f, 14.0f}, {"Prawns", 1.0f, 30.0f}};
    lists[5] = {{"Slaw", 4.0f, 1.0f}, {"Rice", 28.0f, 3.0f}};
    return lists;
}

// What a list switch does to the planner.
void switchTo(frmMain *planner, const DishLists &lists)
{
    planner->list().replace(lists);
}

// What the editor's write-back of a meal page does to the planner.
void writeBack(frmMain *planner, int m, const QList<FoodItem> &dishes)
{
    planner->list().replaceMeal(m, dishes);
}

// The changes of the planner a plan window must follow.
void changePlanner(frmMain *planner, const QString &change)
{
    const DishLists day = dayLists();
    if (change == u"list switched") {
        switchTo(planner, otherLists());
    } else if (change == u"same list reloaded") {
        switchTo(planner, day);
    } else if (change == u"first dinner deleted") {
        // mid(1) drops the first dinner, Fish, and keeps Curry and Chicken.
        writeBack(planner, MealDinner, day[MealDinner].mid(1));
    } else if (change == u"dinner amounts edited") {
        QList<FoodItem> dinners = day[MealDinner];
        for (FoodItem &dish : dinners)
            dish.Carb += 1.0f;
        writeBack(planner, MealDinner, dinners);
    } else if (change == u"dinners renamed") {
        QList<FoodItem> dinners = day[MealDinner];
        for (FoodItem &dish : dinners)
            dish.Name += QStringLiteral(" (spicy)");
        writeBack(planner, MealDinner, dinners);
    } else if (change == u"breakfast changed") {
        // Breakfast moves from row 1 (Eggs) to row 2 (Yogurt).
        planner->selectRow(planner->pm(0), 2);
    } else if (change == u"lunch chosen") {
        planner->selectRow(planner->pm(2), 2);
    } else if (change == u"target typed") {
        // Typing a carb target changes the figures every plan is measured against.
        planner->efC(TargetRow)->setText(QStringLiteral("30"));
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown change ") + change));
    }
}

// Cells joined with '|', for example "No dish|Ham|No dish|-1.0|-1.0", so a whole row compares as
// one string in failure messages.
QString rowText(const QTreeWidgetItem *row)
{
    QStringList cells;
    for (int column = 0; column < row->columnCount(); ++column)
        cells.append(row->text(column));
    return cells.join(u'|');
}
} // namespace

void TestRestOfDay::initTestCase()
{
    m_fixture.setUp();
}

// Every test starts with a fresh, shown planner and breakfast already chosen, so the breakfast
// tick starts off.
void TestRestOfDay::init()
{
    m_planner = &m_fixture.newPlanner();
    QVERIFY(m_fixture.show());
    m_planner->list().append(dayLists());
    m_planner->selectRow(m_planner->pm(0), 1); // breakfast: eggs
}

void TestRestOfDay::cleanup()
{
    // existing() returns the one open plan window, if there is any.
    if (frmRestOfDay *window = frmRestOfDay::existing())
        delete window;
    m_fixture.planner.reset();
    m_planner = nullptr;
    // A stand-in ranking still running ends once it sees it is unwanted.
    QThreadPool::globalInstance()->waitForDone();
    // Clears the ranker a test installed, so the next test does not inherit it.
    frmRestOfDay::setRanker({});
    // Removing the saved size lets every test open the window at DefaultSize.
    QFile::remove(QDir(myLib::ApplicationDataFolder()).filePath(PlanWindowFileName));
    // Tests that count the user's messages start from none.
    m_home->messages.clear();
}

// The heading row goes first, so a change in which meals are open also makes two results differ.
QStringList TestRestOfDay::allRows(frmRestOfDay *window) const
{
    QStringList rows{headings(window).join(u'|')};
    for (int i = 0; i < window->lbPlans->topLevelItemCount(); ++i)
        rows.append(rowText(window->lbPlans->topLevelItem(i)));
    return rows;
}

// Returns null if the planner has no such menu command. Otherwise the window has finished its
// first ranking before being returned.
frmRestOfDay *TestRestOfDay::openWindow()
{
    auto *command = m_planner->menuBar()->findChild<QAction *>("DishesPlantherestoftheday");
    if (!command)
        return nullptr;
    command->trigger();
    frmRestOfDay *window = frmRestOfDay::existing();
    if (window)
        waitForPlans(window);
    return window;
}

void TestRestOfDay::waitForPlans(frmRestOfDay *window)
{
    // QTRY_VERIFY keeps processing events and re-checks until the ranking is done, failing after
    // its default timeout of 5 seconds.
    QTRY_VERIFY(!window->planning());
}

QStringList TestRestOfDay::headings(frmRestOfDay *window) const
{
    QStringList texts;
    QTreeWidgetItem *header = window->lbPlans->headerItem();
    for (int column = 0; column < header->columnCount(); ++column)
        texts.append(header->text(column));
    return texts;
}

void TestRestOfDay::controlsAreNamed()
{
    frmRestOfDay *window = openWindow();
    QVERIFY(window);
    // Direct children only: each one must carry an object name and an accessible name. At least 11
    // are required, so an emptied window cannot pass.
    const QList<QWidget *> controls = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QVERIFY(controls.size() >= 11);
    for (QWidget *control : controls) {
        QVERIFY2(!control->objectName().isEmpty(), control->metaObject()->className());
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }
    for (int m = 0; m < MealCount; ++m)
        QCOMPARE(window->cbOpen[size_t(m)]->objectName(), QStringLiteral("cbOpen_%1").arg(m));
}

void TestRestOfDay::unchosenMealsStartOpen()
{
    frmRestOfDay *window = openWindow();
    QVERIFY(window);
    QList<bool> open;
    for (QCheckBox *box : window->cbOpen)
        open.append(box->isChecked());
    // Eggs was chosen in init, so only breakfast starts unticked.
    QCOMPARE(open, (QList<bool>{false, true, true, true, true, true}));
    QCOMPARE(headings(window), (QStringList{"Snack 1", "Lunch", "Snack 2", "Dinner", "Side dish",
                                            "Carbs", "Protein"}));
    // 2 x 3 x 2 x 3 x 2 = 72 plans; the 50 best are shown.
    QCOMPARE(window->lbPlans->topLevelItemCount(), 50);
}

void TestRestOfDay::onlyDinnerOpenListsSupperSuggestions()
{
    frmRestOfDay *window = openWindow();
    QVERIFY(window);
    // With lunch fixed at steak and every meal but dinner unticked, the plans must be exactly the
    // planner's own dinner suggestions.
    m_planner->selectRow(m_planner->pm(2), 2); // lunch: steak
    for (int m : {1, 2, 3, 5}) {
        window->cbOpen[size_t(m)]->setChecked(false);
        waitForPlans(window);
    }
    QCOMPARE(headings(window), (QStringList{"Dinner", "Carbs", "Protein"}));

    // This action fills lbSuggest; its first three columns are compared with the Dinner, Carbs and
    // Protein columns of the plans.
    m_planner->BevelButton1_Action();
    QStringList suggested;
    for (int i = 0; i < m_planner->lbSuggest->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_planner->lbSuggest->topLevelItem(i);
        suggested.append(QStringList{row->text(0), row->text(1), row->text(2)}.join(u'|'));
    }
    QStringList planned;
    for (int i = 0; i < window->lbPlans->topLevelItemCount(); ++i)
        planned.append(rowText(window->lbPlans->topLevelItem(i)));
    QCOMPARE(planned, suggested);
}

// Lunch is fixed at salad (row 1) and dinner at curry (row 2). Unticking dinner keeps it as
// chosen, so only the snacks and the side dish are ranked.
void TestRestOfDay::leavingSnacksEmpty()
{
    // Eggs, salad and curry leave the day at -1.0 and -10.0; the ham alone
    // comes closest, which only leaving the other two meals empty allows.
    m_planner->selectRow(m_planner->pm(2), 1);
    m_planner->selectRow(m_planner->pm(4), 2);
    frmRestOfDay *window = openWindow();
    QVERIFY(window);
    window->cbOpen[4]->setChecked(false);
    waitForPlans(window);
    const QString before = rowText(window->lbPlans->topLevelItem(0));
    QVERIFY(!before.contains(QStringLiteral("No dish")));

    // With leave-empty on, "No dish" becomes a choice for each open meal, and the best plan can
    // use it.
    window->cbLeaveEmpty->setChecked(true);
    waitForPlans(window);
    QCOMPARE(headings(window),
             (QStringList{"Snack 1", "Snack 2", "Side dish", "Carbs", "Protein"}));
    QCOMPARE(rowText(window->lbPlans->topLevelItem(0)),
             QStringLiteral("No dish|Ham|No dish|-1.0|-1.0"));
}

void TestRestOfDay::planBecomesTheDay_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("row");

    QTest::newRow("double-click on the best") << "double-click" << 0;
    QTest::newRow("double-click on the fourth") << "double-click" << 3;
    QTest::newRow("Return on the third") << "Return" << 2;
    QTest::newRow("Use plan on the second") << "button" << 1;
}

void TestRestOfDay::planBecomesTheDay()
{
    QFETCH(QString, how);
    QFETCH(int, row);

    frmRestOfDay *window = openWindow();
    QVERIFY(window);
    // Leave-empty makes "No dish" cells possible. Row 0 of a meal's popup shows the meal's name,
    // which is what such a cell should select.
    window->cbLeaveEmpty->setChecked(true);
    waitForPlans(window);
    QTreeWidget *list = window->lbPlans;
    QTreeWidgetItem *plan = list->topLevelItem(row);
    QVERIFY(plan);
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
    // Breakfast is chosen and has no column, so column c is meal c + 1. That meal's fields sit in
    // row m + 1 of efC.
    for (int column = 0; column < open.size(); ++column) {
        const int m = column + 1;
        const QString dish = plan->text(column);
        const QString expected = dish == QLatin1String("No dish") ? open[column] : dish;
        QCOMPARE(m_planner->pm(m)->currentText(), expected);
        QVERIFY(!m_planner->efC(m + 1)->text().isEmpty());
    }
    // Row 8 of the fields must show the plan's own figures from its last two columns.
    QCOMPARE(m_planner->efC(8)->text(), plan->text(5));
    QCOMPARE(m_planner->efP(8)->text(), plan->text(6));
}

// --- the day it plans from -------------------------------------------------

void TestRestOfDay::plansFromChosenDishesAndTargets_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("first run, nothing chosen") << "nothing";
    QTest::newRow("targets typed, nothing chosen") << "targets";
    QTest::newRow("breakfast chosen") << "breakfast";
}

// A row's figures are what the day shows once the row is used, also when
// nothing filled the fields before.
void TestRestOfDay::plansFromChosenDishesAndTargets()
{
    QFETCH(QString, before);
    // A new planner without init's breakfast choice, so each case sets up only what its row names.
    m_planner = &m_fixture.newPlanner();
    QVERIFY(m_fixture.show());
    m_planner->list().append(dayLists());
    if (before == u"nothing") {
        // On a first run nothing has been computed yet, so the over/under field starts empty.
        QCOMPARE(m_planner->efC(OverUnderRow)->text(), QString());
    } else if (before == u"targets") {
        m_planner->efC(TargetRow)->setText(QStringLiteral("25"));
        m_planner->efP(TargetRow)->setText(QStringLiteral("70"));
    } else {
        m_planner->selectRow(m_planner->pm(0), 1);
    }
    frmRestOfDay *window = openWindow();
    QVERIFY(window);
    QTreeWidget *list = window->lbPlans;
    QVERIFY(list->topLevelItemCount() > 0);
    // The last two columns are always the figures. With nothing chosen all six meals are open,
    // giving 8 columns with the figures at 6 and 7; with breakfast chosen they are at 5 and 6.
    const int figures = list->columnCount() - 2;
    const QString carb = list->topLevelItem(0)->text(figures);
    const QString prot = list->topLevelItem(0)->text(figures + 1);
    list->setCurrentItem(list->topLevelItem(0));
    QTest::mouseClick(window->pbUse, Qt::LeftButton);
    QCOMPARE(m_planner->efC(OverUnderRow)->text(), carb);
    QCOMPARE(m_planner->efP(OverUnderRow)->text(), prot);
}

// --- following the planner --------------------------------------------------

void TestRestOfDay::followsThePlanner_data()
{
    QTest::addColumn<QString>("change");
    // The row name is also the change text passed to changePlanner.
    for (const char *change : {"list switched", "first dinner deleted", "dinner amounts edited",
                               "dinners renamed", "breakfast changed", "target typed"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

// After any change the rows are those a window opened on the new state
// shows, and until then the window says it is planning.
void TestRestOfDay::followsThePlanner()
{
    QFETCH(QString, change);
    frmRestOfDay *window = openWindow();
    QVERIFY(window);
    const QStringList before = allRows(window);
    // The user is on the fourth plan.
    QTreeWidgetItem *fourth = window->lbPlans->topLevelItem(3);
    window->lbPlans->setCurrentItem(fourth);
    QStringList onDishes;
    for (int column = 0; column < 5; ++column)
        onDishes.append(fourth->text(column));
    changePlanner(m_planner, change);
    // The window must start planning again as soon as the planner changes, without waiting for any
    // event.
    QVERIFY(window->planning());
    QVERIFY2(window->StaticText1->text().contains(QStringLiteral("Planning...")),
             qPrintable(window->StaticText1->text()));
    waitForPlans(window);
    const QStringList followed = allRows(window);
    // Every change listed alters the rows or the headings, so an unchanged list means the window
    // did not follow.
    QVERIFY(followed != before);
    // Still on the plan of the same dishes if there is one; never on one
    // that merely has the same positions.
    QTreeWidgetItem *current = window->lbPlans->currentItem();
    QVERIFY(current);
    QStringList currentDishes;
    for (int column = 0; column < 5; ++column)
        currentDishes.append(current->text(column));
    QVERIFY2(current == window->lbPlans->topLevelItem(0) || currentDishes == onDishes,
             qPrintable(rowText(current)));
    QVERIFY2(window->StaticText1->text().startsWith(QStringLiteral("The day or the list changed.")),
             qPrintable(window->StaticText1->text()));

    // The reopened window gets the same ticks by hand. Matching rows then prove that following a
    // change gives what a fresh ranking of the new state gives.
    std::array<bool, MealCount> ticks{};
    for (int m = 0; m < MealCount; ++m)
        ticks[size_t(m)] = window->cbOpen[size_t(m)]->isChecked();
    delete window;
    window = openWindow();
    QVERIFY(window);
    for (int m = 0; m < MealCount; ++m)
        window->cbOpen[size_t(m)]->setChecked(ticks[size_t(m)]);
    waitForPlans(window);
    QCOMPARE(followed, allRows(window));
}

void TestRestOfDay::rowOfOtherDishesIsNotUsed_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("used");
    // used is true where the ranked dishes still exist unchanged in the planner, and false where
    // the list was switched or the dinners were removed, re-weighed or renamed.
    QTest::newRow("same list reloaded") << "same list reloaded" << true;
    QTest::newRow("lunch chosen") << "lunch chosen" << true;
    QTest::newRow("list switched") << "list switched" << false;
    QTest::newRow("first dinner deleted") << "first dinner deleted" << false;
    QTest::newRow("dinner amounts edited") << "dinner amounts edited" << false;
    QTest::newRow("dinners renamed") << "dinners renamed" << false;
}

// A row used before the window has caught up with a change: only the dishes
// it was ranked for may come into the day, or none at all.
void TestRestOfDay::rowOfOtherDishesIsNotUsed()
{
    QFETCH(QString, change);
    QFETCH(bool, used);
    frmRestOfDay *window = openWindow();
    QVERIFY(window);
    QTreeWidgetItem *best = window->lbPlans->topLevelItem(0);
    QVERIFY(best);
    window->lbPlans->setCurrentItem(best);
    QStringList dishes;
    for (int column = 0; column < 5; ++column)
        dishes.append(best->text(column));

    changePlanner(m_planner, change);
    // Recorded so the false case can prove that no popup moved.
    QList<int> chosen;
    for (int m = 0; m < MealCount; ++m)
        chosen.append(m_planner->pm(m)->currentIndex());
    // Used at once, before the window has heard of the change.
    window->lbPlans_Activated();
    if (used) {
        for (int column = 0; column < 5; ++column) {
            const QString dish = dishes[column];
            const int m = column + 1;
            QCOMPARE(m_planner->pm(m)->currentText(),
                     dish == u"No dish" ? Meals[size_t(m)].rebuiltRow0 : dish);
        }
    } else {
        for (int m = 0; m < MealCount; ++m)
            QCOMPARE(m_planner->pm(m)->currentIndex(), chosen[m]);
        QVERIFY2(window->StaticText1->text().contains(QStringLiteral("none was used")),
                 qPrintable(window->StaticText1->text()));
    }
    // Whether the row was used or not, the window catches up afterwards and shows plans again.
    waitForPlans(window);
    QVERIFY(window->lbPlans->topLevelItemCount() > 0);
}

// A ranking that answers a list no longer current comes back after the
// switch: its plans never show.
void TestRestOfDay::resultOfAnOldRequestIsDropped()
{
    // shared_ptr keeps the atomics alive for as long as any copy of the ranker runs on the thread
    // pool, even past this function.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto calls = std::make_shared<std::atomic<int>>(0);
    // A ranking may be handed a RankingControl; this ranker ignores it, so the first call blocks
    // until released.
    frmRestOfDay::setRanker([release, calls](const PlanQuery &query, RankingControl *) {
        // The first ranking takes no notice of being stopped.
        if ((*calls)++ == 0) {
            while (!*release)
                QThread::msleep(2);
        }
        return rankPlans(query);
    });
    frmRestOfDay *window = frmRestOfDay::instance(m_planner->list(), m_planner->day(), m_planner);
    // The first ranking is now running and blocked on release.
    QTRY_COMPARE(calls->load(), 1);
    switchTo(m_planner, otherLists());
    // The switch starts a second ranking while the first is still held.
    QTRY_COMPARE(calls->load(), 2);
    *release = true;
    waitForPlans(window);
    // Waiting for the pool and then processing events delivers any late result before the rows are
    // checked.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // The only texts a meal cell may hold: "No dish" and the dishes of the new list.
    QStringList names{QStringLiteral("No dish")};
    for (const QList<FoodItem> &dishes : otherLists())
        for (const FoodItem &dish : dishes)
            names.append(dish.Name);
    QVERIFY(window->lbPlans->topLevelItemCount() > 0);
    for (int i = 0; i < window->lbPlans->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = window->lbPlans->topLevelItem(i);
        // columnCount() - 2 leaves out the two figure columns.
        for (int column = 0; column < row->columnCount() - 2; ++column)
            QVERIFY2(names.contains(row->text(column)), qPrintable(rowText(row)));
    }
}

void TestRestOfDay::rankingStopsWhenUnwanted_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a newer request") << "newer";
    QTest::newRow("the window closed") << "close";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("the program quits") << "quit";
}

void TestRestOfDay::rankingStopsWhenUnwanted()
{
    QFETCH(QString, how);
    // Set by the first ranking to record whether it left because it was cancelled, rather than
    // because its deadline ran out.
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    frmRestOfDay::setRanker([calls, stopped](const PlanQuery &query, RankingControl *control) {
        if ((*calls)++ > 0)
            return rankPlans(query);
        // Runs until told to stop, or gives up long after the test has.
        QDeadlineTimer deadline(20000);
        while (!control->cancelled && !deadline.hasExpired())
            QThread::msleep(2);
        *stopped = control->cancelled.load();
        return QList<RankedPlan>();
    });
    // instance() opens the window directly on the planner's list and day, without going through
    // the menu.
    frmRestOfDay *window = frmRestOfDay::instance(m_planner->list(), m_planner->day(), m_planner);
    QTRY_COMPARE(calls->load(), 1);
    QVERIFY(window->planning());
    if (how == u"newer") {
        window->cbLeaveEmpty->setChecked(true);
    } else if (how == u"close") {
        window->close();
    } else if (how == u"escape") {
        QTest::keyClick(window, Qt::Key_Escape);
    } else {
        m_planner->quitProgram();
    }
    // Each way of making the ranking unwanted must set cancelled on the running ranking's control.
    QTRY_VERIFY(stopped->load());
    if (how == u"newer") {
        // The newer request goes to the second call, which ranks for real and fills the usual 50
        // rows.
        waitForPlans(window);
        QCOMPARE(window->lbPlans->topLevelItemCount(), 50);
    } else {
        // Every other way ends with the window gone.
        QTRY_VERIFY(!frmRestOfDay::existing());
    }
}

void TestRestOfDay::progressAndInexactResult()
{
    auto finish = std::make_shared<std::atomic<bool>>(false);
    frmRestOfDay::setRanker([finish](const PlanQuery &query, RankingControl *control) {
        // The percent set here is what the status line must show while planning.
        control->percent = 42;
        while (!*finish && !control->cancelled)
            QThread::msleep(2);
        // Setting exact to false before returning makes the window add its "may not be exact"
        // note.
        control->exact = false;
        return rankPlans(query);
    });
    frmRestOfDay *window = frmRestOfDay::instance(m_planner->list(), m_planner->day(), m_planner);
    QTRY_COMPARE(window->StaticText1->text(), QStringLiteral("Planning... 42%"));
    // No rows are shown while the ranking is still running.
    QCOMPARE(window->lbPlans->topLevelItemCount(), 0);
    *finish = true;
    waitForPlans(window);
    QCOMPARE(window->lbPlans->topLevelItemCount(), 50);
    QVERIFY2(window->StaticText1->text().startsWith(QStringLiteral("The 50 best plans")),
             qPrintable(window->StaticText1->text()));
    QVERIFY2(window->StaticText1->text().contains(QStringLiteral("may not be exact")),
             qPrintable(window->StaticText1->text()));
}

void TestRestOfDay::nothingToPlanWith_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("state");
    QTest::newRow("an empty list")
        << "empty" << 0 << "There are no dishes to plan with: the current list has none.";
    QTest::newRow("ticked meals without dishes")
        << "breakfast only" << 0
        << "There are no dishes to plan with: the ticked meals have none in this list.";
    QTest::newRow("a single plan") << "one dinner" << 1 << "The only plan there is.";
}

void TestRestOfDay::nothingToPlanWith()
{
    QFETCH(QString, list);
    QFETCH(int, rows);
    DishLists lists;
    // Three cases: a list with no dishes at all, one whose only dishes are breakfasts, and one
    // with a single dinner.
    if (list == u"breakfast only")
        lists[0] = dayLists()[0];
    else if (list == u"one dinner")
        lists[MealDinner] = {{"Fish", 2.0f, 35.0f}};
    switchTo(m_planner, lists);
    // Choosing breakfast unticks it, leaving ticked only meals that have no dishes.
    if (list == u"breakfast only")
        m_planner->selectRow(m_planner->pm(0), 1);
    frmRestOfDay *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->lbPlans->topLevelItemCount(), rows);
    QTEST(window->StaticText1->text(), "state");
}

// --- reading the rows --------------------------------------------------------

void TestRestOfDay::figuresAlwaysShow_data()
{
    QTest::addColumn<int>("openMeals");
    QTest::addColumn<bool>("smallest");
    QTest::newRow("five meals, usual size") << 5 << false;
    QTest::newRow("six meals, usual size") << 6 << false;
    QTest::newRow("five meals, smallest size") << 5 << true;
    QTest::newRow("six meals, smallest size") << 6 << true;
}

// Two very long names widen the meal columns. The figure columns must still fit, every cell's
// tooltip must equal its text, and each meal column must stay at least 60 pixels wide.
void TestRestOfDay::figuresAlwaysShow()
{
    QFETCH(int, openMeals);
    QFETCH(bool, smallest);
    DishLists lists = dayLists();
    lists[2][0].Name = QStringLiteral("Warm salad of roasted squash, feta and toasted seeds");
    lists[4][1].Name = QStringLiteral("Slow-cooked lamb shoulder with rosemary and garlic");
    // The row count checked below shows that after a list switch all six meals are open unless
    // breakfast is chosen again.
    switchTo(m_planner, lists);
    if (openMeals == 5)
        m_planner->selectRow(m_planner->pm(0), 1);
    frmRestOfDay *window = openWindow();
    QVERIFY(window);
    if (smallest)
        window->resize(window->minimumSize());
    // QTRY because a resize may take effect only after events have been processed.
    QTRY_COMPARE(window->size(), smallest ? window->minimumSize() : frmRestOfDay::DefaultSize);
    QTreeWidget *list = window->lbPlans;
    QCOMPARE(list->columnCount(), openMeals + 2);
    QTRY_VERIFY(list->viewport()->width() > 0);
    const int viewport = list->viewport()->width();
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        for (int column = 0; column < row->columnCount(); ++column)
            QCOMPARE(row->toolTip(column), row->text(column));
        for (int column : {openMeals, openMeals + 1}) {
            // Strictly wider than the figure's text, so the number is never cut off.
            QVERIFY(list->columnWidth(column) > metrics.horizontalAdvance(row->text(column)));
            const QRect cell = list->visualRect(list->model()->index(i, column));
            // The figure cell must end inside the viewport, so the numbers are visible without
            // scrolling.
            QVERIFY2(cell.right() < viewport, qPrintable(rowText(row)));
        }
    }
    for (int column = 0; column < openMeals; ++column)
        QVERIFY(list->columnWidth(column) >= 60);
}

void TestRestOfDay::sizeIsRemembered()
{
    frmRestOfDay *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->size(), frmRestOfDay::DefaultSize);
    QVERIFY(window->minimumWidth() <= frmRestOfDay::DefaultSize.width());
    QVERIFY(window->minimumHeight() <= frmRestOfDay::DefaultSize.height());
    // Above 2000 pixels in both directions, so the window can be enlarged well past its default.
    QVERIFY(window->maximumWidth() > 2000 && window->maximumHeight() > 2000);
    QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint ||
            !(window->windowFlags() & Qt::CustomizeWindowHint));
    window->resize(700, 480);
    QTRY_COMPARE(window->size(), QSize(700, 480));
    window->close();
    QTRY_VERIFY(!frmRestOfDay::existing());

    QFile file(QDir(myLib::ApplicationDataFolder()).filePath(PlanWindowFileName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The size is saved on close as "width,height" with a trailing LF.
    QCOMPARE(file.readAll(), QByteArray("700,480\n"));
    file.close();
    window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->size(), QSize(700, 480));
    // Saving and restoring the size must not produce any message to the user.
    QVERIFY(m_home->messages.isEmpty());
}

void TestRestOfDay::sizeFileReadDefensively_data()
{
    // As the rows show, two positive ints split by a comma, with LF, CR LF or no line end, are
    // accepted. Any other content gives the default size. A tiny size is raised to the minimum
    // size, and a huge one is lowered to the screen's available size.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("as written") << QByteArray("700,480\n") << "700x480";
    QTest::newRow("CR LF") << QByteArray("700,480\r\n") << "700x480";
    QTest::newRow("no line end") << QByteArray("700,480") << "700x480";
    QTest::newRow("empty") << QByteArray() << "default";
    QTest::newRow("words") << QByteArray("wide,tall\n") << "default";
    QTest::newRow("one number") << QByteArray("700\n") << "default";
    QTest::newRow("three numbers") << QByteArray("700,480,2\n") << "default";
    QTest::newRow("negative") << QByteArray("-700,480\n") << "default";
    QTest::newRow("zero") << QByteArray("0,0\n") << "default";
    QTest::newRow("beyond int") << QByteArray("99999999999,480\n") << "default";
    QTest::newRow("binary") << QByteArray("\x00\xff\x01,\x02", 5) << "default";
    // A valid line followed by 200 spaces is refused as a whole, not read in part.
    QTest::newRow("a long file") << QByteArray("700,480\n") + QByteArray(200, ' ') << "default";
    QTest::newRow("tiny") << QByteArray("10,10\n") << "minimum";
    QTest::newRow("huge") << QByteArray("30000,30000\n") << "screen";
    // "<folder>" is a marker: the test puts a folder at the file's path instead of writing a file.
    QTest::newRow("a folder in its place") << QByteArray("<folder>") << "default";
}

void TestRestOfDay::sizeFileReadDefensively()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const QString path = QDir(myLib::ApplicationDataFolder()).filePath(PlanWindowFileName);
    const bool folder = content == "<folder>";
    if (folder) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile is closed when it goes out of scope, before the window opens and reads it.
        file.write(content);
    }
    frmRestOfDay *window = openWindow();
    QVERIFY(window);
    QSize size = frmRestOfDay::DefaultSize;
    if (expected == u"minimum") {
        size = window->minimumSize();
    } else if (expected == u"screen") {
        size = window->screen()->availableSize();
    } else if (expected != u"default") {
        // Turns an expected value such as "700x480" into the size it names.
        const QStringList parts = expected.split(u'x');
        size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    QCOMPARE(window->size(), size);
    window->close();
    QTRY_VERIFY(!frmRestOfDay::existing());
    // With a folder in the way, saving the size on close fails.
    if (folder) {
        // The size could not be kept, and the user is told so.
        QCOMPARE(m_home->messages.size(), 1);
        QVERIFY(m_home->messages.first().startsWith(QStringLiteral("Sorry, ")));
        // cleanup() only removes a file, so the folder must be removed here or it would affect
        // later tests.
        QVERIFY(QDir(path).removeRecursively());
    } else {
        QVERIFY(m_home->messages.isEmpty());
    }
}

// QTEST_MAIN creates the QApplication the planner and plan windows need.
QTEST_MAIN(TestRestOfDay)
#include "tst_restofday.moc"
