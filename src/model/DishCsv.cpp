#include "model/DishCsv.h"

#include "model/NumberText.h"
#include "model/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace {

constexpr int ColumnCount = 4;

// One record of the file: its fields and the line it begins on.
struct Record
{
    int line = 0;
    QStringList fields;
    bool unclosedQuote = false;
};

bool isBlank(QChar c, QChar separator)
{
    return (c == u' ' || c == u'\t') && c != separator;
}

// Splits `text` into records as RFC 4180 describes them, leniently: spaces
// around a field are not part of it unless quoted, a quote inside an
// unquoted field is an ordinary character, and text after a closing quote is
// kept. Gives each record to `take` as it is read, until `take` returns
// false; a file of millions of lines is never held as records all at once.
void splitRecords(QStringView text, QChar separator, const std::function<bool(Record &)> &take,
                  int firstLine = 1)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = firstLine;
    // A line break of any system: CR LF, LF or CR alone. Returns its length.
    const auto lineBreak = [&](qsizetype at) -> qsizetype {
        if (at >= n)
            return 0;
        if (text[at] == u'\r')
            return at + 1 < n && text[at + 1] == u'\n' ? 2 : 1;
        return text[at] == u'\n' ? 1 : 0;
    };
    // The lines a quoted stretch runs over.
    const auto linesIn = [](QStringView stretch) {
        int lines = 0;
        for (qsizetype k = 0; k < stretch.size(); ++k) {
            if (stretch[k] == u'\n' ||
                (stretch[k] == u'\r' && (k + 1 == stretch.size() || stretch[k + 1] != u'\n')))
                ++lines;
        }
        return lines;
    };
    // One record, refilled for each line: a file of a million short lines
    // then costs no allocation per line.
    Record record;
    while (i < n) {
        // Blank lines end no record and begin none.
        qsizetype next = i;
        while (next < n && isBlank(text[next], separator))
            ++next;
        if (const qsizetype br = lineBreak(next)) {
            i = next + br;
            ++line;
            continue;
        }
        record.line = line;
        record.fields.clear();
        record.unclosedQuote = false;
        bool recordEnds = false;
        while (!recordEnds) {
            while (i < n && isBlank(text[i], separator))
                ++i;
            QString field;
            bool quoted = false;
            if (i < n && text[i] == u'"') {
                quoted = true;
                ++i;
                bool closed = false;
                while (i < n) {
                    const qsizetype quote = text.indexOf(u'"', i);
                    const QStringView stretch = text.sliced(i, (quote < 0 ? n : quote) - i);
                    field += stretch;
                    line += linesIn(stretch);
                    if (quote < 0) {
                        i = n;
                        break;
                    }
                    i = quote + 1;
                    if (i < n && text[i] == u'"') {
                        field += u'"'; // a doubled quote is one quote
                        ++i;
                        continue;
                    }
                    closed = true;
                    break;
                }
                record.unclosedQuote = !closed;
            }
            // The unquoted field, or whatever follows a closing quote.
            const qsizetype start = i;
            while (i < n && text[i] != separator && text[i] != u'\n' && text[i] != u'\r')
                ++i;
            const QStringView rest = text.sliced(start, i - start).trimmed();
            if (quoted)
                field += rest;
            else
                field = rest.toString();
            record.fields.append(field);
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            recordEnds = true;
            if (const qsizetype br = lineBreak(i)) {
                i += br;
                ++line;
            }
        }
        if (!take(record))
            return;
    }
}

// The first `count` records.
QList<Record> firstRecords(QStringView text, QChar separator, qsizetype count)
{
    QList<Record> records;
    splitRecords(text, separator, [&](Record &record) {
        records.append(std::move(record));
        return records.size() < count;
    });
    return records;
}

// Trailing empty fields are what a spreadsheet writes for empty columns
// beside the table; they are not columns of the dish.
void dropEmptyTail(QStringList &fields)
{
    while (fields.size() > ColumnCount && fields.constLast().isEmpty())
        fields.removeLast();
}

bool isEmptyRecord(const Record &record)
{
    for (const QString &field : record.fields) {
        if (!field.isEmpty())
            return false;
    }
    return !record.unclosedQuote;
}

