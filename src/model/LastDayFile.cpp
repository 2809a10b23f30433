/*
 * Writes and reads the last-day file. The file holds a signature line and the escaped name of the
 * dish-list file, then one line per meal with the meal's header, the escaped dish name and,
 * optionally, carbohydrate and protein amount texts, all separated by TABs. Escaping with
 * backslash letters keeps a TAB or line break out of any name. readLastDay refuses the whole file
 * when any line does not fit.
 */
#include "model/LastDayFile.h"

#include "model/KeptDay.h"
#include "model/LineReader.h"

#include <QIODevice>

#include <algorithm>
#include <iterator>

namespace {

constexpr QLatin1StringView Signature("Plendrix last day");

// Characters that would break a line apart, each with the letter that stands
// for it after a backslash.
struct Escape
{
    char16_t raw;
    char16_t letter;
};
// The table serves both directions. A TAB becomes a backslash followed by t, and a backslash
// becomes two backslashes, so a backslash followed by t always comes from a TAB.
constexpr Escape Escapes[] = {{u'\\', u'\\'}, {u'\t', u't'}, {u'\n', u'n'}, {u'\r', u'r'}};

} // namespace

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
        // A lone backslash at the end, or a backslash followed by a letter not in Escapes, makes
        // the whole name unreadable.
        if (++i == text.size())
            return std::nullopt;
        const QChar letter = text[i];
        const auto *escape = std::find_if(std::begin(Escapes), std::end(Escapes),
                                          [letter](const Escape &e) { return letter == e.letter; });
        if (escape == std::end(Escapes))
            return std::nullopt;
        name += QChar(escape->raw);
    }
    return name;
}

// As the dish-list files write an amount: digits with an optional sign,
// decimal point and exponent.
bool isAmountText(QStringView text)
{
    // By hand rather than by a regular expression: the diary reads thousands
    // of these when the Days window opens.
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    const qsizetype end = text.size();
    const auto skipDigits = [&] {
        const qsizetype start = i;
        while (i < end && isDigit(text[i]))
            ++i;
        return i - start;
    };
    // Digits may sit on either side of the point, but there must be some, and an exponent needs
    // digits of its own. So "-1.5e3" and ".5" pass, while ".", "1e" and "1.5g" fail, the last
    // because i stops short of end.
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = skipDigits();
    if (i < end && text[i] == u'.') {
        ++i;
        digits += skipDigits();
    }
    if (digits == 0)
        return false;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (skipDigits() == 0)
            return false;
    }
    return i == end;
}

QByteArray lastDayBytes(const LastDay &day)
{
    QString text = Signature + u'\n' + escapedName(day.listFile) + u'\n';
    for (int m = 0; m < MealCount; ++m) {
        const QString &name = day.dishes[size_t(m)];
        text += Meals[size_t(m)].header + u'\t' + escapedName(name);
        // Amounts are written only beside a non-empty dish name.
        if (const std::optional<DishAmounts> &amounts = day.amounts[size_t(m)];
            amounts && !name.isEmpty())
            text += u'\t' + amounts->carb + u'\t' + amounts->prot;
        text += u'\n';
    }
    return text.toUtf8();
}

std::optional<LastDay> readLastDay(QIODevice &device, qint64 byteLimit)
{
    LineReader reader(device, byteLimit);
    QString line;
    if (!reader.readLine(line) || line != Signature)
        return std::nullopt;
    LastDay day;
    if (!reader.readLine(line))
        return std::nullopt;
    const std::optional<QString> listFile = unescapedName(line);
    if (!listFile)
        return std::nullopt;
    day.listFile = *listFile;
    for (int m = 0; m < MealCount; ++m) {
        const std::optional<MealLine> meal = readMealLine(reader, m);
        // A dish kept without amounts is one of an older file.
        if (!meal || (meal->dish.isEmpty() && meal->amounts))
            return std::nullopt;
        day.dishes[size_t(m)] = meal->dish;
        day.amounts[size_t(m)] = meal->amounts;
    }
    return day;
}

std::optional<MealLine> readMealLine(LineReader &reader, int m)
{
    QString line;
    const QString prefix = Meals[size_t(m)].header + u'\t';
    if (!reader.readLine(line) || !line.startsWith(prefix))
        return std::nullopt;
    // split always yields at least one field, so fields[0] exists even when nothing follows the
    // prefix.
    const QList<QStringView> fields = QStringView(line).sliced(prefix.size()).split(u'\t');
    const std::optional<QString> dish = unescapedName(fields[0]);
    if (!dish)
        return std::nullopt;
    MealLine meal{*dish, std::nullopt};
    // Only two shapes are accepted: the name alone, or the name with two valid amount texts. Two
    // fields, four fields, or a bad amount refuse the line.
    if (fields.size() == 3 && isAmountText(fields[1]) && isAmountText(fields[2]))
        meal.amounts = DishAmounts{fields[1].toString(), fields[2].toString()};
    else if (fields.size() != 1)
        return std::nullopt;
    return meal;
}

LastDay lastDayOf(const DayPlan &day)
{
    return dishesOf(keptDayOf(day));
}
