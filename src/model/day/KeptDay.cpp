#include "model/day/KeptDay.h"

#include "model/files/LineReader.h"
#include "model/files/NumberText.h"

#include <QIODevice>

#include <algorithm>

namespace {

constexpr QLatin1StringView KeptDaySignature("Plendrix kept day");
constexpr QLatin1StringView TargetHeader("Target");
constexpr QLatin1StringView Suffix(".day");

// "<header>\t<a>\t<b>" with two amounts, as the target line and a meal's
// amounts are written.
std::optional<std::pair<QString, QString>> amounts(QStringView first, QStringView second)
{
    if (!isAmountText(first) || !isAmountText(second))
        return std::nullopt;
    return std::pair(first.toString(), second.toString());
}

} // namespace

bool KeptDay::hasDish() const
{
    return std::any_of(meals.cbegin(), meals.cend(),
                       [](const KeptMeal &meal) { return !meal.dish.isEmpty(); });
}

QByteArray keptDayBytes(const KeptDay &day)
{
    QString text = KeptDaySignature + u'\n' + day.date.toString(Qt::ISODate) + u'\n' +
                   escapedName(day.listFile) + u'\n' + TargetHeader + u'\t' + day.carbTarget +
                   u'\t' + day.protTarget + u'\n';
    for (int m = 0; m < MealCount; ++m) {
        const KeptMeal &meal = day.meals[size_t(m)];
        text += mealLineText(
            m, meal.dish,
            meal.dish.isEmpty() ? std::nullopt : std::optional(DishAmounts{meal.carb, meal.prot}));
    }
    return text.toUtf8();
}

std::optional<KeptDay> readKeptDay(QIODevice &device, qint64 byteLimit, const QDate &expectedDate)
{
    LineReader reader(device, byteLimit);
    if (!readSignatureLine(reader, KeptDaySignature))
        return std::nullopt;
    KeptDay day;
    QString line;
    if (!reader.readLine(line))
        return std::nullopt;
    day.date = QDate::fromString(line, Qt::ISODate);
    // Only the one spelling the diary writes: a date written any other way
    // is not a file of ours.
    if (!day.date.isValid() || day.date.toString(Qt::ISODate) != line ||
        (expectedDate.isValid() && day.date != expectedDate))
        return std::nullopt;
    const std::optional<QString> listFile = readNameLine(reader);
    if (!listFile)
        return std::nullopt;
    day.listFile = *listFile;
    if (!reader.readLine(line))
        return std::nullopt;
    const QList<QStringView> target = QStringView(line).split(u'\t');
    if (target.size() != 3 || target[0] != TargetHeader)
        return std::nullopt;
    const auto targets = amounts(target[1], target[2]);
    if (!targets)
        return std::nullopt;
    std::tie(day.carbTarget, day.protTarget) = *targets;
    const auto meals = readMealLines(reader);
    if (!meals)
        return std::nullopt;
    for (int m = 0; m < MealCount; ++m) {
        const MealLine &meal = (*meals)[size_t(m)];
        // A kept dish always has its amounts, and no dish has none.
        if (meal.dish.isEmpty() == meal.amounts.has_value())
            return std::nullopt;
        if (meal.amounts)
            day.meals[size_t(m)] = {meal.dish, meal.amounts->carb, meal.amounts->prot};
    }
    // Anything after the last meal is not ours either, save empty lines.
    while (reader.readLine(line)) {
        if (!line.isEmpty())
            return std::nullopt;
    }
    // A day whose bytes are no UTF-8 would be written back as other bytes.
    if (reader.overLimit() || reader.hadInvalidText())
        return std::nullopt;
    return day;
}

QString keptDayFileName(const QDate &date)
{
    return date.toString(Qt::ISODate) + Suffix;
}

QDate keptDayFileDate(QStringView fileName)
{
    if (!fileName.endsWith(Suffix))
        return {};
    const QStringView stem = fileName.chopped(Suffix.size());
    const QDate date = QDate::fromString(stem.toString(), Qt::ISODate);
    return date.isValid() && date.toString(Qt::ISODate) == stem ? date : QDate();
}

KeptDay keptDayOf(const DayPlan &shown)
{
    // A meal's field shows its dish's amount as the lists write it already;
    // amountText keeps that text as it is, as a reopen finds the dish by it.
    KeptDay day;
    day.date = shown.date;
    day.listFile = shown.listFile;
    day.carbTarget = amountText(shown.target.carb);
    day.protTarget = amountText(shown.target.prot);
    for (int m = 0; m < MealCount; ++m) {
        const DayMeal &meal = shown.meals[size_t(m)];
        if (meal.dish.isEmpty())
            continue;
        day.meals[size_t(m)] = {meal.dish, amountText(meal.carb), amountText(meal.prot)};
    }
    return day;
}
