/*
 * Writes and reads the last-day file, and builds a LastDay from a planned or kept day.
 * lastDayBytes writes the signature, the escaped list name, then one meal line per meal;
 * readLastDay reads those parts back in the same order. It returns nothing as soon as the
 * signature, the name line or the meal lines fail to read. lastDayOf goes through keptDayOf and
 * dishesOf, so both files take a meal's amounts from the same text.
 */
#include "model/day/LastDayFile.h"

#include "model/day/KeptDay.h"
#include "model/files/LineReader.h"

#include <QIODevice>

namespace {

constexpr QLatin1StringView LastDaySignature("Plendrix last day");

} // namespace

QByteArray lastDayBytes(const LastDay &day)
{
    QString text = LastDaySignature + u'\n' + escapedName(day.listFile) + u'\n';
    for (int m = 0; m < MealCount; ++m) {
        const QString &name = day.dishes[size_t(m)];
        // Amounts are written only beside a named dish, so an empty meal's line stays a name
        // alone.
        text += mealLineText(m, name, name.isEmpty() ? std::nullopt : day.amounts[size_t(m)]);
    }
    return text.toUtf8();
}

std::optional<LastDay> readLastDay(QIODevice &device, qint64 byteLimit)
{
    LineReader reader(device, byteLimit);
    if (!readSignatureLine(reader, LastDaySignature))
        return std::nullopt;
    LastDay day;
    const std::optional<QString> listFile = readNameLine(reader);
    if (!listFile)
        return std::nullopt;
    day.listFile = *listFile;
    const auto meals = readMealLines(reader);
    if (!meals)
        return std::nullopt;
    for (int m = 0; m < MealCount; ++m) {
        const MealLine &meal = (*meals)[size_t(m)];
        // A dish kept without amounts is one of an older file; amounts
        // without a dish are nobody's.
        if (meal.dish.isEmpty() && meal.amounts)
            return std::nullopt;
        day.dishes[size_t(m)] = meal.dish;
        day.amounts[size_t(m)] = meal.amounts;
    }
    return day;
}

LastDay lastDayOf(const DayPlan &day)
{
    // Through keptDayOf, each amount is the text amountText gives for the shown figure, as the
    // kept day writes it.
    return dishesOf(keptDayOf(day));
}

LastDay dishesOf(const KeptDay &day)
{
    LastDay dishes;
    dishes.listFile = day.listFile;
    for (int m = 0; m < MealCount; ++m) {
        const KeptMeal &meal = day.meals[size_t(m)];
        // Skipping leaves the name empty and the amounts unset, the only pairing readLastDay
        // accepts for a meal without a dish.
        if (meal.dish.isEmpty())
            continue;
        dishes.dishes[size_t(m)] = meal.dish;
        dishes.amounts[size_t(m)] = DishAmounts{meal.carb, meal.prot};
    }
    return dishes;
}
