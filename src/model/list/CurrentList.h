#pragma once

#include "model/list/DishListFile.h"
#include "model/list/MealList.h"
#include "model/list/MealTable.h"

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
    const QString &dietfile() const { return m_dietfile; }
    // The list differs from its file: OK in the editor writes it.
    bool DietFileChanged() const { return m_dietFileChanged; }
    // Names `fileName` the current list's file before anything is read from
    // it, as start-up does with the list the preferences name: nothing
    // differs from the file yet.
    void startWith(const QString &fileName);
    // Replaces the list with list file `fileName` of the data folder and
    // makes that file the list's. When the file cannot be read nothing
    // changes and false is returned, with the reason in `error`.
    bool open(const QString &fileName, QString *error = nullptr);
    // The list now differs from its file.
    void markChanged() { setDietFileChanged(true); }

    // The dish-list editor has the list open. Its page holds part of the list
    // until OK or Cancel, so nothing else may change the list meanwhile.
    bool isBeingEdited() const { return m_beingEdited; }
    // An editor's visit: while it lasts the list is being edited; a visit
    // that ends without a write leaves the mark as it was before the visit
    // (revertChangedMark).
    void beginEditing();
    void endEditing() { m_beingEdited = false; }
    void revertChangedMark() { setDietFileChanged(m_changedBeforeEditing); }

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
    // How a save leaves DietFileChanged().
    enum class Mark
    {
        Clear,
        Keep
    };
    // Writes `dishes` to list file `fileName` of the data folder and only then
    // makes them the list's, with `fileName` as its file. A meal that only
    // gained dishes at its end is appended to, any other changed meal
    // replaced, so that those showing the list keep every choice they can.
    // When the file cannot be written nothing changes, and false is returned
    // with the reason in `error`.
    bool saveAs(const QString &fileName, const DishLists &dishes, QString *error = nullptr,
                Mark mark = Mark::Clear);

    // Asks for list file `fileName` to become the current list, as if the
    // user chose it in the list chooser (which may refuse, and says why).
    void askSwitch(const QString &fileName) { emit switchAsked(fileName); }

signals:
    void appended();
    void replaced();
    void mealReplaced(int m);
    void emptied();
    void switchAsked(const QString &fileName);
    void dietFileSet(const QString &fileName);
    void dietFileChangedSet(bool changed);

private:
    void setDietFile(const QString &fileName);
    void setDietFileChanged(bool changed);
    void put(int m, const QList<FoodItem> &dishes);
    // Makes `dishes` the list's with as few changes as the listeners see.
    void become(const DishLists &dishes);

    QString m_dietfile;
    bool m_dietFileChanged = false;
    bool m_beingEdited = false;
    bool m_changedBeforeEditing = false;

    std::array<MealList, MealCount> m_meals;
    std::array<int, MealCount> m_counts{};
    std::array<bool, MealCount> m_hasRows{true, true, true, true, true, true};
};
