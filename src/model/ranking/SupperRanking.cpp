/*
 * Ranks the dinner dishes by how far the day would be from its targets with each one as dinner,
 * nearest first.
 */
#include "model/ranking/SupperRanking.h"

#include <algorithm>
#include <cmath>

QList<Suggestion> rankSuppers(const DayBalance &day, const QList<FoodItem> &dinners)
{
    QList<Suggestion> ranked;
    ranked.reserve(dinners.size());
    for (int k = 0; k < dinners.size(); ++k) {
        Suggestion s;
        s.position = k + 1;
        // Swaps the current dinner for this dish: a carbOver of 5, a dinnerCarb of 20 and a dish
        // of 12 g carbohydrate give 5 + 12 - 20 = -3.
        s.carbOver = day.carbOver + double(dinners[k].Carb) - day.dinnerCarb;
        s.protOver = day.protOver + double(dinners[k].Prot) - day.dinnerProt;
        s.score = float(std::abs(s.carbOver) + std::abs(s.protOver));
        ranked.append(s);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Suggestion &a, const Suggestion &b) { return a.score < b.score; });
    return ranked;
}
