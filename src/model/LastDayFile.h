#pragma once

#include "model/DayPlan.h"
#include "model/MealTable.h"
#include "model/ProgramFiles.h"

#include <QString>

#include <array>
#include <optional>

class LineReader;
class QIODevice;

// The day the planner showed when it last closed, kept in the data folder so
// it can be reopened. UTF-8 text:
//
//   Plendrix last day                    first line, always this text
//   <list file name>                     the list the day was planned from
//   Breakfast<TAB><name><TAB><c><TAB><p> one line per meal, in the order and
//   Snack1<TAB>                          with the header of the dish-list
//   ...                                  files; an empty name means no dish
//   Side dish<TAB><name><TAB><c><TAB><p> was chosen
//
// <c> and <p> are the dish's carbohydrate and protein as the dish-list files
// write them ("2.5"), so that of two dishes with the same name the one chosen
// is found again. Files written before amounts were kept have a name alone on
// a meal's line; they are read as they are.
//
// Names are stored escaped ("\\" for a backslash, "\t", "\n", "\r"), so that a
// name holding a TAB or a line break cannot shift the lines or the amounts.
struct DishAmounts
{
    QString carb;
    QString prot;

    bool operator==(const DishAmounts &) const = default;
};

struct LastDay
{
    QString listFile;
    std::array<QString, MealCount> dishes;
    // Nothing for a meal without a dish, or one read from an older file.
    std::array<std::optional<DishAmounts>, MealCount> amounts;
};

// Its name is LastDayFileName, in model/ProgramFiles.h.

QByteArray lastDayBytes(const LastDay &day);

// The day as the planner shows it, as the last-day file keeps it: each chosen
// dish with the amounts its meal shows.
LastDay lastDayOf(const DayPlan &day);

// Nothing when the text is not a last-day file or is damaged: any line out of
// place refuses the whole file rather than reopening a wrong day. Reads at most
// `byteLimit` bytes (none when negative); a longer text is refused as well.
std::optional<LastDay> readLastDay(QIODevice &device, qint64 byteLimit = -1);

// The pieces of the format the diary's files share: a name escaped for one
// field of a line and read back (nothing for a stray backslash), and whether
// a field is an amount as the dish-list files write one.
QString escapedName(const QString &name);
std::optional<QString> unescapedName(QStringView text);
bool isAmountText(QStringView text);

// Meal m's line as both files write it, "<header>\t<name>", then for a dish
// "\t<carb>\t<prot>": the name, and the amounts when the line has two that
// are amounts. Nothing when the next line is not meal m's, its name is
// damaged, or it has other fields than these.
struct MealLine
{
    QString dish;
    std::optional<DishAmounts> amounts;
};
std::optional<MealLine> readMealLine(LineReader &reader, int m);