// The separator the file uses: the one that gives the most records of four
// fields among the first ones; on a tie TAB, then semicolon, then comma, as a
// semicolon or a TAB is rarely part of a name while a comma often is.
QChar detectSeparator(QStringView text)
{
    constexpr std::array<QChar, 3> candidates{u'\t', u';', u','};
    constexpr qsizetype Sample = 50;
    QChar best = u',';
    int bestScore = -1;
    for (QChar separator : candidates) {
        int score = 0;
        for (Record &record : firstRecords(text, separator, Sample)) {
            dropEmptyTail(record.fields);
            if (record.fields.size() == ColumnCount)
                ++score;
        }
        if (score > bestScore) {
            best = separator;
            bestScore = score;
        }
    }
    if (bestScore > 0)
        return best;
    // Nothing has four fields: the separator of the first line that has any.
    for (const Record &record : firstRecords(text, u'\n', Sample)) {
        const QString &line = record.fields.constFirst();
        qsizetype most = 0;
        for (QChar separator : candidates) {
            if (line.count(separator) > most) {
                most = line.count(separator);
                best = separator;
            }
        }
        if (most > 0)
            return best;
    }
    return u',';
}

// The separator a first line "sep=;" names, as spreadsheets write one.
std::optional<QChar> namedSeparator(QStringView text)
{
    if (text.size() < 5 || !text.startsWith(u"sep=", Qt::CaseInsensitive))
        return std::nullopt;
    const QChar separator = text[4];
    if (separator != u',' && separator != u';' && separator != u'\t')
        return std::nullopt;
    if (text.size() > 5 && text[5] != u'\n' && text[5] != u'\r')
        return std::nullopt;
    return separator;
}

enum class Amount
{
    Read,
    Missing,
    NotANumber,
    Negative,
    TooLarge
};

// An amount as a whole field: a number and nothing else, with a decimal
// point or a decimal comma, as a spreadsheet of any locale writes it.
Amount readCsvAmount(const QString &field, float *amount)
{
    if (field.isEmpty())
        return Amount::Missing;
    QByteArray number;
    qsizetype i = 0;
    const qsizetype n = field.size();
    const auto digitAt = [&](qsizetype at) {
        return at < n && field[at].unicode() >= '0' && field[at].unicode() <= '9';
    };
    if (field[i] == u'+' || field[i] == u'-')
        number += char(field[i++].unicode());
    bool digits = false;
    while (digitAt(i)) {
        number += char(field[i++].unicode());
        digits = true;
    }
    if (i < n && (field[i] == u'.' || field[i] == u',')) {
        number += '.';
        ++i;
        while (digitAt(i)) {
            number += char(field[i++].unicode());
            digits = true;
        }
    }
    if (!digits)
        return Amount::NotANumber;
    if (i < n && (field[i] == u'e' || field[i] == u'E')) {
        number += 'e';
        ++i;
        if (i < n && (field[i] == u'+' || field[i] == u'-'))
            number += char(field[i++].unicode());
        if (!digitAt(i))
            return Amount::NotANumber;
        while (digitAt(i))
            number += char(field[i++].unicode());
    }
    if (i != n)
        return Amount::NotANumber;
    bool ok = false;
    double value = number.toDouble(&ok);
    // Too small for any precision is no amount worth keeping apart from 0.
    if (!ok && value == 0.0)
        ok = true;
    // Kept as the list keeps amounts: in single precision, like readAmount.
    const float kept = float(value);
    if (!ok || !std::isfinite(value) || !std::isfinite(kept))
        return Amount::TooLarge;
    if (kept < 0.0f)
        return Amount::Negative;
    // Held as the list file will hold it once saved and read again: to seven
    // significant digits, so that the list imported is the list its file gives.
    *amount = kept == 0.0f ? 0.0f : readAmount(numberText(kept)); // no "-0"
    return Amount::Read;
}

QString amountProblem(Amount problem, const QString &what, const QString &field)
{
    switch (problem) {
    case Amount::Missing:
        return QStringLiteral("the %1 is missing").arg(what);
    case Amount::NotANumber:
        return QStringLiteral("the %1 \"%2\" is not a number").arg(what, field);
    case Amount::Negative:
        return QStringLiteral("the %1 %2 is below zero").arg(what, field);
    case Amount::TooLarge:
        return QStringLiteral("the %1 %2 is too large").arg(what, field);
    case Amount::Read:
        break;
    }
    return {};
}

bool isAmount(const QString &field)
{
    float ignored = 0.0f;
    const Amount read = readCsvAmount(field, &ignored);
    return read == Amount::Read || read == Amount::Negative || read == Amount::TooLarge;
}

