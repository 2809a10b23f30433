#include "model/DayPlanRanking.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

// The ranking never tries every combination: six meals of 60 dishes make
// 4.7e10 of them. Dishes of one meal with identical amounts are folded into
// one choice (they score alike, and plan order sorts them out afterwards).
// With few combinations the choices are simply enumerated. Otherwise the open
// meals are split in two halves and every sum of the second half is put in a
// grid; each sum of the first half then looks only at the grid cells close
// enough to the target to beat the plans kept so far. The distance is taken in
// rotated axes (carbohydrate + protein, carbohydrate - protein), where
// |c| + |p| = max(|c + p|, |c - p|) makes the search area a square. Whatever
// the search finds is scored again with the exact arithmetic of
// scoreDayPlan, so the search's own rounding can only cost time, never a
// plan: it looks a little further than it needs to.

namespace {

using Tuple = std::array<uint16_t, MealCount>;

struct Ranked
{
    float score = 0.0f;
    Tuple choice{}; // choice index per open meal, in meal order

    bool operator<(const Ranked &other) const
    {
        if (score != other.score)
            return score < other.score;
        return choice < other.choice;
    }
};

// The choices of one open meal: dishes with the same amounts share one.
struct OpenMeal
{
    int meal = 0;
    std::vector<double> carb, prot;          // per choice
    std::vector<std::vector<int>> positions; // per choice, ascending; 0 = no dish
};

// The best `count` choices met so far; the worst of them on top.
class Kept
{
public:
    explicit Kept(int count) : m_count(size_t(count)) { m_heap.reserve(m_count + 1); }

    bool full() const { return m_heap.size() >= m_count; }
    float worstScore() const { return m_heap.front().score; }
    const Tuple &worstChoice() const { return m_heap.front().choice; }

