#include "DayPlanBruteForce.h"
#include "model/DayPlanRanking.h"
#include "model/DishListFile.h"
#include "model/SupperRanking.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <bit>

// The day plan ranking: against the supper suggestions, against trying every
// combination, and on the cases where the choice is narrow or empty.
class TestDayPlan : public QObject
{
    Q_OBJECT
private slots:
    void matchesSupperSuggestions_data();
    void matchesSupperSuggestions();
    void matchesTrialOfEveryPlan_data();
    void matchesTrialOfEveryPlan();
    void leavingMealsEmpty_data();
    void leavingMealsEmpty();
    void equalScoresComeInPlanOrder_data();
    void equalScoresComeInPlanOrder();
    void nothingToPlan_data();
    void nothingToPlan();
    void openMealWithoutDishesStaysEmpty();
};

Q_DECLARE_METATYPE(DayPlanQuery)
Q_DECLARE_METATYPE(DayPlanSearchLimits)

namespace {

// Positions of the open meals, the score and the over/under to the last bit.
QStringList describe(const QList<RankedPlan> &plans)
{
    QStringList rows;
    for (const RankedPlan &plan : plans) {
        QStringList positions;
        for (int k : plan.positions)
            positions.append(QString::number(k));
        rows.append(QStringLiteral("%1 | %2 %3 %4")
                        .arg(positions.join(u' '))
                        .arg(std::bit_cast<quint32>(plan.score))
                        .arg(plan.carbOver, 0, 'g', 17)
                        .arg(plan.protOver, 0, 'g', 17));
    }
    return rows;
}

DishLists shippedList(const QString &name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("../resources/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ReadDishList(file);
}

// Amounts with one decimal, as users type them; `few` draws from a handful of
// values so that many plans score alike.
float randomAmount(QRandomGenerator &random, bool few)
{
    static const float Few[] = {0.0f, 1.0f, 2.5f, 5.0f};
    return few ? Few[random.bounded(4)] : float(random.bounded(400)) / 10.0f;
}

QList<FoodItem> randomDishes(QRandomGenerator &random, int count, bool few)
{
    QList<FoodItem> dishes;
    for (int k = 0; k < count; ++k)
        dishes.append(
            {QString::number(k + 1), randomAmount(random, few), randomAmount(random, few)});
    return dishes;
}

// A day to plan; `large` opens all six meals with enough dishes to take the
// ranking past plain enumeration.
DayPlanQuery randomQuery(QRandomGenerator &random, bool large, bool few)
{
    DayPlanQuery query;
    query.mayLeaveEmpty = random.bounded(2) == 1;
    query.count = std::array{1, 7, 50, 400}[random.bounded(4)];
    query.carbOver = (double(random.bounded(600)) - 300.0) / 10.0;
    query.protOver = (double(random.bounded(1600)) - 800.0) / 10.0;
    for (int m = 0; m < MealCount; ++m) {
        query.dishes[size_t(m)] =
            randomDishes(random, large ? 6 + int(random.bounded(3)) : int(random.bounded(9)), few);
        query.open[size_t(m)] = large || random.bounded(3) != 0;
        if (query.open[size_t(m)] && random.bounded(2) == 1) {
            query.openCarb += double(randomAmount(random, few));
            query.openProt += double(randomAmount(random, few));
        }
    }
    return query;
}

} // namespace

void TestDayPlan::matchesSupperSuggestions_data()
{
    QTest::addColumn<QList<FoodItem>>("dinners");
    QTest::addColumn<DayBalance>("day");

    for (const QString &name : {QStringLiteral("Penwarden Vegetarian.dat"),
                                QStringLiteral("Varnholt New Diet Revolution.dat")}) {
        const DishLists lists = shippedList(name);
        QVERIFY2(!lists[4].isEmpty(), qPrintable(name));
        const FoodItem &dinner = lists[4].first();
        QTest::addRow("%s, no dinner chosen", qPrintable(name))
            << lists[4] << DayBalance{-3.5, -23.5, 0.0, 0.0};
        QTest::addRow("%s, first dinner chosen", qPrintable(name))
            << lists[4] << DayBalance{1.2, -0.3, double(dinner.Carb), double(dinner.Prot)};
        QTest::addRow("%s, far over", qPrintable(name))
            << lists[4] << DayBalance{40.0, 17.5, 0.0, 0.0};
    }
    QRandomGenerator random(20261213);
    for (int i = 0; i < 20; ++i) {
        const bool few = i % 2 == 1;
        const DayBalance day{(double(random.bounded(600)) - 300.0) / 10.0,
                             (double(random.bounded(1600)) - 800.0) / 10.0,
                             double(randomAmount(random, few)), double(randomAmount(random, few))};
        QTest::addRow("random list %d%s", i, few ? ", many equal amounts" : "")
            << randomDishes(random, 1 + int(random.bounded(60)), few) << day;
    }
}

void TestDayPlan::matchesSupperSuggestions()
{
    QFETCH(QList<FoodItem>, dinners);
    QFETCH(DayBalance, day);

    DayPlanQuery query;
    query.carbOver = day.carbOver;
    query.protOver = day.protOver;
    query.openCarb = day.dinnerCarb;
    query.openProt = day.dinnerProt;
    query.dishes[4] = dinners;
    query.open[4] = true;
    query.count = int(dinners.size());

    QList<RankedPlan> expected;
    for (const Suggestion &s : rankSuppers(day, dinners)) {
        RankedPlan plan;
        plan.positions[4] = s.position;
        plan.carbOver = s.carbOver;
        plan.protOver = s.protOver;
        plan.score = s.score;
        expected.append(plan);
    }
    QCOMPARE(describe(rankDayPlans(query)), describe(expected));
}

void TestDayPlan::matchesTrialOfEveryPlan_data()
{
    QTest::addColumn<DayPlanQuery>("query");
    QTest::addColumn<DayPlanSearchLimits>("limits");

    QRandomGenerator random(1213);
    for (int i = 0; i < 60; ++i) {
        // Every third list opens all six meals with many dishes.
        const bool large = i % 3 == 0;
        const bool few = i % 4 >= 2;
        const DayPlanQuery query = randomQuery(random, large, few);
        QTest::addRow("list %d%s%s%s", i, large ? ", six open" : "",
                      few ? ", many equal amounts" : "",
                      query.mayLeaveEmpty ? ", may leave empty" : "")
            << query << DayPlanSearchLimits{};
    }

    // Long lists first search a grid of the last two or three meals and,
    // when that takes too long, start again with the meals split in halves;
    // a grid limit this small sends short lists the same way.
    const DayPlanSearchLimits smallGrid{64, std::numeric_limits<uint64_t>::max(), 1 << 20};
    const DayPlanSearchLimits outOfBudget{64, 3, 1 << 20};
    QRandomGenerator longer(1214);
    for (int i = 0; i < 40; ++i) {
        const bool few = i % 2 == 1;
        DayPlanQuery query = randomQuery(longer, true, few);
        // Targets the dishes can meet exactly: the search can stop early.
        const bool onTarget = few && i % 4 == 3;
        if (onTarget) {
            query.carbOver = -2.5 * double(longer.bounded(8));
            query.protOver = -2.5 * double(longer.bounded(8));
            query.openCarb = query.openProt = 0.0;
        }
        const bool budget = i % 3 == 0;
        QTest::addRow("long-list search %d%s%s%s", i, budget ? ", out of budget" : "",
                      few ? ", many equal amounts" : "", onTarget ? ", on target" : "")
            << query << (budget ? outOfBudget : smallGrid);
    }

    // Past the budget, a balanced split too large for one grid grids the
    // second half a stripe at a time; with amounts to three decimals few
    // plans meet the targets exactly and the bound stays loose longer.
    const DayPlanSearchLimits striped{64, 3, 16};
    const DayPlanSearchLimits oneStripe{64, 3, 1 << 20};
    QRandomGenerator stripes(1215);
    for (int i = 0; i < 30; ++i) {
        const bool few = i % 3 == 1;
        const bool fine = i % 3 == 2;
        DayPlanQuery query = randomQuery(stripes, true, few);
        if (fine) {
            for (QList<FoodItem> &dishes : query.dishes) {
                for (FoodItem &dish : dishes) {
                    dish.Carb = float(stripes.bounded(12000)) / 1000.0f;
                    dish.Prot = float(stripes.bounded(40000)) / 1000.0f;
                }
            }
        }
        const bool whole = i % 5 == 4;
        QTest::addRow("striped search %d%s%s%s", i, whole ? ", one stripe" : "",
                      few ? ", many equal amounts" : "", fine ? ", three decimals" : "")
            << query << (whole ? oneStripe : striped);
    }
    // Lists the readers accept but no one types: one open meal with more
    // dishes than the search's first grid holds, more different amounts than
    // a 16-bit index counts, amounts whose sums overflow single precision.
    const auto manyDishes = [](int count, int meal, float step) {
        DayPlanQuery query;
        query.carbOver = -20.0;
        query.protOver = -80.0;
        query.open[size_t(meal)] = true;
        for (int k = 0; k < count; ++k)
            query.dishes[size_t(meal)].append(
                {QString(), float(k % 977) * step, float(k / 977) * step});
        return query;
    };
    QTest::newRow("one meal, 20,001 different dishes")
        << manyDishes(20001, 4, 0.1f) << DayPlanSearchLimits{};
    {
        DayPlanQuery query = manyDishes(20001, 3, 0.1f);
        query.mayLeaveEmpty = true;
        QTest::newRow("snack of 20,001 dishes, may stay empty") << query << DayPlanSearchLimits{};
    }
}

void TestDayPlan::matchesTrialOfEveryPlan()
{
    QFETCH(DayPlanQuery, query);
    QFETCH(DayPlanSearchLimits, limits);
    QCOMPARE(describe(rankDayPlans(query, limits)), describe(rankDayPlansByTrial(query)));
}

void TestDayPlan::leavingMealsEmpty_data()
{
    QTest::addColumn<int>("meal");
    QTest::addColumn<bool>("mayLeaveEmpty");
    QTest::addColumn<int>("bestPosition");

    // Every dish of the meal overshoots, so no dish is best where allowed.
    QTest::newRow("breakfast, allowed") << 0 << true << 1;
    QTest::newRow("snack 1, allowed") << 1 << true << 0;
    QTest::newRow("snack 1, not allowed") << 1 << false << 1;
    QTest::newRow("lunch, allowed") << 2 << true << 1;
    QTest::newRow("snack 2, allowed") << 3 << true << 0;
    QTest::newRow("dinner, allowed") << 4 << true << 1;
    QTest::newRow("side dish, allowed") << 5 << true << 0;
    QTest::newRow("side dish, not allowed") << 5 << false << 1;
}

void TestDayPlan::leavingMealsEmpty()
{
    QFETCH(int, meal);
    QFETCH(bool, mayLeaveEmpty);
    QFETCH(int, bestPosition);

    DayPlanQuery query;
    query.mayLeaveEmpty = mayLeaveEmpty;
    query.dishes[size_t(meal)] = {{"Big", 9.0f, 30.0f}, {"Bigger", 12.0f, 40.0f}};
    query.open[size_t(meal)] = true;
    const QList<RankedPlan> plans = rankDayPlans(query);
    QCOMPARE(plans.size(), bestPosition == 0 ? 3 : 2);
    QCOMPARE(plans.first().positions[size_t(meal)], bestPosition);
    QCOMPARE(plans.first().score, bestPosition == 0 ? 0.0f : 39.0f);
}

void TestDayPlan::equalScoresComeInPlanOrder_data()
{
    QTest::addColumn<bool>("mayLeaveEmpty");
    QTest::addColumn<QStringList>("firstPlans");
    QTest::addColumn<QString>("fiftiethPlan");

    QTest::newRow("every meal filled")
        << false << QStringList{"1 1 1 1 1 1", "1 1 1 1 1 2", "1 1 1 1 1 3", "1 1 1 1 1 4"}
        << "1 1 1 1 1 50";
    QTest::newRow("snacks and side dish may stay empty")
        << true << QStringList{"1 0 1 0 1 0", "1 0 1 0 1 1", "1 0 1 0 1 2", "1 0 1 0 1 3"}
        << "1 0 1 0 1 49";
}

void TestDayPlan::equalScoresComeInPlanOrder()
{
    QFETCH(bool, mayLeaveEmpty);
    QFETCH(QStringList, firstPlans);
    QFETCH(QString, fiftiethPlan);

    // Sixty dishes of nothing in every meal: 4.7e10 plans, all scoring alike.
    DayPlanQuery query;
    query.mayLeaveEmpty = mayLeaveEmpty;
    query.carbOver = -20.0;
    query.protOver = -80.0;
    for (int m = 0; m < MealCount; ++m) {
        query.dishes[size_t(m)] = QList<FoodItem>(60, FoodItem{});
        query.open[size_t(m)] = true;
    }
    const QList<RankedPlan> plans = rankDayPlans(query);
    QCOMPARE(plans.size(), 50);
    const auto positionsOf = [](const RankedPlan &plan) {
        QStringList positions;
        for (int k : plan.positions)
            positions.append(QString::number(k));
        return positions.join(u' ');
    };
    QStringList first;
    for (int i = 0; i < firstPlans.size(); ++i)
        first.append(positionsOf(plans[i]));
    QCOMPARE(first, firstPlans);
    QCOMPARE(positionsOf(plans.last()), fiftiethPlan);
    for (const RankedPlan &plan : plans)
        QCOMPARE(plan.score, 100.0f);
}

void TestDayPlan::nothingToPlan_data()
{
    QTest::addColumn<bool>("anyOpen");
    QTest::addColumn<int>("count");

    QTest::newRow("no meal open") << false << 50;
    QTest::newRow("no plan asked for") << true << 0;
}

void TestDayPlan::nothingToPlan()
{
    QFETCH(bool, anyOpen);
    QFETCH(int, count);

    DayPlanQuery query;
    query.count = count;
    for (int m = 0; m < MealCount; ++m) {
        query.dishes[size_t(m)] = {{"Dish", 1.0f, 2.0f}};
        query.open[size_t(m)] = anyOpen;
    }
    QVERIFY(rankDayPlans(query).isEmpty());
}

void TestDayPlan::openMealWithoutDishesStaysEmpty()
{
    DayPlanQuery query;
    query.carbOver = -3.0;
    query.protOver = -10.0;
    query.open.fill(true);
    query.dishes[2] = {{"Salad", 3.0f, 4.0f}, {"Steak", 0.0f, 10.0f}};
    const QList<RankedPlan> plans = rankDayPlans(query);
    QCOMPARE(plans.size(), 2);
    QCOMPARE(plans[0].positions, (std::array{0, 0, 2, 0, 0, 0}));
    QCOMPARE(plans[0].score, 3.0f);
    QCOMPARE(plans[1].positions, (std::array{0, 0, 1, 0, 0, 0}));
    QCOMPARE(plans[1].score, 6.0f);
}

QTEST_GUILESS_MAIN(TestDayPlan)
#include "tst_dayplan.moc"