QString mealNames()
{
    QStringList names;
    for (const MealInfo &meal : Meals)
        names << QString(meal.rebuiltRow0);
    return names.mid(0, MealCount - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           names.constLast();
}

// Names begin with this before one that a spreadsheet would take for a
// formula; any run of them before such a sign is one more than the name had.
constexpr QChar FormulaGuard = u'\'';

bool isFormulaSign(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@';
}

// The name with its apostrophes before a formula sign, or -1 when it has no
// such sign after them.
qsizetype formulaSignAt(QStringView name)
{
    qsizetype i = 0;
    while (i < name.size() && name[i] == FormulaGuard)
        ++i;
    return i < name.size() && isFormulaSign(name[i]) ? i : -1;
}

QString nameFromField(QString field)
{
    if (formulaSignAt(field) > 0)
        field.remove(0, 1);
    // As the list file writes them: no name may split its dish line.
    for (QChar &c : field) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return field;
}

// The dish of a record, or the reason it gives none in `reason` unless that
// is null: past the refusals anyone reads, none is worded at all.
std::optional<ImportedDish> dishOf(const Record &record, QChar separator, QString *reason)
{
    const auto refuse = [reason](const auto &why) {
        if (reason)
            *reason = why();
        return std::nullopt;
    };
    if (record.unclosedQuote)
        return refuse([] {
            return QStringLiteral("a quote that begins on this line is never closed, so the "
                                  "rest of the file belongs to it");
        });
    QStringList fields = record.fields;
    dropEmptyTail(fields);
    if (fields.size() != ColumnCount) {
        return refuse([&] {
            QString why =
                QStringLiteral("it has %1 %2 where 4 are needed: meal, name, carbohydrate "
                               "and protein")
                    .arg(fields.size())
                    .arg(fields.size() == 1 ? QStringLiteral("field") : QStringLiteral("fields"));
            if (separator == u',' && fields.size() > ColumnCount)
                why += QStringLiteral(" (a name or a decimal comma between commas must be in "
                                      "quotes)");
            return why;
        });
    }
    ImportedDish dish;
    dish.line = record.line;
    if (fields[0].isEmpty())
        return refuse([] { return QStringLiteral("it names no meal"); });
    dish.meal = mealForCsvName(fields[0]);
    if (dish.meal < 0)
        return refuse([&] {
            return QStringLiteral("\"%1\" is not a meal; the meals are %2")
                .arg(fields[0], mealNames());
        });
    dish.dish.Name = nameFromField(fields[1]);
    if (dish.dish.Name.trimmed().isEmpty())
        return refuse([] { return QStringLiteral("the dish has no name"); });
    // Spaces around a number mean nothing, quoted or not.
    const QString carbField = fields[2].trimmed();
    const Amount carb = readCsvAmount(carbField, &dish.dish.Carb);
    if (carb != Amount::Read)
        return refuse(
            [&] { return amountProblem(carb, QStringLiteral("carbohydrate"), carbField); });
    const QString protField = fields[3].trimmed();
    const Amount prot = readCsvAmount(protField, &dish.dish.Prot);
    if (prot != Amount::Read)
        return refuse([&] { return amountProblem(prot, QStringLiteral("protein"), protField); });
    return dish;
}

// Column headings, as a spreadsheet of any language writes them: no meal in
// the first field and no amount in the last two.
bool isHeader(const Record &record)
{
    if (record.unclosedQuote || record.fields.isEmpty())
        return false;
    if (mealForCsvName(record.fields[0]) >= 0)
        return false;
    return !isAmount(record.fields.value(2).trimmed()) &&
           !isAmount(record.fields.value(3).trimmed());
}

// The text of the file, or the reason it is none.
std::optional<QString> decodedText(const QByteArray &bytes, QString *reason)
{
    const auto decode = [&](QStringConverter::Encoding encoding,
                            QByteArrayView body) -> std::optional<QString> {
        QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(body);
        if (decoder.hasError()) {
            *reason = QStringLiteral("it is not text in UTF-8 (a spreadsheet saves that as "
                                     "\"CSV UTF-8\" or with the character set \"Unicode "
                                     "(UTF-8)\")");
            return std::nullopt;
        }
        if (text.contains(QChar(0))) {
            *reason = QStringLiteral("it is not text: it holds NUL bytes, as programs and "
                                     "pictures do");
            return std::nullopt;
        }
        return text;
    };
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return decode(QStringConverter::Utf8, view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return decode(QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return decode(QStringConverter::Utf16BE, view.sliced(2));
    if (bytes.contains('\0')) {
        *reason = QStringLiteral("it is not text: it holds NUL bytes, as programs and pictures do");
        return std::nullopt;
    }
    return decode(QStringConverter::Utf8, view);
}

QByteArray csvField(const QString &text)
{
    const bool plain = !text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
                       !text.contains(u'\r') && text == text.trimmed() && !text.isEmpty();
    if (plain)
        return text.toUtf8();
    QByteArray quoted = text.toUtf8();
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

} // namespace

int mealForCsvName(QStringView name)
{
    QString plain;
    for (QChar c : name) {
        if (!c.isSpace())
            plain += c;
    }
    for (int m = 0; m < MealCount; ++m) {
        for (QLatin1StringView known :
             {Meals[m].header, Meals[m].initialRow0, Meals[m].rebuiltRow0}) {
            QString knownPlain = known;
            knownPlain.remove(u' ');
            if (plain.compare(knownPlain, Qt::CaseInsensitive) == 0)
                return m;
        }
    }
    return -1;
}

DishCsv readDishCsv(const QByteArray &bytes)
{
    DishCsv csv;
    const std::optional<QString> text = decodedText(bytes, &csv.refusal);
    if (!text)
        return csv;
    QStringView body = *text;
    int firstLine = 1;
    // A spreadsheet may name its separator in a first line of its own.
    if (const std::optional<QChar> named = namedSeparator(body)) {
        csv.separator = *named;
        body = body.sliced(
            body.sliced(5).startsWith(u"\r\n") ? 7 : std::min<qsizetype>(6, body.size()));
        firstLine = 2;
    } else {
        csv.separator = detectSeparator(body);
    }
    bool first = true;
    splitRecords(
        body, csv.separator,
        [&](Record &record) {
            if (isEmptyRecord(record))
                return true;
            if (first && isHeader(record)) {
                csv.headerLine = record.line;
                first = false;
                return true;
            }
            first = false;
            QString reason;
            const bool worded = csv.refusedCount < MaxRefusedKept;
            if (std::optional<ImportedDish> dish =
                    dishOf(record, csv.separator, worded ? &reason : nullptr))
                csv.dishes.append(*dish);
            else if (csv.refusedCount++ < MaxRefusedKept)
                csv.refused.append({record.line, reason});
            return true;
        },
        firstLine);
    if (csv.dishes.isEmpty()) {
        csv.refusal = csv.refusedCount == 0
                          ? QStringLiteral("it holds no line with a dish")
                          : QStringLiteral("none of its lines gives a dish (line %1: %2)")
                                .arg(csv.refused.constFirst().line)
                                .arg(csv.refused.constFirst().reason);
    }
    return csv;
}

DishCsv readDishCsvFile(const QString &path)
{
    DishCsv csv;
    QFile file(path);
    if (!openRegularFile(file, DishCsvByteLimit, &csv.refusal))
        return csv;
    // The size was looked at before opening; a file growing since is caught here.
    const QByteArray bytes = file.read(DishCsvByteLimit + 1);
    if (bytes.size() > DishCsvByteLimit) {
        csv.refusal = QStringLiteral("it is larger than %1 MB").arg(DishCsvByteLimit >> 20);
        return csv;
    }
    if (file.error() != QFileDevice::NoError) {
        csv.refusal = fileErrorReason(path, 0, file.errorString());
        return csv;
    }
    return readDishCsv(bytes);
}

void markDuplicates(DishCsv &csv, const DishLists &current)
{
    for (ImportedDish &imported : csv.dishes) {
        imported.duplicate = false;
        for (const FoodItem &dish : current[size_t(imported.meal)]) {
            if (dish.Name == imported.dish.Name) {
                imported.duplicate = true;
                break;
            }
        }
    }
}

DishLists importedLists(const DishLists &current, const DishCsv &csv, DuplicateChoice choice)
{
    DishLists lists = current;
    for (const ImportedDish &imported : csv.dishes) {
        QList<FoodItem> &meal = lists[size_t(imported.meal)];
        if (!imported.duplicate) {
            meal.append(imported.dish);
            continue;
        }
        if (choice == DuplicateChoice::Skip)
            continue;
        // Only the dishes the list held before: a new dish of the same name
        // from an earlier line is the file's own.
        const qsizetype own = current[size_t(imported.meal)].size();
        for (qsizetype k = 0; k < own; ++k) {
            if (meal[k].Name == imported.dish.Name)
                meal[k] = {meal[k].Name, imported.dish.Carb, imported.dish.Prot};
        }
    }
    return lists;
}

QByteArray dishListCsv(const DishLists &dishes)
{
    // CRLF ends every record, as spreadsheets expect; a line break inside a
    // quoted name is then plainly part of it.
    const char *const End = "\r\n";
    QByteArray csv = QByteArrayLiteral("meal,name,carbohydrate,protein") + End;
    for (int m = 0; m < MealCount; ++m) {
        for (const FoodItem &dish : dishes[size_t(m)]) {
            QString name = dish.Name;
            if (formulaSignAt(name) >= 0)
                name.prepend(FormulaGuard);
            csv += QString(Meals[size_t(m)].header).toUtf8() + ',' + csvField(name) + ',' +
                   numberText(dish.Carb).toUtf8() + ',' + numberText(dish.Prot).toUtf8() + End;
        }
    }
    return csv;
}
