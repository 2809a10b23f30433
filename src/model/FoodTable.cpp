/*
 * Loads the shipped food table into a list of Food records and builds a search index over their
 * names. The table is UTF-8, TAB-separated text whose first line must begin with Signature. read
 * refuses the whole table at the first damaged line. index then folds every name into the one
 * string m_folded and records each word as an offset, length and food, sorted by text, so that
 * search finds all the words a query word begins with one binary search. search marks the query
 * words each food matches in bit masks and ranks the foods with a partial sort. The free functions
 * turn recipe rows into grams, text and summed figures, and keep the net-or-total setting in a
 * small settings file.
 */
#include "model/FoodTable.h"

#include "model/DataFolder.h"
#include "model/ProgramFiles.h"
#include "model/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string_view>

namespace {

// read only checks that the first line starts with this. Anything after it on that line is
// ignored.
constexpr QLatin1StringView Signature("# Plendrix food table 1");
// The shipped table is under 1 MB; anything far larger is not it.
constexpr qint64 TableByteLimit = 16 * 1024 * 1024;

constexpr QLatin1StringView SettingsSignature("Plendrix food table settings");
constexpr QLatin1StringView NetLine("carbohydrate\tnet");
// readCountsNet switches to total only when the settings file has exactly this as its second line;
// saveCountsNet writes either this or NetLine.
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
    // NaN, infinities and negatives are refused here. Callers add their own bounds: at most 100
    // for a figure per 100 g, and above 0 for a measure's grams.
    if (!ok || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return value;
}

// The reason the fields of one line are not a food, or an empty text.
QString damagedFood(const QList<QStringView> &fields, Food &food)
{
    // A food is a name, three figures, then name-and-grams pairs, so a valid line has an even
    // field count of at least 4. Five fields means a measure without its weight.
    if (fields.size() < 4)
        return QStringLiteral("it has fewer than the four fields of a food");
    if (fields.size() % 2 != 0)
        return QStringLiteral("a household measure has no weight");
    food.name = fields[0].trimmed().toString();
    if (food.name.isEmpty())
        return QStringLiteral("the food has no name");
    const char *what[] = {"carbohydrate", "fibre", "protein"};
    double *into[] = {&food.carb, &food.fibre, &food.prot};
    // Fields 1 to 3 map in order onto carb, fibre and prot through the parallel arrays `what` and
    // `into`. Each must be at most 100, being grams per 100 g.
    for (int k = 0; k < 3; ++k) {
        const std::optional<double> value = figure(fields[k + 1]);
        if (!value || *value > 100.0)
            return QStringLiteral("its %1 is not a figure of grams in 100 g").arg(what[k]);
        *into[k] = *value;
    }
    // k walks the pairs at fields 4 and 5, 6 and 7, and so on. The even count checked above keeps
    // k + 1 in range.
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

// Trailing zeros go: "2", "1.5", "0.25".
QString plainNumber(double value)
{
    QString text = QString::number(value, 'f', 2);
    // The '.' test keeps whole numbers intact. 2.0 gives "2.00", then "2.0", "2.", "2"; 1.5 gives
    // "1.50", then "1.5"; but "100" has no '.' here because 'f' with 2 gives "100.00", which stops
    // at "100".
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text;
}

// Words are sorted and looked up by their UTF-16 code units: the order only
// has to put the words a prefix begins side by side, and the plain comparison
// is several times quicker than QStringView's.
std::u16string_view codeUnits(QStringView text)
{
    // The result views the same buffer without copying, so it is valid only while `text` lives.
    return {text.utf16(), size_t(text.size())};
}

// Plurals count as the same word: "almond" is whole in "almonds".
bool wholeWord(QStringView word, QStringView query)
{
    // For the query "almond", the word "almonds" leaves "s" and counts as whole, while "almondine"
    // leaves "ine" and only begins with it.
    if (!word.startsWith(query))
        return false;
    const QStringView rest = word.sliced(query.size());
    return rest.isEmpty() || rest == u"s" || rest == u"es";
}

} // namespace

QString foldedForSearch(QStringView text)
{
    // Nearly every name is plain ASCII, which has nothing to decompose.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return text.toString().toLower();
    // NFKD splits an accented letter into its base and a combining mark, for example ñ into n plus
    // a tilde. Dropping the marks and case-folding then makes "Jalapeño" and "jalapeno" equal.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (!c.isMark())
            folded += c;
    }
    return folded.toCaseFolded();
}

