/*
 * Keeps the dish list as one MealList per meal plus a count of its dishes, which sit at positions
 * 1 to the count. Every change goes through put(), which writes after the current count, so
 * replace() and replaceMeal() first zero the counts they cover. load() reads the whole file before
 * calling replace(), so a failed read leaves the list untouched. save() writes the result of
 * dishes().
 */
#include "model/CurrentList.h"

#include "model/DataFolder.h"

QList<FoodItem> CurrentList::dishesOf(int m) const
{
    QList<FoodItem> dishes;
    const int n = dishCount(m);
    dishes.reserve(n);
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
    // Positions outside 1..dishCount(m), including 0 for no dish, never match.
    if (position < 1 || position > dishCount(m))
        return false;
    return sameDish(meal(m).at(position), dish);
}

void CurrentList::put(int m, const QList<FoodItem> &dishes)
{
    // Positions above the new count keep what an earlier, longer meal left
    // there; nothing reads them.
    int &count = m_counts[size_t(m)];
    // The count is raised before each put, so the dishes land right after the last one: an empty
    // meal receiving three dishes gets positions 1, 2 and 3.
    for (const FoodItem &dish : dishes)
        meal(m).put(++count, dish);
    // Any put, even one with no dishes, gives the meal its rows back after startNew().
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
    // With the counts at zero, put() overwrites from position 1; entries above the new counts
    // remain but are never read.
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
    // The meals lose their rows until put() restores them meal by meal.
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

bool CurrentList::save(const QString &fileName, QString *error) const
{
    const QString path = myLib::dataFile(fileName);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("it is not a file name in the data folder");
        return false;
    }
    // The file gets the dishes up to each count, so stale positions above it never reach the file.
    return saveDishList(path, dishes(), fileName, error);
}
