/*
 * Tests the supper ranking on its own and through a planner window. rankSuppers orders the dinner
 * list by how near each dish brings the day to its targets; the suggest button fills lbSuggest
 * with one row per dish; a double-click or Return on a row makes that dish the dinner. The fixture
 * is set up once, each test gets a new shown planner, and planDay loads known dishes and picks
 * breakfast and lunch so the day stands at -3.5 carbohydrate and -23.5 protein. Each row holds the
 * name, both over/unders and the dish's 1-based position in a hidden column. A pick takes effect
 * only while that position still holds the same dish.
 */
#include "planner/frmMain.h"

#include "PlannerFixture.h"
#include "model/ranking/SupperRanking.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

// Registered so the ranking's data rows can carry these types as columns.
Q_DECLARE_METATYPE(DayBalance)
Q_DECLARE_METATYPE(FoodItem)

// Supper suggestions: the ranking on its own, then the button and the
// double-click in a real planner window.
class TestSuggestions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ranking_data();
    void ranking();

    void workedExample();
    void currentDinnerKeepsCurrentOverUnder();
    void equalScoresKeepListOrder();
    void emptyDinnerList();
    void pressingTwiceGivesSameRows();
    void columns_data();
    void columns();

    void pickChoosesDinner_data();
    void pickChoosesDinner();
    void pickOfCurrentDinnerChangesNothing();
    void pickWithoutSelectionDoesNothing();
    void staleRowIsIgnored();
    void rowAfterListChanged_data();
    void rowAfterListChanged();
    void onlyLeftDoubleClickPicks_data();
    void onlyLeftDoubleClickPicks();
    void fromChosenDishesAndTargets_data();
    void fromChosenDishesAndTargets();

private:
    // Targets 20 and 80, breakfast 6.5/21 and lunch 10/35.5 chosen.
    void planDay(const QList<FoodItem> &dinners);
    void pressSuggest();
    QStringList rowTexts() const;
    QTreeWidgetItem *rowNamed(const QString &name) const;
    void doubleClick(QTreeWidgetItem *row, Qt::MouseButton button = Qt::LeftButton);

    PlannerFixture m_fixture;
    std::unique_ptr<frmMain> &m_window = m_fixture.planner;
};

namespace {

// The worked example's dinners: with the day at -3.5 and -23.5 they score A 4, B 2 and C 10.
const QList<FoodItem> ExampleDinners{{"A", 3.0f, 20.0f}, {"B", 4.0f, 25.0f}, {"C", 0.0f, 30.0f}};

// "name carb protein position" for each row, in order.
QString describe(const QTreeWidgetItem *row)
{
    // The position comes from column 3's user data, the column the view hides.
    return QStringList{row->text(0), row->text(1), row->text(2),
                       row->data(3, Qt::UserRole).toString()}
        .join(u' ');
}

} // namespace

void TestSuggestions::initTestCase()
{
    // Set up once for the whole class; each test only replaces the planner.
    m_fixture.setUp();
}

void TestSuggestions::init()
{
    m_fixture.newPlanner();
    QVERIFY(m_fixture.show());
}

void TestSuggestions::cleanup()
{
    m_fixture.planner.reset();
}

void TestSuggestions::planDay(const QList<FoodItem> &dinners)
{
    // Only breakfast (0), lunch (2) and dinner (4) get dishes, and each popup's row 1 is its first
    // dish.
    DishLists lists;
    lists[0] = {{"Eggs", 6.5f, 21.0f}};
    lists[2] = {{"Salad", 10.0f, 35.5f}};
    lists[4] = dinners;
    m_window->list().append(lists);
    m_window->selectRow(m_window->pm(0), 1);
    m_window->selectRow(m_window->pm(2), 1);
    // Targets 20 and 80 less the 16.5 carbohydrate and 56.5 protein chosen leave -3.5 and -23.5.
    QCOMPARE(m_window->efC(8)->text(), QStringLiteral("-3.5"));
    QCOMPARE(m_window->efP(8)->text(), QStringLiteral("-23.5"));
}

void TestSuggestions::pressSuggest()
{
    QTest::mouseClick(m_window->BevelButton1, Qt::LeftButton);
}

QStringList TestSuggestions::rowTexts() const
{
    QStringList rows;
    for (int i = 0; i < m_window->lbSuggest->topLevelItemCount(); ++i)
        rows << describe(m_window->lbSuggest->topLevelItem(i));
    return rows;
}

