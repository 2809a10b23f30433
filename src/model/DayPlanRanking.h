#pragma once

#include "model/FoodItem.h"
#include "model/MealTable.h"

#include <QList>

#include <array>

// What the rest of the day is planned from. The day as it stands is read the
// way the supper suggestions read it, so that with only the dinner open both
// rank the same dishes the same way.
struct DayPlanQuery
{
    double carbOver = 0.0; // the day's over/under as shown
    double protOver = 0.0;
    double openCarb = 0.0; // what the open meals now hold, summed in meal order
    double openProt = 0.0;
    std::array<QList<FoodItem>, MealCount> dishes; // each meal's dishes, positions 1..n
    std::array<bool, MealCount> open{};            // true: to be filled by the plan
    // Snack 1, Snack 2 and the side dish may then stay without a dish.
    bool mayLeaveEmpty = false;
    int count = 50;
};

// The meals that may stay without a dish when the query allows it.
bool mayStayEmpty(int meal);

// One completion of the day. Position 0 means no dish; fixed meals hold -1.
struct DayPlan
{
    std::array<int, MealCount> positions{-1, -1, -1, -1, -1, -1};
    double carbOver = 0.0;
    double protOver = 0.0;
    float score = 0.0f; // |carbOver| + |protOver|, lower is better
};

// The day's over/under with the open meals holding `positions`:
// over + the chosen amounts in meal order - what the open meals hold now.
// Every ranking of plans scores with exactly this arithmetic.
DayPlan scoreDayPlan(const DayPlanQuery &query, const std::array<int, MealCount> &positions);

// The query.count best plans, best first. Equal scores come in plan order:
// by the position of the first open meal, then of the next, and so on, with
// "no dish" before dish 1. An open meal without dishes can only stay empty.
// No open meal gives no plans.
QList<DayPlan> rankDayPlans(const DayPlanQuery &query);
