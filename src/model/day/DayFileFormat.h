#pragma once

#include "model/list/MealTable.h"

#include <QString>
#include <QStringView>

#include <array>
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

// How both files are read: each step takes the next line and says nothing
// when it is not what the file must hold there.

// A line that is exactly the file's signature.
bool readSignatureLine(LineReader &reader, QLatin1StringView signature);

// A line holding one escaped name (the list's file), unescaped.
std::optional<QString> readNameLine(LineReader &reader);

// A meal's line read back: the name, and the amounts when the line has two
// that are amounts.
struct MealLine
{
    QString dish;
    std::optional<DishAmounts> amounts;
};

// The six meals' lines in their order; nothing when a line is not the next
// meal's, a name is damaged, or a line has other fields than these. What a
// meal must hold beyond that is the file's own rule.
std::optional<std::array<MealLine, MealCount>> readMealLines(LineReader &reader);