// The words are views into `folded`, so the caller must keep that string alive while using them.
// For example, "nuts, almonds (raw)" gives "nuts", "almonds" and "raw".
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
    // The missing file is checked first so that its reason names the path rather than an open
    // failure.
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
    // The loop stops once the bytes exceed the limit, so at most one 256 KiB piece beyond it is
    // ever held.
    while (bytes.size() <= TableByteLimit) {
        const QByteArray piece = device.read(256 * 1024);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > TableByteLimit)
        return refuse(QStringLiteral("it is far larger than a food table"));
    // The whole buffer is decoded at once. Any invalid UTF-8 sequence sets hasError and refuses
    // the table.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return refuse(QStringLiteral("it is not UTF-8 text"));

    FoodTable table;
    // CRLF lines lose their CR below. Empty lines, including the one after a final newline, are
    // skipped.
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
    // Entries and words refer to foods by position, so indexing must wait until m_foods is
    // complete.
    table.index();
    return table;
}

void FoodTable::index()
{
    // All the index state is rebuilt from scratch. assign resets every entry's wordCount to 0, and
    // firstWord stays -1 for a name with no words.
    m_entries.assign(size_t(m_foods.size()), Entry{});
    m_words.clear();
    m_folded.clear();
    for (int f = 0; f < int(m_foods.size()); ++f) {
        const QString folded = foldedForSearch(m_foods[f].name);
        const qsizetype base = m_folded.size();
        m_folded += folded;
        Entry &entry = m_entries[size_t(f)];
        entry.firstWord = -1;
        for (QStringView word : searchWords(folded)) {
            // word.data() points into `folded`, so its distance from folded.data() plus base gives
            // the word's offset in m_folded. If "egg, raw" follows 10 characters of earlier names,
            // "raw" starts at 10 + 5 = 15.
            const qsizetype start = base + (word.data() - folded.data());
            if (entry.wordCount++ == 0) {
                entry.firstWord = int(start);
                entry.firstLength = int(word.size());
            }
            m_words.push_back(Word{start, int(word.size()), f});
        }
    }
    // Equal words are grouped and ordered by food index, which makes the order fully
    // deterministic.
    std::sort(m_words.begin(), m_words.end(), [this](const Word &a, const Word &b) {
        const int order = codeUnits(wordText(a)).compare(codeUnits(wordText(b)));
        return order != 0 ? order < 0 : a.food < b.food;
    });
}

int FoodTable::indexOf(QStringView name) const
{
    // This is a linear scan with an exact, case-sensitive comparison. Folding plays no part here.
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
        // Every word that begins with `word` sorts at or after it and before any word that does
        // not, so the range starts here. For "egg", the run "egg", "eggplant", "eggs" ends at a
        // word such as "elder".
        auto it = std::lower_bound(m_words.begin(), m_words.end(), word,
                                   [this, word](const Word &w, QStringView) {
                                       return codeUnits(wordText(w)) < codeUnits(word);
                                   });
        for (; it != m_words.end() && wordText(*it).startsWith(word); ++it) {
            Hit &hit = hits[size_t(it->food)];
            // A food enters `found` the first time any bit is set for it, so each food appears
            // once.
            if (hit.begun == 0)
                found.push_back(it->food);
            hit.begun |= bit;
            if (wholeWord(wordText(*it), word))
                hit.whole |= bit;
            // A match counts as the first word only when its offset equals the name's recorded
            // first-word offset.
            if (it->start == m_entries[size_t(it->food)].firstWord)
                hit.first = true;
        }
    }

    // Foods are ranked in order by more query words begun, then more whole-word matches, then a
    // matched first word, then fewer words, then more measures, then a shorter name, and finally
    // the lower index, so no two foods tie.
    const auto better = [&](int a, int b) {
        const Hit &ha = hits[size_t(a)];
        const Hit &hb = hits[size_t(b)];
        const int beganA = std::popcount(ha.begun), beganB = std::popcount(hb.begun);
        if (beganA != beganB)
            return beganA > beganB;
        const int wholeA = std::popcount(ha.whole), wholeB = std::popcount(hb.whole);
        if (wholeA != wholeB)
            return wholeA > wholeB;
        if (ha.first != hb.first)
            return ha.first;
        const Entry &ea = m_entries[size_t(a)];
        const Entry &eb = m_entries[size_t(b)];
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
    // Only the first `shown` foods are put in order; the rest of `found` is left unsorted.
    const size_t shown = std::min(found.size(), size_t(limit));
    std::partial_sort(found.begin(), found.begin() + qsizetype(shown), found.end(), better);
    return QList<int>(found.begin(), found.begin() + qsizetype(shown));
}

