/*
 * Builds an editable copy of the plan as it stands on one day, and turns the user's edits back
 * into plan changes. The constructor fills m_start from the week in force and the day's own
 * targets; m_choices starts equal to it and is edited through choices(), addSet and removeSet.
 * applied checks problem and then replays only the differences from m_start: sets through putSets,
 * the standing kinds, the weekdays and the day shown. Sets are referred to by index, and
 * Set::planned keeps the name the plan knew, which links each edited set to the set it came from.
 */
#include "model/day/TargetForm.h"

#include "model/day/DayPlan.h"
#include "model/files/NumberText.h"

#include <QByteArray>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Compares case-insensitively through sameSetName; an empty name never matches, so a weekday with
// no set becomes NoSet.
int indexOf(const QList<TargetForm::Set> &sets, QStringView name)
{
    for (int i = 0; i < sets.size(); ++i) {
        if (!name.isEmpty() && sameSetName(sets[i].set.name, name))
            return i;
    }
    return TargetForm::NoSet;
}

// As the file keeps a figure, whatever decimal point the person typed.
DayTargets keptFigures(const DayTargets &typed)
{
    // Trimmed and respelled, so two spellings of one figure compare equal and the plan gets the
    // file's spelling.
    return {amountText(typed.carb.trimmed()), amountText(typed.prot.trimmed())};
}

// A name no person gives a set, which a set renamed holds for a moment so
// that two sets may swap their names.
QString passingName(int index)
{
    // The index keeps the passing names of different sets apart, e.g. the set at index 2 passes as
    // U+FFFF followed by "2".
    return QChar(0xFFFF) + QString::number(index);
}

QString amountProblem(const QString &whose, const DayTargets &figures)
{
    // Carbohydrate is checked before protein; only the first bad figure is reported.
    for (const auto &[what, text] : {std::pair{QStringLiteral("carbohydrate"), figures.carb},
                                     std::pair{QStringLiteral("protein"), figures.prot}}) {
        if (!isTargetAmount(text))
            return QStringLiteral("Sorry, the %1 of %2 must be a number of 0 or more, not \"%3\".")
                .arg(what, whose, text);
    }
    return {};
}

} // namespace

bool isTargetAmount(QStringView text)
{
    const QStringView typed = text.trimmed();
    const NumberSpelling number = spellNumber(typed, DecimalMark::PointOrInnerComma);
    // The number must use up the whole trimmed text and not start with '-', so "12g" and "-0" both
    // fail.
    if (number.end == 0 || number.end != typed.size() || typed.front() == u'-')
        return false;
    bool ok = false;
    const double value = QByteArray::fromStdString(number.cText).toDouble(&ok);
    // The upper bound is the largest float, so a figure too large for one fails.
    return ok && value >= 0.0 && value <= double(std::numeric_limits<float>::max());
}

TargetForm::TargetForm(const TargetPlan &plan, const QDate &day, const DayTargets &standing)
    : m_day(day), m_standing(standing)
{
    const TargetWeek week = plan.weekOn(day);
    Choices &start = m_start;
    start.byWeekday = week.weekdays.has_value();
    for (const TargetSet &set : week.sets)
        start.sets.append({set, set.name});
    // Each weekday holds the index of its set, or NoSet for an empty name or one that names no
    // set.
    if (week.weekdays) {
        for (size_t d = 0; d < start.weekdays.size(); ++d)
            start.weekdays[d] = indexOf(start.sets, (*week.weekdays)[d]);
    }
    start.standingKinds = week.standingKinds;

    // Figures of its own start from what the date has without them.
    TargetPlan planned = plan;
    // Without the date's own targets, the plan gives what the day would otherwise have; switching
    // to figures of its own starts from these.
    planned.clearOwnTargets(day);
    const DateTargets otherwise = planned.targetsOn(day, standing);
    start.ownFigures = otherwise.figures;
    start.ownKinds = otherwise.kinds;
    // The own targets count as a set only when a set of that name still has the same figures and
    // kinds: own "Low" 20/80 while Low is now 25/80 shows as own figures 20/80.
    if (const auto own = plan.ownTargets().constFind(day); own != plan.ownTargets().cend()) {
        const int index = indexOf(start.sets, own->name);
        // A copy of a set that has changed since is figures of its own now.
        if (index != NoSet && start.sets[index].set.figures == own->figures &&
            start.sets[index].set.kinds == own->kinds) {
            start.dayShown = DayShown::Set;
            start.daySet = index;
        } else {
            start.dayShown = DayShown::OwnFigures;
            start.ownFigures = own->figures;
            start.ownKinds = own->kinds;
        }
    }
    // The two start equal, so isChanged is false until the user edits.
    m_choices = m_start;
}

