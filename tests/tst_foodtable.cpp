// The food table: the shipped table read back, the search order (the plain
// food first), amounts, net and total carbohydrate with the rounding shown,
// foods without a fibre figure, recipes adding up as shown, the proposed
// names, damaged tables refused and the remembered net/total choice.

#include "TestFiles.h"
#include "model/files/DataFolder.h"
#include "model/files/NumberText.h"
#include "model/files/ProgramFiles.h"
#include "model/food/FoodTable.h"

#include <QBuffer>
#include <QTest>

namespace {

// Hands the bytes to FoodTable::read through readBytes and returns what read returns, so the tests
// can parse a table held in memory. When reason is given, it receives read's explanation of a
// refusal, which damaged() checks.
std::optional<FoodTable> tableOf(const QByteArray &bytes, QString *reason = nullptr)
{
    return readBytes(bytes, [&](QIODevice &file) { return FoodTable::read(file, reason); });
}

// Round figures, so the arithmetic can be followed by hand. Bran has more
// fibre than carbohydrate, as a few measured foods have; the vinegar has no
// fibre figure at all; the salmon's measure begins with its own number.
const QByteArray SmallTable = "# Plendrix food table 1\tsmall\n"
                              "Nuts, almonds\t21.67\t12.2\t21.22\toz\t28.35\n"
                              "Egg, whole, raw, fresh\t0.72\t0\t12.56\textra large\t56\tlarge\t50\n"
                              "Butter, salted\t0.06\t0\t0.85\ttbsp\t14.2\n"
                              "Spinach, raw\t3.63\t2.2\t2.86\tcup\t30\n"
                              "Bran, odd\t4.6\t5\t15.6\n"
                              "Vinegar, balsamic\t17.03\t\t0.49\ttbsp\t16\n"
                              "Fish, salmon, raw\t0\t0\t20\t0.5 fillet\t178\n";

} // namespace

// Each test slot reads two tables that initTestCase loads once. The slots dereference m_shipped
// and m_small without checking them, which relies on QtTest skipping the remaining slots when
// initTestCase fails.
class TestFoodTable : public QObject
{
    Q_OBJECT

private:
    // The installed table, with thousands of foods. The search, plain-food and naming tests read
    // it.
    std::optional<FoodTable> m_shipped;
    // SmallTable parsed from memory. Its round figures let the amount, figure and rounding tests
    // be followed by hand.
    std::optional<FoodTable> m_small;

    // Looks up a food of the small table by its exact name. Callers do not check the result, so a
    // misspelt name passes indexOf's miss value straight into a RecipeRow.
    int small(const char *name) const { return m_small->indexOf(QString::fromLatin1(name)); }

private slots:
    // Runs once before the other slots. If either table is refused, the test fails with the reason
    // that load or read gave.
    void initTestCase()
    {
        QString reason;
        m_shipped = FoodTable::load(FoodTable::installedPath(), &reason);
        QVERIFY2(m_shipped, qPrintable(reason));
        m_small = tableOf(SmallTable, &reason);
        QVERIFY2(m_small, qPrintable(reason));
    }

    // Guards against a truncated installed table by asking for more than 8800 foods.
    void shippedTableIsWhole() { QVERIFY(m_shipped->size() > 8800); }

