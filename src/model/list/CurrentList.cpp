/*
 * Keeps each meal's dishes in its MealList at positions 1 to a separate per-meal count, so
 * emptying a meal only resets its count. Every change goes through put(), and the public changers
 * then emit the signal listeners use to redraw. load and open read a dish-list file from the data
 * folder and replace the whole list. saveAs writes the file first, then become() compares each
 * meal with what was saved. A meal that only grew at its end is appended to, and any other changed
 * meal is replaced. The file name and changed mark signal only when they really change.
 */
#include "model/list/CurrentList.h"

#include "model/files/DataFolder.h"

#include <algorithm>

QList<FoodItem> CurrentList::dishesOf(int m) const
{
    QList<FoodItem> dishes;
    const int n = dishCount(m);
    dishes.reserve(n);
    // Dishes start at position 1, so k runs from 1 to n inclusive.
    for (int k = 1; k <= n; ++k)
        dishes.append(meal(m).at(k));
    return dishes;
}

DishLists CurrentList::dishes() const
{
    DishLists lists;
    for (int m = 0; m < MealCount; ++m)
        lists[size_t(m)] = dishesOf(m);
    return lists;
}

bool CurrentList::holdsDish(int m, int position, const FoodItem &dish) const
{
    // The range check comes before at(), so an out-of-range position answers false.
    if (position < 1 || position > dishCount(m))
        return false;
    return sameDish(meal(m).at(position), dish);
}

void CurrentList::put(int m, const QList<FoodItem> &dishes)
{
    // Positions above the new count keep what an earlier, longer meal left
    // there; nothing reads them.
    int &count = m_counts[size_t(m)];
    // Pre-increment writes after the current count: with count 2 and two dishes, they land at 3
    // and 4, leaving count 4.
    for (const FoodItem &dish : dishes)
        meal(m).put(++count, dish);
    m_hasRows[size_t(m)] = true;
}

void CurrentList::append(const DishLists &dishes)
{
    for (int m = 0; m < MealCount; ++m)
        put(m, dishes[size_t(m)]);
    emit appended();
}

void CurrentList::replace(const DishLists &dishes)
{
    // Zeroing every count first makes put() write each meal from position 1.
    m_counts.fill(0);
    for (int m = 0; m < MealCount; ++m)
        put(m, dishes[size_t(m)]);
    emit replaced();
}

void CurrentList::replaceMeal(int m, const QList<FoodItem> &dishes)
{
    m_counts[size_t(m)] = 0;
    put(m, dishes);
    emit mealReplaced(m);
}

void CurrentList::startNew()
{
    m_counts.fill(0);
    m_hasRows.fill(false);
    emit emptied();
}

bool CurrentList::load(const QString &fileName, QString *error)
{
    const QString path = myLib::dataFile(fileName);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("it is not a file of the data folder");
        return false;
    }
    const std::optional<DishLists> dishes = loadDishListFile(path, error);
    if (!dishes)
        return false;
    replace(*dishes);
    return true;
}

void CurrentList::startWith(const QString &fileName)
{
    setDietFile(fileName);
    setDietFileChanged(false);
}

bool CurrentList::open(const QString &fileName, QString *error)
{
    if (!load(fileName, error))
        return false;
    setDietFile(fileName);
    return true;
}

void CurrentList::beginEditing()
{
    // Remembers the mark so that revertChangedMark can restore it after a visit without a write.
    m_changedBeforeEditing = m_dietFileChanged;
    m_beingEdited = true;
}

void CurrentList::setDietFile(const QString &fileName)
{
    if (fileName == m_dietfile)
        return;
    m_dietfile = fileName;
    emit dietFileSet(fileName);
}

void CurrentList::setDietFileChanged(bool changed)
{
    if (changed == m_dietFileChanged)
        return;
    m_dietFileChanged = changed;
    emit dietFileChangedSet(changed);
}

void CurrentList::become(const DishLists &dishes)
{
    DishLists additions;
    bool anyAddition = false;
    for (int m = 0; m < MealCount; ++m) {
        const QList<FoodItem> before = dishesOf(m);
        const QList<FoodItem> &after = dishes[size_t(m)];
        // The size test must come first: std::equal reads as many items of after as before holds.
        // For before [A,B], [A,B,C] appends [C], while [A,C] or [A] replaces the meal.
        if (after.size() < before.size() ||
            !std::equal(before.begin(), before.end(), after.begin(), sameDish)) {
            replaceMeal(m, after);
            continue;
        }
        additions[size_t(m)] = after.sliced(before.size());
        anyAddition = anyAddition || !additions[size_t(m)].isEmpty();
    }
    // Only one appended() is emitted for all meals, and only if some meal gained dishes.
    if (anyAddition)
        append(additions);
}

bool CurrentList::saveAs(const QString &fileName, const DishLists &dishes, QString *error,
                         Mark mark)
{
    // The file first: when it cannot be written, neither it nor the list
    // changes.
    const QString path = myLib::dataFile(fileName);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("it is not a file name in the data folder");
        return false;
    }
    // Returning here leaves the list, its file name and its mark untouched.
    if (!saveDishList(path, dishes, fileName, error))
        return false;
    become(dishes);
    setDietFile(fileName);
    if (mark == Mark::Clear)
        setDietFileChanged(false);
    return true;
}
