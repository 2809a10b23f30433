/*
 * Commands on the day's target plan: finding the set the day's weekday follows, copying the day's
 * targets into that set from the day's date on, and writing the plan's file. Each command that can
 * fail tells the user over a parent widget and returns false.
 */
#include "targets/TargetsCommands.h"

#include "model/day/CurrentDay.h"
#include "model/day/TargetForm.h"
#include "widgets/Messages.h"

#include <QFileInfo>

QString weekdaySetOf(const CurrentDay &day)
{
    const TargetWeek week = day.targetPlan().weekOn(day.date());
    if (!week.weekdays)
        return {};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so Monday reads slot 0. A slot whose value
    // names no set gives a null set and an empty name.
    const TargetSet *set = week.set((*week.weekdays)[size_t(day.date().dayOfWeek() - 1)]);
    return set ? set->name : QString();
}

bool makeTargetsTheWeekdays(CurrentDay &day, QWidget *parent)
{
    const QString name = weekdaySetOf(day);
    if (name.isEmpty())
        return false;
    const DayTargets targets = day.targets();
    for (const QString &target : {targets.carb, targets.prot}) {
        if (!isTargetAmount(target)) {
            sorry(QStringLiteral("Sorry, \"%1\" is no target for the set \"%2\": a target is a "
                                 "number of 0 or more.")
                      .arg(target, name),
                  parent);
            return false;
        }
    }
    const TargetWeek week = day.targetPlan().weekOn(day.date());
    // Only the figures come from the day; the set keeps its own kinds.
    const TargetSet changed{name, targets, week.set(name)->kinds};
    const QDate from = day.date();
    day.changeTargetPlan([&](TargetPlan &plan) { plan.putSet(from, name, changed); });
    return saveTargetPlan(day, parent);
}

bool saveTargetPlan(CurrentDay &day, QWidget *parent)
{
    QString error;
    if (day.targetPlanFile().save(&error))
        return true;
    sorry(QStringLiteral("Sorry, I can't save the targets in \"%1\": %2")
              .arg(QFileInfo(day.targetPlanFile().path()).fileName(), error),
          parent);
    return false;
}
