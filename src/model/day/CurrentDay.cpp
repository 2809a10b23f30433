#include "model/day/CurrentDay.h"

#include "model/day/DayPlan.h"
#include "model/day/LastDayFile.h"
#include "model/files/NumberText.h"
#include "model/list/CurrentList.h"

#include <algorithm>

CurrentDay::CurrentDay(const CurrentList &list, const QDate &today, QObject *parent)
    : QObject(parent), m_list(list), m_startDate(today), m_date(today)
{
    // A list replaced under the day empties its meals: that is the list's
    // doing, not the user's, so the kept day stays as it is until they choose.
    connect(&list, &CurrentList::replaced, this, &CurrentDay::resetMeals);
    connect(&list, &CurrentList::mealReplaced, this, [this](int m) {
        setMeal(m, 0);
        m_users = false;
        emit changed();
    });
    connect(&list, &CurrentList::emptied, this, &CurrentDay::clearMeals);
}

QString CurrentDay::mealText(int row, float FoodItem::*amount) const
{
    const Meal &meal = m_meals[size_t(row - mealRow(0))];
    if (!meal.shown)
        return {};
    // A dish keeps its amounts shown while a new list has no rows yet.
    return meal.dish.Name.isEmpty() && meal.position <= 0 ? QStringLiteral("0")
                                                          : numberText(meal.dish.*amount);
}

QString CurrentDay::carbText(int row) const
{
    return row == TargetRow ? m_targets.carb : mealText(row, &FoodItem::Carb);
}

QString CurrentDay::protText(int row) const
{
    return row == TargetRow ? m_targets.prot : mealText(row, &FoodItem::Prot);
}

DayNumbers CurrentDay::numbers() const
{
    // Summed in single precision, as the amounts are kept.
    DayNumbers day;
    float carbs = 0.0f;
    float protein = 0.0f;
    for (int m = 0; m < MealCount; ++m) {
        const size_t row = size_t(mealRow(m));
        day.carb[row] = readNumber(carbText(int(row)));
        day.prot[row] = readNumber(protText(int(row)));
        carbs = float(double(carbs) + day.carb[row]);
        protein = float(double(protein) + day.prot[row]);
    }
    day.carb[TotalRow] = double(carbs);
    day.prot[TotalRow] = double(protein);
    day.carb[TargetRow] = readNumber(m_targets.carb);
    day.prot[TargetRow] = readNumber(m_targets.prot);
    // The over/under as shown, to one decimal.
    day.carb[OverUnderRow] = readNumber(signedOneDecimal(double(carbs) - day.carb[TargetRow]));
    day.prot[OverUnderRow] = readNumber(signedOneDecimal(double(protein) - day.prot[TargetRow]));
    return day;
}

DayPlan CurrentDay::plan(const QString &listName) const
{
    DayPlan day;
    day.listFile = m_list.dietfile();
    day.listName = listName;
    day.date = m_date;
    const DayNumbers numbers = this->numbers();
    for (int m = 0; m < MealCount; ++m) {
        DayMeal &shown = day.meals[size_t(m)];
        shown.meal = Meals[size_t(m)].initialRow0;
        if (choice(m) > 0)
            shown.dish = dish(m).Name;
        shown.carb = carbText(mealRow(m));
        shown.prot = protText(mealRow(m));
    }
    day.total = {oneDecimal(numbers.carb[TotalRow]), oneDecimal(numbers.prot[TotalRow])};
    day.target = {m_targets.carb, m_targets.prot};
    day.overUnder = {signedOneDecimal(numbers.carb[TotalRow] - numbers.carb[TargetRow]),
                     signedOneDecimal(numbers.prot[TotalRow] - numbers.prot[TargetRow])};
    return day;
}

KeptDay CurrentDay::kept() const
{
    return keptDayOf(plan(QString()));
}

void CurrentDay::setMeal(int m, int position)
{
    Meal &meal = m_meals[size_t(m)];
    meal.position = position;
    meal.dish = position > 0 ? m_list.meal(m).at(position) : FoodItem{};
    meal.shown = true;
}

void CurrentDay::resetMeals()
{
    for (int m = 0; m < MealCount; ++m)
        setMeal(m, 0);
    m_users = false;
    m_partial = false;
    emit changed();
}

void CurrentDay::clearMeals()
{
    // A new list has no rows yet: nothing is chosen, and the figures stay as
    // they were shown until its meals get dishes.
    for (Meal &meal : m_meals)
        meal.position = -1;
    m_users = false;
    emit changed();
}

void CurrentDay::choose(int m, int position)
{
    setMeal(m, position);
    m_partial = false;
    usersChange();
}

void CurrentDay::chooseAll(const std::array<int, MealCount> &positions)
{
    for (int m = 0; m < MealCount; ++m)
        setMeal(m, positions[size_t(m)]);
    m_partial = false;
    m_partlyReopened.clear();
    usersChange();
}

void CurrentDay::markPartlyReopened()
{
    m_partlyReopened = lastDayBytes(dishesOf(kept()));
}

