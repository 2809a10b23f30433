#include "model/ranking/PlanSearch.h"

#include <algorithm>
#include <limits>

namespace planSearch {

bool Ranked::operator<(const Ranked &other) const
{
    if (!sameScore(score, other.score))
        return scoreBefore(score, other.score);
    return choice < other.choice;
}

Kept::Kept(int count) : m_count(size_t(count))
{
    m_heap.reserve(std::min<size_t>(m_count, 1024) + 1);
}

void Kept::offer(const Ranked &candidate, bool metBefore)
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

std::vector<Ranked> Kept::sorted()
{
    std::sort_heap(m_heap.begin(), m_heap.end());
    return std::move(m_heap);
}

Workspace &workspace()
{
    thread_local Workspace w;
    return w;
}

Search::Search(const PlanQuery &query, const PlanSearchLimits &limits,
               const std::vector<OpenMeal> &meals, int count, double scale, RankingControl *control,
               PlanSearchTrace *trace)
    : m_query(query), m_limits(limits), m_meals(meals), m_count(count), m_kept(count),
      m_work(workspace()), m_grid(m_work.grid), m_scale(scale), m_control(control), m_trace(trace)
{
}

std::vector<Ranked> Search::run(bool finite)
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

void Search::trace(PlanSearchTrace::Step step) const
{
    if (m_trace != nullptr)
        m_trace->steps |= step;
}

float Search::scoreOf(const Tuple &choice) const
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

void Search::offer(const Tuple &choice)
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

bool Search::spend(uint64_t units)
{
    m_spent += units;
    if (m_spent >= m_nextPoll)
        poll();
    return !m_stop;
}

void Search::poll()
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

void Search::enumerateAll()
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

uint64_t Search::units(double count)
{
    return count < 0x1p63 ? uint64_t(count) : uint64_t(1) << 63;
}

double Search::product(size_t first, size_t last) const
{
    double p = 1.0;
    for (size_t i = first; i < last; ++i)
        p *= double(m_meals[i].carb.size());
    return p;
}

void Search::meetInTheMiddle()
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
    if (searchWith(small,
                   stripesFit ? m_limits.smallGridBudget : std::numeric_limits<uint64_t>::max()))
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

void Search::sumsOf(size_t first, size_t last, double u0, double v0, std::vector<double> &u,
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

size_t Search::middleOf(size_t first, size_t last) const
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

bool Search::HalfSums::build(Search &search, size_t first, size_t last, double u0, double v0)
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

std::pair<size_t, size_t> Search::HalfSums::range(size_t h, double low, double high) const
{
    const auto first = std::lower_bound(tailU.begin(), tailU.end(), low - headU[h]);
    const auto last = std::lower_bound(first, tailU.end(), high - headU[h]);
    return {size_t(first - tailU.begin()), size_t(last - tailU.begin())};
}

void Search::searchInStripes(size_t split)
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
    const size_t stripes = size_t(
        std::max(1.0, std::ceil(2.0 * sums / double(std::max<size_t>(m_limits.stripeSums, 1)))));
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

std::pair<double, double> Search::firstHalf(uint64_t index, Tuple &choice) const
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

bool Search::searchWith(size_t split, uint64_t budget)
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
        m_samples.push_back(units(double(s) * (std::min(firstHalves, 0x1p63) / double(samples))));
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

bool Search::worstComesBefore(const Tuple &choice, size_t length) const
{
    if (!m_kept.full())
        return false;
    const Tuple &worst = m_kept.worstChoice();
    return std::lexicographical_compare(worst.begin(), worst.begin() + length, choice.begin(),
                                        choice.begin() + length);
}

bool Search::cannotImprove(const Tuple &choice) const
{
    if (!m_kept.full() || m_kept.worstScore() != 0.0f)
        return false;
    const Tuple &worst = m_kept.worstChoice();
    return std::lexicographical_compare(worst.begin(), worst.begin() + m_split, choice.begin(),
                                        choice.begin() + m_split);
}

void Search::searchLeft(size_t i, uint64_t index, double u, double v, Tuple &choice)
{
    // Nothing of the meals still to choose can reach the target: their
    // box in rotated axes, and in carbohydrate and protein, where a
    // target below or above every sum is a distance in both amounts.
    // All in double, so the search's own slack covers the rounding.
    if (m_kept.full()) {
        const double r = reach(worstComesBefore(choice, i));
        if (-u < m_lowU[i] - r || -u > m_highU[i] + r || -v < m_lowV[i] - r || -v > m_highV[i] + r)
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

double Search::reach(bool strict) const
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

void Search::seed(double wantU, double wantV, Tuple &choice)
{
    const int cu = m_grid.cellU(wantU);
    const int cv = m_grid.cellV(wantV);
    const int ring = m_grid.ringHolding(cu, cv, size_t(m_count));
    for (int u = std::max(cu - ring, 0); u <= std::min(cu + ring, m_grid.uCells() - 1); ++u) {
        for (int v = std::max(cv - ring, 0); v <= std::min(cv + ring, m_grid.vCells() - 1); ++v) {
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

std::pair<double, double> Search::secondHalf(uint32_t index, Tuple &choice) const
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

template <typename CompleteFirstHalf>
void Search::searchGrid(double wantU, double wantV, Tuple &choice, size_t known,
                        CompleteFirstHalf completeFirstHalf)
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

template <typename Use> bool Search::forEachSecondHalf(Use use)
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

bool Search::lookedAtAsker()
{
    if (m_control != nullptr && m_control->cancelled.load(std::memory_order_relaxed)) {
        m_stop = true;
        m_cancelled = true;
    }
    return m_stop;
}

void Search::buildGrid()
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

bool Search::mayMeet(double u, double v, double reach)
{
    uint64_t looked = 0;
    const bool may = m_grid.mayMeet(u, v, reach, looked);
    spend(looked / 8);
    return may;
}

} // namespace planSearch
