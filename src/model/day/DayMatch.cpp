/*
 * Finds each meal of a kept or last day in the current list and reports what could not be found
 * exactly. findDish looks first for a dish with the same name and both amounts as numberText
 * writes them, then for the same name alone. findDishes gathers the positions, the missing dishes
 * and the name-only matches into DishesFound, and shortfallMessage turns those lists into the
 * message shown to the user.
 */
#include "model/day/DayMatch.h"

#include "model/files/ListFolder.h"
#include "model/files/NumberText.h"
#include "model/list/CurrentList.h"

#include <algorithm>

namespace {

struct DishMatch
{
    int position = 0; // 0 for no dish, -1 when not found
    bool byNameAlone = false;
};

DishMatch findDish(const QList<FoodItem> &dishes, const LastDay &day, int m)
{
    const QString &name = day.dishes[size_t(m)];
    if (name.isEmpty())
        return {};
    const std::optional<DishAmounts> &amounts = day.amounts[size_t(m)];
    const auto positionOf = [&](auto matches) {
        const auto found = std::find_if(dishes.cbegin(), dishes.cend(), matches);
        // Positions count from 1 because 0 means no dish: a match at the third dish gives 3, and
        // no match gives -1.
        return found == dishes.cend() ? -1 : int(found - dishes.cbegin()) + 1;
    };
    const auto sameName = [&](const FoodItem &dish) { return dish.Name == name; };
    if (amounts) {
        const int position = positionOf([&](const FoodItem &dish) {
            // The amounts are compared as text, in the form numberText writes them, against the
            // text the day file kept.
            return sameName(dish) && numberText(dish.Carb) == amounts->carb &&
                   numberText(dish.Prot) == amounts->prot;
        });
        if (position > 0)
            return {position, false};
    }
    const int position = positionOf(sameName);
    // An older last-day file has no amounts: its name is all there is to go by.
    return {position, position > 0 && amounts.has_value()};
}

} // namespace

DishesFound findDishes(const CurrentList &list, const LastDay &day)
{
    DishesFound found;
    for (int m = 0; m < MealCount; ++m) {
        const DishMatch match = findDish(list.dishesOf(m), day, m);
        // This label goes into both report lists. It is only used when the dish was missing or
        // matched by name alone, so an empty meal's label is never shown.
        const QString named = u'"' + day.dishes[size_t(m)] + QStringLiteral("\" (") +
                              QLatin1StringView(Meals[size_t(m)].initialRow0) + u')';
        if (match.position < 0)
            found.missing << named;
        else if (match.byNameAlone)
            found.byNameAlone << named;
        // A dish that was not found is clamped to 0, so its meal stays empty instead of getting a
        // wrong choice.
        found.positions[size_t(m)] = std::max(match.position, 0);
    }
    return found;
}

QString shortfallMessage(const QString &day, const QString &listFile, const DishesFound &found,
                         const QString &currentList, const QString &again)
{
    QStringList what;
    if (!found.missing.isEmpty())
        what << QStringLiteral("these dishes of %1 are not in the current list, so their meals "
                               "stay empty: %2")
                    .arg(day, found.missing.join(QStringLiteral(", ")));
    if (!found.byNameAlone.isEmpty())
        what << QStringLiteral("these dishes of %1 have other amounts in the current list, so I "
                               "chose them by their name alone: %2")
                    .arg(day, found.byNameAlone.join(QStringLiteral(", ")));
    QString planned;
    if (!listFile.isEmpty()) {
        QString list = chooserRowText(listFile);
        // When chooserRowText gives nothing for the file, the raw file name is shown.
        if (list.isEmpty())
            list = listFile;
        // The file names are compared without case, which decides whether to say that the same
        // list has changed or to name the other list.
        planned = listFile.compare(currentList, Qt::CaseInsensitive) == 0
                      ? QStringLiteral(" The day was planned with this list, \"%1\", which has "
                                       "changed since.")
                            .arg(list)
                      : QStringLiteral(" The day was planned with the list \"%1\": choose that "
                                       "list and %2 to get all of it.")
                            .arg(list, again);
    }
    return QStringLiteral("Sorry, ") + what.join(QStringLiteral("; ")) + u'.' + planned +
           QStringLiteral(" The kept day stays as it was until you choose a dish.");
}