int TargetForm::addSet()
{
    // Takes the smallest free number, case-insensitively: with "Set 1" and "Set 3" present the new
    // set is "Set 2".
    int n = 1;
    while (indexOf(m_choices.sets, QStringLiteral("Set %1").arg(n)) != NoSet)
        ++n;
    m_choices.sets.append(
        {{QStringLiteral("Set %1").arg(n), m_standing, m_choices.standingKinds}, QString()});
    return int(m_choices.sets.size()) - 1;
}

void TargetForm::removeSet(int index)
{
    // An index out of range changes nothing.
    if (index < 0 || index >= m_choices.sets.size())
        return;
    const TargetSet removed = m_choices.sets.takeAt(index).set;
    // Indexes after the removed one move down: removing index 1 turns a weekday at 1 into NoSet
    // and one at 2 into 1.
    for (int &day : m_choices.weekdays) {
        if (day == index)
            day = NoSet;
        else if (day > index)
            --day;
    }
    if (m_choices.daySet == index) {
        m_choices.dayShown = DayShown::OwnFigures;
        m_choices.daySet = NoSet;
        m_choices.ownFigures = removed.figures;
        m_choices.ownKinds = removed.kinds;
    } else if (m_choices.daySet > index) {
        --m_choices.daySet;
    }
}

QString TargetForm::problem() const
{
    const QList<Set> &sets = m_choices.sets;
    for (int i = 0; i < sets.size(); ++i) {
        // Names are trimmed before every check, so " Low" and "low" count as the same name.
        const QString name = sets[i].set.name.trimmed();
        if (name.isEmpty())
            return QStringLiteral("Sorry, every set needs a name.");
        for (int j = 0; j < i; ++j) {
            if (sameSetName(sets[j].set.name.trimmed(), name))
                return QStringLiteral("Sorry, two sets are named \"%1\": each set needs a name "
                                      "of its own.")
                    .arg(name);
        }
        const QString problem = amountProblem(u'"' + name + u'"', sets[i].set.figures);
        if (!problem.isEmpty())
            return problem;
    }
    if (m_choices.dayShown == DayShown::OwnFigures)
        return amountProblem(QStringLiteral("the day's own targets"), m_choices.ownFigures);
    return {};
}

QString TargetForm::finalName(int index) const
{
    return m_choices.sets[index].set.name.trimmed();
}

std::optional<QString> TargetForm::plannedName(const Choices &choices, int index) const
{
    // An index out of range, NoSet included, gives an empty name (the standing targets), while a
    // set added here gives nothing; the two differ, so moving a weekday from the standing targets
    // to a new set counts as a change.
    if (index < 0 || index >= choices.sets.size())
        return QString();
    const QString &planned = choices.sets[index].planned;
    if (planned.isEmpty())
        return std::nullopt;
    return planned;
}

bool TargetForm::weekdaysChanged() const
{
    if (m_choices.byWeekday != m_start.byWeekday)
        return true;
    if (!m_choices.byWeekday)
        return false;
    for (size_t d = 0; d < m_choices.weekdays.size(); ++d) {
        // Compared by planned name rather than by index, because removing a set shifts indexes and
        // renaming one keeps its planned name.
        QString expected = plannedName(m_start, m_start.weekdays[d]).value_or(QString());
        // Removing a set takes it off its weekdays in the plan as well.
        if (!expected.isEmpty() &&
            std::none_of(m_choices.sets.cbegin(), m_choices.sets.cend(),
                         [&](const Set &s) { return s.planned == expected; }))
            expected.clear();
        if (plannedName(m_choices, m_choices.weekdays[d]) != expected)
            return true;
    }
    return false;
}

bool TargetForm::dayShownChanged() const
{
    if (m_choices.dayShown != m_start.dayShown)
        return true;
    switch (m_choices.dayShown) {
    case DayShown::AsPlanned:
        return false;
    case DayShown::Set:
        // A set changed takes its dates' own copies along (putSet).
        return plannedName(m_choices, m_choices.daySet) != plannedName(m_start, m_start.daySet);
    case DayShown::OwnFigures:
        break;
    }
    // Figures are compared in the file's spelling, so retyping "20.5" as "20,5" is no change.
    return keptFigures(m_choices.ownFigures) != keptFigures(m_start.ownFigures) ||
           m_choices.ownKinds != m_start.ownKinds;
}

