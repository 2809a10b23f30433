/*
 * Holds dated changes, each TargetWeek in force from its key date until the next, and dates' own
 * targets, and answers what targets a date has. Every edit of the weeks goes through change, which
 * copies the week in force under the new date when needed, edits that week and all later ones, and
 * then drops weeks equal to the one before, so the map keeps only real changes. Set names compare
 * case-insensitively throughout. weekBudget sums a week's targets and kept figures for the weekly
 * text.
 */
#include "model/day/TargetPlan.h"

#include "model/day/DiaryReport.h"
#include "model/files/NumberText.h"

#include <algorithm>
#include <iterator>

namespace {

// Figures kept as amounts are written, so that the file reads them back.
TargetSet withAmounts(TargetSet set)
{
    set.figures = {amountText(set.figures.carb), amountText(set.figures.prot)};
    return set;
}

} // namespace

bool sameSetName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const TargetSet *TargetWeek::set(QStringView name) const
{
    // An empty name never finds a set, so an empty weekday entry means the standing targets.
    if (name.isEmpty())
        return nullptr;
    const auto found = std::find_if(sets.cbegin(), sets.cend(), [name](const TargetSet &set) {
        return sameSetName(set.name, name);
    });
    return found == sets.cend() ? nullptr : &*found;
}

TargetPlan::TargetPlan(QMap<QDate, TargetWeek> weeks, QMap<QDate, TargetSet> own)
    : m_weeks(std::move(weeks)), m_own(std::move(own))
{
}

TargetWeek TargetPlan::weekOn(const QDate &date) const
{
    const auto after = m_weeks.upperBound(date);
    // With keys 03-02 and 03-16, the date 03-10 gets the week of 03-02 and 03-16 gets its own; a
    // date before every key gets a default week.
    return after == m_weeks.cbegin() ? TargetWeek() : *std::prev(after);
}

DateTargets TargetPlan::targetsOn(const QDate &date, const DayTargets &standing,
                                  const KeptDay *kept) const
{
    const TargetWeek week = weekOn(date);
    DateTargets targets{standing, week.standingKinds, TargetSource::Standing, {}};
    // A date's own targets come first, then its weekday's set, then the standing figures; a
    // weekday naming no set keeps the standing ones.
    if (const auto own = m_own.constFind(date); own != m_own.cend()) {
        targets = {own->figures, own->kinds, TargetSource::DateOwn, own->name};
    } else if (week.weekdays) {
        if (const TargetSet *set = week.set((*week.weekdays)[size_t(date.dayOfWeek() - 1)]))
            targets = {set->figures, set->kinds, TargetSource::Weekday, set->name};
    }
    // A kept day is never rewritten: its figures are the ones it was kept
    // with, whatever the plan says of its date now.
    if (kept) {
        // Only the figures come from the kept day; kinds and name stay the plan's.
        targets.figures = {kept->carbTarget, kept->protTarget};
        targets.source = TargetSource::KeptDay;
    }
    return targets;
}

void TargetPlan::change(const QDate &from, const std::function<void(TargetWeek &)> &edit)
{
    if (!from.isValid())
        return;
    // Copying the week in force keeps the days before from onward as they were.
    if (!m_weeks.contains(from))
        m_weeks.insert(from, weekOn(from));
    for (auto it = m_weeks.find(from); it != m_weeks.end(); ++it)
        edit(*it);
    // Starting from a default week also drops a first change that holds nothing, and a change
    // edited back to equal its predecessor disappears.
    TargetWeek before;
    for (auto it = m_weeks.begin(); it != m_weeks.end();) {
        if (*it == before) {
            it = m_weeks.erase(it);
        } else {
            before = *it;
            ++it;
        }
    }
}

void TargetPlan::setSameEveryDay(const QDate &from)
{
    change(from, [](TargetWeek &week) { week.weekdays.reset(); });
}

void TargetPlan::setWeekdays(const QDate &from, const std::array<QString, 7> &setNames)
{
    // Names are looked up in each week; one that a later week lacks becomes empty there, the
    // standing targets.
    change(from, [&](TargetWeek &week) {
        std::array<QString, 7> names;
        for (size_t d = 0; d < names.size(); ++d) {
            // Under the set's own spelling, so the file names it as it is.
            if (const TargetSet *set = week.set(setNames[d]))
                names[d] = set->name;
        }
        week.weekdays = names;
    });
}

void TargetPlan::setStandingKinds(const QDate &from, const TargetKinds &kinds)
{
    change(from, [&](TargetWeek &week) { week.standingKinds = kinds; });
}

