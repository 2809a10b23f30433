#pragma once

#include "model/day/LastDayFile.h"
#include "model/list/MealTable.h"

#include <QStringList>

#include <array>

class CurrentList;

// A day of dishes (the last day, a kept day) found again in the current list.
struct DishesFound
{
    // The position to choose in each meal; 0 for no dish.
    std::array<int, MealCount> positions{};
    // The dishes the list does not have, and those it has only under other
    // amounts (chosen by name alone), each as "\"<name>\" (<meal>)".
    QStringList missing;
    QStringList byNameAlone;

    bool whole() const { return missing.isEmpty() && byNameAlone.isEmpty(); }
};

// Each meal's dish of `day` in `list`: the first with its name and amounts,
// or when none has both, the first with its name; a dish kept without amounts
// (an older last-day file) is found by its name.
DishesFound findDishes(const CurrentList &list, const LastDay &day);

// The one "Sorry, " message for a day that `found` gives back only in part:
// what is missing, the list the day was planned with and what to do for all
// of it. `day` names the day ("the last day", "the day of 2026-12-12"),
// `again` the way to get it back whole ("reopen the day").
QString shortfallMessage(const QString &day, const QString &listFile, const DishesFound &found,
                         const QString &currentList, const QString &again);