    // Each row gives one food's figures in grams per 100 g, and optionally one of its household
    // measures. A fibre of -1 marks a food whose table line leaves fibre empty.
    void shippedFoods_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("carb");
        QTest::addColumn<double>("fibre"); // -1: the table gives none
        QTest::addColumn<double>("prot");
        QTest::addColumn<QString>("measure");
        QTest::addColumn<double>("grams");
        // The shipped measure name is matched whole, including its bracketed text, so "oz" alone
        // would not be found.
        QTest::newRow("almonds") << "Nuts, almonds" << 21.67 << 12.2 << 21.22
                                 << "oz (23 whole kernels)" << 28.35;
        QTest::newRow("egg") << "Egg, whole, raw, fresh" << 0.72 << 0.0 << 12.56 << "extra large"
                             << 56.0;
        QTest::newRow("spinach") << "Spinach, raw" << 3.63 << 2.2 << 2.86 << "package (10 oz)"
                                 << 284.0;
        // A measure the source gives for more than one unit.
        QTest::newRow("measure of four") << "Cheese, cottage, creamed, large or small curd" << 3.38
                                         << 0.0 << 11.12 << "4 oz" << 113.0;
        // A food of an earlier release, whose name no current food has.
        QTest::newRow("withdrawn food") << "Babyfood, juice, apple grape, with calcium" << 12.68
                                        << 0.4 << 0.2 << QString() << 0.0;
        // Fibre never measured, which is not a measured 0 as the egg's.
        QTest::newRow("no fibre figure")
            << "Vinegar, balsamic" << 17.03 << -1.0 << 0.49 << "tbsp" << 16.0;
    }
    // Reads one named food of the installed table and compares its figures, its fibre flag and,
    // when a measure is given, that measure's weight.
    void shippedFoods()
    {
        QFETCH(QString, name);
        const int f = m_shipped->indexOf(name);
        QVERIFY2(f >= 0, qPrintable(name));
        const Food &food = m_shipped->food(f);
        QFETCH(double, carb);
        QFETCH(double, fibre);
        QFETCH(double, prot);
        QCOMPARE(food.carb, carb);
        // The -1 of the data is split in two. For example, vinegar's -1 gives fibreGiven false
        // with fibre 0, while the egg's 0 gives fibreGiven true with fibre 0.
        QCOMPARE(food.fibreGiven, fibre >= 0.0);
        QCOMPARE(food.fibre, std::max(fibre, 0.0));
        QCOMPARE(food.prot, prot);
        QFETCH(QString, measure);
        QFETCH(double, grams);
        // An empty measure column demands that the food have no measures at all, as for the
        // withdrawn food.
        if (measure.isEmpty()) {
            QVERIFY(food.measures.isEmpty());
            return;
        }
        // A food can have several measures, so the one wanted is found by exact name rather than
        // by position.
        const auto found = std::find_if(food.measures.begin(), food.measures.end(),
                                        [&](const FoodMeasure &m) { return m.name == measure; });
        QVERIFY2(found != food.measures.end(), qPrintable(measure));
        QCOMPARE(found->grams, grams);
    }

    // Each row names the food expected first among the installed table's results. An empty name
    // means the search must find nothing, except in the jalapeño row, which search() treats apart.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("first");
        QTest::newRow("plural") << "almond"
                                << "Nuts, almonds";
        QTest::newRow("prefix") << "alm"
                                << "Nuts, almonds";
        QTest::newRow("two words") << "egg raw"
                                   << "Egg, whole, raw, fresh";
        QTest::newRow("any order") << "raw egg"
                                   << "Egg, whole, raw, fresh";
        QTest::newRow("letter case") << "EGG Raw"
                                     << "Egg, whole, raw, fresh";
        QTest::newRow("accents") << "Égg, RÅW"
                                 << "Egg, whole, raw, fresh";
        QTest::newRow("word prefixes") << "che ched"
                                       << "Cheese, cheddar";
        QTest::newRow("first word matched") << "butter"
                                            << "Butter, salted";
        QTest::newRow("fewer words") << "spinach"
                                     << "Spinach, raw";
        QTest::newRow("whole word before prefix") << "broccoli raw"
                                                  << "Broccoli, raw";
        // The plain food before substitutes, meatless and canned foods that
        // have fewer words or begin with the word typed.
        QTest::newRow("mozzarella") << "mozzarella"
                                    << "Cheese, mozzarella, nonfat";
        QTest::newRow("bacon") << "bacon"
                               << "Pork, cured, bacon, raw";
        QTest::newRow("egg") << "egg"
                             << "Egg, whole, raw, fresh";
        QTest::newRow("salmon") << "salmon"
                                << "Fish, salmon, sockeye, raw";
        QTest::newRow("cream") << "cream"
                               << "Cream, sour, cultured";
        QTest::newRow("chicken") << "chicken"
                                 << "Chicken, ground, raw";
        QTest::newRow("chicken breast") << "chicken breast"
                                        << "Chicken, broilers or fryers, breast, meat only, raw";
        QTest::newRow("walnut, not its oil") << "walnut"
                                             << "Nuts, walnuts, english";
        QTest::newRow("coconut") << "coconut"
                                 << "Nuts, coconut meat, raw";
        QTest::newRow("cheddar") << "cheddar"
                                 << "Cheese, cheddar";
        QTest::newRow("almond") << "almond"
                                << "Nuts, almonds";
        // What the query asks for is no longer a stand-in.
        QTest::newRow("substitute asked for") << "egg substitute"
                                              << "Egg substitute, liquid";
        QTest::newRow("oil asked for") << "olive oil"
                                       << "Oil, olive, salad or cooking";
        // A word that matches nothing leaves the others to rank.
        QTest::newRow("some words") << "egg raw zzyzx"
                                    << "Egg, whole, raw, fresh";
        // The query carries an accent that is folded away, so it must reach a food whose name
        // contains "jalapeno". The empty second column is never compared for this row.
        QTest::newRow("accented letters in the table's spelling") << "jalapeño"
                                                                  << "";
        QTest::newRow("nothing") << "zzyzx"
                                 << "";
        QTest::newRow("no word") << " ,;- "
                                 << "";
    }
    // Searches with a limit of 50 and checks only the first result, or the absence of results.
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QString, first);
        const QList<int> found = m_shipped->search(query, 50);
        // The tag is tested before the empty-name case, since this row's empty name would
        // otherwise demand no results.
        if (QTest::currentDataTag() == QByteArray("accented letters in the table's spelling")) {
            QVERIFY(!found.isEmpty());
            QVERIFY(m_shipped->food(found.first()).name.contains(u"jalapeno", Qt::CaseInsensitive));
            return;
        }
        if (first.isEmpty()) {
            QVERIFY(found.isEmpty());
            return;
        }
        QVERIFY(!found.isEmpty());
        QCOMPARE(m_shipped->food(found.first()).name, first);
    }

    // Two foods a query finds alike; the one that is not the plain food has
    // the fewer words or the query's first word, and came first.
    void plainFoodFirst_data()
    {
        // Each row pairs the food a query should rank first with another that matches the query as
        // well. That other food has the fewer words or begins with the query's word.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("other");
        QTest::newRow("substitute") << "mozzarella"
                                    << "Cheese, mozzarella, whole milk"
                                    << "Cheese substitute, mozzarella";
        QTest::newRow("imitation") << "milk"
                                   << "Milk, cow, fluid"
                                   << "Milk, imitation";
        QTest::newRow("meatless") << "bacon"
                                  << "Pork, cured, bacon"
                                  << "Bacon, meatless";
        QTest::newRow("baby food") << "peas"
                                   << "Peas, green, frozen, boiled"
                                   << "Peas, baby food";
        QTest::newRow("babyfood") << "carrots"
                                  << "Carrots, cooked, sliced"
                                  << "Carrots, babyfood";
        QTest::newRow("infant formula") << "soy"
                                        << "Soy flour, defatted, toasted"
                                        << "Soy, infant formula";
        QTest::newRow("restaurant") << "salad"
                                    << "Salad, green, mixed"
                                    << "Salad, restaurant";
        QTest::newRow("fast food") << "burger"
                                   << "Burger, beef, grilled, homemade"
                                   << "Burger, fast food";
        QTest::newRow("prepared mix") << "pancakes"
                                      << "Pancakes, plain, homemade"
                                      << "Pancakes, mix";
        // A word written all in capitals marks a brand, so the brand's food follows the plain
        // cheddar.
        QTest::newRow("brand") << "cheddar"
                               << "Cheese, cheddar, sharp"
                               << "Cheddar, KRAFT";
        // The brand is still recognised with a small letter inside it.
        QTest::newRow("brand with a small letter") << "fries"
                                                   << "Potatoes, french fries, baked"
                                                   << "McDONALD'S, fries";
        QTest::newRow("oil of the food") << "walnut"
                                         << "Nuts, walnuts, english"
                                         << "Oil, walnut";
        QTest::newRow("raw before the first word") << "salmon"
                                                   << "Fish, salmon, sockeye, raw"
                                                   << "Salmon, sockeye, canned";
        // Not a brand: the table writes this agency in capitals.
        QTest::newRow("USDA") << "beef"
                              << "Beef, chuck, USDA choice"
                              << "Beef, chuck, braised, lean, trimmed";
        // Guards: an oil asked for, and "raw" in a description only.
        QTest::newRow("oil asked for") << "oil"
                                       << "Oil, walnut"
                                       << "Fish oil, cod liver, refined";
        // "raw" appears only inside the second food's description, so it must not lift that food
        // above the plain butter.
        QTest::newRow("raw in a description") << "butter"
                                              << "Butter, salted"
                                              << "Seeds, sesame butter, from raw kernels";
    }
    // Builds a two-food table with equal figures, carbohydrate 1, fibre 0 and protein 1, and no
    // measures. Only the names can then decide the order.
    void plainFoodFirst()
    {
        QFETCH(QString, query);
        QFETCH(QString, plain);
        QFETCH(QString, other);
        // Either way round in the file: the order is the ranking's alone.
        for (const QString &first : {plain, other}) {
            const QString second = first == plain ? other : plain;
            const std::optional<FoodTable> table = tableOf(
                ("# Plendrix food table 1\n" + first + "\t1\t0\t1\n" + second + "\t1\t0\t1\n")
                    .toUtf8());
            QVERIFY(table);
            const QList<int> found = table->search(query, 10);
            // Both foods must be found, so the check is about order and not about one food being
            // filtered out.
            QCOMPARE(found.size(), 2);
            QCOMPARE(table->food(found.first()).name, plain);
        }
    }

    // Foods matching every word come before those matching some, and the
    // limit is kept.
    void searchRanksCompleteMatchesFirst()
    {
        // Asking for 400 and getting exactly 400 shows that the limit is kept and that the
        // installed table has at least that many foods matching "egg" or "raw".
        const QList<int> found = m_shipped->search(u"egg raw", 400);
        QCOMPARE(found.size(), 400);
        bool partial = false;
        for (int f : found) {
            const QString folded = foldedForSearch(m_shipped->food(f).name);
            // A complete match is judged here by substring in the folded name, which is a looser
            // test than the word-prefix matching of search.
            const bool both = folded.contains(u"egg") && folded.contains(u"raw");
            // Once a partial match has been seen, any later complete match fails the test and
            // names the food that came too late.
            if (!both)
                partial = true;
            else
                QVERIFY2(!partial, qPrintable(m_shipped->food(f).name));
        }
        // The 400 results must reach past the complete matches; otherwise the ordering check above
        // would prove nothing.
        QVERIFY(partial);
        // A limit of 0 gives no results, even for a query that matches many foods.
        QVERIFY(m_shipped->search(u"egg", 0).isEmpty());
    }

    // Word prefixes only: "mond" is inside "almonds" but begins no word.
    void searchMatchesWordStartsOnly()
    {
        // Any food found fails the test with its name, because "mond" begins no word in the small
        // table.
        for (int f : m_small->search(u"mond", 10))
            QFAIL(qPrintable(m_small->food(f).name));
        // Among the small table's names, only the egg's "whole" begins with w, so exactly one food
        // is found.
        QCOMPARE(m_small->search(u"w", 10).size(), 1); // "whole"
    }

    // A measure of -1 makes count a weight in grams; 0 or more picks that entry of the food's
    // measures. For example, the egg's measure 0 is extra large at 56 g, so a count of 2 gives 112
    // g, and the spinach's cup of 30 g at a count of 0.5 gives 15 g.
    void amounts_data()
    {
        QTest::addColumn<QString>("food");
        QTest::addColumn<double>("count");
        QTest::addColumn<int>("measure");
        QTest::addColumn<double>("grams");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("name");
        QTest::newRow("grams") << "Nuts, almonds" << 30.0 << -1 << 30.0 << "30 g"
                               << "Nuts, almonds (30 g)";
        QTest::newRow("fraction of grams") << "Nuts, almonds" << 12.5 << -1 << 12.5 << "12.5 g"
                                           << "Nuts, almonds (12.5 g)";
        QTest::newRow("measure") << "Egg, whole, raw, fresh" << 2.0 << 0 << 112.0
                                 << "2 × extra large (112 g)"
                                 << "Egg, whole, raw, fresh (2 × extra large)";
        QTest::newRow("half a measure") << "Spinach, raw" << 0.5 << 0 << 15.0 << "0.5 × cup (15 g)"
                                        << "Spinach, raw (0.5 × cup)";
        // A measure that is an amount already is not counted once more.
        QTest::newRow("one of a measure with its number")
            << "Fish, salmon, raw" << 1.0 << 0 << 178.0 << "0.5 fillet (178 g)"
            << "Fish, salmon, raw (0.5 fillet)";
        // The salmon's measure of 178 g begins with its own number. One of it is shown as the
        // measure alone, while two of it show "2 ×" and weigh 356 g.
        QTest::newRow("two of a measure with its number")
            << "Fish, salmon, raw" << 2.0 << 0 << 356.0 << "2 × 0.5 fillet (356 g)"
            << "Fish, salmon, raw (2 × 0.5 fillet)";
        // The butter's measure carries no number, so even a count of 1 is written as "1 × tbsp".
        QTest::newRow("one of a measure")
            << "Butter, salted" << 1.0 << 0 << 14.2 << "1 × tbsp (14.2 g)"
            << "Butter, salted (1 × tbsp)";
    }
    // Checks three views of the same row: its weight, its amount text with the grams, and the name
    // a one-row dish is given, which omits the grams when a measure is used.
    void amounts()
    {
        QFETCH(QString, food);
        QFETCH(double, count);
        QFETCH(int, measure);
        const RecipeRow row{m_small->indexOf(food), count, measure};
        QFETCH(double, grams);
        QCOMPARE(rowGrams(*m_small, row), grams);
        QFETCH(QString, amount);
        QCOMPARE(amountText(*m_small, row), amount);
        QFETCH(QString, name);
        QCOMPARE(proposedDishName(*m_small, {row}), name);
    }

    // Each row turns one food, weighed in grams, into the dish's carbohydrate and protein as
    // numberText shows them. Net carbohydrate subtracts fibre; total does not.
    void figures_data()
    {
        QTest::addColumn<QString>("food");
        QTest::addColumn<double>("grams");
        QTest::addColumn<bool>("net");
        QTest::addColumn<QString>("carb");
        QTest::addColumn<QString>("prot");
        // 21.67 × 0.3 = 6.501; (21.67 − 12.2) × 0.3 = 2.841; 21.22 × 0.3 = 6.366.
        QTest::newRow("total") << "Nuts, almonds" << 30.0 << false << "6.5"
                               << "6.4";
        QTest::newRow("net") << "Nuts, almonds" << 30.0 << true << "2.8"
                             << "6.4";
        // No fibre: net is total.
        QTest::newRow("no fibre") << "Egg, whole, raw, fresh" << 112.0 << true << "0.8"
                                  << "14.1";
        // More fibre than carbohydrate: net is 0, never below.
        QTest::newRow("fibre above carb") << "Bran, odd" << 100.0 << true << "0"
                                          << "15.6";
        QTest::newRow("fibre above carb, total") << "Bran, odd" << 100.0 << false << "4.6"
                                                 << "15.6";
        // 0.06 × 0.25 = 0.015, shown as 0.0.
        QTest::newRow("below a tenth") << "Butter, salted" << 25.0 << false << "0"
                                       << "0.2";
        QTest::newRow("nothing") << "Nuts, almonds" << 0.0 << false << "0"
                                 << "0";
        // No fibre figure: net can only be the total.
        QTest::newRow("no fibre figure") << "Vinegar, balsamic" << 100.0 << true << "17"
                                         << "0.5";
    }
    // Builds a one-row recipe weighed in grams and makes a dish of it; the dish name "x" plays no
    // part in the figures.
    void figures()
    {
        QFETCH(QString, food);
        QFETCH(double, grams);
        QFETCH(bool, net);
        const DishFigures figures =
            recipeFigures(*m_small, {RecipeRow{m_small->indexOf(food), grams, -1}}, net);
        const FoodItem dish = recipeDish(QStringLiteral("x"), figures);
        QFETCH(QString, carb);
        QCOMPARE(numberText(dish.Carb), carb);
        QFETCH(QString, prot);
        QCOMPARE(numberText(dish.Prot), prot);
    }

    // Checks roundedToTenth as numberText shows it. Halves round up, values whose binary form
    // falls just short of a half still round up, whole results lose their decimal, and infinity
    // shows as 0.
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half up") << 0.25 << "0.3";
        QTest::newRow("binary just below half") << 1.05 << "1.1";
        QTest::newRow("sum just below half") << (0.1 + 0.2 + 0.05) << "0.4";
        QTest::newRow("down") << 6.549 << "6.5";
        QTest::newRow("to a whole") << 2.96 << "3";
        QTest::newRow("tiny") << 0.04 << "0";
        QTest::newRow("not finite") << qInf() << "0";
    }
    // Goes through float before numberText, the same way dishIsItsRowsAsShown shows a row's
    // figure.
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(QString, shown);
        QCOMPARE(numberText(float(roundedToTenth(value))), shown);
    }

    // The vinegar's missing fibre figure makes its net its total, and says
    // so; the egg's measured 0 is a figure like any other.
    void noFibreFigure_data()
    {
        QTest::addColumn<QString>("food");
        QTest::addColumn<bool>("net");
        QTest::addColumn<bool>("countsTotal");
        QTest::newRow("no figure, net") << "Vinegar, balsamic" << true << true;
        QTest::newRow("no figure, total") << "Vinegar, balsamic" << false << false;
        QTest::newRow("measured 0, net") << "Egg, whole, raw, fresh" << true << false;
        QTest::newRow("measured fibre, net") << "Nuts, almonds" << true << false;
    }
    // countsTotalForNet must be true only when net is asked for and the food has no fibre figure.
    // The egg's measured 0 and the almonds' measured fibre do not count.
    void noFibreFigure()
    {
        QFETCH(QString, food);
        QFETCH(bool, net);
        const RecipeRow row{m_small->indexOf(food), 100.0, -1};
        // In SmallTable only the vinegar leaves its fibre field empty, so it alone lacks
        // fibreGiven.
        QCOMPARE(m_small->food(row.food).fibreGiven, food != u"Vinegar, balsamic");
        QTEST(countsTotalForNet(*m_small, row, net), "countsTotal");
        // A default-constructed row gives false whether net is asked for or not.
        QCOMPARE(countsTotalForNet(*m_small, RecipeRow{}, net), false);
    }

    // The dish's figures are its rows' as they are shown, so that the rows
    // add up: rounded one by one and then summed, not the sum rounded.
    void dishIsItsRowsAsShown_data()
    {
        // Each row repeats the same recipe row a number of times. It compares one row's
        // carbohydrate as shown with the dish's as shown, which must be the shown row times the
        // count.
        QTest::addColumn<QString>("food");
        QTest::addColumn<double>("grams");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("dish");
        // 0.72 × 0.347 = 0.24984 each; three are 0.74952.
        QTest::newRow("rows rounded down") << "Egg, whole, raw, fresh" << 34.7 << 3 << "0.2"
                                           << "0.6";
        // 3.63 × 0.07 = 0.2541 each; two are 0.5082.
        QTest::newRow("rows rounded up") << "Spinach, raw" << 7.0 << 2 << "0.3"
                                         << "0.6";
        // 0.06 × 0.5 = 0.03 each; three are 0.09.
        QTest::newRow("rows below a tenth") << "Butter, salted" << 50.0 << 3 << "0"
                                            << "0";
        // With a single row, the row and the dish agree trivially; the row is a baseline for the
        // other cases.
        QTest::newRow("one row") << "Egg, whole, raw, fresh" << 34.7 << 1 << "0.2"
                                 << "0.2";
    }
    // Three egg rows of 34.7 g show 0.2 each and 0.6 in all, where rounding the unrounded sum
    // 0.74952 would give 0.7. The two spinach rows give 0.6 rather than 0.5 the same way.
    void dishIsItsRowsAsShown()
    {
        QFETCH(QString, food);
        QFETCH(double, grams);
        QFETCH(int, rows);
        const RecipeRow row{m_small->indexOf(food), grams, -1};
        QTEST(numberText(float(roundedToTenth(rowFigures(*m_small, row, false).carb))), "row");
        // QList<RecipeRow>(rows, row) fills the recipe with that many copies of the same row.
        const FoodItem dish =
            recipeDish(QString(), recipeFigures(*m_small, QList<RecipeRow>(rows, row), false));
        QTEST(numberText(dish.Carb), "dish");
    }

    // Eggs, butter and spinach: the dish is the sum of its rows as shown,
    // and is named after its foods.
    void recipeSum()
    {
        // The egg's measure 1 is large at 50 g, so two weigh 100 g. The butter's measure 0 is a
        // tbsp of 14.2 g, and the spinach row is weighed in grams.
        const QList<RecipeRow> rows = {
            {small("Egg, whole, raw, fresh"), 2.0, 1}, // 100 g
            {small("Butter, salted"), 1.0, 0},         // 14.2 g
            {small("Spinach, raw"), 60.0, -1},
        };
        // Rows 0.72, 0.06 × 0.142 and 3.63 × 0.6 are shown as 0.7, 0.0 and
        // 2.2; net takes 2.2 × 0.6 from the spinach, shown as 0.9.
        // Protein: 12.56, 0.85 × 0.142 and 2.86 × 0.6: 12.6, 0.1 and 1.7.
        const DishFigures total = recipeFigures(*m_small, rows, false);
        // QCOMPARE on doubles compares fuzzily, so the tiny error of adding 0.7 and 2.2 in binary
        // does not fail it.
        QCOMPARE(total.carb, 0.7 + 0.0 + 2.2);
        const FoodItem dish = recipeDish(proposedDishName(*m_small, rows), total);
        QCOMPARE(dish.Name, QStringLiteral("Egg, butter and spinach"));
        QCOMPARE(numberText(dish.Carb), QStringLiteral("2.9"));
        QCOMPARE(numberText(dish.Prot), QStringLiteral("14.4"));
        // Net carbohydrate is 0.7 + 0.0 + 0.9 = 1.6. The spinach's (3.63 − 2.2) × 0.6 = 0.858 is
        // shown as 0.9 before it is added.
        const FoodItem net = recipeDish(QString(), recipeFigures(*m_small, rows, true));
        QCOMPARE(numberText(net.Carb), QStringLiteral("1.6"));
        // A recipe with no rows is given an empty name.
        QCOMPARE(proposedDishName(*m_small, {}), QString());
    }

    // A dish of several foods is named after them, in a sentence and at a
    // length a meal's popup can show.
    void nameOfSeveralFoods_data()
    {
        // The rows show the naming rules. The part after a kind such as "Nuts" or "Fish" names the
        // food, and "Cheese" or "Oil" follows the food's name. A food repeated, or with the same
        // first part, is named once. More than three foods become three names and a count, and
        // names too long to fit are cut down to fewer, with the count raised to match.
        QTest::addColumn<QStringList>("foods");
        QTest::addColumn<QString>("name");
        const QString egg = QStringLiteral("Egg, whole, raw, fresh");
        const QString butter = QStringLiteral("Butter, salted");
        const QString spinach = QStringLiteral("Spinach, raw");
        QTest::newRow("two") << QStringList{egg, spinach} << "Egg and spinach";
        QTest::newRow("three") << QStringList{egg, butter, spinach} << "Egg, butter and spinach";
        QTest::newRow("more than three")
            << QStringList{egg, butter, spinach, "Nuts, almonds", "Fish, salmon, sockeye, raw"}
            << "Egg, butter, spinach and 2 more";
        QTest::newRow("kind named by its second part")
            << QStringList{"Nuts, almonds", "Fish, salmon, sockeye, raw"} << "Almonds and salmon";
        QTest::newRow("kind named after")
            << QStringList{"Cheese, cheddar", spinach, "Oil, olive, salad or cooking"}
            << "Cheddar cheese, spinach and olive oil";
        QTest::newRow("one food twice, or two parts of it")
            << QStringList{egg, spinach, egg, "Egg, yolk, raw, fresh"} << "Egg and spinach";
        QTest::newRow("a brand keeps its capitals")
            << QStringList{spinach, "McDONALD'S, Hamburger"} << "Spinach and McDONALD'S";
        QTest::newRow("too long for three")
            << QStringList{"Cereals ready-to-eat, GENERAL MILLS, CHEERIOS",
                           "ARCHWAY Home Style Cookies, Oatmeal",
                           "KENTUCKY FRIED CHICKEN, Fried Chicken, EXTRA CRISPY, Wing, meat and "
                           "skin with breading"}
            << "Cereals ready-to-eat, ARCHWAY Home Style Cookies and 1 more";
    }
    // Uses the installed table at 100 g per row. A food missing from it fails the test with its
    // name before any naming is checked.
    void nameOfSeveralFoods()
    {
        QFETCH(QStringList, foods);
        QList<RecipeRow> rows;
        for (const QString &food : foods) {
            rows.append(RecipeRow{m_shipped->indexOf(food), 100.0, -1});
            QVERIFY2(rows.last().food >= 0, qPrintable(food));
        }
        QTEST(proposedDishName(*m_shipped, rows), "name");
    }

    // A row that weighs nothing makes no dish: the first such row is named.
    void rowWithoutAmount_data()
    {
        // Each count is a number of the egg's extra large measure of 56 g. The expected index is
        // the first row that weighs nothing, or -1 when none does.
        QTest::addColumn<QList<double>>("counts");
        QTest::addColumn<int>("without");
        QTest::newRow("every row weighs") << QList<double>{30, 0.5} << -1;
        QTest::newRow("a count of 0") << QList<double>{30, 0} << 1;
        // NaN counts as weighing nothing. Row 0 is reported even though row 1 is 0 as well,
        // because the first such row wins.
        QTest::newRow("not a number") << QList<double>{qQNaN(), 0} << 0;
        QTest::newRow("no rows") << QList<double>{} << -1;
    }
    void rowWithoutAmount()
    {
        QFETCH(QList<double>, counts);
        QList<RecipeRow> rows;
        for (double count : counts)
            rows.append(RecipeRow{small("Egg, whole, raw, fresh"), count, 0});
        // The leading :: reaches the free function, which this slot of the same name hides inside
        // the class.
        QTEST(::rowWithoutAmount(*m_small, rows), "without");
        // A row whose food index is -1 is reported as a row without an amount.
        QCOMPARE(::rowWithoutAmount(*m_small, {RecipeRow{-1, 30.0, -1}}), 0);
    }

    void damaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray head = "# Plendrix food table 1\n";
        QTest::newRow("empty") << QByteArray() << "does not begin as a Plendrix food table";
        QTest::newRow("other file")
            << QByteArray("Breakfast\nEggs\n") << "does not begin as a Plendrix food table";
        QTest::newRow("no food") << head << "holds no food";
        QTest::newRow("not UTF-8") << head + "Caf\xe9\t1\t0\t1\n"
                                   << "not UTF-8";
        QTest::newRow("short line") << head + "Egg\t1\t0\n"
                                    << "line 2 is damaged: it has fewer";
        QTest::newRow("measure without grams") << head + "Egg\t1\t0\t1\tlarge\n"
                                               << "line 2 is damaged: a household measure has no";
        QTest::newRow("no name") << head + " \t1\t0\t1\n"
                                 << "the food has no name";
        QTest::newRow("decimal comma") << head + "Egg\t1,5\t0\t1\n"
                                       << "its carbohydrate is not a figure";
        // Only fibre may be left empty, for a figure the source lacks.
        QTest::newRow("no carbohydrate") << head + "Egg\t\t0\t1\n"
                                         << "its carbohydrate is not a figure";
        // Fibre and protein are both empty here. Empty fibre is allowed, so the refusal names the
        // protein.
        QTest::newRow("no protein") << head + "Egg\t1\t\t\n"
                                    << "its protein is not a figure";
        // A fibre of only spaces is refused, while an empty fibre field is accepted.
        QTest::newRow("fibre of spaces") << head + "Egg\t1\t \t1\n"
                                         << "its fibre is not a figure";
        QTest::newRow("negative fibre") << head + "Egg\t1\t-1\t1\n"
                                        << "its fibre is not a figure";
        // A figure above 100 g per 100 g is refused.
        QTest::newRow("over 100 g") << head + "Egg\t1\t0\t101\n"
                                    << "its protein is not a figure";
        QTest::newRow("not a number") << head + "Egg\t1\t0\tnan\n"
                                      << "its protein is not a figure";
        QTest::newRow("measure of no grams") << head + "Egg\t1\t0\t1\tlarge\t0\n"
                                             << "no name or no weight";
        QTest::newRow("measure without name") << head + "Egg\t1\t0\t1\t\t50\n"
                                              << "no name or no weight";
        QTest::newRow("third line") << head + "Egg\t1\t0\t1\nMilk\t5\n"
                                    << "line 3 is damaged";
    }
    // The table must be refused, and the reason must contain the row's fragment. The full reason
    // is printed on failure.
    void damaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString why;
        QVERIFY(!tableOf(bytes, &why));
        QVERIFY2(why.contains(reason), qPrintable(why));
    }

    // Lines ending in CR LF are accepted, and the blank line between the foods is skipped rather
    // than refused. The count of 2 and the name "Milk" show that neither the blank line nor the CR
    // became part of a food.
    void readsLineEndsAndBlankLines()
    {
        const std::optional<FoodTable> table = tableOf(
            "# Plendrix food table 1\r\nEgg\t1\t0\t1\tlarge\t50\r\n\r\nMilk\t5\t0\t3.3\r\n");
        QVERIFY(table);
        QCOMPARE(table->size(), 2);
        QCOMPARE(table->food(0).measures.first().grams, 50.0);
        QCOMPARE(table->food(1).name, QStringLiteral("Milk"));
    }

    // An empty kind leaves no file at the path; the other kinds put a folder or a FIFO there
    // through makeNonList. The FIFO row's empty fragment accepts any reason, as long as one is
    // given.
    void missingOrUnreadableFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << ""
                                 << "is missing";
        QTest::newRow("folder") << "folder"
                                << "folder";
        QTest::newRow("fifo") << "fifo"
                              << "";
    }
    void missingOrUnreadableFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // The temporary home supplies the folder that the table's path is built in.
        TempHome home;
        const QString path = QDir(home.root()).filePath(QStringLiteral("food-table.tsv"));
        if (!kind.isEmpty())
            QVERIFY(makeNonList(kind, path));
        QString why;
        QVERIFY(!FoodTable::load(path, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY2(why.contains(reason), qPrintable(why));
    }

    // The net-or-total choice is kept in the program file named FoodTableFileName. It defaults to
    // net when that file is absent or lacks its first line, and it is written as a heading line
    // followed by one tab-separated line.
    void netOrTotalIsRemembered()
    {
        TempHome home;
        // setUpDataFolder's result is taken as success when it is empty, and it must succeed
        // before programFile gives a usable path.
        QVERIFY(myLib::setUpDataFolder(QStringLiteral("Plendrix")).isEmpty());
        const QString path = myLib::programFile(FoodTableFileName);
        QVERIFY(readCountsNet()); // the default
        QString error;
        QVERIFY2(saveCountsNet(false, &error), qPrintable(error));
        QVERIFY(!readCountsNet());
        QCOMPARE(readAll(path), QByteArray("Plendrix food table settings\ncarbohydrate\ttotal\n"));
        QVERIFY(saveCountsNet(true, &error));
        QVERIFY(readCountsNet());
        // A damaged file gives the default.
        QVERIFY(writeAll(path, "carbohydrate\ttotal\n"));
        QVERIFY(readCountsNet());
        // A save that cannot replace what is there says so and leaves it.
        QFile::remove(path);
        // A folder in the file's place makes the save fail. The test then checks that an error is
        // given and that the folder is still there.
        QVERIFY(QDir().mkpath(path));
        QVERIFY(!saveCountsNet(false, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(path).isDir());
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication with no GUI. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFoodTable)
#include "tst_foodtable.moc"
