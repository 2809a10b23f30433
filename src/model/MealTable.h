#pragma once

#include <QLatin1StringView>

#include <array>

// Everything the program knows about the six meals of a day, in popup order.
// Every place that needs a meal's name, header or reading key takes it from here.
struct MealInfo
{
    QLatin1StringView initialRow0; // row 0 of the meal popup when the window is created
    QLatin1StringView rebuiltRow0; // row 0 after a list switch or an editor write-back;
                                   // also the editor's page name for the meal
    QLatin1StringView header;      // header line written before the meal's dishes
    QLatin1StringView key;         // a header line holding this ends the meal on reading
};

inline constexpr int MealCount = 6;

inline constexpr std::array<MealInfo, MealCount> Meals{{
    {QLatin1StringView("Breakfast"), QLatin1StringView("Breakfast"), QLatin1StringView("Breakfast"),
     QLatin1StringView("Snack1")},
    {QLatin1StringView("Snack 1"), QLatin1StringView("Snack 1"), QLatin1StringView("Snack1"),
     QLatin1StringView("Lunch")},
    {QLatin1StringView("Lunch"), QLatin1StringView("Lunch"), QLatin1StringView("Lunch"),
     QLatin1StringView("Snack2")},
    {QLatin1StringView("Snack 2"), QLatin1StringView("Snack 2"), QLatin1StringView("Snack2"),
     QLatin1StringView("Supper")},
    {QLatin1StringView("Dinner"), QLatin1StringView("Dinner"), QLatin1StringView("Supper"),
     QLatin1StringView("Side")},
    {QLatin1StringView("Side dish"), QLatin1StringView("Side Dish"), QLatin1StringView("Side dish"),
     QLatin1StringView("end")},
}};

inline constexpr QLatin1StringView EndHeader("end");

// Index of the meal whose editor page name is `pageName` (letter case ignored), or -1.
int mealForPageName(QStringView pageName);
