#pragma once

#include "model/list/MealTable.h"
#include "model/ranking/PlanGrid.h"
#include "model/ranking/PlanQuery.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The search behind rankPlans, for the ranking's own files alone.
//
// The ranking never tries every combination: six meals of 60 dishes make
// 4.7e10 of them. openMeals folds the dishes of one meal with identical
// amounts into one choice (they score alike, and rankPlans sorts them into
// plan order afterwards). Search::run then picks one of these paths:
//
// - Search::enumerateAll tries every combination of choices: few of them,
//   one open meal, or amounts that are not finite.
// - Search::meetInTheMiddle otherwise splits the open meals in two halves,
//   first half and second half. Every sum of the second half goes into a
//   PlanGrid (PlanGrid.h; Search::buildGrid picks its box); each sum of the
//   first half then looks only at the grid cells close enough to the target
//   to beat the plans kept so far (Search::searchGrid, Search::reach). The
//   distance is taken in rotated axes, u = carbohydrate + protein and v =
//   carbohydrate - protein, where |c| + |p| = max(|u|, |v|) makes the search
//   area a square. Whatever the search finds is scored again with the exact
//   arithmetic of scorePlan, so the search's own rounding can only cost
//   time, never a plan: it looks a little further than it needs to.
// - Search::searchWith runs one split: Search::seed and a few first halves
//   from all over the plan order set a bound close to the final one, then
//   Search::searchLeft walks the first halves in plan order, pruning those
//   whose remaining meals cannot reach the target. When the plans kept all
//   meet the targets exactly, no later first half can displace them
//   (Search::cannotImprove) and the search ends; lists of one-decimal
//   amounts get there early. When the second half of the balanced split
//   fits PlanSearchLimits::gridSums, that split is the only one. Longer
//   lists run searchWith first with a grid of only the last meals (six
//   meals of 300 dishes would otherwise put 27 million sums in the grid) and
//   a budget of first halves, and fall back to the balanced halves when the
//   end does not come soon.
// - Search::searchInStripes handles balanced halves too large for one grid.
//   They never exist whole: each half is a HalfSums, the sums of its first
//   meals times those of its last meals, the latter sorted by u, so that the
//   sums within a band of u come out of a few binary searches. The second
//   half is gridded one band at a time, and only the first halves whose u
//   can reach that band look into it, through the grid's bitmap of finer
//   cells first (PlanGrid::mayMeet), since nearly all of them meet nothing.
//   The plans kept by the grid of the last meals bound the search from the
//   start.
//
// Throughout, Search::spend counts the work against PlanSearchLimits and
// looks at the asker's RankingControl; Kept holds the best plans so far, and
// a PlanSearchTrace, when the caller passes one, records the paths taken.