bool TargetForm::putSets(TargetPlan &plan, QString *problem) const
{
    const QList<Set> &sets = m_choices.sets;
    // Sets the user removed go first, so the names they held are free for the sets that follow.
    for (const Set &start : m_start.sets) {
        if (std::none_of(sets.cbegin(), sets.cend(),
                         [&](const Set &s) { return s.planned == start.planned; }))
            plan.removeSet(m_day, start.planned);
    }
    QList<TargetSet> wanted;
    QList<QString> oldNames;
    for (int i = 0; i < sets.size(); ++i) {
        const TargetSet set{finalName(i), keptFigures(sets[i].set.figures), sets[i].set.kinds};
        QString oldName = sets[i].planned;
        const int start = indexOf(m_start.sets, oldName);
        // A set whose final name, figures and kinds equal its start is not put again.
        if (!oldName.isEmpty() && start != NoSet && m_start.sets[start].set == set)
            continue;
        // A renamed set first moves to a passing name, so swapping two names never meets the other
        // set still holding one: A and B swapping become U+FFFF0 and U+FFFF1, then B and A.
        if (!oldName.isEmpty() && set.name != oldName) {
            TargetSet passing = set;
            passing.name = passingName(i);
            plan.putSet(m_day, oldName, passing);
            oldName = passing.name;
        }
        wanted.append(set);
        oldNames.append(oldName);
    }
    for (qsizetype k = 0; k < wanted.size(); ++k) {
        // An added set has an empty old name, so putSet appends it.
        if (plan.putSet(m_day, oldNames[k], wanted[k]))
            continue;
        // Only a change planned for later can still hold a set of that name.
        QDate later = m_day;
        // upperBound starts after m_day; the first later week holding the name gives the date, and
        // m_day is reported when none does.
        for (auto it = plan.weeks().upperBound(m_day); it != plan.weeks().cend(); ++it) {
            if (it->set(wanted[k].name)) {
                later = it.key();
                break;
            }
        }
        if (problem)
            *problem = QStringLiteral("Sorry, the targets planned from %1 on have a set named "
                                      "\"%2\" already: give this set another name.")
                           .arg(dayDateText(later), wanted[k].name);
        // Earlier sets are already put, but applied works on a copy, so the caller's plan stays as
        // it was.
        return false;
    }
    return true;
}

void TargetForm::putDayShown(TargetPlan &plan) const
{
    switch (m_choices.dayShown) {
    case DayShown::AsPlanned:
        plan.clearOwnTargets(m_day);
        return;
    case DayShown::Set: {
        const TargetSet &set = m_choices.sets[m_choices.daySet].set;
        // Stored under the set's final name, so putSet later finds and updates this copy when that
        // set changes.
        plan.setOwnTargets(m_day,
                           {finalName(m_choices.daySet), keptFigures(set.figures), set.kinds});
        return;
    }
    case DayShown::OwnFigures:
        break;
    }
    // Own figures get an empty name, which no set's old name matches.
    plan.setOwnTargets(m_day, {QString(), keptFigures(m_choices.ownFigures), m_choices.ownKinds});
}

std::optional<TargetPlan> TargetForm::applied(const TargetPlan &plan, QString *problem) const
{
    const QString wrong = this->problem();
    if (!wrong.isEmpty()) {
        if (problem)
            *problem = wrong;
        return std::nullopt;
    }
    TargetPlan after = plan;
    // Sets are put first, since setWeekdays looks each name up in the weeks and the day shown
    // copies a set by its final name.
    if (!putSets(after, problem))
        return std::nullopt;
    if (m_choices.standingKinds != m_start.standingKinds)
        after.setStandingKinds(m_day, m_choices.standingKinds);
    // Weekdays left unchanged are not rewritten, so later changes keep their own weekdays.
    if (weekdaysChanged()) {
        if (m_choices.byWeekday) {
            std::array<QString, 7> names;
            for (size_t d = 0; d < names.size(); ++d) {
                const int index = m_choices.weekdays[d];
                // A weekday with NoSet keeps an empty name, meaning the standing targets.
                if (index >= 0 && index < m_choices.sets.size())
                    names[d] = finalName(index);
            }
            after.setWeekdays(m_day, names);
        } else {
            after.setSameEveryDay(m_day);
        }
    }
    if (dayShownChanged())
        putDayShown(after);
    return after;
}
