#pragma once

#include "model/day/DayFileFormat.h"
#include "model/day/DayPlan.h"
#include "model/list/MealTable.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

class QIODevice;

// A planned day as the diary keeps it under its date: each meal's dish with
// its carbohydrate and protein as they were when the day was kept, the list
// it came from and the day's two targets. Editing or deleting a dish later
// never changes the history.
struct KeptMeal
{
    QString dish; // empty when the meal had no dish
    QString carb; // as the dish-list files write an amount ("2.5"); empty without a dish
    QString prot;

    bool operator==(const KeptMeal &) const = default;
};

struct KeptDay
{
    QDate date;
    QString listFile;
    std::array<KeptMeal, MealCount> meals;
    QString carbTarget; // as an amount is written ("30")
    QString protTarget;

    bool operator==(const KeptDay &) const = default;
    bool hasDish() const;
};

// The file of a kept day, UTF-8 text named for its date ("2026-12-14.day"):
//
//   Plendrix kept day                     first line, always this text
//   2026-12-14                            the date, the same as the file name's
//   <list file name>                      the list the day was planned from
//   Target<TAB><carb><TAB><prot>          the day's two targets
//   Breakfast<TAB><name><TAB><c><TAB><p>  one line per meal, in the order and
//   Snack1<TAB>                           with the header of the dish-list
//   ...                                   files; a name alone (empty) means no
//   Side dish<TAB><name><TAB><c><TAB><p>  dish was chosen
//
// Amounts and targets are written as the dish-list files write an amount.
// Names are escaped as model/DayFileFormat.h says ("\\", "\t", "\n", "\r").
QByteArray keptDayBytes(const KeptDay &day);

// Nothing when the text is not a kept day or is damaged in any way, or holds
// another date than `expectedDate` (when that is valid). Reads at most
// `byteLimit` bytes (none when negative); a longer text is refused.
std::optional<KeptDay> readKeptDay(QIODevice &device, qint64 byteLimit = -1,
                                   const QDate &expectedDate = {});

// A kept day is never larger than this; a larger file is not one.
inline constexpr qint64 MaxKeptDayBytes = 1024 * 1024;

// "2026-12-14.day", and the date of such a name (invalid for any other name).
QString keptDayFileName(const QDate &date);
QDate keptDayFileDate(QStringView fileName);

// The day as the planner shows it, dated `day.date`: each chosen dish with the
// amounts its meal shows, and the targets as the day reads them.
KeptDay keptDayOf(const DayPlan &day);
