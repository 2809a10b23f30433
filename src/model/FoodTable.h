#pragma once

#include "model/FoodItem.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

class QIODevice;

// The food table shipped with the program (resources/food-table.tsv, made by
// tools/food-table.sh): per 100 g of each food its carbohydrate, fibre and
// protein, and its household measures. UTF-8 text, fields separated by TAB:
//
//   # Plendrix food table 1<TAB>...      first line: the format and the source
//   <name> <carb> <fibre> <protein> [<measure> <grams>]...   one food a line
//
// Figures are grams with "." as the decimal point. The table is read only when
// it is first needed, and then searched at every keystroke: what the search
// needs of each name is worked out once, as the table is read.
struct FoodMeasure
{
    QString name; // "extra large", "cup, sliced", "4 oz"
    double grams = 0.0;
};

struct Food
{
    QString name;
    // Grams per 100 g of the food.
    double carb = 0.0;
    double fibre = 0.0;
    double prot = 0.0;
    QList<FoodMeasure> measures;
};

inline constexpr QLatin1StringView FoodTableResourceName("food-table.tsv");

// The ways a name and a query are compared: letter case and accents ignored
// ("Jalapeño" is "jalapeno"), words being runs of letters and digits.
QString foldedForSearch(QStringView text);
QList<QStringView> searchWords(QStringView folded);

class FoodTable
{
public:
    // The shipped table: its path in the resources folder.
    static QString installedPath();
    // Nothing when the table is missing, unreadable or damaged, with the
    // reason for a person in `reason` ("line 12 has no protein figure").
    static std::optional<FoodTable> load(const QString &path, QString *reason);
    static std::optional<FoodTable> read(QIODevice &device, QString *reason);

    int size() const { return int(m_foods.size()); }
    const Food &food(int index) const { return m_foods.at(index); }
    // The index of the food of that exact name, or -1.
    int indexOf(QStringView name) const;

    // The foods matching `query`, best first, at most `limit` of them. Each
    // word of the query must begin a word of the name, in any order; foods
    // matching only some of the words follow those matching all. Then come
    // names holding a query word as a whole word ("egg", "almonds" for
    // "almond") before those where it only begins one ("eggplant"), names
    // whose first word is matched, fewer words, commoner foods (more
    // household measures), shorter names.
    QList<int> search(QStringView query, int limit) const;

private:
    struct Word
    {
        qsizetype start; // in m_folded
        int length;
        int food;
    };
    struct Entry
    {
        int wordCount = 0;
        int firstWord = 0; // start of the name's first word in m_folded, or -1
        int firstLength = 0;
    };
    QStringView wordText(const Word &w) const
    {
        return QStringView(m_folded).mid(w.start, w.length);
    }
    void index();

    QList<Food> m_foods;
    // Every name folded, one after the other; the words of all names sorted
    // by their text, so that the words a query word begins are one range.
    QString m_folded;
    std::vector<Word> m_words;
    std::vector<Entry> m_entries;
};

// One row of a dish made from the table: a food and its amount, either grams
// (measure -1) or a count of one of the food's household measures.
struct RecipeRow
{
    int food = -1;
    double count = 100.0;
    int measure = -1;
};

// The grams a row weighs.
double rowGrams(const FoodTable &table, const RecipeRow &row);
// "30 g", "2 × extra large (56 g)": the row's amount as the window offers it.
QString amountText(const FoodTable &table, const RecipeRow &row);

struct DishFigures
{
    double carb = 0.0;
    double prot = 0.0;
};

// The sum of the rows. Net carbohydrate is each food's total less its fibre,
// never below 0: a food whose measured fibre exceeds its carbohydrate adds
// none, and takes none from the other foods.
DishFigures recipeFigures(const FoodTable &table, const QList<RecipeRow> &rows, bool net);
// One decimal, as shown: 6.501 is 6.5, 0.25 is 0.3.
double roundedToTenth(double value);
// The figures rounded as shown, ready to become a dish of the list.
FoodItem recipeDish(const QString &name, const DishFigures &figures);

// "Nuts, almonds (30 g)" for a single food, "Egg, whole, raw, fresh (2 ×
// extra large)" for a count of a measure; the first food's name for a recipe
// of several rows; empty for none.
QString proposedDishName(const FoodTable &table, const QList<RecipeRow> &rows);

// Whether carbohydrate is counted net (the default) or total, kept in the
// food table's own settings file (FoodTableFileName) in the data folder.
bool readCountsNet();
bool saveCountsNet(bool net, QString *error);
