#pragma once

#include "model/list/MealTable.h"
#include "model/ranking/PlanQuery.h"

#include <QList>

#include <array>

// The meals that may stay without a dish when the query allows it.
bool mayStayEmpty(int meal);

// One completion of the day. Position 0 means no dish; fixed meals hold -1.
struct RankedPlan
{
    std::array<int, MealCount> positions{-1, -1, -1, -1, -1, -1};
    double carbOver = 0.0;
    double protOver = 0.0;
    float score = 0.0f; // |carbOver| + |protOver|, lower is better
};

// The day's over/under with the open meals holding `positions`:
// over + the chosen amounts in meal order - what the open meals hold now.
// Every ranking of plans scores with exactly this arithmetic.
RankedPlan scorePlan(const PlanQuery &query, const std::array<int, MealCount> &positions);

// The query.count best plans (at most MaxRankedPlans), best first. Equal
// scores come in plan order: by the position of the first open meal, then of
// the next, and so on, with "no dish" before dish 1. An open meal without
// dishes can only stay empty. No open meal gives no plans. A score that is
// not a number (no list the readers accept gives one) ranks last.
QList<RankedPlan> rankPlans(const PlanQuery &query);

// More plans than anyone reads; the ranking keeps no more than this.
inline constexpr int MaxRankedPlans = 1 << 20;

// The same with other limits than the defaults, and with a control and a
// trace.
QList<RankedPlan> rankPlans(const PlanQuery &query, const PlanSearchLimits &limits);

QList<RankedPlan> rankPlans(const PlanQuery &query, const PlanSearchLimits &limits,
                            RankingControl *control, PlanSearchTrace *trace = nullptr);
