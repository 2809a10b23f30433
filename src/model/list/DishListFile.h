#pragma once

#include "model/list/FoodItem.h"
#include "model/list/MealTable.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

class QIODevice;

// The dishes of one list, meal by meal in popup order.
using DishLists = std::array<QList<FoodItem>, MealCount>;

// Reads a dish-list file in one pass. A meal's dishes end at a header line:
// a line holding the meal's key (letter case ignored) with nothing but blanks
// after its first TAB, if it has one. Dish lines always hold amounts after
// their TABs, so a dish named "Fireside stew" or "Endive salad" survives.
// Input that ends early keeps the dishes read so far.
DishLists ReadDishList(QIODevice &device);

// No real dish list comes near this size; what does is no dish list.
inline constexpr qint64 DishListByteLimit = 64 * 1024 * 1024;

// As above, but gives nothing at all once the input needs more than
// `byteLimit` bytes.
std::optional<DishLists> ReadDishList(QIODevice &device, qint64 byteLimit);

// Reads the list file at `path`, or gives nothing, with the reason in `error`,
// when it is missing, not a regular file (a FIFO, a device, a folder), larger
// than DishListByteLimit or unreadable.
std::optional<DishLists> loadDishListFile(const QString &path, QString *error);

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
