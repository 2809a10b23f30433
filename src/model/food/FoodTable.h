#pragma once

#include "model/list/FoodItem.h"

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
// Figures are grams with "." as the decimal point. The fibre field is empty
// where the source gives no fibre figure, which is not a measured 0: such a
// food counts its whole carbohydrate as net, and the window says so. Earlier
// tables, with a figure everywhere, read as before. The table is read only when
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
    // False where the source gives no fibre figure (fibre is then 0).
    bool fibreGiven = true;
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
    // "almond") before those where it only begins one ("eggplant"); the plain
    // food before a stand-in or a made-up food (substitutes, imitations,
    // meatless, baby and restaurant foods, prepared mixes, brands, and the
    // oil of a food unless oil is asked for); raw foods; names whose first
    // word is matched, fewer words, commoner foods (more household
    // measures), shorter names.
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
        // Not the food itself but something standing in for it or made of
        // it, which a search for the food should not offer first.
        bool madeUp = false;
        bool raw = false;
        bool oil = false; // "Oil, walnut"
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
// The first row that weighs nothing (a count of 0, or of an unknown food),
// or -1: such a row adds nothing to a dish and must not make one.
int rowWithoutAmount(const FoodTable &table, const QList<RecipeRow> &rows);
// "30 g", "2 × extra large (112 g)", "0.5 fillet (178 g)": the row's amount
// as the window offers it. A measure that begins with its own number is not
// counted once more ("1 × 0.5 fillet").
QString amountText(const FoodTable &table, const RecipeRow &row);

struct DishFigures
{
    double carb = 0.0;
    double prot = 0.0;
};

// One row's figures, unrounded. Net carbohydrate is the food's total less
// its fibre, never below 0: a food whose measured fibre exceeds its
// carbohydrate adds none, and takes none from the other foods. A food the
// table gives no fibre for counts its total.
DishFigures rowFigures(const FoodTable &table, const RecipeRow &row, bool net);
// Whether the row counts its total carbohydrate although net is asked for,
// for want of a fibre figure.
bool countsTotalForNet(const FoodTable &table, const RecipeRow &row, bool net);
// The dish: the sum of its rows each rounded to a tenth as they are shown,
// so that the rows add up to the dish's figures.
DishFigures recipeFigures(const FoodTable &table, const QList<RecipeRow> &rows, bool net);
// One decimal, as shown: 6.501 is 6.5, 0.25 is 0.3.
double roundedToTenth(double value);
// The figures rounded as shown, ready to become a dish of the list.
FoodItem recipeDish(const QString &name, const DishFigures &figures);

// "Nuts, almonds (30 g)" for a single food, "Egg, whole, raw, fresh (2 ×
// extra large)" for a count of a measure; for several foods their short
// names ("Egg, butter and spinach", "Egg, almonds and 2 more"); empty for
// none.
QString proposedDishName(const FoodTable &table, const QList<RecipeRow> &rows);

// Whether carbohydrate is counted net (the default) or total, kept in the
// food table's own settings file (FoodTableFileName) in the data folder.
bool readCountsNet();
bool saveCountsNet(bool net, QString *error);
