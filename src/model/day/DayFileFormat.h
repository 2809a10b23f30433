#pragma once

#include "model/list/MealTable.h"

#include <QString>
#include <QStringView>

#include <optional>

class LineReader;

// What the two files of a planned day share, the last-day file and a kept
// day of the diary: how a name is kept in one field of a line, and a meal's
// line.
//
// Names are stored escaped ("\\" for a backslash, "\t", "\n", "\r"), so that a
// name holding a TAB or a line break cannot shift the lines or the amounts.

// A dish's carbohydrate and protein as the dish-list files write them ("2.5").
struct DishAmounts
{
    QString carb;
    QString prot;

    bool operator==(const DishAmounts &) const = default;
};

// A name escaped for one field of a line and read back (nothing for a stray
// backslash).
QString escapedName(const QString &name);
std::optional<QString> unescapedName(QStringView text);

// Meal m's line as both files write it, "<header>\t<name>", then for a dish
// with amounts "\t<carb>\t<prot>", and its line end.
QString mealLineText(int m, const QString &dish, const std::optional<DishAmounts> &amounts);

// Meal m's line read back: the name, and the amounts when the line has two
// that are amounts. Nothing when the next line is not meal m's, its name is
// damaged, or it has other fields than these.
struct MealLine
{
    QString dish;
    std::optional<DishAmounts> amounts;
};
std::optional<MealLine> readMealLine(LineReader &reader, int m);