    void offer(const Ranked &candidate)
    {
        // The search may meet a plan a second time (see seed()).
        const auto same = [&](const Ranked &kept) { return kept.choice == candidate.choice; };
        if ((!full() || candidate < m_heap.front()) &&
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

class Search
{
public:
    Search(const DayPlanQuery &query, std::vector<OpenMeal> meals)
        : m_query(query), m_meals(std::move(meals)), m_kept(query.count)
    {
    }

    std::vector<Ranked> run()
    {
        double combinations = 1.0;
        for (const OpenMeal &m : m_meals)
            combinations *= double(m.carb.size());
        if (combinations <= 20000.0)
            enumerateAll();
        else
            meetInTheMiddle();
        return m_kept.sorted();
    }

private:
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
        if (m_kept.full() && score > m_kept.worstScore())
            return;
        m_kept.offer({score, choice});
    }

    void enumerateAll()
    {
        Tuple choice{};
        const size_t n = m_meals.size();
        while (true) {
            offer(choice);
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

    // Sums of the meals [first, last) in rotated axes, in plan order.
    struct HalfSums
    {
        std::vector<float> u, v;
    };

    HalfSums halfSums(size_t first, size_t last) const
    {
        std::vector<double> u{0.0}, v{0.0};
        for (size_t i = first; i + 1 < last; ++i) {
            const OpenMeal &m = m_meals[i];
            std::vector<double> nu, nv;
            nu.reserve(u.size() * m.carb.size());
            nv.reserve(nu.capacity());
            for (size_t s = 0; s < u.size(); ++s) {
                for (size_t k = 0; k < m.carb.size(); ++k) {
                    nu.push_back(u[s] + (m.carb[k] + m.prot[k]));
                    nv.push_back(v[s] + (m.carb[k] - m.prot[k]));
                }
            }
            u = std::move(nu);
            v = std::move(nv);
        }
        const OpenMeal &m = m_meals[last - 1];
        HalfSums sums;
        sums.u.reserve(u.size() * m.carb.size());
        sums.v.reserve(sums.u.capacity());
        for (size_t s = 0; s < u.size(); ++s) {
            for (size_t k = 0; k < m.carb.size(); ++k) {
                sums.u.push_back(float(u[s] + (m.carb[k] + m.prot[k])));
                sums.v.push_back(float(v[s] + (m.carb[k] - m.prot[k])));
            }
        }
        return sums;
    }

    void meetInTheMiddle()
    {
        // Split where the larger half is smallest.
        const size_t n = m_meals.size();
        size_t split = 1;
        double bestLarger = std::numeric_limits<double>::infinity();
        for (size_t j = 1; j < n; ++j) {
            double left = 1.0, right = 1.0;
            for (size_t i = 0; i < n; ++i)
                (i < j ? left : right) *= double(m_meals[i].carb.size());
            if (std::max(left, right) < bestLarger) {
                bestLarger = std::max(left, right);
                split = j;
            }
        }
        m_split = split;
        buildGrid(halfSums(split, n));

        // How far the search's double arithmetic can stray from the exact
        // score: generous, since looking too far only costs a few scorings.
        double magnitude = std::abs(m_query.carbOver) + std::abs(m_query.protOver) +
                           std::abs(m_query.openCarb) + std::abs(m_query.openProt);
        for (const OpenMeal &m : m_meals) {
            double largest = 0.0;
            for (size_t k = 0; k < m.carb.size(); ++k)
                largest = std::max(largest, std::abs(m.carb[k]) + std::abs(m.prot[k]));
            magnitude += largest;
        }
        m_slack = magnitude * 1e-12 + 1e-30;
        const double carb0 = m_query.carbOver - m_query.openCarb;
        const double prot0 = m_query.protOver - m_query.openProt;
        Tuple choice{};
        double u = carb0 + prot0;
        double v = carb0 - prot0;
        for (size_t i = 0; i < split; ++i) {
            u += m_meals[i].carb[0] + m_meals[i].prot[0];
            v += m_meals[i].carb[0] - m_meals[i].prot[0];
        }
        seed(-u, -v, choice);
        searchLeft(0, carb0 + prot0, carb0 - prot0, choice);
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

    void searchLeft(size_t i, double u, double v, Tuple &choice)
    {
        if (i == m_split) {
            // Lists of round amounts often have many plans right on target;
            // the first half comes in plan order, so the search can end.
            if (cannotImprove(choice))
                m_done = true;
            else
                searchGrid(-u, -v, choice);
            return;
        }
        const OpenMeal &m = m_meals[i];
        for (size_t k = 0; k < m.carb.size() && !m_done; ++k) {
            choice[i] = uint16_t(k);
            searchLeft(i + 1, u + (m.carb[k] + m.prot[k]), v + (m.carb[k] - m.prot[k]), choice);
        }
    }

    double reach() const
    {
        if (!m_kept.full())
            return std::numeric_limits<double>::infinity();
        // A score that rounds to the kept worst in single precision may lie
        // just above it in double.
        return double(m_kept.worstScore()) * (1.0 + 0x1p-22) + m_slack;
    }

    // Keeps the second-half sums nearest to (wantU, wantV) for the first
    // first-half choice, so that the search starts with a close bound instead
    // of scanning the whole grid once.
    void seed(double wantU, double wantV, Tuple &choice)
    {
        const auto clampedCell = [](double want, double low, double size, int cells) {
            return int(std::clamp(std::floor((want - low) / size), 0.0, double(cells - 1)));
        };
        const int cu = clampedCell(wantU, m_uLow, m_uSize, m_uCells);
        const int cv = clampedCell(wantV, m_vLow, m_vSize, m_vCells);
        const auto pointsIn = [this](int cu, int cv) {
            if (cu < 0 || cv < 0 || cu >= m_uCells || cv >= m_vCells)
                return 0u;
            const size_t cell = size_t(cu) * size_t(m_vCells) + size_t(cv);
            return m_cellStart[cell + 1] - m_cellStart[cell];
        };
        size_t found = pointsIn(cu, cv);
        int ring = 0;
        while (found < size_t(m_query.count) && (ring < m_uCells || ring < m_vCells)) {
            ++ring;
            for (int d = -ring; d <= ring; ++d) {
                found += pointsIn(cu + d, cv - ring) + pointsIn(cu + d, cv + ring);
                if (d != -ring && d != ring)
                    found += pointsIn(cu - ring, cv + d) + pointsIn(cu + ring, cv + d);
            }
        }
        for (int u = std::max(cu - ring, 0); u <= std::min(cu + ring, m_uCells - 1); ++u) {
            for (int v = std::max(cv - ring, 0); v <= std::min(cv + ring, m_vCells - 1); ++v) {
                const size_t cell = size_t(u) * size_t(m_vCells) + size_t(v);
                for (uint32_t at = m_cellStart[cell]; at < m_cellStart[cell + 1]; ++at) {
                    secondHalf(m_points[at].index, choice);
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
            choice[i] = uint16_t(k);
            index /= size;
            u += m.carb[k] + m.prot[k];
            v += m.carb[k] - m.prot[k];
        }
        return {u, v};
    }

    // Every second-half sum within reach of (wantU, wantV) is scored exactly.
    void searchGrid(double wantU, double wantV, Tuple &choice)
    {
        double r = reach();
        // The grid keeps its sums in single precision to stay small; what
        // passes that coarse test is measured again in double.
        double coarse = r + m_floatSlack;
        const auto cellRange = [](double want, double r, double low, double size, int cells,
                                  int &first, int &last) {
            const double a = std::floor((want - r - low) / size);
            const double b = std::floor((want + r - low) / size);
            if (b < 0.0 || a > double(cells - 1))
                return false;
            first = int(std::max(a, 0.0));
            last = int(std::min(b, double(cells - 1)));
            return true;
        };
        int u0, u1, v0, v1;
        if (!cellRange(wantU, coarse, m_uLow, m_uSize, m_uCells, u0, u1) ||
            !cellRange(wantV, coarse, m_vLow, m_vSize, m_vCells, v0, v1))
            return;
        for (int cu = u0; cu <= u1; ++cu) {
            for (int cv = v0; cv <= v1; ++cv) {
                const size_t cell = size_t(cu) * size_t(m_vCells) + size_t(cv);
                for (uint32_t at = m_cellStart[cell]; at < m_cellStart[cell + 1]; ++at) {
                    const GridPoint &point = m_points[at];
                    if (std::abs(double(point.u) - wantU) > coarse ||
                        std::abs(double(point.v) - wantV) > coarse)
                        continue;
                    const auto [u, v] = secondHalf(point.index, choice);
                    if (std::abs(u - wantU) > r || std::abs(v - wantV) > r)
                        continue;
                    offer(choice);
                    r = reach();
                    coarse = r + m_floatSlack;
                }
            }
        }
    }

    void buildGrid(const HalfSums &sums)
    {
        const size_t count = sums.u.size();
        const auto [uMin, uMax] = std::minmax_element(sums.u.begin(), sums.u.end());
        const auto [vMin, vMax] = std::minmax_element(sums.v.begin(), sums.v.end());
        m_uLow = *uMin;
        m_vLow = *vMin;
        const double largest = std::max({std::abs(double(*uMin)), std::abs(double(*uMax)),
                                         std::abs(double(*vMin)), std::abs(double(*vMax))});
        m_floatSlack = largest * 0x1p-22;
        const double uSpan = double(*uMax) - m_uLow;
        const double vSpan = double(*vMax) - m_vLow;
        // A few sums per cell, cells about square.
        const double cells = std::max(1.0, double(count) / 4.0);
        if (uSpan > 0.0 && vSpan > 0.0) {
            m_uCells = int(std::clamp(std::round(std::sqrt(cells * uSpan / vSpan)), 1.0, cells));
            m_vCells = int(std::max(1.0, std::floor(cells / m_uCells)));
        } else {
            m_uCells = uSpan > 0.0 ? int(cells) : 1;
            m_vCells = vSpan > 0.0 ? int(cells) : 1;
        }
        m_uSize = uSpan > 0.0 ? uSpan / m_uCells : 1.0;
        m_vSize = vSpan > 0.0 ? vSpan / m_vCells : 1.0;

        const double uPerCell = 1.0 / m_uSize;
        const double vPerCell = 1.0 / m_vSize;
        const auto cellOf = [=, this](float u, float v) {
            const int cu = std::min(int((double(u) - m_uLow) * uPerCell), m_uCells - 1);
            const int cv = std::min(int((double(v) - m_vLow) * vPerCell), m_vCells - 1);
            return size_t(cu) * size_t(m_vCells) + size_t(cv);
        };
        m_cellStart.assign(size_t(m_uCells) * size_t(m_vCells) + 1, 0);
        for (size_t s = 0; s < count; ++s)
            ++m_cellStart[cellOf(sums.u[s], sums.v[s]) + 1];
        for (size_t c = 1; c < m_cellStart.size(); ++c)
            m_cellStart[c] += m_cellStart[c - 1];
        std::vector<uint32_t> next(m_cellStart.begin(), m_cellStart.end() - 1);
        // Every element is written below; no need to clear them first.
        m_points.reset(new GridPoint[count]);
        for (size_t s = 0; s < count; ++s) {
            const uint32_t at = next[cellOf(sums.u[s], sums.v[s])]++;
            m_points[at] = {sums.u[s], sums.v[s], uint32_t(s)};
        }
    }

    const DayPlanQuery &m_query;
    std::vector<OpenMeal> m_meals;
    Kept m_kept;
    size_t m_split = 0;
    bool m_done = false;
    double m_slack = 0.0;
    double m_floatSlack = 0.0;
    double m_uLow = 0.0, m_vLow = 0.0, m_uSize = 1.0, m_vSize = 1.0;
    int m_uCells = 1, m_vCells = 1;
    std::vector<uint32_t> m_cellStart;
    // One record per sum, so that placing a sum in its cell touches one
    // stretch of memory.
    struct GridPoint
    {
        float u, v;
        uint32_t index;
    };
    std::unique_ptr<GridPoint[]> m_points;
};

std::vector<OpenMeal> openMeals(const DayPlanQuery &query)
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

} // namespace

bool mayStayEmpty(int meal)
{
    return meal == 1 || meal == 3 || meal == 5;
}

DayPlan scoreDayPlan(const DayPlanQuery &query, const std::array<int, MealCount> &positions)
{
    DayPlan plan;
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

QList<DayPlan> rankDayPlans(const DayPlanQuery &query)
{
    QList<DayPlan> ranked;
    std::vector<OpenMeal> meals = openMeals(query);
    if (meals.empty() || query.count <= 0)
        return ranked;
    const std::vector<Ranked> best = Search(query, meals).run();

    // Plans whose choices score alike come in plan order across the choices.
    const size_t wanted = size_t(query.count);
    for (size_t first = 0; first < best.size() && size_t(ranked.size()) < wanted;) {
        size_t last = first;
        while (last < best.size() && best[last].score == best[first].score)
            ++last;
        const size_t room = wanted - size_t(ranked.size());
        std::vector<std::array<int, MealCount>> plans;
        for (size_t i = first; i < last; ++i)
            appendPlansOf(meals, best[i].choice, room, plans);
        std::sort(plans.begin(), plans.end());
        plans.resize(std::min(plans.size(), room));
        for (const auto &positions : plans)
            ranked.append(scoreDayPlan(query, positions));
        first = last;
    }
    return ranked;
}
