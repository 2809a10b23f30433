#pragma once

#include "model/MealTable.h"
#include "model/ProgramFiles.h"

#include <QString>

#include <array>
#include <optional>

class QIODevice;

// The day the planner showed when it last closed, kept in the data folder so
// it can be reopened. UTF-8 text:
//
//   Plendrix last day            first line, always this text
//   <list file name>             the list the day was planned from
//   Breakfast<TAB><dish name>    one line per meal, in the order and with the
//   Snack1<TAB><dish name>       header of the dish-list files; an empty name
//   ...                          means no dish was chosen
//   Side dish<TAB><dish name>
//
// Names are stored escaped ("\\" for a backslash, "\t", "\n", "\r"), so that a
// name holding a TAB or a line break cannot shift the lines.
struct LastDay
{
    QString listFile;
    std::array<QString, MealCount> dishes;
};

// Its name is LastDayFileName, in model/ProgramFiles.h.

QByteArray lastDayBytes(const LastDay &day);

// Nothing when the text is not a last-day file or is damaged: any line out of
// place refuses the whole file rather than reopening a wrong day.
std::optional<LastDay> readLastDay(QIODevice &device);
