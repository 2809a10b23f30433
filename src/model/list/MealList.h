#pragma once

#include "model/list/FoodItem.h"

#include <vector>

// The dishes of one meal by list position. Position 0 never holds a dish; the
// meal's dishes are positions 1..n, where n is the list owner's count for the
// meal (CurrentList::dishCount), not this container's size. Positions above n
// may still hold dishes of an earlier, longer version of the meal; nothing
// reads them. The list grows as
// needed so that no dish of a file or an editor page is ever dropped.
class MealList
{
public:
    const FoodItem &at(int position) const;
    void put(int position, FoodItem dish);
    int capacity() const { return int(m_items.size()) - 1; }

private:
    std::vector<FoodItem> m_items = std::vector<FoodItem>(61);
};