namespace planSearch {

using Tuple = std::array<uint32_t, MealCount>;

// Scores in ranking order, a score that is not a number last, so that the
// order stays one that sorting and heaps can rely on.
inline bool scoreBefore(float a, float b)
{
    return a < b || (!std::isnan(a) && std::isnan(b));
}

inline bool sameScore(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

struct Ranked
{
    float score = 0.0f;
    Tuple choice{}; // choice index per open meal, in meal order

    bool operator<(const Ranked &other) const;
};

// The choices of one open meal: dishes with the same amounts share one.
struct OpenMeal
{
    int meal = 0;
    std::vector<double> carb, prot;          // per choice
    std::vector<double> u, v;                // carb + prot, carb - prot
    std::vector<std::vector<int>> positions; // per choice, ascending; 0 = no dish
};

// The best `count` choices met so far; the worst of them on top.
class Kept
{
public:
    // Room grows as plans come: a large count need not have as many plans.
    explicit Kept(int count);

    bool full() const { return m_heap.size() >= m_count; }
    float worstScore() const { return m_heap.front().score; }
    const Tuple &worstChoice() const { return m_heap.front().choice; }

    // `metBefore`: the search may have offered this plan already.
    void offer(const Ranked &candidate, bool metBefore);

    std::vector<Ranked> sorted();

private:
    size_t m_count;
    std::vector<Ranked> m_heap;
};

// The search's memory, kept from one ranking to the next on the same thread:
// a window that recomputes as checkboxes change would otherwise pay for fresh
// pages on every call, which costs more than a small search itself.
struct Workspace
{
    PlanGrid grid;
    std::vector<double> u, v, grownU, grownV;
};

// The one of the calling thread.
Workspace &workspace();

class Search
{
public:
    // `scale`: the power of two the meals' u and v were multiplied by.
    Search(const PlanQuery &query, const PlanSearchLimits &limits,
           const std::vector<OpenMeal> &meals, int count, double scale, RankingControl *control,
           PlanSearchTrace *trace);

    // `finite`: every amount and the day's numbers are finite, and so are
    // their sums; otherwise the plans are only enumerated.
    std::vector<Ranked> run(bool finite);

    bool cancelled() const { return m_cancelled; }
    // False when the work budget ended the search before it was sure.
    bool exact() const { return m_exact; }

private:
    void trace(PlanSearchTrace::Step step) const;

    float scoreOf(const Tuple &choice) const;

    void offer(const Tuple &choice);

    // Counts `units` of work (a sum gridded, looked at or tried); false once
    // the search must stop, for the asker or for the budget. The asker is
    // looked at every PollEvery units, well under a millisecond apart.
    bool spend(uint64_t units = 1);

    void poll();

    void enumerateAll();

    // A count of work in double as units, which may be more than 64 bits hold.
    static uint64_t units(double count);

    double product(size_t first, size_t last) const;

    void meetInTheMiddle();

    // The sums of meals [first, last) in index order, in double, starting
    // from `u0`, `v0`.
    void sumsOf(size_t first, size_t last, double u0, double v0, std::vector<double> &u,
                std::vector<double> &v) const;

    // Where meals [first, last) split into a head and a tail: the head is
    // the first meal alone, since every stripe looks up each head's tails
    // (a head of two meals of 300 made that most of the work); one meal is
    // all tail.
    size_t middleOf(size_t first, size_t last) const;

    // The sums of one half as a head times a tail, the tail sorted by u, so
    // that the sums within a range of u are found without listing them all.
    struct HalfSums
    {
        std::vector<double> headU, headV;
        std::vector<double> tailU, tailV; // sorted by tailU
        std::vector<uint32_t> tailIndex;  // in plan order within the tail
        uint32_t tailCount = 1;

        // False when the search was stopped meanwhile.
        bool build(Search &search, size_t first, size_t last, double u0, double v0);

        // The tail entries whose u lies in [low, high) minus head `h`'s u.
        std::pair<size_t, size_t> range(size_t h, double low, double high) const;
    };

    // The balanced split, with the second half gridded one stripe of u at a
    // time: each stripe is met only by the first halves whose u can reach it.
    // Both halves are a head times a tail sorted by u, so neither is ever
    // held whole, and every pair of halves is still looked at once.
    void searchInStripes(size_t split);

    // The first-half choice at `index` in plan order into `choice`; returns its
    // sum in rotated axes, starting from the day without the open meals.
    std::pair<double, double> firstHalf(uint64_t index, Tuple &choice) const;

    // False when the budget of first halves ran out before the search ended.
    bool searchWith(size_t split, uint64_t budget);

    // Whether the worst plan kept comes before every plan whose first `length`
    // choices are those of `choice`: such a plan then needs a lower score to
    // displace it, a tie is not enough.
    bool worstComesBefore(const Tuple &choice, size_t length) const;

    // Whether no later first half can bring a plan that beats the kept ones:
    // they all meet the targets exactly and come before it in plan order.
    bool cannotImprove(const Tuple &choice) const;

    // `index`: the first half's place in plan order so far.
    void searchLeft(size_t i, uint64_t index, double u, double v, Tuple &choice);

    // How far from the target, in rotated axes, a sum may lie and still
    // displace the worst plan kept. `strict`: only a lower score can (see
    // worstComesBefore), which keeps the many ties of lists of round amounts
    // out of the search. Negative when nothing can.
    double reach(bool strict = false) const;

    // Keeps the second-half sums nearest to (wantU, wantV) for the first
    // first-half choice, so that the search starts with a close bound instead
    // of scanning the whole grid once.
    void seed(double wantU, double wantV, Tuple &choice);

    // Puts the choices of second-half sum `index` into `choice`; returns the
    // sum in rotated axes, in double.
    std::pair<double, double> secondHalf(uint32_t index, Tuple &choice) const;

    // Every second-half sum within reach of (wantU, wantV) is scored exactly.
    // `completeFirstHalf()` puts the first half into `choice` before a plan is
    // offered.
    // `known`: how many of the first choices `choice` holds already, which
    // may tell a tie with the worst kept from a plan that displaces it.
    template <typename CompleteFirstHalf = void (*)()>
    void searchGrid(
        double wantU, double wantV, Tuple &choice, size_t known,
        CompleteFirstHalf completeFirstHalf = [] {});

    // Calls `use(index, u, v)` for every sum of the second half, in index
    // order, with u and v rounded to single precision; false when the search
    // was stopped meanwhile.
    template <typename Use> bool forEachSecondHalf(Use use);

    // Whether the search must stop, looking at the asker right now.
    bool lookedAtAsker();

    void buildGrid();

    // Whether a sum of the stripe's grid may lie within `reach` of (u, v).
    bool mayMeet(double u, double v, double reach);

    // Sums sampled to tell whether a few far-out ones stretch the grid.
    static constexpr size_t Sampled = 1024;
    // First halves tried for a first bound, spread over the plan order.
    static constexpr uint64_t SampleCount = 64;

    // Units of work between looks at the asker and the budget.
    static constexpr uint64_t PollEvery = 1 << 14;

    const PlanQuery &m_query;
    const PlanSearchLimits m_limits;
    const std::vector<OpenMeal> &m_meals;
    const int m_count;
    Kept m_kept;
    Workspace &m_work;
    PlanGrid &m_grid; // of m_work
    const double m_scale;
    RankingControl *const m_control;
    PlanSearchTrace *const m_trace;
    uint64_t m_spent = 0;
    uint64_t m_nextPoll = 0;
    bool m_stop = false;
    bool m_cancelled = false;
    bool m_exact = true;
    double m_phaseAt = 0.0, m_phaseTotal = 0.0; // first halves tried, of how many
    size_t m_split = 0;
    uint64_t m_budget = 0;
    uint64_t m_tried = 0;
    bool m_done = false;
    bool m_searched = false; // a search with another split ran already
    bool m_again = false;    // this search goes over plans offered before
    bool m_metBefore = false;
    std::vector<uint64_t> m_samples;                 // first halves tried before the search proper
    std::vector<std::pair<size_t, size_t>> m_ranges; // per head, the tails in a stripe
    size_t m_nextSample = 0;
    double m_u0 = 0.0, m_v0 = 0.0;
    double m_slack = 0.0;
    double m_floatSlack = 0.0;
    std::vector<double> m_lowU, m_highU, m_lowV, m_highV;
    std::vector<double> m_lowC, m_highC, m_lowP, m_highP; // the same in carbohydrate and protein
};

} // namespace planSearch
