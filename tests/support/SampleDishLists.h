#pragma once

#include "model/list/DishListFile.h"

// Two small lists of the planner's day tests: every meal has a dish, the
// breakfast and the dinner two of them.
extern const DishLists FishList;
extern const DishLists MeatList;