QTreeWidgetItem *TestSuggestions::rowNamed(const QString &name) const
{
    // Exact match on the name column; null when no row has that name.
    const auto found = m_window->lbSuggest->findItems(name, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}

void TestSuggestions::doubleClick(QTreeWidgetItem *row, Qt::MouseButton button)
{
    QTreeWidget *list = m_window->lbSuggest;
    // Scrolling first keeps the row's rectangle inside the viewport when the list scrolls.
    list->scrollToItem(row);
    const QPoint at = list->visualItemRect(row).center();
    // A real double-click: press, release, press again, then the double-click.
    QTest::mouseClick(list->viewport(), button, {}, at);
    QTest::mouseDClick(list->viewport(), button, {}, at);
}

// --- the ranking ----------------------------------------------------------

void TestSuggestions::ranking_data()
{
    QTest::addColumn<DayBalance>("day");
    QTest::addColumn<QList<FoodItem>>("dinners");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QList<float>>("scores");

    // Fields in the order the checks below use them: carbOver, protOver, then the current dinner's
    // carbohydrate and protein.
    const DayBalance example{-3.5, -23.5, 0.0, 0.0};
    // Score is |carbOver| + |protOver| once the dish replaces the current dinner: A gives |-0.5| +
    // |-3.5| = 4, B |0.5| + |1.5| = 2, C |-3.5| + |6.5| = 10.
    QTest::newRow("worked example")
        << example << ExampleDinners << QList<int>{2, 1, 3} << QList<float>{2.0f, 4.0f, 10.0f};
    // The current dinner (B) cancels out of its own row.
    QTest::newRow("current dinner") << DayBalance{0.5, 1.5, 4.0, 25.0} << ExampleDinners
                                    << QList<int>{2, 1, 3} << QList<float>{2.0f, 4.0f, 10.0f};
    // A dish that meets both targets exactly scores 0 and is listed once.
    QTest::newRow("exact match first, once")
        << example << QList<FoodItem>{{"A", 3.0f, 20.0f}, {"Exact", 3.5f, 23.5f}}
        << QList<int>{2, 1} << QList<float>{0.0f, 4.0f};
    // Each tie misses by 1.0 in one nutrient and keeps its list order; Worse misses by 5.5 + 14.5
    // = 20.
    QTest::newRow("equal scores in list order")
        << example
        << QList<FoodItem>{{"Worse", 9.0f, 9.0f},
                           {"Tie 1", 3.5f, 22.5f},
                           {"Tie 2", 2.5f, 23.5f},
                           {"Tie 3", 4.5f, 23.5f}}
        << QList<int>{2, 3, 4, 1} << QList<float>{1.0f, 1.0f, 1.0f, 20.0f};
    // From a zero day, 2 carbohydrate scores 2 and 1 protein scores 1, so a gram of either counts
    // the same.
    QTest::newRow("carbohydrate and protein weigh the same")
        << DayBalance{} << QList<FoodItem>{{"Carb 2", 2.0f, 0.0f}, {"Protein 1", 0.0f, 1.0f}}
        << QList<int>{2, 1} << QList<float>{1.0f, 2.0f};
    QTest::newRow("no dinners") << example << QList<FoodItem>{} << QList<int>{} << QList<float>{};
}

void TestSuggestions::ranking()
{
    QFETCH(DayBalance, day);
    QFETCH(QList<FoodItem>, dinners);
    QFETCH(QList<int>, order);
    QFETCH(QList<float>, scores);

    QList<int> gotOrder;
    QList<float> gotScores;
    // Each suggestion's over/under must equal the day's, plus the dish, minus the current dinner.
    for (const Suggestion &s : rankSuppers(day, dinners)) {
        gotOrder << s.position;
        gotScores << s.score;
        // position counts from 1 in the dinner list.
        const FoodItem &dish = dinners[s.position - 1];
        QCOMPARE(s.carbOver, day.carbOver + double(dish.Carb) - day.dinnerCarb);
        QCOMPARE(s.protOver, day.protOver + double(dish.Prot) - day.dinnerProt);
    }
    QCOMPARE(gotOrder, order);
    QCOMPARE(gotScores, scores);
}

// --- the button -----------------------------------------------------------

void TestSuggestions::workedExample()
{
    planDay(ExampleDinners);
    pressSuggest();
    // Rows print the signed over/unders to one decimal, then the position.
    QCOMPARE(rowTexts(), (QStringList{"B +0.5 +1.5 2", "A -0.5 -3.5 1", "C -3.5 +6.5 3"}));
    QVERIFY(m_window->lbSuggest->selectedItems().isEmpty());
    // The day itself is untouched.
    QCOMPARE(m_window->pm(4)->currentIndex(), 0);
    QCOMPARE(m_window->efC(8)->text(), QStringLiteral("-3.5"));
}

void TestSuggestions::currentDinnerKeepsCurrentOverUnder()
{
    planDay(ExampleDinners);
    m_window->selectRow(m_window->pm(4), 1); // A: the day is now -0.5 and -3.5
    pressSuggest();
    QCOMPARE(rowTexts(), (QStringList{"B +0.5 +1.5 2", "A -0.5 -3.5 1", "C -3.5 +6.5 3"}));
    // Row A, the dinner already chosen, agrees with the day's shown over/under.
    QCOMPARE(rowNamed("A")->text(1), m_window->efC(8)->text());
    QCOMPARE(rowNamed("A")->text(2), m_window->efP(8)->text());
}

void TestSuggestions::equalScoresKeepListOrder()
{
    // Zed and Abe both score 1.0; Zed stays first by its position, not by name.
    planDay({{"Zed", 3.5f, 22.5f}, {"Far", 20.0f, 0.0f}, {"Abe", 2.5f, 23.5f}});
    pressSuggest();
    QCOMPARE(rowTexts(), (QStringList{"Zed +0.0 -1.0 1", "Abe -1.0 +0.0 3", "Far +16.5 -23.5 2"}));
}

void TestSuggestions::emptyDinnerList()
{
    planDay(ExampleDinners);
    pressSuggest();
    QCOMPARE(m_window->lbSuggest->topLevelItemCount(), 3);
    // An empty dinner meal leaves nothing to suggest, and pressing again clears the old rows.
    m_window->list().replaceMeal(4, {});
    pressSuggest();
    QCOMPARE(m_window->lbSuggest->topLevelItemCount(), 0);
}

void TestSuggestions::pressingTwiceGivesSameRows()
{
    planDay(ExampleDinners);
    pressSuggest();
    const QStringList first = rowTexts();
    // A row selected before the second press checks that the new rows arrive unselected.
    m_window->lbSuggest->setCurrentItem(m_window->lbSuggest->topLevelItem(1));
    pressSuggest();
    QCOMPARE(rowTexts(), first);
    QVERIFY(m_window->lbSuggest->selectedItems().isEmpty());
}

// What the user sees: name wide, the two numbers narrow and right-aligned,
// the position never, with or without a scroll bar.
void TestSuggestions::columns_data()
{
    QTest::addColumn<int>("dishes");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("three rows") << 3 << false;
    QTest::newRow("twelve rows scroll") << 12 << true;
}

void TestSuggestions::columns()
{
    QFETCH(int, dishes);
    QFETCH(bool, scrollBar);

    QList<FoodItem> dinners;
    for (int k = 1; k <= dishes; ++k)
        dinners.append({QStringLiteral("Dish %1").arg(k), float(k), float(k)});
    planDay(dinners);
    pressSuggest();
    QTreeWidget *list = m_window->lbSuggest;
    QCOMPARE(list->topLevelItemCount(), dishes);
    // The list lays itself out after the rows arrive.
    QTRY_COMPARE(list->verticalScrollBar()->isVisible(), scrollBar);
    QVERIFY(list->isHeaderHidden());
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    const int width = list->viewport()->width();
    // The columns take 80%, 10% and 10% of the viewport width, within 3 pixels of rounding.
    QVERIFY(std::abs(list->columnWidth(0) - width * 8 / 10) <= 3);
    QVERIFY(std::abs(list->columnWidth(1) - width / 10) <= 3);
    QVERIFY(std::abs(list->columnWidth(2) - width / 10) <= 3);
    QVERIFY(list->isColumnHidden(3));
    const QTreeWidgetItem *row = list->topLevelItem(0);
    for (int column : {1, 2})
        QVERIFY(Qt::Alignment(row->textAlignment(column)) & Qt::AlignRight);
    // The numbers end inside the list: no horizontal scrolling is needed.
    QVERIFY(list->visualRect(list->model()->index(0, 2)).right() < width);
}

// --- the double-click -----------------------------------------------------

void TestSuggestions::pickChoosesDinner_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("double-click") << false;
    QTest::newRow("Return key") << true;
}

