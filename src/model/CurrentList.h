#pragma once

#include "model/DishListFile.h"
#include "model/MealList.h"
#include "model/MealTable.h"

#include <QObject>

#include <array>

// The current dish list: the six meal lists with the number of dishes each
// holds, the file the list comes from and whether it differs from that file.
// Every window that shows or changes the list goes through it, and learns
// from its signals when a meal or the whole list has been replaced.
class CurrentList : public QObject
{
    Q_OBJECT
public:
    explicit CurrentList(QObject *parent = nullptr) : QObject(parent) {}

    // File name of the current list in the data folder, ".dat" included.
    QString dietfile;
    // The list differs from its file: OK in the editor writes it.
    bool DietFileChanged = false;

    // The dishes of meal m are positions 1..dishCount(m) of meal(m).
    MealList &meal(int m) { return m_meals[size_t(m)]; }
    const MealList &meal(int m) const { return m_meals[size_t(m)]; }
    int dishCount(int m) const { return m_counts[size_t(m)]; }
    QList<FoodItem> dishesOf(int m) const;
    DishLists dishes() const;
    // Whether meal m still holds `dish` (name and amounts) at `position`:
    // only then may a choice made from an older look at the list be used.
    bool holdsDish(int m, int position, const FoodItem &dish) const;
    // False while a new list is being made and the editor has not yet given
    // meal m any dishes: the meal then has not even its heading row.
    bool hasRows(int m) const { return m_hasRows[size_t(m)]; }

    // Puts each meal's `dishes` after the ones it holds; then appended().
    void append(const DishLists &dishes);
    // Makes `dishes` the whole list; then replaced().
    void replace(const DishLists &dishes);
    // Makes `dishes` meal m's; then mealReplaced(m).
    void replaceMeal(int m, const QList<FoodItem> &dishes);
    // Empties every meal for a new list; then emptied().
    void startNew();

    // Replaces the list with list file `fileName` of the data folder. When the
    // file cannot be read nothing changes and false is returned, with the
    // reason in `error`.
    bool load(const QString &fileName, QString *error = nullptr);
    // Writes the list to list file `fileName` of the data folder, naming that
    // file as its own; false with the reason in `error` when it cannot.
    bool save(const QString &fileName, QString *error = nullptr) const;

    // Asks for list file `fileName` to become the current list, as if the
    // user chose it in the list chooser (which may refuse, and says why).
    void askSwitch(const QString &fileName) { emit switchAsked(fileName); }

signals:
    void appended();
    void replaced();
    void mealReplaced(int m);
    void emptied();
    void switchAsked(const QString &fileName);

private:
    void put(int m, const QList<FoodItem> &dishes);

    std::array<MealList, MealCount> m_meals;
    std::array<int, MealCount> m_counts{};
    std::array<bool, MealCount> m_hasRows{true, true, true, true, true, true};
};
