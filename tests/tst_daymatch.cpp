/*
 * Qt Test cases for findDishes, which places each meal of a kept LastDay onto a row of a
 * CurrentList, and for shortfallMessage, which turns the meals not matched exactly into one
 * apology text. sample() builds the list and dayOf() builds a day from compact texts. Each case
 * loads the list, matches the day, and compares per-meal positions plus the two report lists.
 * Positions count from 1 within a meal's dishes, and 0 means no dish; for example, Salmon, fourth
 * among the dinners, is 4.
 */
#include "model/day/DayMatch.h"
#include "model/list/CurrentList.h"

#include <QtTest>

namespace {

// Two steaks of the same amounts and one of others, so that "the first of
// its name and amounts" and "the first of its name" point at different rows.
DishLists sample()
{
    DishLists lists;
    lists[MealBreakfast] = {{"Eggs", 1.5f, 13}, {"Omelette", 2, 20}};
    lists[MealLunch] = {{"Salad", 6, 30}};
    // Rows 2 and 3 are identical steaks. So an exact "Steak|0|45" finds position 2, while a match
    // by name alone finds position 1, the 0/60 steak.
    lists[MealDinner] = {{"Steak", 0, 60}, {"Steak", 0, 45}, {"Steak", 0, 45}, {"Salmon", 0, 45}};
    lists[MealSideDish] = {{"Broccoli", 4, 3}};
    return lists;
}

// A day written as the tests read it: one text per meal, "" for no dish,
// "<name>" for a dish kept without amounts (an older last-day file) and
// "<name>|<carb>|<prot>" for one kept with them.
LastDay dayOf(const QStringList &meals)
{
    LastDay day;
    day.listFile = QStringLiteral("Diet.dat");
    for (int m = 0; m < MealCount; ++m) {
        // value() gives "" past the end of the list, and splitting "" yields one empty part. So
        // parts[0] exists for every meal, and a short list leaves the later meals without a dish.
        const QStringList parts = meals.value(m).split(u'|');
        day.dishes[size_t(m)] = parts[0];
        // Only a text with exactly three parts sets amounts. A bare name leaves them unset, as in
        // an older file.
        if (parts.size() == 3)
            day.amounts[size_t(m)] = DishAmounts{parts[1], parts[2]};
    }
    return day;
}

} // namespace

// Finding a kept day again in the current list, and the one message for a
// day found only in part.
class DayMatchTest : public QObject
{
    Q_OBJECT

private slots:
    void findsDishes_data();
    void findsDishes();
    void shortfallMessage_data();
    void shortfallMessage();
};

// The missing and byNameAlone texts take the form "\"Name\" (Meal)", listed in meal order.
void DayMatchTest::findsDishes_data()
{
    QTest::addColumn<QStringList>("day");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("byNameAlone");

    QTest::newRow("whole match") << QStringList{"Omelette|2|20", "",
                                                "Salad|6|30",    "",
                                                "Salmon|0|45",   "Broccoli|4|3"}
                                 << QList<int>{2, 0, 1, 0, 4, 1} << QStringList() << QStringList();
    QTest::newRow("no dish chosen")
        << QStringList{"", "", "", "", "", ""} << QList<int>{0, 0, 0, 0, 0, 0} << QStringList()
        << QStringList();
    QTest::newRow("first of the same name and amounts")
        << QStringList{"", "", "", "", "Steak|0|45", ""} << QList<int>{0, 0, 0, 0, 2, 0}
        << QStringList() << QStringList();
    // Without kept amounts, the first dish of that name is taken and counted as found in full, not
    // as a match by name alone. Eggs gives 1 and Steak gives 1.
    QTest::newRow("older file without amounts: the first of its name, in full")
        << QStringList{"Eggs", "", "", "", "Steak", ""} << QList<int>{1, 0, 0, 0, 1, 0}
        << QStringList() << QStringList();
    // "Omelette|3|20" matches no breakfast exactly, so the first Omelette by name, position 2, is
    // taken and reported. "Steak|1|45" likewise falls back to the first Steak, position 1.
    QTest::newRow("partial match: other amounts, chosen by name alone")
        << QStringList{"Omelette|3|20", "", "Salad|6|30", "", "Steak|1|45", ""}
        << QList<int>{2, 0, 1, 0, 1, 0} << QStringList()
        << QStringList{"\"Omelette\" (Breakfast)", "\"Steak\" (Dinner)"};
    // Amounts are compared as the list files write them.
    QTest::newRow("amounts written otherwise are other amounts")
        << QStringList{"Eggs|1.50|13", "", "", "", "", ""} << QList<int>{1, 0, 0, 0, 0, 0}
        << QStringList() << QStringList{"\"Eggs\" (Breakfast)"};
    QTest::newRow("dishes not in the list leave their meals empty")
        << QStringList{"Pancakes|30|8", "Nuts|4|6", "Salad|6|30", "", "Pizza", ""}
        << QList<int>{0, 0, 1, 0, 0, 0}
        << QStringList{"\"Pancakes\" (Breakfast)", "\"Nuts\" (Snack 1)", "\"Pizza\" (Dinner)"}
        << QStringList();
    QTest::newRow("a dish is looked for in its own meal only")
        << QStringList{"Steak|0|60", "", "", "", "Eggs|1.5|13", ""} << QList<int>{0, 0, 0, 0, 0, 0}
        << QStringList{"\"Steak\" (Breakfast)", "\"Eggs\" (Dinner)"} << QStringList();
    // Names are compared with their letter case: "salad" does not find "Salad".
    QTest::newRow("letter case counts")
        << QStringList{"", "", "salad|6|30", "", "", "BROCCOLI"} << QList<int>{0, 0, 0, 0, 0, 0}
        << QStringList{"\"salad\" (Lunch)", "\"BROCCOLI\" (Side dish)"} << QStringList();
    QTest::newRow("missing and by name alone together")
        << QStringList{"Omelette|9|9", "", "Soup|2|5", "", "Salmon|0|45", "Broccoli|5|3"}
        << QList<int>{2, 0, 0, 0, 4, 1} << QStringList{"\"Soup\" (Lunch)"}
        << QStringList{"\"Omelette\" (Breakfast)", "\"Broccoli\" (Side dish)"};
}

