/*
 * Asks for a date, through the test hook when one is set or else the dialog, then calls keepAs
 * without replacing. On WouldReplace it describes what is at that date and, if the user agrees,
 * calls keepAs again with replacing allowed. NothingToKeep opens the chosen date's day instead,
 * and Failed ends with a message naming both dates.
 */
#include "days/KeepDayAs.h"

#include "days/DateEntry.h"
#include "days/DayOpening.h"
#include "model/day/CurrentDay.h"
#include "model/day/DayPlan.h"
#include "model/day/Diary.h"
#include "model/files/SafeWrite.h"
#include "widgets/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A function-local static, made on first use whatever order statics are set up in.
KeepDateHook &keepDateHook()
{
    static KeepDateHook hook;
    return hook;
}

std::optional<QDate> askDate(const QDate &proposed, QWidget *parent)
{
    if (keepDateHook())
        return keepDateHook()(proposed);
    return askKeepDate(proposed, parent);
}

} // namespace

void setKeepDateHook(KeepDateHook hook)
{
    keepDateHook() = std::move(hook);
}

void keepDayAs(CurrentDay &day, CurrentList &list, QWidget *parent)
{
    // Proposes the day after the one shown; a day of 5 March proposes 6 March.
    const std::optional<QDate> date = askDate(day.date().addDays(1), parent);
    if (!date || !date->isValid())
        return;
    QString error;
    CurrentDay::KeepAs result = day.keepAs(*date, false, &error);
    if (result == CurrentDay::KeepAs::NothingToKeep) {
        openDay(day, list, *date, parent);
        return;
    }
    if (result == CurrentDay::KeepAs::WouldReplace) {
        const QString dateText = date->toString(Qt::ISODate);
        // Read to tell a readable kept day apart from a file there that cannot be read, so the
        // question names the right one.
        const KeptDayRead there = readKeptDayOf(day.keeper().folder(), *date);
        const QString detail =
            there.day ? QStringLiteral("A day is kept for %1 already. Keeping the day shown as "
                                       "that date replaces it.")
                            .arg(dateText)
                      : QStringLiteral("The diary's file for %1, \"%2\", is there already and "
                                       "%3. Keeping the day shown as that date replaces the "
                                       "file.")
                            .arg(dateText, keptDayFileName(*date), there.unreadable);
        if (!askYesNo(QStringLiteral("Replace the day kept for %1?").arg(dateText), detail, parent))
            return;
        // The second call may still return Failed, which falls through to the message below.
        result = day.keepAs(*date, true, &error);
    }
    if (result == CurrentDay::KeepAs::Failed)
        sorry(QStringLiteral("Sorry, I can't keep the day as the day of %1: %2. The day stays "
                             "the day of %3.")
                  .arg(dayDateText(*date), error, dayDateText(day.date())),
              parent);
}
