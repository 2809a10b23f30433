/*
 * Escapes names so that each fits in one TAB-separated field, and reads and writes the lines that
 * the last-day file and a kept day share. escapedName and unescapedName are inverses over the one
 * Escapes table. mealLineText writes the meal line that readMealLine parses back, and
 * readMealLines requires all MealCount meals in their order. Each reader takes exactly one line
 * from the LineReader and returns nothing on any mismatch, so callers read in the file's own line
 * order.
 */
#include "model/day/DayFileFormat.h"

#include "model/files/LineReader.h"
#include "model/files/NumberText.h"

#include <QList>

#include <algorithm>
#include <iterator>

namespace {

// Characters that would break a line apart, each with the letter that stands
// for it after a backslash.
struct Escape
{
    char16_t raw;
    char16_t letter;
};
// Writing searches this table by raw and reading searches it by letter, so a name survives a round
// trip only while both columns stay free of duplicates.
constexpr Escape Escapes[] = {{u'\\', u'\\'}, {u'\t', u't'}, {u'\n', u'n'}, {u'\r', u'r'}};

} // namespace

// For example, a name holding a TAB between "a" and "b" is written as a, backslash, t, b, which
// leaves no TAB for a reader to split on.
QString escapedName(const QString &name)
{
    QString text;
    text.reserve(name.size());
    for (QChar c : name) {
        const auto *escape = std::find_if(std::begin(Escapes), std::end(Escapes),
                                          [c](const Escape &e) { return c == e.raw; });
        if (escape != std::end(Escapes))
            text.append(u'\\').append(QChar(escape->letter));
        else
            text += c;
    }
    return text;
}

std::optional<QString> unescapedName(QStringView text)
{
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            name += text[i];
            continue;
        }
        // A backslash at the very end has no letter after it, so the whole name is rejected
        // instead of being guessed at.
        if (++i == text.size())
            return std::nullopt;
        const QChar letter = text[i];
        const auto *escape = std::find_if(std::begin(Escapes), std::end(Escapes),
                                          [letter](const Escape &e) { return letter == e.letter; });
        // A letter outside the table, such as "\x", also marks the name as damaged.
        if (escape == std::end(Escapes))
            return std::nullopt;
        name += QChar(escape->raw);
    }
    return name;
}

QString mealLineText(int m, const QString &dish, const std::optional<DishAmounts> &amounts)
{
    QString text = Meals[size_t(m)].header + u'\t' + escapedName(dish);
    // The amounts are written as given, without escaping; readMealLine takes them back only when
    // isAmountText accepts both.
    if (amounts)
        text += u'\t' + amounts->carb + u'\t' + amounts->prot;
    return text + u'\n';
}

namespace {

// Meal m's line, as readMealLines reads each.
std::optional<MealLine> readMealLine(LineReader &reader, int m)
{
    QString line;
    const QString prefix = Meals[size_t(m)].header + u'\t';
    if (!reader.readLine(line) || !line.startsWith(prefix))
        return std::nullopt;
    // Because the name is escaped, it is always field 0. For example, "<header>\tEggs\t1.2\t13"
    // gives the fields Eggs, 1.2 and 13.
    const QList<QStringView> fields = QStringView(line).sliced(prefix.size()).split(u'\t');
    const std::optional<QString> dish = unescapedName(fields[0]);
    if (!dish)
        return std::nullopt;
    MealLine meal{*dish, std::nullopt};
    // A single field means there are no amounts. Three fields take amounts only when both are
    // amount text; three fields with other text, or any other count, reject the line.
    if (fields.size() == 3 && isAmountText(fields[1]) && isAmountText(fields[2]))
        meal.amounts = DishAmounts{fields[1].toString(), fields[2].toString()};
    else if (fields.size() != 1)
        return std::nullopt;
    return meal;
}

} // namespace

bool readSignatureLine(LineReader &reader, QLatin1StringView signature)
{
    QString line;
    // The comparison is exact: a line with trailing blanks does not match.
    return reader.readLine(line) && line == signature;
}

std::optional<QString> readNameLine(LineReader &reader)
{
    QString line;
    if (!reader.readLine(line))
        return std::nullopt;
    return unescapedName(line);
}

std::optional<std::array<MealLine, MealCount>> readMealLines(LineReader &reader)
{
    std::array<MealLine, MealCount> meals;
    for (int m = 0; m < MealCount; ++m) {
        const std::optional<MealLine> meal = readMealLine(reader, m);
        if (!meal)
            return std::nullopt;
        meals[size_t(m)] = *meal;
    }
    return meals;
}