void DayMatchTest::findsDishes()
{
    QFETCH(QStringList, day);
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, byNameAlone);
    // The sample is loaded with replace() before matching, so the list holds exactly those dishes.
    CurrentList list;
    list.replace(sample());

    const DishesFound found = findDishes(list, dayOf(day));
    // The positions are copied into a QList so they can be compared with the column.
    QCOMPARE(QList<int>(found.positions.cbegin(), found.positions.cend()), positions);
    QCOMPARE(found.missing, missing);
    QCOMPARE(found.byNameAlone, byNameAlone);
    // whole() must be true exactly when nothing is missing and nothing was chosen by name alone.
    QCOMPARE(found.whole(), missing.isEmpty() && byNameAlone.isEmpty());
}

// The message joins the two reports with "; " into one sentence. The text about the list depends
// on listFile. An empty listFile says nothing about the list. A listFile equal to the current
// list, ignoring letter case, says the list has changed since. Any other list asks the user to
// choose it. A name ending in ".dat" is shown without it ("Diet"), and any other name is shown as
// it is.
void DayMatchTest::shortfallMessage_data()
{
    QTest::addColumn<QString>("listFile");
    QTest::addColumn<QString>("currentList");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("byNameAlone");
    QTest::addColumn<QString>("message");

    const QString notIn("these dishes of the last day are not in the current list, so their "
                        "meals stay empty: ");
    const QString otherAmounts("these dishes of the last day have other amounts in the current "
                               "list, so I chose them by their name alone: ");
    const QString kept(" The kept day stays as it was until you choose a dish.");
    const QStringList twoMissing{"\"Pizza\" (Dinner)", "\"Soup\" (Lunch)"};
    const QStringList oneByName{"\"Omelette\" (Breakfast)"};

    QTest::newRow("missing, planned with another list")
        << "Diet.dat"
        << "Other.dat" << twoMissing << QStringList()
        << "Sorry, " + notIn +
               "\"Pizza\" (Dinner), \"Soup\" (Lunch). The day was planned "
               "with the list \"Diet\": choose that list and reopen the day to get all of it." +
               kept;
    QTest::newRow("by name alone, planned with this list in other letters")
        << "Diet.dat"
        << "DIET.DAT" << QStringList() << oneByName
        << "Sorry, " + otherAmounts +
               "\"Omelette\" (Breakfast). The day was planned with this "
               "list, \"Diet\", which has changed since." +
               kept;
    QTest::newRow("both, joined in one sentence")
        << "Diet.dat"
        << "Other.dat" << twoMissing << oneByName
        << "Sorry, " + notIn + "\"Pizza\" (Dinner), \"Soup\" (Lunch); " + otherAmounts +
               "\"Omelette\" (Breakfast). The day was planned with the list \"Diet\": choose "
               "that list and reopen the day to get all of it." +
               kept;
    QTest::newRow("list unknown: nothing said of it")
        << ""
        << "Other.dat" << twoMissing << QStringList()
        << "Sorry, " + notIn + "\"Pizza\" (Dinner), \"Soup\" (Lunch)." + kept;
    QTest::newRow("list file not named as a list: named as it is")
        << "Diet backup"
        << "Other.dat" << QStringList() << oneByName
        << "Sorry, " + otherAmounts +
               "\"Omelette\" (Breakfast). The day was planned with the "
               "list \"Diet backup\": choose that list and reopen the day to get all of it." +
               kept;
}

void DayMatchTest::shortfallMessage()
{
    QFETCH(QString, listFile);
    QFETCH(QString, currentList);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, byNameAlone);
    DishesFound found;
    found.missing = missing;
    found.byNameAlone = byNameAlone;

    // The day's wording and the action text are passed in. They appear in the message as "dishes
    // of the last day" and "reopen the day to get all of it".
    QTEST(::shortfallMessage(QStringLiteral("the last day"), listFile, found, currentList,
                             QStringLiteral("reopen the day")),
          "message");
}

QTEST_GUILESS_MAIN(DayMatchTest)
#include "tst_daymatch.moc"
