// Any bytes read as a food table, then searched with the query that follows a
// NUL byte, if any: a table is refused or holds only figures a dish can be made of, and
// the search answers with distinct foods of the table, each matching a word.
#include "FuzzSupport.h"
#include "model/FoodTable.h"

#include <cmath>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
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
    require(table->size() > 0, "a table holds a food");
    for (int f = 0; f < table->size(); ++f) {
        const Food &food = table->food(f);
        require(!food.name.trimmed().isEmpty(), "every food has a name");
        for (double value : {food.carb, food.fibre, food.prot})
            require(std::isfinite(value) && value >= 0.0 && value <= 100.0,
                    "figures are grams in 100 g");
        for (const FoodMeasure &measure : food.measures)
            require(std::isfinite(measure.grams) && measure.grams > 0.0, "measures weigh");
        const DishFigures figures = recipeFigures(*table, {RecipeRow{f, 250.0, -1}}, true);
        require(figures.carb >= 0.0 && figures.carb <= 250.0, "net carbohydrate is never below 0");
    }

    const QList<QStringView> words = searchWords(foldedForSearch(query));
    const QList<int> found = table->search(query, 20);
    require(found.size() <= 20, "the limit is kept");
    require(std::set<int>(found.begin(), found.end()).size() == size_t(found.size()),
            "no food is found twice");
    for (int f : found) {
        require(f >= 0 && f < table->size(), "found foods are of the table");
        const QString name = foldedForSearch(table->food(f).name);
        bool matched = false;
        for (QStringView nameWord : searchWords(name)) {
            for (QStringView word : words)
                matched = matched || nameWord.startsWith(word);
        }
        require(matched, "a found food has a word a query word begins");
    }
    return 0;
}
