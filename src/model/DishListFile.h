#pragma once

#include "FoodItem.h"
#include "MealTable.h"

#include <QList>
#include <QString>

#include <array>

class QIODevice;

// The dishes of one list, meal by meal in popup order.
using DishLists = std::array<QList<FoodItem>, MealCount>;

// Reads a dish-list file in one pass. A meal's dishes end at a header line:
// a line holding the meal's key (letter case ignored) and no TAB. Dish lines
// always hold TABs, so a dish named "Fireside stew" or "Endive salad" survives.
// Input that ends early keeps the dishes read so far.
DishLists ReadDishList(QIODevice &device);

// Writes the lists with their headers, "end" and `dietfile` as the last line.
// TAB, CR and LF in a name are written as spaces, so no name can split its
// dish or the file.
void WriteDishList(QIODevice &device, const DishLists &dishes, const QString &dietfile);

// The dish line for one dish, without a line end.
QString dishLine(const FoodItem &dish);

// Replaces the file at `path` as a whole, or leaves it untouched and returns
// false with the reason in `error`.
bool saveDishList(const QString &path, const DishLists &dishes, const QString &dietfile,
                  QString *error);
