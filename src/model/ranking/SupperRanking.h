#pragma once

#include "model/list/FoodItem.h"

#include <QList>

// One row of the supper suggestions: what the day would look like with the
// dinner dish at `position` in place of the current dinner.
struct Suggestion
{
    int position = 0;      // the dish's position in the dinner list (1-based)
    double carbOver = 0.0; // carbohydrate over/under with this dinner
    double protOver = 0.0; // protein over/under with this dinner
    float score = 0.0f;    // |carbOver| + |protOver|; lower is better
};

struct DayBalance
{
    double carbOver = 0.0; // the day's over/under as shown
    double protOver = 0.0;
    double dinnerCarb = 0.0; // the dinner chosen now (0 when none)
    double dinnerProt = 0.0;
};

// Every dinner dish, best first; dishes with equal scores keep list order.
QList<Suggestion> rankSuppers(const DayBalance &day, const QList<FoodItem> &dinners);