double rowGrams(const FoodTable &table, const RecipeRow &row)
{
    // A food out of range weighs 0 g. Without a valid measure, count is the grams themselves. For
    // example, count 30 with measure -1 weighs 30 g, while count 2 of a 28 g measure weighs 56 g.
    if (row.food < 0 || row.food >= table.size())
        return 0.0;
    const Food &food = table.food(row.food);
    if (row.measure < 0 || row.measure >= food.measures.size())
        return row.count;
    return row.count * food.measures[row.measure].grams;
}

QString amountText(const FoodTable &table, const RecipeRow &row)
{
    const double grams = rowGrams(table, row);
    if (row.food < 0 || row.food >= table.size())
        return {};
    const Food &food = table.food(row.food);
    if (row.measure < 0 || row.measure >= food.measures.size())
        return plainNumber(grams) + QStringLiteral(" g");
    return QStringLiteral("%1 × %2 (%3 g)")
        .arg(plainNumber(row.count), food.measures[row.measure].name, plainNumber(grams));
}

DishFigures recipeFigures(const FoodTable &table, const QList<RecipeRow> &rows, bool net)
{
    DishFigures sum;
    for (const RecipeRow &row : rows) {
        if (row.food < 0 || row.food >= table.size())
            continue;
        const Food &food = table.food(row.food);
        // The figures are per 100 g, so 30 g of a food with carb 20 and fibre 12 adds, counted
        // net, max(0, 8) × 0.3 = 2.4 g.
        const double share = rowGrams(table, row) / 100.0;
        const double carb = net ? std::max(0.0, food.carb - food.fibre) : food.carb;
        sum.carb += carb * share;
        sum.prot += food.prot * share;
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
    // copysign moves a negative value away from zero just as it does a positive one, and
    // std::round takes halves away from zero. So 10.499999999999998 becomes 10.500000001, which
    // rounds to 11 and gives 1.1.
    return std::round(tenths + std::copysign(1e-9, tenths)) / 10.0;
}

FoodItem recipeDish(const QString &name, const DishFigures &figures)
{
    return FoodItem{name, float(roundedToTenth(figures.carb)), float(roundedToTenth(figures.prot))};
}

QString proposedDishName(const FoodTable &table, const QList<RecipeRow> &rows)
{
    // Only the first row's food names the dish. Empty rows or a first food out of range give an
    // empty name.
    if (rows.isEmpty() || rows.first().food < 0 || rows.first().food >= table.size())
        return {};
    const RecipeRow &row = rows.first();
    const Food &food = table.food(row.food);
    if (rows.size() > 1)
        return food.name;
    if (row.measure < 0 || row.measure >= food.measures.size())
        return QStringLiteral("%1 (%2 g)").arg(food.name, plainNumber(row.count));
    return QStringLiteral("%1 (%2 × %3)")
        .arg(food.name, plainNumber(row.count), food.measures[row.measure].name);
}

bool readCountsNet()
{
    const QString path = myLib::programFile(FoodTableFileName);
    // Without a data folder or a readable file, the default of net holds. Only the first 4096
    // bytes are read.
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
    // The settings file is two lines: the signature, then the net or total line.
    const QByteArray bytes =
        (SettingsSignature + u'\n' + (net ? NetLine : TotalLine) + u'\n').toUtf8();
    return saveFile(
        path, [&](QIODevice &device) { device.write(bytes); }, error);
}