void TestSuggestions::pickChoosesDinner()
{
    QFETCH(bool, byKeyboard);

    planDay(ExampleDinners);
    pressSuggest();
    QTreeWidgetItem *b = rowNamed("B");
    if (byKeyboard) {
        m_window->lbSuggest->setFocus();
        m_window->lbSuggest->setCurrentItem(b);
        QTest::keyClick(m_window->lbSuggest, Qt::Key_Return);
    } else {
        doubleClick(b);
    }
    // Popup row 2 is position 2, since row 0 is the popup's initial row.
    QCOMPARE(m_window->pm(4)->currentIndex(), 2);
    // Field 5 shows the dinner; the totals become 16.5 + 4 = 20.5 and 56.5 + 25 = 81.5.
    QCOMPARE(m_window->efC(5)->text(), QStringLiteral("4"));
    QCOMPARE(m_window->efP(5)->text(), QStringLiteral("25"));
    QCOMPARE(m_window->efC(7)->text(), QStringLiteral("20.5"));
    QCOMPARE(m_window->efP(7)->text(), QStringLiteral("81.5"));
    QCOMPARE(m_window->efC(8)->text(), QStringLiteral("+0.5"));
    QCOMPARE(m_window->efP(8)->text(), QStringLiteral("+1.5"));
    // The rows still describe the day as it was when the button was pressed.
    QCOMPARE(rowTexts().first(), QStringLiteral("B +0.5 +1.5 2"));
}

