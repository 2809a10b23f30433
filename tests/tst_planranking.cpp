#include "PlanBruteForce.h"
#include "model/list/DishListFile.h"
#include "model/ranking/PlanRanking.h"
#include "model/ranking/SupperRanking.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <bit>
#include <cmath>
#include <thread>
#include <vector>

// The day plan ranking: against the supper suggestions, against trying every
// combination, and on the cases where the choice is narrow or empty.
class TestPlanRanking : public QObject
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
    void budgetGivesBestFoundSoFar_data();
    void budgetGivesBestFoundSoFar();
    void cancelledRankingGivesNoPlans_data();
    void cancelledRankingGivesNoPlans();
    void amountsThatAreNotNumbers();
};

Q_DECLARE_METATYPE(PlanQuery)
Q_DECLARE_METATYPE(PlanSearchLimits)

namespace {

using Trace = PlanSearchTrace;

// The paths of the search a row is meant to take, as PlanSearchTrace flags;
// none for rows that may go any way.
constexpr unsigned AnyPath = 0;
constexpr unsigned SmallGridThenStripes =
    Trace::LastMealsGrid | Trace::LastMealsOutOfBudget | Trace::Stripes;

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
// values so that many plans score alike, yet enough of them that six meals
// of six to eight dishes seldom fold into so few choices that they are only
// enumerated.
float randomAmount(QRandomGenerator &random, bool few)
{
    static const float Few[] = {0.0f, 1.0f, 2.5f, 5.0f, 7.5f, 10.0f};
    return few ? Few[random.bounded(6)] : float(random.bounded(400)) / 10.0f;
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
PlanQuery randomQuery(QRandomGenerator &random, bool large, bool few)
{
    PlanQuery query;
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

void TestPlanRanking::matchesSupperSuggestions_data()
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

void TestPlanRanking::matchesSupperSuggestions()
{
    QFETCH(QList<FoodItem>, dinners);
    QFETCH(DayBalance, day);

    PlanQuery query;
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
    QCOMPARE(describe(rankPlans(query)), describe(expected));
}

void TestPlanRanking::matchesTrialOfEveryPlan_data()
{
    QTest::addColumn<PlanQuery>("query");
    QTest::addColumn<PlanSearchLimits>("limits");
    QTest::addColumn<unsigned>("path");

    QRandomGenerator random(1213);
    for (int i = 0; i < 60; ++i) {
        // Every third list opens all six meals with many dishes.
        const bool large = i % 3 == 0;
        const bool few = i % 4 >= 2;
        const PlanQuery query = randomQuery(random, large, few);
        QTest::addRow("list %d%s%s%s", i, large ? ", six open" : "",
                      few ? ", many equal amounts" : "",
                      query.mayLeaveEmpty ? ", may leave empty" : "")
            << query << PlanSearchLimits{} << (large ? unsigned(Trace::BalancedGrid) : AnyPath);
    }

    // Long lists first search a grid of the last two or three meals and,
    // when that takes too long, start again with the meals split in halves;
    // a grid limit this small sends short lists the same way.
    const PlanSearchLimits smallGrid{64, std::numeric_limits<uint64_t>::max(), 1 << 20};
    const PlanSearchLimits outOfBudget{64, 3, 1 << 20};
    QRandomGenerator longer(1214);
    for (int i = 0; i < 40; ++i) {
        const bool few = i % 2 == 1;
        PlanQuery query = randomQuery(longer, true, few);
        // Targets that the first dish of every meal meets exactly, early in
        // plan order: the search can stop early.
        const bool onTarget = few && i % 4 == 3;
        if (onTarget) {
            query.carbOver = query.protOver = 0.0;
            for (const QList<FoodItem> &dishes : query.dishes) {
                query.carbOver -= double(dishes.first().Carb);
                query.protOver -= double(dishes.first().Prot);
            }
            query.openCarb = query.openProt = 0.0;
            query.count = 1;
        }
        const bool budget = i % 3 == 0;
        // On target, the search may end before the budget does.
        const unsigned path = onTarget ? Trace::LastMealsGrid | Trace::CutOffOnTarget
                              : budget ? SmallGridThenStripes
                                       : unsigned(Trace::LastMealsGrid);
        QTest::addRow("long-list search %d%s%s%s", i, budget ? ", out of budget" : "",
                      few ? ", many equal amounts" : "", onTarget ? ", on target" : "")
            << query << (budget ? outOfBudget : smallGrid) << path;
    }

    // Past the budget (none here, so that no list ends in the small grid),
    // a balanced split too large for one grid grids the second half a stripe
    // at a time; with amounts to three decimals few plans meet the targets
    // exactly and the bound stays loose longer.
    const PlanSearchLimits striped{64, 0, 16};
    const PlanSearchLimits oneStripe{64, 0, 1 << 20};
    QRandomGenerator stripes(1215);
    for (int i = 0; i < 30; ++i) {
        const bool few = i % 3 == 1;
        const bool fine = i % 3 == 2;
        PlanQuery query = randomQuery(stripes, true, few);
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
            << query << (whole ? oneStripe : striped) << SmallGridThenStripes;
    }
    // Short lists split at once rather than tried one by one, as the fuzz
    // target takes them: the balanced split, and with a grid of eight sums
    // the last meal's grid out of budget and then the stripes.
    PlanSearchLimits splitAtOnce;
    splitAtOnce.enumeratedCombinations = 0.0;
    PlanSearchLimits shortStripes{8, 0, 4};
    shortStripes.enumeratedCombinations = 0.0;
    QRandomGenerator shortLists(1219);
    for (int i = 0; i < 8; ++i) {
        const bool few = i % 2 == 1;
        const bool stripes = i >= 4;
        PlanQuery query = randomQuery(shortLists, true, few);
        for (QList<FoodItem> &dishes : query.dishes)
            dishes.resize(3);
        // The stripes take their reach from the plans the small grid kept.
        query.count = 7;
        QTest::addRow("short lists split at once %d%s%s", i, stripes ? ", striped" : "",
                      few ? ", many equal amounts" : "")
            << query << (stripes ? shortStripes : splitAtOnce)
            << (stripes ? SmallGridThenStripes : unsigned(Trace::BalancedGrid));
    }
    // Lists the readers accept but no one types: one open meal with more
    // dishes than the search's first grid holds, more different amounts than
    // a 16-bit index counts, amounts whose sums overflow single precision.
    const auto manyDishes = [](int count, int meal, float step) {
        PlanQuery query;
        query.carbOver = -20.0;
        query.protOver = -80.0;
        query.open[size_t(meal)] = true;
        for (int k = 0; k < count; ++k)
            query.dishes[size_t(meal)].append(
                {QString(), float(k % 977) * step, float(k / 977) * step});
        return query;
    };
    const unsigned enumerated = Trace::Enumerated;
    QTest::newRow("one meal, 20,001 different dishes")
        << manyDishes(20001, 4, 0.1f) << PlanSearchLimits{} << enumerated;
    {
        PlanQuery query = manyDishes(20001, 3, 0.1f);
        query.mayLeaveEmpty = true;
        QTest::newRow("snack of 20,001 dishes, may stay empty")
            << query << PlanSearchLimits{} << enumerated;
    }
    // The best dishes come last, past what a 16-bit index counts.
    QTest::newRow("one meal, 70,000 different dishes")
        << manyDishes(70000, 4, 0.1f) << PlanSearchLimits{} << enumerated;
    {
        PlanQuery query = manyDishes(70000, 4, 0.1f);
        query.open[0] = true;
        query.dishes[0] = {{"A", 1.0f, 2.0f}, {"B", 0.5f, 30.0f}};
        QTest::newRow("70,000 different dinners and two breakfasts")
            << query << PlanSearchLimits{} << unsigned(Trace::BalancedGrid);
    }

    // Amounts at the ends of single precision: sums that overflow it, and
    // amounts too small for its full precision.
    const auto extremes = [](std::initializer_list<float> amounts, double over, bool smallest) {
        PlanQuery query;
        query.carbOver = -over;
        query.protOver = -4.0 * over;
        const std::vector<float> pool(amounts);
        for (int m = 0; m < 3; ++m) {
            query.open[size_t(m) * 2] = true;
            for (int k = 0; k < 30; ++k) {
                const float carb = pool[size_t(k * 7 + m) % pool.size()];
                const float prot = pool[size_t(k * 3 + m * 5) % pool.size()];
                // Thirty different dishes, or the few choices they fold into
                // would only be enumerated: near the limit smaller, near the
                // smallest a few of its steps larger.
                const float step = 128.0f * std::numeric_limits<float>::denorm_min();
                query.dishes[size_t(m) * 2].append(
                    {QString(), carb * (1.0f - float(k) / 64.0f),
                     smallest ? prot + float(k) * step : prot * (1.0f - float(k % 7) / 8.0f)});
            }
        }
        return query;
    };
    QTest::newRow("amounts near the single-precision limit")
        << extremes({2e38f, 3e38f, 1.5f, 0.0f, 1e38f}, 1e38, false) << PlanSearchLimits{}
        << unsigned(Trace::BalancedGrid);
    QTest::newRow("amounts near the limit, small grid")
        << extremes({2e38f, 3.4e38f, 1.5f, 1e38f}, 0.0, false) << PlanSearchLimits{64, 3, 16}
        << SmallGridThenStripes;
    QTest::newRow("amounts near the smallest single")
        << extremes({1e-45f, 3e-45f, 1e-40f, 0.0f, 7e-44f}, 1e-44, true) << PlanSearchLimits{}
        << unsigned(Trace::BalancedGrid);
    QTest::newRow("amounts near the smallest, small grid")
        << extremes({1e-45f, 3e-45f, 1e-40f, 7e-44f}, 1e-44, true) << PlanSearchLimits{64, 3, 16}
        << SmallGridThenStripes;

    // Lists that kept the search going: targets no plan meets, one far-out
    // dinner stretching the grid, a far-out target, carbohydrate equal to
    // protein (every plan between the targets ties).
    QRandomGenerator hard(1216);
    const std::array<PlanSearchLimits, 3> paths{
        PlanSearchLimits{},
        PlanSearchLimits{64, std::numeric_limits<uint64_t>::max(), 1 << 20},
        PlanSearchLimits{64, 3, 16},
    };
    const std::array<unsigned, 3> pathTaken{Trace::BalancedGrid, Trace::LastMealsGrid,
                                            SmallGridThenStripes};
    for (size_t path = 0; path < paths.size(); ++path) {
        PlanQuery query = randomQuery(hard, true, false);
        query.carbOver = 0.0;
        query.protOver = -80.0;
        QTest::addRow("targets 0 and 80, path %d", int(path))
            << query << paths[path] << pathTaken[path];
        for (const float carb : {9999.0f, 99999.0f}) {
            query = randomQuery(hard, true, false);
            query.dishes[4][1].Carb = carb;
            QTest::addRow("one dinner of %g g, path %d", double(carb), int(path))
                << query << paths[path] << pathTaken[path];
        }
        query = randomQuery(hard, true, false);
        query.carbOver = -1000000.0;
        QTest::addRow("target of 1,000,000, path %d", int(path))
            << query << paths[path] << pathTaken[path];
        query = randomQuery(hard, true, false);
        for (QList<FoodItem> &dishes : query.dishes) {
            for (FoodItem &dish : dishes)
                dish.Prot = dish.Carb;
        }
        QTest::addRow("carbohydrate equal to protein, path %d", int(path))
            << query << paths[path] << pathTaken[path];
    }
    // A grid large enough to see that far-out dishes stretch it: the sums
    // near the target get a grid of their own, the far-out ones its edges.
    for (const bool few : {false, true}) {
        PlanQuery query;
        query.carbOver = -20.0;
        query.protOver = -80.0;
        query.open[0] = query.open[4] = true;
        query.dishes[0] = randomDishes(hard, 40, few);
        // Equal amounts as whole grams: a handful of values would fold 6000
        // dishes into a few choices, which are only enumerated.
        query.dishes[4] = randomDishes(hard, 6000, false);
        if (few) {
            for (FoodItem &dish : query.dishes[4]) {
                dish.Carb = float(hard.bounded(100));
                dish.Prot = float(hard.bounded(100));
            }
        }
        query.dishes[4][2500].Carb = 9999.0f;
        query.dishes[4][4000].Prot = -99999.0f;
        query.dishes[0][7].Carb = 99999.0f;
        QTest::addRow("far-out dishes in a large grid%s", few ? ", many equal amounts" : "")
            << query << PlanSearchLimits{} << unsigned(Trace::BalancedGrid | Trace::BulkGrid);
    }
}

void TestPlanRanking::matchesTrialOfEveryPlan()
{
    QFETCH(PlanQuery, query);
    QFETCH(PlanSearchLimits, limits);
    QFETCH(unsigned, path);
    PlanSearchTrace trace;
    QCOMPARE(describe(rankPlans(query, limits, nullptr, &trace)),
             describe(rankPlansByTrial(query)));
    QCOMPARE(trace.steps & path, path);
}

void TestPlanRanking::leavingMealsEmpty_data()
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

void TestPlanRanking::leavingMealsEmpty()
{
    QFETCH(int, meal);
    QFETCH(bool, mayLeaveEmpty);
    QFETCH(int, bestPosition);

    PlanQuery query;
    query.mayLeaveEmpty = mayLeaveEmpty;
    query.dishes[size_t(meal)] = {{"Big", 9.0f, 30.0f}, {"Bigger", 12.0f, 40.0f}};
    query.open[size_t(meal)] = true;
    const QList<RankedPlan> plans = rankPlans(query);
    QCOMPARE(plans.size(), bestPosition == 0 ? 3 : 2);
    QCOMPARE(plans.first().positions[size_t(meal)], bestPosition);
    QCOMPARE(plans.first().score, bestPosition == 0 ? 0.0f : 39.0f);
}

void TestPlanRanking::equalScoresComeInPlanOrder_data()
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

void TestPlanRanking::equalScoresComeInPlanOrder()
{
    QFETCH(bool, mayLeaveEmpty);
    QFETCH(QStringList, firstPlans);
    QFETCH(QString, fiftiethPlan);

    // Sixty dishes of nothing in every meal: 4.7e10 plans, all scoring alike.
    PlanQuery query;
    query.mayLeaveEmpty = mayLeaveEmpty;
    query.carbOver = -20.0;
    query.protOver = -80.0;
    for (int m = 0; m < MealCount; ++m) {
        query.dishes[size_t(m)] = QList<FoodItem>(60, FoodItem{});
        query.open[size_t(m)] = true;
    }
    const QList<RankedPlan> plans = rankPlans(query);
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

void TestPlanRanking::nothingToPlan_data()
{
    QTest::addColumn<bool>("anyOpen");
    QTest::addColumn<int>("count");

    QTest::newRow("no meal open") << false << 50;
    QTest::newRow("no plan asked for") << true << 0;
}

void TestPlanRanking::nothingToPlan()
{
    QFETCH(bool, anyOpen);
    QFETCH(int, count);

    PlanQuery query;
    query.count = count;
    for (int m = 0; m < MealCount; ++m) {
        query.dishes[size_t(m)] = {{"Dish", 1.0f, 2.0f}};
        query.open[size_t(m)] = anyOpen;
    }
    QVERIFY(rankPlans(query).isEmpty());
}

void TestPlanRanking::openMealWithoutDishesStaysEmpty()
{
    PlanQuery query;
    query.carbOver = -3.0;
    query.protOver = -10.0;
    query.open.fill(true);
    query.dishes[2] = {{"Salad", 3.0f, 4.0f}, {"Steak", 0.0f, 10.0f}};
    const QList<RankedPlan> plans = rankPlans(query);
    QCOMPARE(plans.size(), 2);
    QCOMPARE(plans[0].positions, (std::array{0, 0, 2, 0, 0, 0}));
    QCOMPARE(plans[0].score, 3.0f);
    QCOMPARE(plans[1].positions, (std::array{0, 0, 1, 0, 0, 0}));
    QCOMPARE(plans[1].score, 6.0f);
}

namespace {

// Six meals of `dishes` dishes with amounts to three decimals: with targets
// off the thousandths no plan meets them, and the search runs long.
PlanQuery longHardQuery(int dishes)
{
    QRandomGenerator random(1217);
    PlanQuery query;
    query.carbOver = -20.0005;
    query.protOver = -80.0;
    query.open.fill(true);
    for (QList<FoodItem> &meal : query.dishes) {
        for (int k = 0; k < dishes; ++k)
            meal.append({QString(), float(random.bounded(12000)) / 1000.0f,
                         float(random.bounded(40000)) / 1000.0f});
    }
    return query;
}

} // namespace

void TestPlanRanking::budgetGivesBestFoundSoFar_data()
{
    QTest::addColumn<PlanQuery>("query");
    QTest::addColumn<PlanSearchLimits>("limits");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<unsigned>("path");

    PlanSearchLimits tiny;
    tiny.workBudget = 2000;
    const unsigned smallGrid = Trace::LastMealsGrid;
    QTest::newRow("six meals of 300, tiny budget")
        << longHardQuery(300) << tiny << false << smallGrid;
    // More first halves than 64 bits count: 30,000 dishes in each of six meals.
    QTest::newRow("six meals of 30,000, tiny budget")
        << longHardQuery(30000) << tiny << false << smallGrid;
    // The budget ends the search within the stripes; with a grid of 64 sums
    // halves of 900 would not be striped (too large for a few grids).
    PlanSearchLimits tinyStripes{256, 0, 16, tiny.workBudget};
    QRandomGenerator random(1218);
    QTest::newRow("six meals of 30, striped, tiny budget")
        << longHardQuery(30) << tinyStripes << false << SmallGridThenStripes;
    QTest::newRow("six meals of 8, default budget")
        << randomQuery(random, true, false) << PlanSearchLimits{} << true
        << unsigned(Trace::BalancedGrid);
}

void TestPlanRanking::budgetGivesBestFoundSoFar()
{
    QFETCH(PlanQuery, query);
    QFETCH(PlanSearchLimits, limits);
    QFETCH(bool, exact);
    QFETCH(unsigned, path);

    RankingControl control;
    PlanSearchTrace trace;
    const QList<RankedPlan> plans = rankPlans(query, limits, &control, &trace);
    QCOMPARE(control.exact.load(), exact);
    QCOMPARE(trace.steps & path, path);
    QCOMPARE(control.percent.load(), 100);
    // Sound plans all the same: as many as asked for, best first, each
    // scored as its dishes score, none twice.
    QCOMPARE(plans.size(), qsizetype(query.count));
    for (qsizetype i = 0; i < plans.size(); ++i) {
        QCOMPARE(describe({scorePlan(query, plans[i].positions)}), describe({plans[i]}));
        for (int m = 0; m < MealCount; ++m) {
            const int k = plans[i].positions[size_t(m)];
            QVERIFY(k >= (query.mayLeaveEmpty && mayStayEmpty(m) ? 0 : 1));
            QVERIFY(k <= query.dishes[size_t(m)].size());
        }
        if (i > 0) {
            QVERIFY(plans[i - 1].score <= plans[i].score);
            QVERIFY(plans[i - 1].score < plans[i].score ||
                    plans[i - 1].positions < plans[i].positions);
        }
    }
    if (exact)
        QCOMPARE(describe(plans), describe(rankPlansByTrial(query)));
}

void TestPlanRanking::cancelledRankingGivesNoPlans_data()
{
    QTest::addColumn<bool>("beforeStart");

    QTest::newRow("cancelled before it starts") << true;
    QTest::newRow("cancelled while it runs") << false;
}

void TestPlanRanking::cancelledRankingGivesNoPlans()
{
    QFETCH(bool, beforeStart);

    // Without a budget this ranking runs for minutes; cancelled, it must
    // come back long before the generous wait below ends.
    const PlanQuery query = longHardQuery(1000);
    PlanSearchLimits unbounded;
    unbounded.workBudget = std::numeric_limits<uint64_t>::max();
    RankingControl control;
    control.cancelled = beforeStart;
    std::atomic<bool> returned{false};
    QList<RankedPlan> plans{RankedPlan{}};
    std::thread ranking([&] {
        plans = rankPlans(query, unbounded, &control);
        returned = true;
    });
    // Progress only goes forward while the ranking runs.
    int seen = 0;
    if (!beforeStart) {
        QTRY_VERIFY_WITH_TIMEOUT(control.percent.load() >= 0 && !returned, 60000);
        QTest::qWait(100);
        seen = control.percent.load();
        QVERIFY(seen >= 0 && seen < 100);
        control.cancelled = true;
    }
    QTRY_VERIFY_WITH_TIMEOUT(returned.load(), 60000);
    ranking.join();
    QVERIFY(plans.isEmpty());
    QVERIFY(control.percent.load() >= seen);
}

void TestPlanRanking::amountsThatAreNotNumbers()
{
    // The readers never give such amounts; the ranking still ends, and the
    // plans it can score come first.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    PlanQuery query;
    query.carbOver = -20.0;
    query.protOver = -80.0;
    query.count = 400;
    for (int m = 0; m < MealCount; ++m) {
        query.open[size_t(m)] = true;
        for (int k = 0; k < 6; ++k)
            query.dishes[size_t(m)].append(
                {QString(), k == 1 ? nan : float(k), k == 2 && m == 3 ? inf : 3.0f * float(k)});
    }
    RankingControl control;
    PlanSearchTrace trace;
    const QList<RankedPlan> plans = rankPlans(query, PlanSearchLimits{}, &control, &trace);
    QCOMPARE(plans.size(), 400);
    QVERIFY(control.exact);
    // Sums that are not numbers have no cell: such lists are enumerated.
    QCOMPARE(trace.steps, unsigned(Trace::Enumerated));
    QVERIFY(std::isfinite(plans.first().score));
    for (qsizetype i = 1; i < plans.size(); ++i)
        QVERIFY(std::isnan(plans[i].score) || plans[i - 1].score <= plans[i].score);
}

QTEST_GUILESS_MAIN(TestPlanRanking)
#include "tst_planranking.moc"
