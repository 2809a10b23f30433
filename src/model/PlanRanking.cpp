#include "model/PlanRanking.h"

#include "model/PlanGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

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

namespace {

using Tuple = std::array<uint32_t, MealCount>;

// Scores in ranking order, a score that is not a number last, so that the
// order stays one that sorting and heaps can rely on.
bool scoreBefore(float a, float b)
{
    return a < b || (!std::isnan(a) && std::isnan(b));
}

bool sameScore(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

struct Ranked
{
    float score = 0.0f;
    Tuple choice{}; // choice index per open meal, in meal order

    bool operator<(const Ranked &other) const
    {
        if (!sameScore(score, other.score))
            return scoreBefore(score, other.score);
        return choice < other.choice;
    }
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
    explicit Kept(int count) : m_count(size_t(count))
    {
        m_heap.reserve(std::min<size_t>(m_count, 1024) + 1);
    }

    bool full() const { return m_heap.size() >= m_count; }
    float worstScore() const { return m_heap.front().score; }
    const Tuple &worstChoice() const { return m_heap.front().choice; }

    // `metBefore`: the search may have offered this plan already.
    void offer(const Ranked &candidate, bool metBefore)
    {
        // A plan met again scores alike, so the score sorts out most others.
        const auto same = [&](const Ranked &kept) {
            return sameScore(kept.score, candidate.score) && kept.choice == candidate.choice;
        };
        if (metBefore && (!full() || candidate < m_heap.front()) &&
            std::find_if(m_heap.begin(), m_heap.end(), same) != m_heap.end())
            return;
        if (!full()) {
            m_heap.push_back(candidate);
            std::push_heap(m_heap.begin(), m_heap.end());
        } else if (candidate < m_heap.front()) {
            std::pop_heap(m_heap.begin(), m_heap.end());
            m_heap.back() = candidate;
            std::push_heap(m_heap.begin(), m_heap.end());
        }
    }

    std::vector<Ranked> sorted()
    {
        std::sort_heap(m_heap.begin(), m_heap.end());
        return std::move(m_heap);
    }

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

Workspace &workspace()
{
    thread_local Workspace w;
    return w;
}

class Search
{
public:
    // `scale`: the power of two the meals' u and v were multiplied by.
    Search(const PlanQuery &query, const PlanSearchLimits &limits,
           const std::vector<OpenMeal> &meals, int count, double scale, RankingControl *control,
           PlanSearchTrace *trace)
        : m_query(query), m_limits(limits), m_meals(meals), m_count(count), m_kept(count),
          m_work(workspace()), m_grid(m_work.grid), m_scale(scale), m_control(control),
          m_trace(trace)
    {
    }

    // `finite`: every amount and the day's numbers are finite, and so are
    // their sums; otherwise the plans are only enumerated.
    std::vector<Ranked> run(bool finite)
    {
        double combinations = 1.0;
        for (const OpenMeal &m : m_meals)
            combinations *= double(m.carb.size());
        // One open meal is a list to sort, however long: the halves of the
        // search would be the whole meal and nothing.
        if (combinations <= m_limits.enumeratedCombinations || m_meals.size() == 1 || !finite) {
            trace(PlanSearchTrace::Enumerated);
            enumerateAll();
        } else {
            meetInTheMiddle();
        }
        m_work.grid.trim();
        return m_kept.sorted();
    }

    bool cancelled() const { return m_cancelled; }
    // False when the work budget ended the search before it was sure.
    bool exact() const { return m_exact; }

private:
    void trace(PlanSearchTrace::Step step) const
    {
        if (m_trace != nullptr)
            m_trace->steps |= step;
    }

    float scoreOf(const Tuple &choice) const
    {
        double carb = m_query.carbOver;
        double prot = m_query.protOver;
        for (size_t i = 0; i < m_meals.size(); ++i) {
            carb += m_meals[i].carb[choice[i]];
            prot += m_meals[i].prot[choice[i]];
        }
        carb -= m_query.openCarb;
        prot -= m_query.openProt;
        return float(std::abs(carb) + std::abs(prot));
    }

    void offer(const Tuple &choice)
    {
        const float score = scoreOf(choice);
        // Most candidates lose on the score alone.
        if (m_kept.full() && scoreBefore(m_kept.worstScore(), score))
            return;
        // A plan that may have been offered before is looked for among the
        // kept ones: work in proportion to how many are asked for.
        if (m_metBefore)
            spend(uint64_t(m_count) / 16);
        m_kept.offer({score, choice}, m_metBefore);
    }

    // Counts `units` of work (a sum gridded, looked at or tried); false once
    // the search must stop, for the asker or for the budget. The asker is
    // looked at every PollEvery units, well under a millisecond apart.
    bool spend(uint64_t units = 1)
    {
        m_spent += units;
        if (m_spent >= m_nextPoll)
            poll();
        return !m_stop;
    }

    void poll()
    {
        m_nextPoll = m_spent + PollEvery;
        if (m_spent < m_limits.workBudget)
            m_nextPoll = std::min(m_nextPoll, m_limits.workBudget);
        // Until as many plans as asked for are kept, the search goes on: it
        // gets there within a grid or two (the bound is loose until then, so
        // the first sums met are kept).
        if (m_spent > m_limits.workBudget && m_kept.full()) {
            m_stop = true;
            m_exact = false;
        }
        if (m_control == nullptr)
            return;
        if (m_control->cancelled.load(std::memory_order_relaxed)) {
            m_stop = true;
            m_cancelled = true;
        }
        // The larger of the budget spent and the first halves tried in plan
        // order; never backwards, though a later phase starts over.
        const double budget = double(std::max<uint64_t>(m_limits.workBudget, 1));
        const double done =
            std::max(double(m_spent) / budget, m_phaseTotal > 0.0 ? m_phaseAt / m_phaseTotal : 0.0);
        const int percent = int(std::clamp(done * 100.0, 0.0, 99.0));
        if (percent > m_control->percent.load(std::memory_order_relaxed))
            m_control->percent.store(percent, std::memory_order_relaxed);
    }

    void enumerateAll()
    {
        Tuple choice{};
        const size_t n = m_meals.size();
        m_phaseTotal = product(0, n);
        while (true) {
            offer(choice);
            m_phaseAt += 1.0;
            if (!spend())
                return;
            size_t i = n;
            while (i > 0) {
                --i;
                if (++choice[i] < m_meals[i].carb.size())
                    break;
                choice[i] = 0;
                if (i == 0)
                    return;
            }
        }
    }

    // A count of work in double as units, which may be more than 64 bits hold.
    static uint64_t units(double count)
    {
        return count < 0x1p63 ? uint64_t(count) : uint64_t(1) << 63;
    }

    double product(size_t first, size_t last) const
    {
        double p = 1.0;
        for (size_t i = first; i < last; ++i)
            p *= double(m_meals[i].carb.size());
        return p;
    }

    void meetInTheMiddle()
    {
        const size_t n = m_meals.size();
        // The smallest box around the sums of the meals from i on, per i,
        // tells early that a first half cannot reach the target.
        m_lowU.assign(n + 1, 0.0);
        m_highU.assign(n + 1, 0.0);
        m_lowV.assign(n + 1, 0.0);
        m_highV.assign(n + 1, 0.0);
        m_lowC.assign(n + 1, 0.0);
        m_highC.assign(n + 1, 0.0);
        m_lowP.assign(n + 1, 0.0);
        m_highP.assign(n + 1, 0.0);
        double magnitude = std::abs(m_query.carbOver) + std::abs(m_query.protOver) +
                           std::abs(m_query.openCarb) + std::abs(m_query.openProt);
        for (size_t i = n; i-- > 0;) {
            const OpenMeal &m = m_meals[i];
            const auto [uLow, uHigh] = std::minmax_element(m.u.begin(), m.u.end());
            const auto [vLow, vHigh] = std::minmax_element(m.v.begin(), m.v.end());
            m_lowU[i] = m_lowU[i + 1] + *uLow;
            m_highU[i] = m_highU[i + 1] + *uHigh;
            m_lowV[i] = m_lowV[i + 1] + *vLow;
            m_highV[i] = m_highV[i + 1] + *vHigh;
            const auto [cLow, cHigh] = std::minmax_element(m.carb.begin(), m.carb.end());
            const auto [pLow, pHigh] = std::minmax_element(m.prot.begin(), m.prot.end());
            m_lowC[i] = m_lowC[i + 1] + *cLow * m_scale;
            m_highC[i] = m_highC[i + 1] + *cHigh * m_scale;
            m_lowP[i] = m_lowP[i + 1] + *pLow * m_scale;
            m_highP[i] = m_highP[i + 1] + *pHigh * m_scale;
            double largest = 0.0;
            for (size_t k = 0; k < m.carb.size(); ++k)
                largest = std::max(largest, std::abs(m.carb[k]) + std::abs(m.prot[k]));
            magnitude += largest;
        }
        // How far the search's double arithmetic can stray from the exact
        // score: generous, since looking too far only costs a few scorings.
        m_slack = magnitude * m_scale * 1e-12 + 1e-30;

        // Split where the larger half is smallest.
        size_t balanced = 1;
        double bestLarger = std::numeric_limits<double>::infinity();
        for (size_t j = 1; j < n; ++j) {
            const double larger = std::max(product(0, j), product(j, n));
            if (larger < bestLarger) {
                bestLarger = larger;
                balanced = j;
            }
        }
        // A balanced split of long lists would hold tens of millions of sums
        // in the grid. Lists of amounts typed with one decimal have so many
        // plans right on target that a small grid of the last meals, searched
        // in plan order, ends long before every first half is tried; when it
        // does not end within a budget, the balanced split takes over, and
        // the plans found so far bound its search.
        //
        // Memory stays bounded: no grid holds more sums than gridSums or the
        // last meal's dishes, whichever is more, and the stripes are only
        // taken when their halves are no larger than a few grids. Otherwise
        // the small grid goes on until it ends or the work budget does.
        size_t small = balanced;
        const double gridSums = double(m_limits.gridSums);
        while (small + 1 < n && product(small, n) > gridSums)
            ++small;
        const auto largestPart = [&](size_t first, size_t last) {
            const size_t middle = middleOf(first, last);
            return std::max(product(first, middle), product(middle, last));
        };
        const bool stripesFit = product(balanced, n) < 0x1p32 && product(0, balanced) < 0x1p63 &&
                                std::max(largestPart(0, balanced), largestPart(balanced, n)) <=
                                    4.0 * std::max(gridSums, 1.0);
        if (small == balanced) {
            trace(PlanSearchTrace::BalancedGrid);
            searchWith(balanced, std::numeric_limits<uint64_t>::max());
            return;
        }
        trace(PlanSearchTrace::LastMealsGrid);
        if (searchWith(small, stripesFit ? m_limits.smallGridBudget
                                         : std::numeric_limits<uint64_t>::max()))
            return;
        trace(PlanSearchTrace::LastMealsOutOfBudget);
        // Stripes take their reach from the plans kept so far.
        if (product(balanced, n) > gridSums && m_kept.full() && stripesFit) {
            trace(PlanSearchTrace::Stripes);
            searchInStripes(balanced);
        } else {
            searchWith(small, std::numeric_limits<uint64_t>::max());
        }
    }

    // The sums of meals [first, last) in index order, in double, starting
    // from `u0`, `v0`.
    void sumsOf(size_t first, size_t last, double u0, double v0, std::vector<double> &u,
                std::vector<double> &v) const
    {
        u.assign(1, u0);
        v.assign(1, v0);
        for (size_t i = first; i < last; ++i) {
            const OpenMeal &m = m_meals[i];
            std::vector<double> &nu = m_work.grownU, &nv = m_work.grownV;
            nu.clear();
            nv.clear();
            for (size_t s = 0; s < u.size(); ++s) {
                for (size_t k = 0; k < m.u.size(); ++k) {
                    nu.push_back(u[s] + m.u[k]);
                    nv.push_back(v[s] + m.v[k]);
                }
            }
            u.swap(nu);
            v.swap(nv);
        }
    }

    // Where meals [first, last) split into a head and a tail: the head is
    // the first meal alone, since every stripe looks up each head's tails
    // (a head of two meals of 300 made that most of the work); one meal is
    // all tail.
    size_t middleOf(size_t first, size_t last) const
    {
        if (last - first >= 2)
            return first + 1;
        size_t best = first;
        double bestLarger = std::numeric_limits<double>::infinity();
        for (size_t j = first; j <= last; ++j) {
            const double larger = std::max(product(first, j), product(j, last));
            if (larger < bestLarger) {
                bestLarger = larger;
                best = j;
            }
        }
        return best;
    }

    // The sums of one half as a head times a tail, the tail sorted by u, so
    // that the sums within a range of u are found without listing them all.
    struct HalfSums
    {
        std::vector<double> headU, headV;
        std::vector<double> tailU, tailV; // sorted by tailU
        std::vector<uint32_t> tailIndex;  // in plan order within the tail
        uint32_t tailCount = 1;

        // False when the search was stopped meanwhile.
        bool build(Search &search, size_t first, size_t last, double u0, double v0)
        {
            const size_t middle = search.middleOf(first, last);
            search.sumsOf(first, middle, u0, v0, headU, headV);
            std::vector<double> u, v;
            search.sumsOf(middle, last, 0.0, 0.0, u, v);
            if (!search.spend(u.size()))
                return false;
            tailCount = uint32_t(u.size());
            tailIndex.resize(u.size());
            for (uint32_t t = 0; t < tailCount; ++t)
                tailIndex[t] = t;
            // Sorted a block at a time and then merged, so that the asker
            // is looked at in between: a million tails take a tenth of a
            // second.
            const auto less = [&](uint32_t a, uint32_t b) { return u[a] < u[b]; };
            const size_t n = tailIndex.size(), block = size_t(1) << 15;
            const auto at = [&](size_t k) { return tailIndex.begin() + ptrdiff_t(std::min(k, n)); };
            for (size_t from = 0; from < n; from += block) {
                std::sort(at(from), at(from + block), less);
                if (!search.spend(block))
                    return false;
            }
            for (size_t width = block; width < n; width *= 2) {
                for (size_t from = 0; from + width < n; from += 2 * width) {
                    std::inplace_merge(at(from), at(from + width), at(from + 2 * width), less);
                    if (!search.spend(2 * width / 8))
                        return false;
                }
            }
            tailU.resize(u.size());
            tailV.resize(u.size());
            for (size_t t = 0; t < u.size(); ++t) {
                tailU[t] = u[tailIndex[t]];
                tailV[t] = v[tailIndex[t]];
            }
            return true;
        }

        // The tail entries whose u lies in [low, high) minus head `h`'s u.
        std::pair<size_t, size_t> range(size_t h, double low, double high) const
        {
            const auto first = std::lower_bound(tailU.begin(), tailU.end(), low - headU[h]);
            const auto last = std::lower_bound(first, tailU.end(), high - headU[h]);
            return {size_t(first - tailU.begin()), size_t(last - tailU.begin())};
        }
    };

    // The balanced split, with the second half gridded one stripe of u at a
    // time: each stripe is met only by the first halves whose u can reach it.
    // Both halves are a head times a tail sorted by u, so neither is ever
    // held whole, and every pair of halves is still looked at once.
    void searchInStripes(size_t split)
    {
        m_split = split;
        const size_t n = m_meals.size();
        const double carb0 = m_query.carbOver - m_query.openCarb;
        const double prot0 = m_query.protOver - m_query.openProt;
        m_u0 = (carb0 + prot0) * m_scale;
        m_v0 = (carb0 - prot0) * m_scale;
        // The plans of the search before come round again.
        m_metBefore = true;
        HalfSums first, second;
        // Sorting the halves' tails is the one step that does not look at
        // the asker: a few tens of milliseconds at most within the limits.
        if (!spend(units(product(0, split) / 1024.0)))
            return;
        if (!first.build(*this, 0, split, m_u0, m_v0))
            return;
        if (!spend(units(product(split, n) / 1024.0)))
            return;
        if (!second.build(*this, split, n, 0.0, 0.0))
            return;

        const double low = m_lowU[split], high = m_highU[split];
        const double largest = std::max(
            {std::abs(low), std::abs(high), std::abs(m_lowV[split]), std::abs(m_highV[split])});
        m_floatSlack = largest * 0x1p-22;
        const double sums = product(split, n);
        const size_t stripes = size_t(std::max(
            1.0, std::ceil(2.0 * sums / double(std::max<size_t>(m_limits.stripeSums, 1)))));
        const double width = (high - low) / double(stripes);
        Tuple choice{};
        m_phaseAt = 0.0;
        m_phaseTotal = double(stripes);
        for (size_t s = 0; s < stripes && !m_stop; ++s) {
            m_phaseAt = double(s);
            // The first and last stripes take whatever rounding put outside.
            const double from =
                s == 0 ? -std::numeric_limits<double>::infinity() : low + width * double(s);
            const double to = s + 1 == stripes ? std::numeric_limits<double>::infinity()
                                               : low + width * double(s + 1);
            const double boxLow = s == 0 ? low : from;
            const double boxHigh = s + 1 == stripes ? high : to;
            size_t count = 0;
            m_ranges.resize(second.headU.size());
            for (size_t h = 0; h < second.headU.size(); ++h) {
                m_ranges[h] = second.range(h, from, to);
                count += m_ranges[h].second - m_ranges[h].first;
            }
            if (count == 0)
                continue;
            // The sums are computed twice: once to count, once to place.
            if (!spend(2 * count + second.headU.size()))
                return;
            // The fine cells tell the many first halves that meet nothing in
            // the stripe without a look at its sums.
            m_grid.fill(
                count, {boxLow, boxHigh, m_lowV[split], m_highV[split]},
                [&](auto use) {
                    for (size_t h = 0; h < second.headU.size(); ++h) {
                        for (size_t t = m_ranges[h].first; t < m_ranges[h].second; ++t)
                            use(uint32_t(h) * second.tailCount + second.tailIndex[t],
                                float(second.headU[h] + second.tailU[t]),
                                float(second.headV[h] + second.tailV[t]));
                    }
                    return true;
                },
                true);
            if (m_stop)
                return;
            // First halves whose u can meet this stripe: -u within reach of
            // the stripe's box.
            const size_t firstTailMeal = middleOf(0, split);
            for (size_t h = 0; h < first.headU.size() && !m_stop; ++h) {
                // Head choices, meals before the tail, in plan order.
                uint64_t index = h;
                for (size_t i = firstTailMeal; i-- > 0;) {
                    const uint64_t size = m_meals[i].carb.size();
                    choice[i] = uint32_t(index % size);
                    index /= size;
                }
                // Heads come in plan order: once the worst kept comes before
                // them and meets the targets exactly, no later head can
                // displace it either.
                const bool strict = worstComesBefore(choice, firstTailMeal);
                const double r = reach(strict);
                if (r < 0.0)
                    break;
                const double coarse = r + m_floatSlack;
                const double aLow = -boxHigh - coarse, aHigh = -boxLow + coarse;
                const double vLow = -m_highV[split] - coarse, vHigh = -m_lowV[split] + coarse;
                const auto [from1, to1] = first.range(
                    h, aLow, std::nextafter(aHigh, std::numeric_limits<double>::infinity()));
                spend();
                if (from1 == to1)
                    continue;
                if (!spend(to1 - from1))
                    return;
                for (size_t t = from1; t < to1 && !m_stop; ++t) {
                    const double v = first.headV[h] + first.tailV[t];
                    const double wantU = -(first.headU[h] + first.tailU[t]);
                    if (v < vLow || v > vHigh || !mayMeet(wantU, -v, coarse))
                        continue;
                    // Most first halves meet nothing: their choices are
                    // only worked out for a plan to offer.
                    searchGrid(wantU, -v, choice, firstTailMeal, [&] {
                        uint64_t tail = first.tailIndex[t];
                        for (size_t i = split; i-- > firstTailMeal;) {
                            const uint64_t size = m_meals[i].carb.size();
                            choice[i] = uint32_t(tail % size);
                            tail /= size;
                        }
                    });
                }
            }
        }
    }

    // The first-half choice at `index` in plan order into `choice`; returns its
    // sum in rotated axes, starting from the day without the open meals.
    std::pair<double, double> firstHalf(uint64_t index, Tuple &choice) const
    {
        for (size_t i = m_split; i-- > 0;) {
            const uint64_t size = m_meals[i].carb.size();
            choice[i] = uint32_t(index % size);
            index /= size;
        }
        double u = m_u0, v = m_v0;
        for (size_t i = 0; i < m_split; ++i) {
            u += m_meals[i].u[choice[i]];
            v += m_meals[i].v[choice[i]];
        }
        return {u, v};
    }

    // False when the budget of first halves ran out before the search ended.
    bool searchWith(size_t split, uint64_t budget)
    {
        m_split = split;
        m_budget = budget;
        m_tried = 0;
        // A second search goes over the plans of the first again; first
        // halves too many to number cannot tell which ones the samples took.
        m_again = m_searched || product(0, split) >= 0x1p63;
        m_searched = true;
        if (!spend(units(2.0 * product(split, m_meals.size()))))
            return true;
        buildGrid();
        if (m_stop)
            return true;
        const double carb0 = m_query.carbOver - m_query.openCarb;
        const double prot0 = m_query.protOver - m_query.openProt;
        m_u0 = (carb0 + prot0) * m_scale;
        m_v0 = (carb0 - prot0) * m_scale;
        Tuple choice{};
        if (!m_kept.full()) {
            const auto [u, v] = firstHalf(0, choice);
            m_metBefore = m_again;
            seed(-u, -v, choice);
        }
        // First halves from all over the plan order bring the bound close to
        // its final value before the search proper starts.
        const double firstHalves = product(0, split);
        const uint64_t samples = uint64_t(std::min(firstHalves, double(SampleCount)));
        m_samples.clear();
        for (uint64_t s = 0; s < samples && !m_stop; ++s) {
            // First halves past 2^63 cannot be numbered; the samples then
            // come from those that can.
            m_samples.push_back(
                units(double(s) * (std::min(firstHalves, 0x1p63) / double(samples))));
            // The seed went over the first one.
            m_metBefore = m_again || s == 0;
            const auto [u, v] = firstHalf(m_samples.back(), choice);
            searchGrid(-u, -v, choice, m_split);
        }
        m_nextSample = 0;
        m_phaseAt = 0.0;
        m_phaseTotal = firstHalves;
        searchLeft(0, 0, m_u0, m_v0, choice);
        return m_stop || m_done || m_tried <= m_budget;
    }

    // Whether the worst plan kept comes before every plan whose first `length`
    // choices are those of `choice`: such a plan then needs a lower score to
    // displace it, a tie is not enough.
    bool worstComesBefore(const Tuple &choice, size_t length) const
    {
        if (!m_kept.full())
            return false;
        const Tuple &worst = m_kept.worstChoice();
        return std::lexicographical_compare(worst.begin(), worst.begin() + length, choice.begin(),
                                            choice.begin() + length);
    }

    // Whether no later first half can bring a plan that beats the kept ones:
    // they all meet the targets exactly and come before it in plan order.
    bool cannotImprove(const Tuple &choice) const
    {
        if (!m_kept.full() || m_kept.worstScore() != 0.0f)
            return false;
        const Tuple &worst = m_kept.worstChoice();
        return std::lexicographical_compare(worst.begin(), worst.begin() + m_split, choice.begin(),
                                            choice.begin() + m_split);
    }

    // `index`: the first half's place in plan order so far.
    void searchLeft(size_t i, uint64_t index, double u, double v, Tuple &choice)
    {
        // Nothing of the meals still to choose can reach the target: their
        // box in rotated axes, and in carbohydrate and protein, where a
        // target below or above every sum is a distance in both amounts.
        // All in double, so the search's own slack covers the rounding.
        if (m_kept.full()) {
            const double r = reach(worstComesBefore(choice, i));
            if (-u < m_lowU[i] - r || -u > m_highU[i] + r || -v < m_lowV[i] - r ||
                -v > m_highV[i] + r)
                return;
            const double needC = -(u + v) / 2.0, needP = -(u - v) / 2.0;
            const double offC = std::max({0.0, m_lowC[i] - needC, needC - m_highC[i]});
            const double offP = std::max({0.0, m_lowP[i] - needP, needP - m_highP[i]});
            if (offC + offP > r)
                return;
        }
        if (i == m_split) {
            while (m_nextSample < m_samples.size() && m_samples[m_nextSample] < index)
                ++m_nextSample;
            m_metBefore =
                m_again || (m_nextSample < m_samples.size() && m_samples[m_nextSample] == index);
            // Lists of round amounts often have many plans right on target;
            // the first half comes in plan order, so the search can end.
            if (cannotImprove(choice)) {
                m_done = true;
                trace(PlanSearchTrace::CutOffOnTarget);
            } else if (++m_tried > m_budget || !spend())
                return;
            else
                searchGrid(-u, -v, choice, m_split);
            m_phaseAt = double(index);
            return;
        }
        const OpenMeal &m = m_meals[i];
        for (size_t k = 0; k < m.carb.size() && !m_done && !m_stop && m_tried <= m_budget; ++k) {
            choice[i] = uint32_t(k);
            searchLeft(i + 1, index * m.u.size() + k, u + m.u[k], v + m.v[k], choice);
        }
    }

    // How far from the target, in rotated axes, a sum may lie and still
    // displace the worst plan kept. `strict`: only a lower score can (see
    // worstComesBefore), which keeps the many ties of lists of round amounts
    // out of the search. Negative when nothing can.
    double reach(bool strict = false) const
    {
        if (!m_kept.full())
            return std::numeric_limits<double>::infinity();
        const float worst = m_kept.worstScore();
        double r;
        if (!strict) {
            // A score that rounds to the kept worst in single precision may
            // lie just above it in double.
            r = double(worst) * (1.0 + 0x1p-22);
        } else if (worst == 0.0f) {
            trace(PlanSearchTrace::CutOffOnTarget);
            return -1.0;
        } else if (std::isinf(worst)) {
            // Sums from here on round to infinity in single precision.
            r = 0x1p128 - 0x1p103;
        } else {
            // Halfway down to the next lower single: from there on a sum
            // rounds to the kept worst or higher.
            r = (double(worst) + double(std::nextafter(worst, 0.0f))) / 2.0;
        }
        return r * m_scale + m_slack;
    }

    // Keeps the second-half sums nearest to (wantU, wantV) for the first
    // first-half choice, so that the search starts with a close bound instead
    // of scanning the whole grid once.
    void seed(double wantU, double wantV, Tuple &choice)
    {
        const int cu = m_grid.cellU(wantU);
        const int cv = m_grid.cellV(wantV);
        const int ring = m_grid.ringHolding(cu, cv, size_t(m_count));
        for (int u = std::max(cu - ring, 0); u <= std::min(cu + ring, m_grid.uCells() - 1); ++u) {
            for (int v = std::max(cv - ring, 0); v <= std::min(cv + ring, m_grid.vCells() - 1);
                 ++v) {
                const std::span<const PlanGrid::Sum> sums = m_grid.cell(u, v);
                if (!spend(sums.size()))
                    return;
                for (const PlanGrid::Sum &sum : sums) {
                    secondHalf(sum.index, choice);
                    offer(choice);
                }
            }
        }
    }

    // Puts the choices of second-half sum `index` into `choice`; returns the
    // sum in rotated axes, in double.
    std::pair<double, double> secondHalf(uint32_t index, Tuple &choice) const
    {
        double u = 0.0;
        double v = 0.0;
        for (size_t i = m_meals.size(); i-- > m_split;) {
            const OpenMeal &m = m_meals[i];
            const uint32_t size = uint32_t(m.carb.size());
            const uint32_t k = index % size;
            choice[i] = uint32_t(k);
            index /= size;
            u += m.u[k];
            v += m.v[k];
        }
        return {u, v};
    }

    // Every second-half sum within reach of (wantU, wantV) is scored exactly.
    // `completeFirstHalf()` puts the first half into `choice` before a plan is
    // offered.
    // `known`: how many of the first choices `choice` holds already, which
    // may tell a tie with the worst kept from a plan that displaces it.
    template <typename CompleteFirstHalf = void (*)()>
    void searchGrid(
        double wantU, double wantV, Tuple &choice, size_t known,
        CompleteFirstHalf completeFirstHalf = [] {})
    {
        double r = reach(worstComesBefore(choice, known));
        if (r < 0.0)
            return;
        // The grid keeps its sums in single precision; what passes that
        // coarse test is measured again in double.
        double coarse = r + m_floatSlack;
        // The grid finds its cells the way it placed the sums; the
        // single-precision slack covers the rounding at cell borders.
        PlanGrid::Cells cells;
        if (!m_grid.cellsWithin(wantU, wantV, coarse, cells))
            return;
        for (int cu = cells.u0; cu <= cells.u1; ++cu) {
            const std::span<const PlanGrid::Sum> sums = m_grid.row(cu, cells.v0, cells.v1);
            if (!spend(1 + sums.size()))
                return;
            for (const PlanGrid::Sum &sum : sums) {
                if (std::abs(double(sum.u) - wantU) > coarse ||
                    std::abs(double(sum.v) - wantV) > coarse)
                    continue;
                const auto [u, v] = secondHalf(sum.index, choice);
                if (std::abs(u - wantU) > r || std::abs(v - wantV) > r)
                    continue;
                completeFirstHalf();
                offer(choice);
                r = reach(worstComesBefore(choice, known));
                if (r < 0.0)
                    return;
                coarse = r + m_floatSlack;
            }
        }
    }

    // Calls `use(index, u, v)` for every sum of the second half, in index
    // order, with u and v rounded to single precision; false when the search
    // was stopped meanwhile.
    template <typename Use> bool forEachSecondHalf(Use use)
    {
        std::vector<double> &u = m_work.u, &v = m_work.v;
        const size_t n = m_meals.size();
        sumsOf(m_split, n - 1, 0.0, 0.0, u, v);
        const OpenMeal &last = m_meals[n - 1];
        const size_t size = last.u.size();
        for (size_t s = 0; s < u.size(); ++s) {
            // A grid of millions of sums takes some tens of milliseconds.
            if (lookedAtAsker())
                return false;
            for (size_t k = 0; k < size; ++k)
                use(uint32_t(s * size + k), float(u[s] + last.u[k]), float(v[s] + last.v[k]));
        }
        return true;
    }

    // Whether the search must stop, looking at the asker right now.
    bool lookedAtAsker()
    {
        if (m_control != nullptr && m_control->cancelled.load(std::memory_order_relaxed)) {
            m_stop = true;
            m_cancelled = true;
        }
        return m_stop;
    }

    void buildGrid()
    {
        const size_t count = size_t(product(m_split, m_meals.size()));
        // Every sum lies in the box of the meals' extremes, up to rounding to
        // single precision, which the cells absorb by clamping.
        const double largest = std::max({std::abs(m_lowU[m_split]), std::abs(m_highU[m_split]),
                                         std::abs(m_lowV[m_split]), std::abs(m_highV[m_split])});
        m_floatSlack = largest * 0x1p-22;
        PlanGrid::Box box{m_lowU[m_split], m_highU[m_split], m_lowV[m_split], m_highV[m_split]};
        // One far-out amount (a dinner typed as 9,999 g) would stretch the
        // cells over empty space and crowd nearly every sum into a few of
        // them. When a sample of the sums shows that, the grid covers the
        // bulk of them, and the far-out ones sit in its edge cells.
        if (count > 4 * Sampled) {
            std::vector<double> us, vs;
            Tuple choice{};
            uint64_t state = count;
            for (size_t s = 0; s < Sampled; ++s) {
                state = state * 6364136223846793005ull + 1442695040888963407ull;
                const auto [u, v] = secondHalf(uint32_t((state >> 32) % count), choice);
                us.push_back(u);
                vs.push_back(v);
            }
            std::sort(us.begin(), us.end());
            std::sort(vs.begin(), vs.end());
            const auto bulk = [&](const std::vector<double> &x, double &low, double &high) {
                const double from = x[Sampled / 100], to = x[Sampled - 1 - Sampled / 100];
                if (to - from >= (high - low) / 8.0)
                    return;
                const double margin = (to - from) / 8.0;
                low = std::max(low, from - margin);
                high = std::min(high, to + margin);
                box.bulk = true;
            };
            bulk(us, box.uLow, box.uHigh);
            bulk(vs, box.vLow, box.vHigh);
        }
        if (box.bulk)
            trace(PlanSearchTrace::BulkGrid);
        m_grid.fill(count, box, [this](auto use) { return forEachSecondHalf(use); });
    }

    // Whether a sum of the stripe's grid may lie within `reach` of (u, v).
    bool mayMeet(double u, double v, double reach)
    {
        uint64_t looked = 0;
        const bool may = m_grid.mayMeet(u, v, reach, looked);
        spend(looked / 8);
        return may;
    }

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

std::vector<OpenMeal> openMeals(const PlanQuery &query)
{
    std::vector<OpenMeal> meals;
    for (int m = 0; m < MealCount; ++m) {
        if (!query.open[size_t(m)])
            continue;
        OpenMeal meal;
        meal.meal = m;
        std::map<std::pair<uint32_t, uint32_t>, size_t> choiceOf;
        const auto add = [&](int position, float carb, float prot) {
            const std::pair key{std::bit_cast<uint32_t>(carb), std::bit_cast<uint32_t>(prot)};
            const auto [it, added] = choiceOf.try_emplace(key, meal.carb.size());
            if (added) {
                meal.carb.push_back(double(carb));
                meal.prot.push_back(double(prot));
                meal.u.push_back(double(carb) + double(prot));
                meal.v.push_back(double(carb) - double(prot));
                meal.positions.emplace_back();
            }
            meal.positions[it->second].push_back(position);
        };
        const QList<FoodItem> &dishes = query.dishes[size_t(m)];
        if (dishes.isEmpty() || (query.mayLeaveEmpty && mayStayEmpty(m)))
            add(0, 0.0f, 0.0f);
        for (int k = 0; k < dishes.size(); ++k)
            add(k + 1, dishes[k].Carb, dishes[k].Prot);
        meals.push_back(std::move(meal));
    }
    return meals;
}

// The first `count` plans, in plan order, among those a choice of each open
// meal stands for.
void appendPlansOf(const std::vector<OpenMeal> &meals, const Tuple &choice, size_t count,
                   std::vector<std::array<int, MealCount>> &plans)
{
    const size_t n = meals.size();
    std::array<size_t, MealCount> at{};
    while (count-- > 0) {
        std::array<int, MealCount> plan{-1, -1, -1, -1, -1, -1};
        for (size_t i = 0; i < n; ++i)
            plan[size_t(meals[i].meal)] = meals[i].positions[choice[i]][at[i]];
        plans.push_back(plan);
        size_t i = n;
        while (i > 0) {
            --i;
            if (++at[i] < meals[i].positions[choice[i]].size())
                break;
            at[i] = 0;
            if (i == 0)
                return;
        }
    }
}

// The largest sum the search can meet, in either axis; infinite or not a
// number when an amount or a number of the day is.
double magnitudeOf(const PlanQuery &query, const std::vector<OpenMeal> &meals)
{
    double magnitude = std::abs(query.carbOver) + std::abs(query.protOver) +
                       std::abs(query.openCarb) + std::abs(query.openProt);
    for (const OpenMeal &m : meals) {
        double largest = 0.0;
        for (size_t k = 0; k < m.carb.size(); ++k)
            largest = std::max(largest, std::abs(m.carb[k]) + std::abs(m.prot[k]));
        // max() would drop a NaN.
        for (size_t k = 0; k < m.carb.size(); ++k) {
            if (std::isnan(m.carb[k]) || std::isnan(m.prot[k]))
                largest = m.carb[k] + m.prot[k];
        }
        magnitude += largest;
    }
    return magnitude;
}

// The grid holds its sums in single precision; amounts near its limit would
// sum to infinity there, and amounts near its smallest would lose their
// digits. The search therefore works on the amounts times a power of two
// that brings the largest sum near 1: exact in double, and the same
// comparisons.
double searchScale(double magnitude)
{
    if (magnitude == 0.0 || (magnitude > 0x1p-40 && magnitude < 0x1p40))
        return 1.0;
    return std::ldexp(1.0, -std::ilogb(magnitude));
}

} // namespace

bool mayStayEmpty(int meal)
{
    return meal == 1 || meal == 3 || meal == 5;
}

RankedPlan scorePlan(const PlanQuery &query, const std::array<int, MealCount> &positions)
{
    RankedPlan plan;
    plan.positions = positions;
    double carb = query.carbOver;
    double prot = query.protOver;
    for (int m = 0; m < MealCount; ++m) {
        const int k = positions[size_t(m)];
        if (!query.open[size_t(m)] || k < 0)
            continue;
        const FoodItem dish = k == 0 ? FoodItem{} : query.dishes[size_t(m)].at(k - 1);
        carb += double(dish.Carb);
        prot += double(dish.Prot);
    }
    plan.carbOver = carb - query.openCarb;
    plan.protOver = prot - query.openProt;
    plan.score = float(std::abs(plan.carbOver) + std::abs(plan.protOver));
    return plan;
}

QList<RankedPlan> rankPlans(const PlanQuery &query)
{
    return rankPlans(query, PlanSearchLimits{});
}

QList<RankedPlan> rankPlans(const PlanQuery &query, const PlanSearchLimits &limits)
{
    return rankPlans(query, limits, nullptr);
}

QList<RankedPlan> rankPlans(const PlanQuery &query, const PlanSearchLimits &limits,
                            RankingControl *control, PlanSearchTrace *trace)
{
    QList<RankedPlan> ranked;
    if (control != nullptr) {
        control->percent = 0;
        control->exact = true;
    }
    const auto finish = [&](QList<RankedPlan> plans) {
        if (control != nullptr)
            control->percent = 100;
        return plans;
    };
    std::vector<OpenMeal> meals = openMeals(query);
    if (meals.empty() || query.count <= 0)
        return finish(ranked);
    const int count = std::min(query.count, MaxRankedPlans);
    const double magnitude = magnitudeOf(query, meals);
    const bool finite = std::isfinite(magnitude);
    const double scale = finite ? searchScale(magnitude) : 1.0;
    if (scale != 1.0) {
        for (OpenMeal &m : meals) {
            for (double &x : m.u)
                x *= scale;
            for (double &x : m.v)
                x *= scale;
        }
    }
    Search search(query, limits, meals, count, scale, control, trace);
    const std::vector<Ranked> best = search.run(finite);
    if (search.cancelled())
        return finish(ranked);
    if (control != nullptr)
        control->exact = search.exact();

    // Plans whose choices score alike come in plan order across the choices.
    const size_t wanted = size_t(count);
    for (size_t first = 0; first < best.size() && size_t(ranked.size()) < wanted;) {
        size_t last = first;
        while (last < best.size() && sameScore(best[last].score, best[first].score))
            ++last;
        const size_t room = wanted - size_t(ranked.size());
        std::vector<std::array<int, MealCount>> plans;
        for (size_t i = first; i < last; ++i) {
            appendPlansOf(meals, best[i].choice, room, plans);
            // Many tied choices of many equal dishes each would otherwise
            // hold far more plans than are wanted.
            if (plans.size() > 2 * room) {
                std::nth_element(plans.begin(), plans.begin() + ptrdiff_t(room), plans.end());
                plans.resize(room);
            }
        }
        std::sort(plans.begin(), plans.end());
        plans.resize(std::min(plans.size(), room));
        for (const auto &positions : plans)
            ranked.append(scorePlan(query, positions));
        first = last;
    }
    return finish(ranked);
}
