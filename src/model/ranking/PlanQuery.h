#pragma once

#include "model/list/FoodItem.h"
#include "model/list/MealTable.h"

#include <QList>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// What a ranking of plans is asked, and what its asker may follow and stop:
// shared by the ranking and its search.

// What the rest of the day is planned from. The day as it stands is read the
// way the supper suggestions read it, so that with only the dinner open both
// rank the same dishes the same way.
struct PlanQuery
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

// How the ranking trades memory for time. The defaults suit every list; tests
// shrink them to take small lists down each path of the search.
struct PlanSearchLimits
{
    // Sums of the last meals the search keeps at most in its grid when a
    // balanced split of the meals would make it larger: the grid then starts
    // with as many of the last meals as fit (at least the last meal, however
    // long). No grid of the search holds more.
    size_t gridSums = size_t(1) << 21;
    // How many choices of the meals outside that smaller grid the search may
    // look up before the balanced split takes over (some hundredths of a
    // second).
    uint64_t smallGridBudget = uint64_t(1) << 20;
    // When even the balanced split would put more sums than gridSums in the
    // grid, the second half is gridded a stripe at a time: about this many
    // sums per stripe.
    size_t stripeSums = size_t(1) << 17;
    // How much the whole search may do (sums gridded, first halves tried,
    // sums looked at) before it settles for the best plans found so far and
    // says so through RankingControl::exact. The default ends the worst
    // lists after a few seconds of one core; lists as people type them end
    // long before it.
    uint64_t workBudget = uint64_t(400) << 20;
    // Up to this many combinations of the open meals' choices are tried one
    // by one, quicker than any split for so few. The fuzz target lowers it
    // so that lists short enough to check against trying every combination
    // still go down the split's paths.
    double enumeratedCombinations = 20000.0;
};

// Lets the thread that asked for a ranking stop it, and follow it, while it
// runs on another thread.
struct RankingControl
{
    // Set by the asker when the result is no longer wanted: the ranking then
    // returns soon, with no plans.
    std::atomic<bool> cancelled{false};
    // How far the search has come, 0 to 100, for a progress display.
    std::atomic<int> percent{0};
    // Read once the ranking has returned: false when a budget ended the
    // search early and the plans are the best it had found, not certainly the
    // best there are.
    std::atomic<bool> exact{true};
};

// Which ways a ranking's search went, so that the tests that take small
// lists down each path through PlanSearchLimits can tell that they got
// there. Filling it costs nothing and changes no plan.
struct PlanSearchTrace
{
    enum Step : unsigned
    {
        // Every combination of the open meals' choices tried (enumerateAll).
        Enumerated = 1u << 0,
        // The meals split into halves of about equal size, every sum of the
        // second half in one grid.
        BalancedGrid = 1u << 1,
        // A grid of only the last meals, searched in plan order.
        LastMealsGrid = 1u << 2,
        // That search did not end within PlanSearchLimits::smallGridBudget.
        LastMealsOutOfBudget = 1u << 3,
        // Balanced halves with the second half gridded a stripe at a time.
        Stripes = 1u << 4,
        // A grid over the bulk of its sums, the far-out ones in its edge cells.
        BulkGrid = 1u << 5,
        // The plans kept all met the targets exactly and came before the
        // rest in plan order, which cut the rest of the search off.
        CutOffOnTarget = 1u << 6,
    };
    unsigned steps = 0; // Step flags
};
