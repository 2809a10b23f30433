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

// The meals by index, in popup order. The dinner is written as "Supper".
inline constexpr int MealBreakfast = 0;
inline constexpr int MealSnack1 = 1;
inline constexpr int MealLunch = 2;
inline constexpr int MealSnack2 = 3;
inline constexpr int MealDinner = 4;
inline constexpr int MealSideDish = 5;

// The rows of the planner's carb and protein columns: the day's target, one
// row per meal, the day's total, and the total's difference from the target.
inline constexpr int TargetRow = 0;
constexpr int mealRow(int meal)
{
    return meal + 1;
}
inline constexpr int TotalRow = mealRow(MealCount);
inline constexpr int OverUnderRow = TotalRow + 1;
inline constexpr int RowCount = OverUnderRow + 1;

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
