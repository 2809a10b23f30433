/*
 * Ranks plans by brute force: the open meals' positions step like an odometer through every
 * combination, each plan is scored by how far its carbohydrate and protein miss the open amounts,
 * and a bounded heap keeps the best `count`. Position 0 is no dish, and position k is the meal's
 * k-th dish.
 */
#include "PlanBruteForce.h"

#include <algorithm>
#include <cmath>
#include <vector>

QList<RankedPlan> rankPlansByTrial(const PlanQuery &query)
{
    std::vector<int> open;
    std::vector<int> first; // the first position each open meal may take
    for (int m = 0; m < MealCount; ++m) {
        if (!query.open[size_t(m)])
            continue;
        open.push_back(m);
        const bool empty = query.dishes[size_t(m)].isEmpty();
        // A meal starts at 0 when it has no dishes, or when mayLeaveEmpty holds and
        // mayStayEmpty(m) agrees; otherwise it starts at its first dish.
        first.push_back(empty || (query.mayLeaveEmpty && mayStayEmpty(m)) ? 0 : 1);
    }
    if (open.empty() || query.count <= 0)
        return {};

    struct Tried
    {
        float score;
        long long order;
        RankedPlan plan;
    };
    const auto worse = [](const Tried &a, const Tried &b) {
        // Lower score ranks first, then earlier order; as the heap comparator it keeps the
        // highest-scoring, latest plan on top, which is the one a better plan evicts.
        return a.score < b.score || (a.score == b.score && a.order < b.order);
    };
    std::vector<Tried> kept; // a heap, the worst on top
    std::array<int, MealCount> positions{-1, -1, -1, -1, -1, -1};
    for (size_t i = 0; i < open.size(); ++i)
        positions[size_t(open[i])] = first[i];
    for (long long order = 0;; ++order) {
        RankedPlan plan;
        plan.positions = positions;
        double carb = query.carbOver;
        double prot = query.protOver;
        for (int m : open) {
            const int k = positions[size_t(m)];
            carb += k == 0 ? 0.0 : double(query.dishes[size_t(m)][k - 1].Carb);
            prot += k == 0 ? 0.0 : double(query.dishes[size_t(m)][k - 1].Prot);
        }
        plan.carbOver = carb - query.openCarb;
        plan.protOver = prot - query.openProt;
        plan.score = float(std::abs(plan.carbOver) + std::abs(plan.protOver));
        const Tried tried{plan.score, order, plan};
        if (kept.size() < size_t(query.count)) {
            kept.push_back(tried);
            std::push_heap(kept.begin(), kept.end(), worse);
        } else if (worse(tried, kept.front())) {
            std::pop_heap(kept.begin(), kept.end(), worse);
            kept.back() = tried;
            std::push_heap(kept.begin(), kept.end(), worse);
        }
        size_t i = open.size();
        // Steps from the last open meal: going one past its last dish resets it and carries left.
        // Two meals of 2 and 1 dishes, both starting at 1, give (1,1), then (2,1), then stop.
        while (i > 0) {
            --i;
            int &k = positions[size_t(open[i])];
            if (++k <= query.dishes[size_t(open[i])].size())
                break;
            k = first[i];
            if (i == 0) {
                std::sort_heap(kept.begin(), kept.end(), worse);
                QList<RankedPlan> ranked;
                for (const Tried &t : kept)
                    ranked.append(t.plan);
                return ranked;
            }
        }
    }
}
