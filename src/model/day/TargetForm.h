#pragma once

#include "model/day/TargetPlan.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Whether `text` is a target as a person may give one: a number of 0 or more
// that fits an amount, "." or a comma between digits as its decimal point.
bool isTargetAmount(QStringView text);

// What the Targets window holds while the user works in it: the plan as it
// stands on the day shown, changed freely, and turned into the plan's own
// changes on OK. Only what the user changed becomes a change, so that the
// changes planned after the day shown keep everything else.
class TargetForm
{
public:
    // A weekday that follows the standing targets, a day shown as planned.
    static constexpr int NoSet = -1;

    enum class DayShown
    {
        AsPlanned,
        Set, // the set daySet, as the date's own
        OwnFigures,
    };

    struct Set
    {
        TargetSet set;
        // The name the plan knows it by; empty for a set added here.
        QString planned;

        bool operator==(const Set &) const = default;
    };

    // The weekdays and the day shown name a set by its place in `sets`, so
    // that a set renamed here keeps those that follow it.
    struct Choices
    {
        bool byWeekday = false;
        QList<Set> sets;
        std::array<int, 7> weekdays{NoSet, NoSet, NoSet, NoSet,
                                    NoSet, NoSet, NoSet}; // Monday first
        TargetKinds standingKinds;
        DayShown dayShown = DayShown::AsPlanned;
        int daySet = NoSet;
        DayTargets ownFigures;
        TargetKinds ownKinds;

        bool operator==(const Choices &) const = default;
    };

    // The form of `plan` on `day`, whose standing targets are `standing`.
    TargetForm(const TargetPlan &plan, const QDate &day, const DayTargets &standing);

    QDate day() const { return m_day; }
    Choices &choices() { return m_choices; }
    const Choices &choices() const { return m_choices; }
    bool isChanged() const { return m_choices != m_start; }

    // A new set, "Set n" with the standing targets, added last; its place.
    int addSet();
    // The weekdays that followed it follow the standing targets; a day shown
    // with it keeps its figures as its own.
    void removeSet(int index);

    // What stops the form from becoming the plan, as the one "Sorry, " text
    // to tell; empty when nothing does.
    QString problem() const;

    // `plan` with the user's changes from the day shown on; nothing, with
    // the reason in `problem`, when the form cannot be applied.
    std::optional<TargetPlan> applied(const TargetPlan &plan, QString *problem) const;

private:
    // The sets' names as the plan is to know them.
    QString finalName(int index) const;
    // What a weekday or the day shown follows, by the plan's name of the set
    // before the changes; nothing for a set added here.
    std::optional<QString> plannedName(const Choices &choices, int index) const;
    bool weekdaysChanged() const;
    bool dayShownChanged() const;
    bool putSets(TargetPlan &plan, QString *problem) const;
    void putDayShown(TargetPlan &plan) const;

    QDate m_day;
    DayTargets m_standing;
    Choices m_start;
    Choices m_choices;
};
