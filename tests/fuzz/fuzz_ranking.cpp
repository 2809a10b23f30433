// The day plan ranking. Small lists, taken down every path of the search by
// shrunken limits, give exactly the plans of trying every combination. Large
// lists, with a small work budget so that each input runs quickly, never
// crash and give plans that are sound: best first, each scored as
// scorePlan scores it, none twice. A cancelled ranking gives no plans.
//
// Every input is kept to some milliseconds, also under the sanitizers: a
// target that tries a handful of inputs in its half minute beside the tests
// finds nothing. The limits, not the length of the lists, take the search
// down the paths of long lists.
#include "../support/PlanBruteForce.h"
#include "FuzzSupport.h"
#include "model/ranking/PlanRanking.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace {

// Reads the input a byte at a time; zeros once it runs out.
class Bytes
{
public:
    Bytes(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    uint32_t word()
    {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = w << 8 | byte();
        return w;
    }

    bool empty() const { return m_at >= m_size; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Amounts as people type them, a handful that tie often, or any finite
// single-precision value (near its limits too).
float amount(Bytes &in, int style)
{
    switch (style) {
    case 0:
        return float(in.byte()) / 10.0f;
    case 1:
        return std::array{0.0f, 1.0f, 2.5f, 5.0f}[in.byte() % 4];
    default: {
        const float value = std::bit_cast<float>(in.word());
        return std::isfinite(value) ? value : 0.0f;
    }
    }
}

double dayNumber(Bytes &in, int style)
{
    if (style == 2)
        return double(amount(in, 2));
    return (double(in.byte()) - 128.0) * (style == 0 ? 0.7 : 2.5);
}

// A simple generator for long lists, so that a few bytes make thousands of
// dishes.
struct Generator
{
    uint64_t state;
    uint32_t next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33);
    }
};

void requireSound(const PlanQuery &query, const QList<RankedPlan> &plans)
{
    require(plans.size() <= qsizetype(query.count), "no more plans than asked for");
    std::set<std::array<int, MealCount>> seen;
    for (qsizetype i = 0; i < plans.size(); ++i) {
        const RankedPlan &plan = plans[i];
        for (int m = 0; m < MealCount; ++m) {
            const int k = plan.positions[size_t(m)];
            if (!query.open[size_t(m)]) {
                require(k == -1, "a fixed meal is not planned");
                continue;
            }
            require(k >= 0 && k <= query.dishes[size_t(m)].size(), "positions are dishes");
            require(k != 0 || query.dishes[size_t(m)].isEmpty() ||
                        (query.mayLeaveEmpty && mayStayEmpty(m)),
                    "a meal stays empty only where it may");
        }
        const RankedPlan again = scorePlan(query, plan.positions);
        require(std::bit_cast<uint32_t>(again.score) == std::bit_cast<uint32_t>(plan.score),
                "a plan's score is its own");
        require(seen.insert(plan.positions).second, "no plan twice");
        if (i > 0) {
            const float before = plans[i - 1].score;
            require(before < plan.score ||
                        (before == plan.score && plans[i - 1].positions < plan.positions),
                    "best first, ties in plan order");
        }
    }
}

// Limits that take short lists down the paths of long ones, as the unit tests
// do: a grid of `grid` sums, so that the last meals get a grid of their own,
// run out of its budget and go on in stripes; and the halves of the search
// from a few combinations on, where the defaults try every one up to 20,000.
// One `pick` in four is the defaults.
PlanSearchLimits shrunkenLimits(uint8_t pick, size_t grid)
{
    const uint64_t none = std::numeric_limits<uint64_t>::max();
    const std::array<PlanSearchLimits, 4> paths{
        PlanSearchLimits{},
        PlanSearchLimits{grid, none, 1 << 20},
        PlanSearchLimits{grid, 3, 1 << 20},
        PlanSearchLimits{grid, 3, 4},
    };
    PlanSearchLimits limits = paths[pick % 4];
    if (pick % 4 != 0)
        limits.enumeratedCombinations = std::array{0.0, 4.0, 64.0, 512.0}[(pick >> 2) % 4];
    return limits;
}

void smallLists(Bytes &in, uint8_t mode)
{
    PlanQuery query;
    const int style = in.byte() % 3;
    query.mayLeaveEmpty = (mode & 2) != 0;
    query.count = std::array{1, 3, 7, 50, 400}[in.byte() % 5];
    query.carbOver = dayNumber(in, style);
    query.protOver = dayNumber(in, style);
    double combinations = 1.0;
    for (int m = 0; m < MealCount; ++m) {
        const uint8_t shape = in.byte();
        query.open[size_t(m)] = (shape & 1) != 0;
        int dishes = (shape >> 1) % 13;
        // Trying every combination stays within a millisecond or two.
        while (dishes > 0 && combinations * double(dishes + 1) > 2048.0)
            --dishes;
        for (int k = 0; k < dishes; ++k) {
            const float carb = amount(in, style);
            query.dishes[size_t(m)].append({QString(), carb, amount(in, style)});
        }
        if (query.open[size_t(m)]) {
            combinations *= double(dishes + 1);
            if ((shape & 0x80) != 0) {
                query.openCarb += double(amount(in, style));
                query.openProt += double(amount(in, style));
            }
        }
    }
    const QList<RankedPlan> ranked = rankPlans(query, shrunkenLimits(in.byte(), 8));
    const QList<RankedPlan> tried = rankPlansByTrial(query);
    require(ranked.size() == tried.size(), "as many plans as trying every combination");
    for (qsizetype i = 0; i < ranked.size(); ++i) {
        require(ranked[i].positions == tried[i].positions,
                "the plans of trying every combination, in order");
        require(std::bit_cast<uint32_t>(ranked[i].score) == std::bit_cast<uint32_t>(tried[i].score),
                "the scores of trying every combination");
    }
}

// Shortens the longest open meals until their dishes (and no dish) make at
// most `combinations`. A first half of the search that its bounds rule out
// costs no work from the budget, so only the number of combinations bounds
// how long an input takes: more than some hundred thousand took seconds
// under the sanitizers, and on a loaded machine ran past the fuzzer's
// timeout.
void trimLongest(PlanQuery &query, double combinations)
{
    while (true) {
        double product = 1.0;
        QList<FoodItem> *longest = nullptr;
        for (int m = 0; m < MealCount; ++m) {
            QList<FoodItem> &dishes = query.dishes[size_t(m)];
            if (!query.open[size_t(m)])
                continue;
            product *= double(dishes.size() + 1);
            if (longest == nullptr || dishes.size() > longest->size())
                longest = &dishes;
        }
        if (product <= combinations || longest == nullptr)
            return;
        longest->removeLast();
    }
}

void largeLists(Bytes &in, uint8_t mode)
{
    PlanQuery query;
    const int style = in.byte() % 3;
    query.mayLeaveEmpty = (mode & 2) != 0;
    // No more than the window asks for: a search that goes over plans met
    // before looks for each among those kept, which for thousands kept takes
    // seconds under the sanitizers, and for hundreds still most of the input.
    query.count = std::array{1, 7, 20, 50}[in.byte() % 4];
    query.carbOver = dayNumber(in, style);
    query.protOver = dayNumber(in, style);
    Generator random{in.word()};
    for (int m = 0; m < MealCount; ++m) {
        const uint8_t shape = in.byte();
        query.open[size_t(m)] = (shape & 1) != 0;
        // Up to some hundreds: reading a few thousand dishes into the
        // search's choices alone takes longer than the rest of the input.
        const int dishes = (shape & 0x40) != 0 ? int(in.word() % 300) : int(shape >> 1);
        // Dishes draw from a few amounts of the input, now and then one far out.
        std::array<float, 8> amounts{};
        for (float &a : amounts)
            a = amount(in, style);
        for (int k = 0; k < dishes; ++k) {
            const uint32_t r = random.next();
            float carb = amounts[r % 8] + float((r >> 3) % 400) / 10.0f;
            float prot = amounts[(r >> 12) % 8] + float((r >> 15) % 400) / 10.0f;
            if ((r >> 28) == 0)
                carb = amounts[r % 8] * 1e4f;
            query.dishes[size_t(m)].append(
                {QString(), std::isfinite(carb) ? carb : 0.0f, std::isfinite(prot) ? prot : 0.0f});
        }
    }
    trimLongest(query, double(1 << 18));
    const uint8_t budget = in.byte();
    PlanSearchLimits limits = shrunkenLimits(in.byte(), 256);
    limits.workBudget = uint64_t(1) << (8 + budget % 6);
    RankingControl control;
    control.cancelled = (mode & 4) != 0;
    const QList<RankedPlan> plans = rankPlans(query, limits, &control);
    require(control.percent == 100, "a ranking that returned is done");
    if (control.cancelled) {
        require(plans.isEmpty(), "a cancelled ranking gives no plans");
        return;
    }
    requireSound(query, plans);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Bytes in(data, size);
    const uint8_t mode = in.byte();
    if ((mode & 1) == 0)
        smallLists(in, mode);
    else
        largeLists(in, mode);
    return 0;
}
