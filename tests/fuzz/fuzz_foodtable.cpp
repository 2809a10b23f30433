// The food table. An input whose first byte is odd is the rest taken as a
// query for foods of the shipped table, read once: the table is far too
// large to read per input, and only real names show the search at work. An
// input whose first byte is even is a small table of its own, searched with
// the query that follows a NUL byte, if any: a table is refused with a reason
// or holds only figures a dish can be made of.
//
// Either way the search answers with distinct foods of the table, no more
// than the limit; each has a word a query word begins; every such food is
// found while the limit leaves room; and those matching every word of the
// query come first. What ranks foods within those groups is the search's own
// and is not checked here.
#include "FuzzSupport.h"
#include "model/food/FoodTable.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

// Every name's words, and all of them sorted, so that the foods a query word
// begins a word of are one range: worked out from the names alone, not from
// the table's own index.
class NameWords
{
public:
    explicit NameWords(const FoodTable &table)
    {
        m_folded.reserve(size_t(table.size()));
        for (int f = 0; f < table.size(); ++f) {
            m_folded.push_back(foldedForSearch(table.food(f).name));
            m_nameWords.push_back(searchWords(m_folded.back()));
            for (QStringView word : m_nameWords.back())
                m_words.emplace_back(word, f);
        }
        std::sort(m_words.begin(), m_words.end());
    }

    const QList<QStringView> &of(int food) const { return m_nameWords[size_t(food)]; }

    // How many of `words` begin a word of each food's name.
    std::vector<int> matches(const QList<QStringView> &words) const
    {
        std::vector<int> count(m_folded.size(), 0);
        // The last word counted for each food: a word may begin several of
        // its words.
        std::vector<qsizetype> counted(m_folded.size(), -1);
        for (qsizetype q = 0; q < words.size(); ++q) {
            const QStringView word = words[q];
            auto it = std::lower_bound(m_words.begin(), m_words.end(), std::pair{word, 0});
            for (; it != m_words.end() && it->first.startsWith(word); ++it) {
                const size_t f = size_t(it->second);
                if (counted[f] != q) {
                    counted[f] = q;
                    ++count[f];
                }
            }
        }
        return count;
    }

private:
    std::vector<QString> m_folded;
    std::vector<QList<QStringView>> m_nameWords; // of m_folded, per food
    std::vector<std::pair<QStringView, int>> m_words;
};

// One food in eight of the shipped table, a thousand real names from all
// over it, read once. Reading and indexing all of it takes a second of one
// core under the sanitizers, which beside the tests on a loaded machine was
// the whole half minute; a thousand names show the search as well.
const FoodTable &shippedTable()
{
    static const FoodTable table = [] {
        QFile file(QStringLiteral(PLENDRIX_SHIPPED_FOOD_TABLE));
        require(file.open(QIODevice::ReadOnly), "the shipped food table opens");
        const QList<QByteArray> lines = file.readAll().split('\n');
        QByteArray some = lines.first() + '\n';
        for (qsizetype k = 1; k < lines.size(); k += 8) {
            if (!lines[k].isEmpty())
                some += lines[k] + '\n';
        }
        QString reason;
        std::optional<FoodTable> read =
            readBytes(some, [&](QIODevice &device) { return FoodTable::read(device, &reason); });
        if (!read) {
            std::fprintf(stderr, "the shipped food table: %s\n", qPrintable(reason));
            std::abort();
        }
        return std::move(*read);
    }();
    return table;
}

const NameWords &shippedWords()
{
    static const NameWords words(shippedTable());
    return words;
}

void requireSoundFoods(const FoodTable &table)
{
    require(table.size() > 0, "a table holds a food");
    for (int f = 0; f < table.size(); ++f) {
        const Food &food = table.food(f);
        require(!food.name.trimmed().isEmpty(), "every food has a name");
        for (double value : {food.carb, food.fibre, food.prot})
            require(std::isfinite(value) && value >= 0.0 && value <= 100.0,
                    "figures are grams in 100 g");
        for (const FoodMeasure &measure : food.measures)
            require(std::isfinite(measure.grams) && measure.grams > 0.0, "measures weigh");
        const DishFigures figures = recipeFigures(table, {RecipeRow{f, 250.0, -1}}, true);
        require(figures.carb >= 0.0 && figures.carb <= 250.0, "net carbohydrate is never below 0");
    }
}

void requireSoundSearch(const FoodTable &table, const NameWords &names, const QString &query,
                        int limit)
{
    const QString folded = foldedForSearch(query);
    QList<QStringView> words = searchWords(folded);
    const QList<int> found = table.search(query, limit);
    require(found.size() <= limit, "the limit is kept");
    require(std::set<int>(found.begin(), found.end()).size() == size_t(found.size()),
            "no food is found twice");
    for (int f : found) {
        require(f >= 0 && f < table.size(), "found foods are of the table");
        bool matched = false;
        for (QStringView nameWord : names.of(f)) {
            for (QStringView word : words)
                matched = matched || nameWord.startsWith(word);
        }
        require(matched, "a found food has a word a query word begins");
    }

    // Past 32 different words the search tells no more apart.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    if (words.size() > 32)
        return;
    const std::vector<int> count = names.matches(words);
    const auto all = [&](int f) { return count[size_t(f)] == words.size(); };
    const qsizetype matching =
        std::count_if(count.begin(), count.end(), [](int c) { return c > 0; });
    const qsizetype matchingAll =
        std::count_if(count.begin(), count.end(), [&](int c) { return c == words.size(); });
    require(found.size() == std::min<qsizetype>(limit, matching),
            "every food a query word begins a word of is found, up to the limit");
    const auto firstPartial = std::find_if_not(found.begin(), found.end(), all);
    require(std::none_of(firstPartial, found.end(), all) &&
                firstPartial - found.begin() == std::min(found.size(), matchingAll),
            "the foods matching every word come first");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Queries are typed, and a small table shows the reader every path a
    // large one does at a fraction of the cost.
    defaultMaxLen(argc, argv, "-max_len=1024");
    shippedWords();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The window shows 200.
    const int limit = std::array{20, 1, 200, 3}[(data[0] >> 1) % 4];
    const QByteArray input = fuzzBytes(data + 1, size - 1);
    if ((data[0] & 1) != 0) {
        requireSoundSearch(shippedTable(), shippedWords(), QString::fromUtf8(input), limit);
        return 0;
    }

    const qsizetype nul = input.indexOf('\0');
    const QByteArray bytes = nul < 0 ? input : input.first(nul);
    const QString query = nul < 0 ? QString() : QString::fromUtf8(input.sliced(nul + 1));
    QString reason;
    const std::optional<FoodTable> table =
        readBytes(bytes, [&](QIODevice &device) { return FoodTable::read(device, &reason); });
    if (!table) {
        require(!reason.isEmpty(), "a refused table says why");
        return 0;
    }
    requireSoundFoods(*table);
    requireSoundSearch(*table, NameWords(*table), query, limit);
    return 0;
}
