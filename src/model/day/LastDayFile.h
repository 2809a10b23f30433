#pragma once

#include "model/day/DayFileFormat.h"
#include "model/day/DayPlan.h"
#include "model/day/KeptDay.h"
#include "model/files/ProgramFiles.h"
#include "model/list/MealTable.h"

#include <QString>

#include <array>
#include <optional>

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
// Names are stored escaped as model/DayFileFormat.h says.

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

// Its dishes with their amounts, as a reopen finds them in a list.
LastDay dishesOf(const KeptDay &day);
