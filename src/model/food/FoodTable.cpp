#include "model/food/FoodTable.h"

#include "model/files/DataFolder.h"
#include "model/files/NumberText.h"
#include "model/files/ProgramFiles.h"
#include "model/files/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string_view>
#include <utility>

namespace {

constexpr QLatin1StringView Signature("# Plendrix food table 1");
// The shipped table is under 1 MB; anything far larger is not it.
constexpr qint64 TableByteLimit = 16 * 1024 * 1024;

constexpr QLatin1StringView SettingsSignature("Plendrix food table settings");
constexpr QLatin1StringView NetLine("carbohydrate\tnet");
constexpr QLatin1StringView TotalLine("carbohydrate\ttotal");

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

// A figure of the table: a plain decimal number, finite and not negative.
std::optional<double> figure(QStringView text)
{
    bool ok = false;
    // Always "." as the decimal point, whatever the user's locale.
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return value;
}

// The reason the fields of one line are not a food, or an empty text.
QString damagedFood(const QList<QStringView> &fields, Food &food)
{
    if (fields.size() < 4)
        return QStringLiteral("it has fewer than the four fields of a food");
    if (fields.size() % 2 != 0)
        return QStringLiteral("a household measure has no weight");
    food.name = fields[0].trimmed().toString();
    if (food.name.isEmpty())
        return QStringLiteral("the food has no name");
    const char *what[] = {"carbohydrate", "fibre", "protein"};
    double *into[] = {&food.carb, &food.fibre, &food.prot};
    for (int k = 0; k < 3; ++k) {
        // The source measured fibre for fewer foods than the rest.
        if (k == 1 && fields[2].isEmpty()) {
            food.fibreGiven = false;
            continue;
        }
        const std::optional<double> value = figure(fields[k + 1]);
        if (!value || *value > 100.0)
            return QStringLiteral("its %1 is not a figure of grams in 100 g").arg(what[k]);
        *into[k] = *value;
    }
    for (qsizetype k = 4; k < fields.size(); k += 2) {
        FoodMeasure measure{fields[k].trimmed().toString(), 0.0};
        const std::optional<double> grams = figure(fields[k + 1]);
        if (measure.name.isEmpty() || !grams || *grams <= 0.0)
            return QStringLiteral("a household measure has no name or no weight in grams");
        measure.grams = *grams;
        food.measures.append(measure);
    }
    return {};
}

// Words are sorted and looked up by their UTF-16 code units: the order only
// has to put the words a prefix begins side by side, and the plain comparison
// is several times quicker than QStringView's.
std::u16string_view codeUnits(QStringView text)
{
    return {text.utf16(), size_t(text.size())};
}

// Plurals count as the same word: "almond" is whole in "almonds".
bool wholeWord(QStringView word, QStringView query)
{
    if (!word.startsWith(query))
        return false;
    const QStringView rest = word.sliced(query.size());
    return rest.isEmpty() || rest == u"s" || rest == u"es";
}

// Words of a name that make it something other than the plain food: a
// stand-in for it (substitutes, imitations, meatless), a food for someone
// else (babies, restaurants), or a packet to make it from.
constexpr QLatin1StringView MadeUpWords[] = {
    QLatin1StringView("substitute"),  QLatin1StringView("substitutes"),
    QLatin1StringView("imitation"),   QLatin1StringView("meatless"),
    QLatin1StringView("replacement"), QLatin1StringView("babyfood"),
    QLatin1StringView("infant"),      QLatin1StringView("restaurant"),
    QLatin1StringView("mix"),         QLatin1StringView("mixes"),
};
constexpr std::pair<QLatin1StringView, QLatin1StringView> MadeUpPairs[] = {
    {QLatin1StringView("baby"), QLatin1StringView("food")},
    {QLatin1StringView("fast"), QLatin1StringView("food")},
    {QLatin1StringView("fast"), QLatin1StringView("foods")},
};

// The table writes brands in capitals ("KRAFT", "McDONALD'S"): a word with
// three capitals in a row, but for the few abbreviations plain foods have.
bool brandWord(QStringView word)
{
    if (word == u"USDA" || word == u"NFS")
        return false;
    int run = 0;
    for (QChar c : word) {
        run = c.isUpper() ? run + 1 : 0;
        if (run == 3)
            return true;
    }
    return false;
}

bool madeUpFood(QStringView name, const QList<QStringView> &folded)
{
    for (qsizetype k = 0; k < folded.size(); ++k) {
        for (QLatin1StringView word : MadeUpWords) {
            if (folded[k] == word)
                return true;
        }
        for (const auto &[first, second] : MadeUpPairs) {
            if (folded[k] == first && k + 1 < folded.size() && folded[k + 1] == second)
                return true;
        }
    }
    const QList<QStringView> words = searchWords(name);
    return std::any_of(words.begin(), words.end(), brandWord);
}

// The food as it comes, its state a part of the name of its own ("Egg,
// whole, raw, fresh"), not a word of a description ("tahini, from raw and
// stone ground kernels").
bool rawFood(QStringView name)
{
    const QList<QStringView> parts = name.split(u',');
    return std::any_of(parts.begin() + 1, parts.end(), [](QStringView part) {
        return part.trimmed().compare(u"raw", Qt::CaseInsensitive) == 0;
    });
}

} // namespace

