/*
 * Reads of positions outside the list give one shared empty dish; writes at position 1 or above
 * grow the list to reach them.
 */
#include "model/list/MealList.h"

const FoodItem &MealList::at(int position) const
{
    static const FoodItem none;
    if (position < 0 || position >= int(m_items.size()))
        return none;
    return m_items[size_t(position)];
}

void MealList::put(int position, FoodItem dish)
{
    if (position < 1)
        return;
    if (position >= int(m_items.size()))
        m_items.resize(size_t(position) + 1);
    m_items[size_t(position)] = std::move(dish);
}
