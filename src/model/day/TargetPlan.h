#pragma once

#include "model/day/DayTargets.h"
#include "model/day/Diary.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// Which targets each date follows: the same every day (the preferences'
// two), or a named set for each weekday, and a date's own targets. Every
// change holds from a date on, so that the dates before it keep what they
// had; a kept day keeps the targets it was kept with.

// Whether two names are of one set: letter case is no difference to a person.
bool sameSetName(QStringView a, QStringView b);

// A named pair of targets ("Rest day" 20/80) for weekdays or a single date.
struct TargetSet
{
    QString name;
    DayTargets figures;
    TargetKinds kinds;

    bool operator==(const TargetSet &) const = default;
};

// What the days follow from one date on, until the next change.
struct TargetWeek
{
    // The kinds of the standing targets, the preferences' two.
    TargetKinds standingKinds;
    QList<TargetSet> sets;
    // Each weekday's set by name, Monday first (Qt::DayOfWeek - 1). An empty
    // name: that weekday follows the standing targets. Nothing: the same every
    // day.
    std::optional<std::array<QString, 7>> weekdays;

    bool operator==(const TargetWeek &) const = default;
    // The set of that name (letter case ignored), or nullptr.
    const TargetSet *set(QStringView name) const;
};

// Where a date's targets come from, most binding first.
enum class TargetSource
{
    KeptDay,  // the diary's day of that date, with the targets it was kept with
    DateOwn,  // the date's own set or figures
    Weekday,  // the set its weekday had at that date
    Standing, // the preferences' two
};

struct DateTargets
{
    DayTargets figures;
    TargetKinds kinds;
    TargetSource source = TargetSource::Standing;
    // The set followed, empty for figures of their own or the standing ones.
    QString setName;

    bool operator==(const DateTargets &) const = default;
};

class TargetPlan
{
public:
    TargetPlan() = default;
    // As the targets file holds it: each change by the date it holds from,
    // and the dates' own targets.
    TargetPlan(QMap<QDate, TargetWeek> weeks, QMap<QDate, TargetSet> own);

    const QMap<QDate, TargetWeek> &weeks() const { return m_weeks; }
    const QMap<QDate, TargetSet> &ownTargets() const { return m_own; }
    // Nothing but the preferences' targets: a first run's plan.
    bool isEmpty() const { return m_weeks.isEmpty() && m_own.isEmpty(); }
    bool operator==(const TargetPlan &) const = default;

    // What holds at `date`: the last change made from it or before; before
    // any, the same every day.
    TargetWeek weekOn(const QDate &date) const;

    // The targets of `date`: `kept`'s own when the date is kept (its kinds
    // are those the date has otherwise), else the date's own, else its
    // weekday's set, else `standing`, the preferences' two.
    DateTargets targetsOn(const QDate &date, const DayTargets &standing,
                          const KeptDay *kept = nullptr) const;

    // The user's changes, each from `from` on (the day shown when made) and
    // through every change planned after it. Figures are kept as amounts are
    // written ("2,5" is kept as "2.5").
    void setSameEveryDay(const QDate &from);
    // Names of no set follow the standing targets.
    void setWeekdays(const QDate &from, const std::array<QString, 7> &setNames);
    void setStandingKinds(const QDate &from, const TargetKinds &kinds);
    // Adds `set`, or replaces the one named `oldName` (letter case ignored)
    // with it; the weekdays and the dates' own targets from `from` on that
    // follow that set follow it under its new name and figures. False, with
    // nothing changed, for a set without a name or with the name of another.
    bool putSet(const QDate &from, const QString &oldName, const TargetSet &set);
    // Weekdays that followed the set follow the standing targets from `from`
    // on; the dates' own targets copied from it stay as they are.
    void removeSet(const QDate &from, const QString &name);

    // A date's own targets, a set's or figures of its own (a refeed day),
    // which no later change to the weekdays touches.
    void setOwnTargets(const QDate &date, const TargetSet &targets);
    void clearOwnTargets(const QDate &date);

private:
    // Applies `edit` to what holds at `from` and to every change after it,
    // then drops each change that changes nothing.
    void change(const QDate &from, const std::function<void(TargetWeek &)> &edit);

    QMap<QDate, TargetWeek> m_weeks;
    QMap<QDate, TargetSet> m_own;
};

// The seven weekdays in the order of `locale`, its first day of the week
// first.
std::array<Qt::DayOfWeek, 7> weekdaysInOrder(const QLocale &locale);

// The week of `day` against its budget: the totals of the days kept in it
// against the sum of its seven days' targets, and of the kept days' alone.
struct WeekBudget
{
    QDate first;
    int keptDays = 0;
    double carb = 0.0;
    double prot = 0.0;
    double carbBudget = 0.0; // the seven days' targets
    double protBudget = 0.0;
    double carbKeptBudget = 0.0; // the kept days' targets
    double protKeptBudget = 0.0;
};
WeekBudget weekBudget(const TargetPlan &plan, const KeptDays &days, const QDate &day,
                      Qt::DayOfWeek firstDay, const DayTargets &standing);
// The week's totals against its seven days' targets, figures as the week's
// table writes them: "This week: 118.0 g of 140.0 g carbohydrate, 610.0 g of
// 600.0 g protein". Empty for no week.
QString weekBudgetText(const WeekBudget &budget);
