#pragma once

#include "model/day/DayMatch.h"
#include "model/day/DayTargets.h"
#include "model/day/Diary.h"
#include "model/day/KeptDay.h"
#include "model/day/TargetFile.h"
#include "model/list/FoodItem.h"
#include "model/list/MealTable.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class CurrentList;
struct DayPlan;

// Where the day stands, by the rows of MealTable.h: the targets, each meal,
// the total and the over/under.
struct DayNumbers
{
    std::array<double, RowCount> carb{};
    std::array<double, RowCount> prot{};
};

// The day the planner shows: its date, the dish of each meal from the current
// list, its own two targets, whether it came from the diary and whether the
// user has changed it since, and its keeping in the diary. The planner shows
// it and turns the user's actions into the requests below; other windows read
// it, follow its changes and make the same requests.
//
// Its rules:
// - On start-up and whenever its date changes, the day shown is that date's
//   kept day, if there is one, with that day's targets; otherwise it is empty
//   with the targets the plan gives its date: the date's own, its weekday's
//   set, or the standing targets (the preferences').
// - Targets typed for a date that follows the standing targets are the
//   standing targets from then on (a past date's are its own); for a date
//   that follows a set, they are that day's alone.
// - Only the user's changes make the day theirs, and only a day of theirs
//   with a dish in it is kept: a list switched or edited under it, a kept day
//   shown or a day emptied again never replaces what the diary holds. A kept
//   day the list gives back only in part is not theirs until they choose a
//   dish.
// - A day is kept a few seconds after the user's change, and at close.
class CurrentDay : public QObject
{
    Q_OBJECT
public:
    // `today` is the date the program started on: the day belongs to it until
    // another date is shown.
    explicit CurrentDay(const CurrentList &list, const QDate &today = QDate::currentDate(),
                        QObject *parent = nullptr);

    QDate date() const { return m_date; }
    QDate startDate() const { return m_startDate; }

    // The position chosen in meal m: 0 for no dish, -1 while the meal has no
    // rows (a new list the editor has not yet filled).
    int choice(int m) const { return m_meals[size_t(m)].position; }
    // The dish chosen in meal m; an empty name for none.
    FoodItem dish(int m) const { return m_meals[size_t(m)].dish; }

    // The figures' texts, by row (TargetRow or a meal's row), as the planner
    // shows them: a meal's amounts as the dish lists write them, "0" for no
    // dish, nothing before its meal was first shown.
    QString carbText(int row) const;
    QString protText(int row) const;
    DayTargets targets() const { return m_targets; }
    // The targets a day without a kept one starts with, which the preferences
    // keep.
    DayTargets standingTargets() const { return m_standing; }

    // Which targets each date follows, as the targets file keeps it; the
    // planner loads it before it shows the first day.
    TargetPlanFile &targetPlanFile() { return m_targetPlan; }
    const TargetPlan &targetPlan() const { return m_targetPlan.plan(); }
    // What the plan gives `date`, `kept` being that date's kept day if any.
    DateTargets targetsOn(const QDate &date, const KeptDay *kept = nullptr) const;
    // How the day shown is held against its targets.
    TargetKinds targetKinds() const { return targetsOn(m_date).kinds; }
    // The user's change of the plan. A day shown with the targets its date
    // had planned takes the ones planned now; targets typed for it or kept
    // with it stay.
    void changeTargetPlan(const std::function<void(TargetPlan &)> &edit);

    // The day's numbers from exactly the texts shown. A meal not yet shown
    // counts as 0, so a day with nothing chosen stands at minus the targets.
    DayNumbers numbers() const;

    // Whether the user changed the day since it was shown: only such a day is
    // kept.
    bool isUsers() const { return m_users; }
    // Whether the day shown is one the diary holds (shown from it, or kept
    // as its date's by Keep Day As).
    bool isFromDiary() const { return m_fromDiary; }

    // The day as the diary keeps it, and as the day sheets show it.
    KeptDay kept() const;
    DayPlan plan(const QString &listName) const;

    DayKeeper &keeper() { return m_keeper; }

    // The user's requests.

    // Chooses the dish at `position` of meal m (0 for none).
    void choose(int m, int position);
    // Chooses a dish for every meal at once, as a reopened day does.
    void chooseAll(const std::array<int, MealCount> &positions);
    void setCarbTarget(const QString &text);
    void setProtTarget(const QString &text);

    // What showing a date found in the diary.
    struct Shown
    {
        // Whether a kept day of that date is shown; otherwise an empty day.
        bool kept = false;
        // The kept day as its file holds it, and what of it the current list
        // could not give back.
        KeptDay day;
        DishesFound found;
        // The date's file could not be read as a kept day: it is left alone,
        // and this says why.
        QString unreadable;
    };
    // Shows the kept day of `date`, or an empty day with the standing targets
    // when there is none; the day belongs to `date` from now on. What was
    // pending for the old date is kept first.
    Shown showDate(const QDate &date);

    // Keeps the day shown as the day of `date`, as File > Keep Day As does.
    // Targets its old date had planned give way to those `date` has; targets
    // typed for the day go with it.
    enum class KeepAs
    {
        // The day now belongs to `date` and is kept there.
        Kept,
        // The day has no dish to keep: nothing changed, and `date`'s own day
        // is the one to show (showDate).
        NothingToKeep,
        // `date` holds another day (or a file that is no kept day): nothing
        // changed; ask, and call again with `replace` to go on.
        WouldReplace,
        // The keep failed; the day stays on its own date and `error` says why.
        Failed,
    };
    KeepAs keepAs(const QDate &date, bool replace, QString *error = nullptr);

    // The day as the last-day file should keep it at close, or nothing when
    // it must be left as it is: an empty day, or one a reopen restored only in
    // part and the user has not changed since.
    std::optional<LastDay> lastDayToKeep() const;
    // A reopen restored only part of the last day.
    void markPartlyReopened();

    // Keeps what is pending now (closing).
    bool keepNow() { return m_keeper.keepNow(); }

signals:
    // Anything of the day changed: a choice, a target, its date.
    void changed();
    void dateChanged(const QDate &date);
    // The sets, the weekdays or a date's own targets changed.
    void targetPlanChanged();

private:
    struct Meal
    {
        int position = 0;
        FoodItem dish;
        bool shown = false;
    };

    QString mealText(int row, float FoodItem::*amount) const;
    void setTarget(QString DayTargets::*target, const QString &text);
    void setMeal(int m, int position);
    void resetMeals();
    void clearMeals();
    // The user changed the day.
    void usersChange();
    // Hands the day to the keeper when it is the user's.
    void keepWhenUsers();
    void showEmpty(const QDate &date);
    // The day belongs to `date` from now on.
    void moveTo(const QDate &date);
    // Whether the targets shown are those the plan gives the day's date.
    bool showsPlannedTargets() const;

    const CurrentList &m_list;
    DayKeeper m_keeper;
    QDate m_startDate;
    QDate m_date;
    std::array<Meal, MealCount> m_meals{};
    DayTargets m_targets;
    DayTargets m_standing;
    TargetPlanFile m_targetPlan;
    bool m_users = false;
    bool m_fromDiary = false;
    // A kept day shown only in part: not the user's until they choose a dish.
    bool m_partial = false;
    // The last day reopened only in part, as lastDayBytes would write it.
    QByteArray m_partlyReopened;
};
