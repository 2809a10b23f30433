#include "model/files/TypedDate.h"

#include <QList>
#include <QStringList>

#include <cstdlib>

namespace {

enum class Part
{
    Day,
    Month,
    Year
};

// What a typed text holds, part by part: the numbers with their number of
// digits, the month if it was named, the weekday if one was.
struct Typed
{
    QList<std::pair<int, int>> numbers; // value, digits
    int month = 0;
    int weekday = 0;
};

// A name as typed matches a name of the locale's in any letter case, with or
// without its abbreviation's full stop.
bool sameName(const QString &typed, QString name)
{
    while (name.endsWith(u'.'))
        name.chop(1);
    return !name.isEmpty() && typed.compare(name, Qt::CaseInsensitive) == 0;
}

// The order of day, month and year in a date format, and the words it
// writes between them ("de" in "d 'de' MMMM", "年" in "yyyy年M月d日").
struct FormatParts
{
    QList<Part> order;
    QStringList words;
};

FormatParts formatParts(const QString &format)
{
    FormatParts parts;
    QString word;
    const auto endWord = [&] {
        if (!word.isEmpty())
            parts.words << word;
        word.clear();
    };
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') {
            endWord();
            const qsizetype end = format.indexOf(u'\'', i + 1);
            const QString quoted = format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            for (const QString &w : quoted.split(u' ', Qt::SkipEmptyParts))
                parts.words << w;
            i = end < 0 ? format.size() : end;
            continue;
        }
        if (c == u'd' || c == u'M' || c == u'y') {
            endWord();
            const Part part = c == u'd' ? Part::Day : c == u'M' ? Part::Month : Part::Year;
            // "dddd" is the weekday, not the day.
            qsizetype run = 1;
            while (i + run < format.size() && format[i + run] == c)
                ++run;
            if (!(c == u'd' && run > 2) && !parts.order.contains(part))
                parts.order << part;
            i += run - 1;
        } else if (c.isLetter() || c.isMark()) {
            word += c;
        } else {
            endWord();
        }
    }
    endWord();
    return parts;
}

bool formatWord(const QString &word, const QLocale &locale)
{
    for (QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        for (const QString &w : formatParts(locale.dateFormat(type)).words) {
            if (sameName(word, w))
                return true;
        }
    }
    return false;
}

// Two characters run together into one word or one number. Chinese and
// Japanese put no blank between words.
bool runTogether(QChar a, QChar b)
{
    const auto letter = [](QChar c) {
        const QChar::Script script = c.script();
        return (c.isLetter() || c.isMark()) && script != QChar::Script_Han &&
               script != QChar::Script_Hiragana && script != QChar::Script_Katakana;
    };
    return (letter(a) && letter(b)) || (a.isDigit() && b.isDigit());
}

// Finds `name` in `text` as a word of its own, in any letter case, and blanks
// it out. Names may hold blanks, hyphens or digits ("sexta-feira", "11月").
bool takeName(QString &text, QString name)
{
    while (name.endsWith(u'.'))
        name.chop(1);
    if (name.isEmpty())
        return false;
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        if ((at > 0 && runTogether(text[at - 1], text[at])) ||
            (end < text.size() && runTogether(text[end - 1], text[end])))
            continue;
        text.replace(at, name.size(), QString(name.size(), u' '));
        return true;
    }
    return false;
}

using NameOf = QString (QLocale::*)(int, QLocale::FormatType) const;

// The month or weekday (1 for the first) that `text` names, blanked out of
// it; 0 when it names none. Full names are looked for before abbreviations.
// A name that is also a word of the locale's date formats is that word: "日"
// is Sunday, and the sign after the day in "20日".
int takeNamed(QString &text, const QLocale &locale, int count, NameOf name, NameOf standalone)
{
    for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
        for (int i = 1; i <= count; ++i) {
            for (NameOf form : {name, standalone}) {
                const QString named = (locale.*form)(i, type);
                if (!formatWord(named, locale) && takeName(text, named))
                    return i;
            }
        }
    }
    return 0;
}

// The text's numbers and names, or nothing when it holds a word that is
// neither a month, a weekday nor a word of the locale's date formats.
std::optional<Typed> partsOf(QString text, const QLocale &locale)
{
    Typed typed;
    // Months first: where a weekday's abbreviation is also a month's, a
    // date is more often typed without its weekday than without its month.
    typed.month = takeNamed(text, locale, 12, &QLocale::monthName, &QLocale::standaloneMonthName);
    typed.weekday = takeNamed(text, locale, 7, &QLocale::dayName, &QLocale::standaloneDayName);
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        qsizetype end = i + 1;
        if (c.isDigit()) {
            int value = c.digitValue();
            while (end < text.size() && text[end].isDigit()) {
                // More digits than any date part has: no date.
                if (end - i >= 4)
                    return std::nullopt;
                value = value * 10 + text[end].digitValue();
                ++end;
            }
            typed.numbers.append({value, int(end - i)});
        } else if (c.isLetter()) {
            while (end < text.size() && (text[end].isLetter() || text[end].isMark()))
                ++end;
            if (!formatWord(text.mid(i, end - i), locale))
                return std::nullopt;
        }
        i = end;
    }
    return typed;
}

// A year of two digits in the century that puts it nearest to `near`.
int fullYear(int year, int digits, const QDate &near)
{
    if (digits == 4)
        return year;
    if (digits != 2)
        return 0;
    const int reference = near.isValid() ? near.year() : QDate::currentDate().year();
    int best = reference - reference % 100 + year;
    for (int candidate : {best - 100, best + 100}) {
        if (std::abs(candidate - reference) < std::abs(best - reference))
            best = candidate;
    }
    return best;
}

} // namespace

std::optional<QDate> readTypedDate(const QString &text, const QLocale &locale, const QDate &near)
{
    const std::optional<Typed> typed = partsOf(text, locale);
    if (!typed)
        return std::nullopt;
    const auto &numbers = typed->numbers;
    QList<Part> order = formatParts(locale.dateFormat(QLocale::ShortFormat)).order;
    if (order.size() != 3)
        order = {Part::Year, Part::Month, Part::Day};
    // Four digits first is ISO's order, whatever the locale's.
    if (!numbers.isEmpty() && numbers[0].second == 4)
        order = {Part::Year, Part::Month, Part::Day};
    if (typed->month) {
        order.removeOne(Part::Month);
        // With the month named, a year of four digits is the year wherever
        // it stands.
        if (numbers.size() == 2 && numbers[1].second == 4)
            order = {Part::Day, Part::Year};
    }
    if (numbers.size() != order.size())
        return std::nullopt;

    int day = 0;
    int month = typed->month;
    int year = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const auto [value, digits] = numbers[i];
        switch (order[i]) {
        case Part::Day:
            day = digits <= 2 ? value : 0;
            break;
        case Part::Month:
            month = digits <= 2 ? value : 0;
            break;
        case Part::Year:
            year = fullYear(value, digits, near);
            break;
        }
    }
    const QDate date(year, month, day);
    if (year <= 0 || !date.isValid() || (typed->weekday && typed->weekday != date.dayOfWeek()))
        return std::nullopt;
    return date;
}

QString typedDateText(const QDate &date, const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return locale.toString(date, format);
}

QString longDateText(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, QLocale::LongFormat);
}