void TestSuggestions::pickOfCurrentDinnerChangesNothing()
{
    planDay(ExampleDinners);
    m_window->selectRow(m_window->pm(4), 2);
    pressSuggest();
    int changes = 0;
    connect(m_window->pm(4), &QComboBox::currentIndexChanged, this, [&changes] { ++changes; });
    doubleClick(rowNamed("B"));
    // The choice runs again (as a user's would) and lands on the same day.
    QCOMPARE(changes, 1);
    QCOMPARE(m_window->pm(4)->currentIndex(), 2);
    QCOMPARE(m_window->efC(8)->text(), QStringLiteral("+0.5"));
    QCOMPARE(m_window->efP(8)->text(), QStringLiteral("+1.5"));
}

void TestSuggestions::pickWithoutSelectionDoesNothing()
{
    planDay(ExampleDinners);
    pressSuggest();
    QTreeWidget *list = m_window->lbSuggest;
    // Below the last row: nothing there to select.
    const QPoint below(10, list->viewport()->height() - 2);
    QVERIFY(list->itemAt(below) == nullptr);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    // Calling the handler directly also covers a call made with nothing selected.
    m_window->lbSuggest_DoubleClick();
    QCOMPARE(m_window->pm(4)->currentIndex(), 0);
    QCOMPARE(m_window->efC(5)->text(), QString());
    QCOMPARE(m_window->efC(8)->text(), QStringLiteral("-3.5"));
}

// Rows outlive a list switch; a row whose position the new dinner popup no
// longer has must change nothing.
void TestSuggestions::staleRowIsIgnored()
{
    planDay(ExampleDinners);
    pressSuggest();
    // The new dinner popup has row 0 and one dish, so position 3 is gone.
    m_window->list().replaceMeal(4, {{"Only", 1.0f, 1.0f}});
    QCOMPARE(m_window->pm(4)->count(), 2);

    doubleClick(rowNamed("C")); // position 3
    QCOMPARE(m_window->pm(4)->currentIndex(), 0);
    // Replacing the meal leaves the dinner field at 0, and the stale pick keeps it there.
    QCOMPARE(m_window->efC(5)->text(), QStringLiteral("0"));

    doubleClick(rowNamed("A")); // position 1 still exists, but holds another dish
    QCOMPARE(m_window->pm(4)->currentIndex(), 0);
    QCOMPARE(m_window->efC(5)->text(), QStringLiteral("0"));
}