std::optional<LastDay> CurrentDay::lastDayToKeep() const
{
    const KeptDay day = kept();
    // Start-up may show an empty day: closing before choosing anything must
    // not wipe the day worth reopening.
    if (!day.hasDish())
        return std::nullopt;
    LastDay last = dishesOf(day);
    if (!m_partlyReopened.isEmpty() && lastDayBytes(last) == m_partlyReopened)
        return std::nullopt;
    return last;
}

void CurrentDay::setCarbTarget(const QString &text)
{
    setTarget(&DayTargets::carb, text);
}

void CurrentDay::setProtTarget(const QString &text)
{
    setTarget(&DayTargets::prot, text);
}

DateTargets CurrentDay::targetsOn(const QDate &date, const KeptDay *kept) const
{
    return m_targetPlan.plan().targetsOn(date, m_standing, kept);
}

bool CurrentDay::showsPlannedTargets() const
{
    return m_targets == targetsOn(m_date).figures;
}

void CurrentDay::changeTargetPlan(const std::function<void(TargetPlan &)> &edit)
{
    const bool planned = showsPlannedTargets();
    m_targetPlan.change(edit);
    // Changing the plan is not changing the day: a kept day keeps its targets.
    if (planned && !m_fromDiary && !m_users)
        m_targets = targetsOn(m_date).figures;
    emit targetPlanChanged();
    emit changed();
}

void CurrentDay::setTarget(QString DayTargets::*target, const QString &text)
{
    // A past day's own targets are its history; today's and a later day's
    // are the ones the user plans with from now on, unless the date follows
    // a set of its own or its weekday's.
    if (m_date >= m_startDate && targetsOn(m_date).source == TargetSource::Standing)
        m_standing.*target = text;
    m_targets.*target = text;
    // A day shown only in part is replaced only once the user chooses a dish.
    if (!m_partial)
        usersChange();
    else
        emit changed();
}

void CurrentDay::usersChange()
{
    m_users = true;
    keepWhenUsers();
    emit changed();
}

void CurrentDay::keepWhenUsers()
{
    if (!m_users)
        return;
    const KeptDay day = kept();
    // A day the user emptied again replaces nothing; Delete Day is for that.
    if (day.hasDish())
        m_keeper.dayChanged(day);
    else
        m_keeper.forget();
}

void CurrentDay::moveTo(const QDate &date)
{
    if (date == m_date)
        return;
    m_date = date;
    emit dateChanged(date);
}

void CurrentDay::showEmpty(const QDate &date)
{
    for (int m = 0; m < MealCount; ++m) {
        if (m_meals[size_t(m)].position != 0)
            setMeal(m, 0);
    }
    m_targets = targetsOn(date).figures;
    m_fromDiary = false;
    m_partial = false;
    m_users = false;
    m_partlyReopened.clear();
    moveTo(date);
    emit changed();
}

CurrentDay::Shown CurrentDay::showDate(const QDate &date)
{
    // What is pending belongs to the old date.
    m_keeper.keepNow();
    Shown shown;
    const KeptDayRead read = readKeptDayOf(m_keeper.folder(), date);
    if (!read.day) {
        shown.unreadable = read.unreadable;
        showEmpty(date);
        return shown;
    }
    shown.kept = true;
    shown.day = *read.day;
    shown.found = findDishes(m_list, dishesOf(shown.day));
    for (int m = 0; m < MealCount; ++m)
        setMeal(m, shown.found.positions[size_t(m)]);
    m_targets = {shown.day.carbTarget, shown.day.protTarget};
    m_fromDiary = true;
    m_partial = !shown.found.whole();
    m_users = false;
    m_partlyReopened.clear();
    moveTo(date);
    emit changed();
    return shown;
}

CurrentDay::KeepAs CurrentDay::keepAs(const QDate &date, bool replace, QString *error)
{
    if (!date.isValid())
        return KeepAs::Failed;
    KeptDay day = kept();
    if (!day.hasDish())
        return KeepAs::NothingToKeep;
    const bool planned = showsPlannedTargets();
    const DayTargets targetsThere = targetsOn(date).figures;
    if (planned) {
        day.carbTarget = amountText(targetsThere.carb);
        day.protTarget = amountText(targetsThere.prot);
    }
    day.date = date;
    // What is pending belongs to the old date (or is this very day).
    m_keeper.keepNow();
    if (!replace) {
        const KeptDayRead there = readKeptDayOf(m_keeper.folder(), date);
        if ((there.day && *there.day != day) || (!there.day && there.exists))
            return KeepAs::WouldReplace;
    }
    if (!m_keeper.keep(day, replace ? KeepMode::ReplaceAnything : KeepMode::KeptDaysOnly, error))
        return KeepAs::Failed;
    if (planned)
        m_targets = targetsThere;
    m_fromDiary = true;
    m_partial = false;
    m_users = true;
    moveTo(date);
    emit changed();
    return KeepAs::Kept;
}