QString foldedForSearch(QStringView text)
{
    // Nearly every name is plain ASCII, which has nothing to decompose.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return text.toString().toLower();
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (!c.isMark())
            folded += c;
    }
    return folded.toCaseFolded();
}

QList<QStringView> searchWords(QStringView folded)
{
    QList<QStringView> words;
    qsizetype i = 0;
    while (i < folded.size()) {
        while (i < folded.size() && !isWordChar(folded[i]))
            ++i;
        const qsizetype start = i;
        while (i < folded.size() && isWordChar(folded[i]))
            ++i;
        if (i > start)
            words.append(folded.sliced(start, i - start));
    }
    return words;
}

QString FoodTable::installedPath()
{
    return QDir(myLib::resourcesFolder()).filePath(FoodTableResourceName);
}

std::optional<FoodTable> FoodTable::load(const QString &path, QString *reason)
{
    QFile file(path);
    if (!file.exists()) {
        if (reason)
            *reason = QStringLiteral("the file %1 is missing").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    if (!openRegularFile(file, TableByteLimit, reason))
        return std::nullopt;
    return read(file, reason);
}

std::optional<FoodTable> FoodTable::read(QIODevice &device, QString *reason)
{
    const auto refuse = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    // In pieces: one read of the whole limit would take its size in memory
    // whatever the file's.
    QByteArray bytes;
    while (bytes.size() <= TableByteLimit) {
        const QByteArray piece = device.read(256 * 1024);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > TableByteLimit)
        return refuse(QStringLiteral("it is far larger than a food table"));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return refuse(QStringLiteral("it is not UTF-8 text"));

    FoodTable table;
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    if (lines.isEmpty() || !lines.first().startsWith(Signature))
        return refuse(QStringLiteral("it does not begin as a Plendrix food table"));
    for (qsizetype n = 1; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        Food food;
        const QString why = damagedFood(line.split(u'\t'), food);
        if (!why.isEmpty())
            return refuse(QStringLiteral("line %1 is damaged: %2").arg(n + 1).arg(why));
        table.m_foods.append(std::move(food));
    }
    if (table.m_foods.isEmpty())
        return refuse(QStringLiteral("it holds no food"));
    table.index();
    return table;
}

void FoodTable::index()
{
    m_entries.assign(size_t(m_foods.size()), Entry{});
    m_words.clear();
    m_folded.clear();
    for (int f = 0; f < int(m_foods.size()); ++f) {
        const QString folded = foldedForSearch(m_foods[f].name);
        const qsizetype base = m_folded.size();
        m_folded += folded;
        Entry &entry = m_entries[size_t(f)];
        entry.firstWord = -1;
        const QList<QStringView> words = searchWords(folded);
        entry.madeUp = madeUpFood(m_foods[f].name, words);
        entry.raw = rawFood(m_foods[f].name);
        entry.oil = !words.isEmpty() && words.first() == u"oil";
        for (QStringView word : words) {
            const qsizetype start = base + (word.data() - folded.data());
            if (entry.wordCount++ == 0) {
                entry.firstWord = int(start);
                entry.firstLength = int(word.size());
            }
            m_words.push_back(Word{start, int(word.size()), f});
        }
    }
    std::sort(m_words.begin(), m_words.end(), [this](const Word &a, const Word &b) {
        const int order = codeUnits(wordText(a)).compare(codeUnits(wordText(b)));
        return order != 0 ? order < 0 : a.food < b.food;
    });
}

int FoodTable::indexOf(QStringView name) const
{
    for (int f = 0; f < size(); ++f) {
        if (m_foods[f].name == name)
            return f;
    }
    return -1;
}

QList<int> FoodTable::search(QStringView query, int limit) const
{
    const QString folded = foldedForSearch(query);
    QList<QStringView> queryWords = searchWords(folded);
    // A word typed twice counts once; at most 32 words are told apart.
    std::sort(queryWords.begin(), queryWords.end());
    queryWords.erase(std::unique(queryWords.begin(), queryWords.end()), queryWords.end());
    if (queryWords.size() > 32)
        queryWords.resize(32);
    if (queryWords.isEmpty() || limit <= 0)
        return {};

    // For each food, which query words begin one of its words, which are
    // whole words of it, and whether one begins its first word.
    struct Hit
    {
        quint32 begun = 0;
        quint32 whole = 0;
        bool first = false;
    };
    std::vector<Hit> hits(size_t(m_foods.size()));
    std::vector<int> found;
    for (qsizetype q = 0; q < queryWords.size(); ++q) {
        const QStringView word = queryWords[q];
        const quint32 bit = quint32(1) << q;
        auto it = std::lower_bound(m_words.begin(), m_words.end(), word,
                                   [this, word](const Word &w, QStringView) {
                                       return codeUnits(wordText(w)) < codeUnits(word);
                                   });
        for (; it != m_words.end() && wordText(*it).startsWith(word); ++it) {
            Hit &hit = hits[size_t(it->food)];
            if (hit.begun == 0)
                found.push_back(it->food);
            hit.begun |= bit;
            if (wholeWord(wordText(*it), word))
                hit.whole |= bit;
            if (it->start == m_entries[size_t(it->food)].firstWord)
                hit.first = true;
        }
    }

    // "Oil, walnut" is made of walnuts: a search for walnuts wants the nuts
    // first, one for oil the oils.
    const bool oilSought = std::any_of(queryWords.begin(), queryWords.end(), [](QStringView word) {
        return QStringView(u"oil").startsWith(word);
    });
    const auto plain = [&](const Entry &e) { return !e.madeUp && (!e.oil || oilSought); };
    const auto better = [&](int a, int b) {
        const Hit &ha = hits[size_t(a)];
        const Hit &hb = hits[size_t(b)];
        const int beganA = std::popcount(ha.begun), beganB = std::popcount(hb.begun);
        if (beganA != beganB)
            return beganA > beganB;
        const int wholeA = std::popcount(ha.whole), wholeB = std::popcount(hb.whole);
        if (wholeA != wholeB)
            return wholeA > wholeB;
        const Entry &ea = m_entries[size_t(a)];
        const Entry &eb = m_entries[size_t(b)];
        if (plain(ea) != plain(eb))
            return plain(ea);
        if (ea.raw != eb.raw)
            return ea.raw;
        if (ha.first != hb.first)
            return ha.first;
        if (ea.wordCount != eb.wordCount)
            return ea.wordCount < eb.wordCount;
        const qsizetype measuresA = m_foods[a].measures.size();
        const qsizetype measuresB = m_foods[b].measures.size();
        if (measuresA != measuresB)
            return measuresA > measuresB;
        if (m_foods[a].name.size() != m_foods[b].name.size())
            return m_foods[a].name.size() < m_foods[b].name.size();
        return a < b;
    };
    const size_t shown = std::min(found.size(), size_t(limit));
    std::partial_sort(found.begin(), found.begin() + qsizetype(shown), found.end(), better);
    return QList<int>(found.begin(), found.begin() + qsizetype(shown));
}

double rowGrams(const FoodTable &table, const RecipeRow &row)
{
    if (row.food < 0 || row.food >= table.size())
        return 0.0;
    const Food &food = table.food(row.food);
    if (row.measure < 0 || row.measure >= food.measures.size())
        return row.count;
    return row.count * food.measures[row.measure].grams;
}

int rowWithoutAmount(const FoodTable &table, const QList<RecipeRow> &rows)
{
    for (int k = 0; k < int(rows.size()); ++k) {
        const double grams = rowGrams(table, rows[k]);
        if (!(std::isfinite(grams) && grams > 0.0))
            return k;
    }
    return -1;
}

namespace {

// "2 × extra large", "0.5 fillet", "2 × 0.5 fillet": a measure whose name
// begins with its own number is an amount already.
QString countOfMeasure(const RecipeRow &row, const FoodMeasure &measure)
{
    const QString count = decimalText(row.count, 2);
    if (count == u"1" && !measure.name.isEmpty() && measure.name.front().isDigit())
        return measure.name;
    return QStringLiteral("%1 × %2").arg(count, measure.name);
}

const FoodMeasure *measureOf(const FoodTable &table, const RecipeRow &row)
{
    if (row.food < 0 || row.food >= table.size())
        return nullptr;
    const Food &food = table.food(row.food);
    if (row.measure < 0 || row.measure >= food.measures.size())
        return nullptr;
    return &food.measures[row.measure];
}

} // namespace

QString amountText(const FoodTable &table, const RecipeRow &row)
{
    if (row.food < 0 || row.food >= table.size())
        return {};
    const QString grams = decimalText(rowGrams(table, row), 2);
    if (const FoodMeasure *measure = measureOf(table, row))
        return QStringLiteral("%1 (%2 g)").arg(countOfMeasure(row, *measure), grams);
    return grams + QStringLiteral(" g");
}

DishFigures rowFigures(const FoodTable &table, const RecipeRow &row, bool net)
{
    if (row.food < 0 || row.food >= table.size())
        return {};
    const Food &food = table.food(row.food);
    const double share = rowGrams(table, row) / 100.0;
    const double carb = net ? std::max(0.0, food.carb - food.fibre) : food.carb;
    return DishFigures{carb * share, food.prot * share};
}

bool countsTotalForNet(const FoodTable &table, const RecipeRow &row, bool net)
{
    return net && row.food >= 0 && row.food < table.size() && !table.food(row.food).fibreGiven;
}

DishFigures recipeFigures(const FoodTable &table, const QList<RecipeRow> &rows, bool net)
{
    // Rounded row by row, as the rows are shown: 0.25 and 0.25 are shown
    // as 0.3 each, and a total of 0.5 would not be their sum.
    DishFigures sum;
    for (const RecipeRow &row : rows) {
        const DishFigures figures = rowFigures(table, row, net);
        sum.carb += roundedToTenth(figures.carb);
        sum.prot += roundedToTenth(figures.prot);
    }
    return sum;
}

double roundedToTenth(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    // The figures are sums of products of decimals: 1.05 may come out as
    // 1.0499999999999998. A margin far below what is shown keeps it 1.1.
    const double tenths = value * 10.0;
    return std::round(tenths + std::copysign(1e-9, tenths)) / 10.0;
}

FoodItem recipeDish(const QString &name, const DishFigures &figures)
{
    return FoodItem{name, float(roundedToTenth(figures.carb)), float(roundedToTenth(figures.prot))};
}

namespace {

// Kinds of food the table names first, followed by which one: in a dish
// the second part names the food ("almonds" of "Nuts, almonds"), or with
// the kind after it ("cheddar cheese" of "Cheese, cheddar").
constexpr QLatin1StringView KindsNamedBySecondPart[] = {
    QLatin1StringView("Fish"),      QLatin1StringView("Nuts"),     QLatin1StringView("Seeds"),
    QLatin1StringView("Spices"),    QLatin1StringView("Mollusks"), QLatin1StringView("Crustaceans"),
    QLatin1StringView("Game meat"),
};
constexpr QLatin1StringView KindsNamedAfter[] = {QLatin1StringView("Cheese"),
                                                 QLatin1StringView("Oil")};

// What a food is called among others: its name up to the first comma
// ("Egg" of "Egg, whole, raw, fresh"), or as said above.
QString shortName(const QString &name)
{
    const QList<QStringView> parts = QStringView(name).split(u',');
    const QStringView head = parts[0].trimmed();
    const QStringView which = parts.size() > 1 ? parts[1].trimmed() : QStringView();
    if (which.isEmpty())
        return head.toString();
    for (QLatin1StringView kind : KindsNamedBySecondPart) {
        if (head == kind)
            return which.toString();
    }
    for (QLatin1StringView kind : KindsNamedAfter) {
        if (head == kind && !which.contains(kind, Qt::CaseInsensitive))
            return which.toString() + u' ' + head.toString().toLower();
    }
    return head.toString();
}

// "butter" in the middle of a sentence, "KRAFT" and "McDONALD'S" as they are.
QString inSentence(const QString &name, bool first)
{
    if (name.isEmpty())
        return name;
    QString text = name;
    if (first) {
        text[0] = text[0].toUpper();
        return text;
    }
    qsizetype end = 1;
    while (end < text.size() && text[end].isLetter())
        ++end;
    const QStringView rest = QStringView(text).sliced(1, end - 1);
    if (std::none_of(rest.begin(), rest.end(), [](QChar c) { return c.isUpper(); }))
        text[0] = text[0].toLower();
    return text;
}

// "Egg, butter and spinach"; more than three, or too long a name, as "Egg,
// butter and 2 more".
QString namesInSentence(const QStringList &names)
{
    constexpr qsizetype Longest = 60;
    for (qsizetype shown = std::min<qsizetype>(names.size(), 3);; --shown) {
        QStringList words;
        for (qsizetype k = 0; k < shown; ++k)
            words << inSentence(names[k], k == 0);
        const qsizetype rest = names.size() - shown;
        if (rest > 0)
            words << QStringLiteral("%1 more").arg(rest);
        QString text = words.last();
        if (words.size() > 1) {
            words.removeLast();
            text = words.join(QStringLiteral(", ")) + QStringLiteral(" and ") + text;
        }
        if (text.size() <= Longest || shown <= 1)
            return text;
    }
}

} // namespace

QString proposedDishName(const FoodTable &table, const QList<RecipeRow> &rows)
{
    QStringList names;
    for (const RecipeRow &row : rows) {
        if (row.food < 0 || row.food >= table.size())
            continue;
        const QString name = shortName(table.food(row.food).name);
        const bool named = std::any_of(names.begin(), names.end(), [&](const QString &other) {
            return other.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!named)
            names << name;
    }
    if (names.isEmpty())
        return {};
    if (rows.size() > 1)
        return namesInSentence(names);
    const RecipeRow &row = rows.first();
    const Food &food = table.food(row.food);
    if (const FoodMeasure *measure = measureOf(table, row))
        return QStringLiteral("%1 (%2)").arg(food.name, countOfMeasure(row, *measure));
    return QStringLiteral("%1 (%2 g)").arg(food.name, decimalText(row.count, 2));
}

bool readCountsNet()
{
    const QString path = myLib::programFile(FoodTableFileName);
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (!openRegularFile(file, 4096, nullptr))
        return true;
    const QString text = QString::fromUtf8(file.read(4096));
    const QStringList lines = text.split(u'\n');
    // Anything but a clear "total" keeps the default.
    return !(lines.size() >= 2 && lines[0] == SettingsSignature && lines[1] == TotalLine);
}

bool saveCountsNet(bool net, QString *error)
{
    const QString path = myLib::programFile(FoodTableFileName);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("there is no data folder");
        return false;
    }
    const QByteArray bytes =
        (SettingsSignature + u'\n' + (net ? NetLine : TotalLine) + u'\n').toUtf8();
    return saveFile(
        path, [&](QIODevice &device) { device.write(bytes); }, error);
}