void TestSuggestions::rowAfterListChanged_data()
{
    QTest::addColumn<QList<FoodItem>>("dinners");
    QTest::addColumn<int>("picked");

    // The row double-clicked is B (4, 25), listed from position 2.
    // clang-format off
    QTest::newRow("same dishes reloaded")   << ExampleDinners << 2;
    // Only an unchanged dish at the same position is picked, at row 2; a change to its name,
    // carbohydrate, protein or place leaves row 0.
    QTest::newRow("dish renamed")           << QList<FoodItem>{{"A", 3, 20}, {"B2", 4, 25}, {"C", 0, 30}} << 0;
    QTest::newRow("carbohydrate changed")   << QList<FoodItem>{{"A", 3, 20}, {"B", 4.5f, 25}, {"C", 0, 30}} << 0;
    QTest::newRow("protein changed")        << QList<FoodItem>{{"A", 3, 20}, {"B", 4, 26}, {"C", 0, 30}} << 0;
    QTest::newRow("another dish in its place") << QList<FoodItem>{{"A", 3, 20}, {"Saag paneer", 7, 18}} << 0;
    QTest::newRow("moved to another place") << QList<FoodItem>{{"B", 4, 25}, {"A", 3, 20}, {"C", 0, 30}} << 0;
    QTest::newRow("its place gone")         << QList<FoodItem>{{"A", 3, 20}} << 0;
    // clang-format on
}

void TestSuggestions::rowAfterListChanged()
{
    QFETCH(QList<FoodItem>, dinners);
    planDay(ExampleDinners);
    pressSuggest();
    // What a list switch or an editor commit does to the dinner popup.
    m_window->list().replaceMeal(4, dinners);

    doubleClick(rowNamed("B"));
    QTEST(m_window->pm(4)->currentIndex(), "picked");
    // The dinner field shows B's 4 when picked, otherwise 0.
    QCOMPARE(m_window->efC(5)->text(), m_window->pm(4)->currentIndex() ? "4" : "0");
}

void TestSuggestions::onlyLeftDoubleClickPicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("picked");

    QTest::newRow("left") << Qt::LeftButton << 2;
    QTest::newRow("right") << Qt::RightButton << 0;
    QTest::newRow("middle") << Qt::MiddleButton << 0;
}

// Right and middle double-clicks leave the dinner at row 0.
void TestSuggestions::onlyLeftDoubleClickPicks()
{
    QFETCH(Qt::MouseButton, button);
    planDay(ExampleDinners);
    pressSuggest();
    doubleClick(rowNamed("B"), button);
    QTEST(m_window->pm(4)->currentIndex(), "picked");
}

void TestSuggestions::fromChosenDishesAndTargets_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("rows");
    // Nothing chosen: the day stands at minus the targets.
    QTest::newRow("first run, nothing chosen")
        << "nothing" << QStringList{"C -20.0 -50.0 3", "B -16.0 -55.0 2", "A -17.0 -60.0 1"};
    // Unfilled totals count as zero, so C gives 0 - 20 and 30 - 80; typed targets of 10 and 70
    // give -10.0 and -40.0.
    QTest::newRow("targets typed, nothing chosen")
        << "targets" << QStringList{"C -10.0 -40.0 3", "B -6.0 -45.0 2", "A -7.0 -50.0 1"};
    QTest::newRow("breakfast and lunch chosen")
        << "meals" << QStringList{"B +0.5 +1.5 2", "A -0.5 -3.5 1", "C -3.5 +6.5 3"};
}

// The rows say what the day shows once the dish is the dinner, also before
// the first choice has filled the fields.
void TestSuggestions::fromChosenDishesAndTargets()
{
    QFETCH(QString, before);
    QFETCH(QStringList, rows);
    if (before == u"meals") {
        planDay(ExampleDinners);
    } else {
        DishLists lists;
        lists[0] = {{"Eggs", 6.5f, 21.0f}};
        lists[4] = ExampleDinners;
        m_window->list().append(lists);
        // Appending lists fills no field, so the over/under is still empty.
        QCOMPARE(m_window->efC(8)->text(), QString());
        if (before == u"targets") {
            m_window->efC(0)->setText(QStringLiteral("10"));
            m_window->efP(0)->setText(QStringLiteral("70"));
        }
    }
    pressSuggest();
    QCOMPARE(rowTexts(), rows);
    // Picking C must bring the day to exactly what its row predicted.
    doubleClick(rowNamed("C"));
    QCOMPARE(m_window->efC(8)->text(), rowNamed("C")->text(1));
    QCOMPARE(m_window->efP(8)->text(), rowNamed("C")->text(2));
}

QTEST_MAIN(TestSuggestions)
#include "tst_suggestions.moc"
