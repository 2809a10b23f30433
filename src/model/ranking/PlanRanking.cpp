#include "model/ranking/PlanRanking.h"

#include "model/ranking/PlanSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace {

using planSearch::OpenMeal;
using planSearch::Ranked;
using planSearch::sameScore;
using planSearch::Search;
using planSearch::Tuple;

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