bool TargetPlan::putSet(const QDate &from, const QString &oldName, const TargetSet &set)
{
    if (set.name.isEmpty() || !from.isValid())
        return false;
    // Another set holding the name blocks; the set under oldName itself may keep it, with another
    // case.
    const auto takenByAnother = [&](const TargetWeek &week) {
        const TargetSet *other = week.set(set.name);
        return other && !sameSetName(other->name, oldName);
    };
    // weekOn covers the week in force when from is no key; lowerBound includes a week at from and
    // all later ones.
    if (takenByAnother(weekOn(from)) ||
        std::any_of(m_weeks.lowerBound(from), m_weeks.end(), takenByAnother))
        return false;
    const TargetSet kept = withAmounts(set);
    change(from, [&](TargetWeek &week) {
        const auto found =
            std::find_if(week.sets.begin(), week.sets.end(), [&](const TargetSet &s) {
                // An empty oldName matches nothing, so the set is appended to each week from from
                // on.
                return !oldName.isEmpty() && sameSetName(s.name, oldName);
            });
        if (found == week.sets.end()) {
            week.sets.append(kept);
            return;
        }
        *found = kept;
        if (week.weekdays) {
            // Weekdays follow the rename.
            for (QString &name : *week.weekdays) {
                if (sameSetName(name, oldName))
                    name = kept.name;
            }
        }
    });
    // Own targets from from on that copied the old set take the new one; earlier dates keep their
    // copy.
    for (auto it = m_own.lowerBound(from); it != m_own.end(); ++it) {
        if (!oldName.isEmpty() && sameSetName(it->name, oldName))
            *it = kept;
    }
    return true;
}

void TargetPlan::removeSet(const QDate &from, const QString &name)
{
    change(from, [&](TargetWeek &week) {
        // Weekdays naming the removed set become empty and follow the standing targets; own
        // targets are not touched.
        week.sets.removeIf([&](const TargetSet &set) { return sameSetName(set.name, name); });
        if (week.weekdays) {
            for (QString &day : *week.weekdays) {
                if (sameSetName(day, name))
                    day.clear();
            }
        }
    });
}

void TargetPlan::setOwnTargets(const QDate &date, const TargetSet &targets)
{
    if (date.isValid())
        m_own.insert(date, withAmounts(targets));
}

void TargetPlan::clearOwnTargets(const QDate &date)
{
    m_own.remove(date);
}

std::array<Qt::DayOfWeek, 7> weekdaysInOrder(const QLocale &locale)
{
    std::array<Qt::DayOfWeek, 7> days{};
    const int first = int(locale.firstDayOfWeek());
    for (int d = 0; d < 7; ++d)
        days[size_t(d)] = Qt::DayOfWeek((first - 1 + d) % 7 + 1);
    return days;
}

WeekBudget weekBudget(const TargetPlan &plan, const KeptDays &days, const QDate &day,
                      Qt::DayOfWeek firstDay, const DayTargets &standing)
{
    WeekBudget budget;
    if (!day.isValid())
        return budget;
    budget.first = weekStart(day, firstDay);
    for (int d = 0; d < 7; ++d) {
        const QDate date = budget.first.addDays(d);
        const auto kept = days.constFind(date);
        const KeptDay *keptDay = kept == days.cend() ? nullptr : &*kept;
        // The budget adds the targets of all seven days, a kept day's figures for a kept day; the
        // totals below add only kept days.
        const DayTargets targets = plan.targetsOn(date, standing, keptDay).figures;
        budget.carbBudget += double(readAmount(targets.carb));
        budget.protBudget += double(readAmount(targets.prot));
        if (!keptDay)
            continue;
        const KeptFigures figures = figuresOf(*keptDay);
        ++budget.keptDays;
        budget.carb += figures.carb;
        budget.prot += figures.prot;
        budget.carbKeptBudget += figures.carbTarget;
        budget.protKeptBudget += figures.protTarget;
    }
    return budget;
}

QString weekBudgetText(const WeekBudget &budget)
{
    // An invalid day leaves first invalid, and then there is no text.
    if (!budget.first.isValid())
        return {};
    const auto against = [](double total, double target, QLatin1StringView nutrient) {
        return oneDecimal(total) + QStringLiteral(" g of ") + oneDecimal(target) +
               QStringLiteral(" g ") + nutrient;
    };
    return QStringLiteral("This week: ") +
           against(budget.carb, budget.carbBudget, QLatin1StringView("carbohydrate")) +
           QStringLiteral(", ") +
           against(budget.prot, budget.protBudget, QLatin1StringView("protein"));
}
