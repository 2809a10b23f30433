#include "model/food/DishCsv.h"

#include "model/files/NumberText.h"
#include "model/files/SafeWrite.h"
#include "model/food/CsvText.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <tuple>

namespace {

constexpr int ColumnCount = 4;

// The separators a file may use, in the order that wins a tie.
constexpr std::array<QChar, 3> Separators{u'\t', u';', u','};

// The first `count` records.
QList<CsvRecord> firstRecords(QStringView text, QChar separator, qsizetype count)
{
    QList<CsvRecord> records;
    readCsvRecords(text, separator, [&](CsvRecord &record) {
        records.append(std::move(record));
        return records.size() < count;
    });
    return records;
}

// The fields of a record less the empty ones at its end beyond the four of a
// dish: those are what a spreadsheet writes for empty columns beside the
// table, not columns of the dish.
qsizetype fieldCount(const QStringList &fields)
{
    qsizetype count = fields.size();
    while (count > ColumnCount && fields[count - 1].isEmpty())
        --count;
    return count;
}

bool isEmptyRecord(const CsvRecord &record)
{
    for (const QString &field : record.fields) {
        if (!field.isEmpty())
            return false;
    }
    return !record.unclosedQuote;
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
    TooLarge
};

// An amount as a whole field: a number and nothing else, with a decimal
// point or a decimal comma, as a spreadsheet of any locale writes it.
Amount readCsvAmount(const QString &field, float *amount)
{
    if (field.isEmpty())
        return Amount::Missing;
    const NumberSpelling number = spellNumber(field, DecimalMark::PointOrComma);
    if (number.end == 0 || number.end != field.size())
        return Amount::NotANumber;
    bool ok = false;
    double value = QByteArray::fromStdString(number.cText).toDouble(&ok);
    // Too small for any precision is no amount worth keeping apart from 0.
    if (!ok && value == 0.0)
        ok = true;
    // Kept as the list keeps amounts: in single precision, like readAmount.
    const float kept = float(value);
    if (!ok || !std::isfinite(value) || !std::isfinite(kept))
        return Amount::TooLarge;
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
    return read == Amount::Read || read == Amount::TooLarge;
}

QString mealNames()
{
    QStringList names;
    for (const MealInfo &meal : Meals)
        names << QString(meal.rebuiltRow0);
    return names.mid(0, MealCount - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           names.constLast();
}

QString nameFromField(QString field)
{
    field = withoutFormulaGuard(std::move(field));
    // As the list file writes them: no name may split its dish line.
    for (QChar &c : field) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return field;
}

// The dish of a record, or the reason it gives none in `reason` unless that
// is null: past the refusals anyone reads, none is worded at all.
std::optional<ImportedDish> dishOf(const CsvRecord &record, QChar separator, QString *reason)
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
    const QStringList &fields = record.fields;
    const qsizetype count = fieldCount(fields);
    if (count != ColumnCount) {
        return refuse([&] {
            QString why =
                QStringLiteral("it has %1 %2 where 4 are needed: meal, name, carbohydrate "
                               "and protein")
                    .arg(count)
                    .arg(count == 1 ? QStringLiteral("field") : QStringLiteral("fields"));
            if (separator == u',' && count > ColumnCount)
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
    // A list may hold a dish without a name, and its export writes the name
    // as "" then; an empty cell is a name left out.
    if (!record.quoted.value(1) && dish.dish.Name.trimmed().isEmpty())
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
bool isHeader(const CsvRecord &record)
{
    if (record.unclosedQuote || record.fields.isEmpty())
        return false;
    if (mealForCsvName(record.fields[0]) >= 0)
        return false;
    return !isAmount(record.fields.value(2).trimmed()) &&
           !isAmount(record.fields.value(3).trimmed());
}

// The separator the file uses: the one whose first records give the most
// dishes, then have the most meals in their first field, then the most
// records of four fields; on a tie TAB, then semicolon, then comma, as a
// semicolon or a TAB is rarely part of a name while a comma often is.
QChar detectSeparator(QStringView text)
{
    constexpr qsizetype Sample = 50;
    QChar best = u',';
    std::tuple<int, int, int> bestFit{-1, -1, -1};
    for (QChar separator : Separators) {
        std::tuple<int, int, int> fit{0, 0, 0};
        qsizetype seen = 0;
        readCsvRecords(text, separator, [&](const CsvRecord &record) {
            std::get<0>(fit) += dishOf(record, separator, nullptr) ? 1 : 0;
            std::get<1>(fit) += mealForCsvName(record.fields.constFirst()) >= 0 ? 1 : 0;
            std::get<2>(fit) += fieldCount(record.fields) == ColumnCount ? 1 : 0;
            return ++seen < Sample;
        });
        if (fit > bestFit) {
            best = separator;
            bestFit = fit;
        }
    }
    if (bestFit != std::tuple<int, int, int>{0, 0, 0})
        return best;
    // No record has four fields or a meal: the separator of the first line
    // that has any.
    for (const CsvRecord &record : firstRecords(text, u'\n', Sample)) {
        const QString &line = record.fields.constFirst();
        qsizetype most = 0;
        for (QChar separator : Separators) {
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

// Whether the first line that is not blank gives a dish with any separator:
// such a line is never the column headings, whichever separator the rest of
// the file has.
bool firstLineGivesDish(QStringView text)
{
    for (QChar separator : Separators) {
        bool dish = false;
        readCsvRecords(text, separator, [&](CsvRecord &record) {
            if (isEmptyRecord(record))
                return true;
            dish = dishOf(record, separator, nullptr).has_value();
            return false;
        });
        if (dish)
            return true;
    }
    return false;
}

// Why a file of text gives no dish at all, its first refusal or its headings
// named, so that no line of it is passed over without a word.
QString noDishReason(const DishCsv &csv)
{
    if (csv.refusedCount > 0)
        return QStringLiteral("none of its lines gives a dish (line %1: %2)")
            .arg(csv.refused.constFirst().line)
            .arg(csv.refused.constFirst().reason);
    if (csv.headerLine > 0)
        return QStringLiteral("it holds no line with a dish, only the column headings on line %1")
            .arg(csv.headerLine);
    return QStringLiteral("it holds no line with a dish");
}

// Whether `name` is `known`, letter case and spaces ignored. Asked for every
// line of a file, it compares in place.
bool sameIgnoringSpaces(QStringView name, QLatin1StringView known)
{
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        while (i < name.size() && name[i].isSpace())
            ++i;
        while (j < known.size() && known[j] == u' ')
            ++j;
        if (i == name.size() || j == known.size())
            return i == name.size() && j == known.size();
        if (name[i].toCaseFolded() != QChar(known[j]).toCaseFolded())
            return false;
        ++i;
        ++j;
    }
}

} // namespace

int mealForCsvName(QStringView name)
{
    for (int m = 0; m < MealCount; ++m) {
        for (QLatin1StringView known :
             {Meals[m].header, Meals[m].initialRow0, Meals[m].rebuiltRow0}) {
            if (sameIgnoringSpaces(name, known))
                return m;
        }
    }
    return -1;
}

DishCsv readDishCsv(const QByteArray &bytes)
{
    DishCsv csv;
    const std::optional<QString> text = csvFileText(bytes, &csv.windows1252, &csv.refusal);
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
    bool binary = false;
    readCsvRecords(
        body, csv.separator,
        [&](CsvRecord &record) {
            if (record.strayNul) {
                binary = true;
                return false;
            }
            if (isEmptyRecord(record))
                return true;
            if (first && isHeader(record) && !firstLineGivesDish(body)) {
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
    if (binary) {
        csv = DishCsv();
        csv.refusal = QStringLiteral("it is not text: it holds NUL bytes, as programs and "
                                     "pictures do");
    } else if (csv.dishes.isEmpty()) {
        csv.refusal = noDishReason(csv);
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

QByteArray dishListCsv(const DishLists &dishes, const CsvForm &form)
{
    QByteArray csv = csvStart({QStringLiteral("meal"), QStringLiteral("name"),
                               QStringLiteral("carbohydrate"), QStringLiteral("protein")},
                              form);
    for (int m = 0; m < MealCount; ++m) {
        const QByteArray meal = csvField(Meals[size_t(m)].header, form);
        for (const FoodItem &dish : dishes[size_t(m)])
            csv += csvRow({meal, csvField(dish.Name, form), csvNumber(dish.Carb, form),
                           csvNumber(dish.Prot, form)},
                          form);
    }
    return csv;
}
