/*
 * Checks CurrentList as a store of six meals' dishes that reports each change by signal, saves and
 * loads list files under the data folder, and keeps a changed mark for the editor. Signals turns
 * every signal into text in the order it arrives, so one string list compares both which signals
 * came and in what order. The file tests set up a temporary home and data folder first. They then
 * check the list, the signals heard and the files on disk together, so a failed save can be seen
 * to leave all three as they were. The last test feeds the list to a CurrentDay and checks its
 * totals.
 */
#include "TestFiles.h"
#include "model/day/CurrentDay.h"
#include "model/files/DataFolder.h"
#include "model/list/CurrentList.h"

#include <QtTest>

// Lets FoodItem and DishLists be data table columns.
Q_DECLARE_METATYPE(FoodItem)
Q_DECLARE_METATYPE(DishLists)

namespace {

// Breakfast, lunch and dinner hold dishes; the three other meals stay empty. Dinner has two Steaks
// that differ only in protein, to tell a name match from a full match.
DishLists sample()
{
    DishLists lists;
    lists[0] = {{"Eggs", 1.0f, 12.5f}, {"Yoghurt", 6.0f, 10.0f}};
    lists[2] = {{"Tuna salad", 3.0f, 30.0f}};
    lists[4] = {{"Steak", 0.0f, 45.0f}, {"Steak", 0.0f, 40.0f}, {"Curry", 12.0f, 28.0f}};
    return lists;
}

// Copies sample() with meal m replaced, so each saveAs row changes one meal.
DishLists withMeal(int m, const QList<FoodItem> &dishes)
{
    DishLists lists = sample();
    lists[size_t(m)] = dishes;
    return lists;
}

// Every signal the list gives, in order, as text: "replaced", "meal 4",
// "file Mine.dat", "changed false", ...
class Signals
{
public:
    // Each connection writes a short fixed text, for example "meal 4" for mealReplaced(4) or
    // "changed false", into seen.
    explicit Signals(CurrentList &list)
    {
        QObject::connect(&list, &CurrentList::dietFileSet,
                         [this](const QString &name) { seen << "file " + name; });
        QObject::connect(&list, &CurrentList::dietFileChangedSet, [this](bool changed) {
            seen << (changed ? "changed true" : "changed false");
        });
        QObject::connect(&list, &CurrentList::appended, [this] { seen << "appended"; });
        QObject::connect(&list, &CurrentList::replaced, [this] { seen << "replaced"; });
        QObject::connect(&list, &CurrentList::emptied, [this] { seen << "emptied"; });
        QObject::connect(&list, &CurrentList::mealReplaced,
                         [this](int m) { seen << QStringLiteral("meal %1").arg(m); });
    }
    QStringList seen;
};

} // namespace

// Each slot builds its own list, and the file slots their own temporary home, so no case depends
// on another.
class TestCurrentList : public QObject
{
    Q_OBJECT
private slots:
    void changesAndTheirSignals();
    void shorterMealHidesWhatItHeldBefore();
    void holdsDish_data();
    void holdsDish();
    void loadAndSave_data();
    void loadAndSave();
    void openNamesTheList();
    void editingVisit_data();
    void editingVisit();
    void saveAs_data();
    void saveAs();
    void dayNumbers_data();
    void dayNumbers();
};

// Each change stores the dishes first and then says what it replaced, so a
// listener always reads the list as it now is.
void TestCurrentList::changesAndTheirSignals()
{
    CurrentList list;
    Signals heard(list);
    QStringList countsWhenHeard;
    // Reads the counts while replaced() is being delivered, to show the list already holds the new
    // dishes at that moment.
    connect(&list, &CurrentList::replaced, [&] {
        countsWhenHeard << QString::number(list.dishCount(0)) + u'/' +
                               QString::number(list.dishCount(4));
    });

    list.append(sample());
    QCOMPARE(describe(list.dishes()), describe(sample()));
    // Appending adds to each meal's end, so dinner grows from three dishes to six, and position 4
    // is the first dish of the second copy.
    list.append(sample());
    QCOMPARE(list.dishCount(4), 6);
    QCOMPARE(list.meal(4).at(4).Name, QStringLiteral("Steak"));

    list.replace(sample());
    QCOMPARE(describe(list.dishes()), describe(sample()));
    // One entry "2/3" means replace() reported once, with the new counts and not the 4/6 reached
    // after the two appends.
    QCOMPARE(countsWhenHeard, QStringList{"2/3"});

    // Replacing one meal leaves the others untouched, as the breakfast check after it shows.
    list.replaceMeal(2, {{"Soup", 4.0f, 2.0f}, {"Salad", 2.0f, 1.0f}});
    QCOMPARE(list.dishesOf(2).size(), 2);
    QCOMPARE(describe(list.dishes())[0], describe(sample())[0]);

    // startNew() empties all six meals at once and emits one emptied signal.
    list.startNew();
    for (int m = 0; m < MealCount; ++m) {
        QCOMPARE(list.dishCount(m), 0);
        QVERIFY(!list.hasRows(m));
    }
    list.replaceMeal(1, {{"Nuts", 3.0f, 6.0f}});
    QVERIFY(list.hasRows(1));
    QVERIFY(!list.hasRows(0));

    // Only replace() emits replaced. replaceMeal() names just the meal, and startNew() says
    // emptied.
    QCOMPARE(heard.seen,
             (QStringList{"appended", "appended", "replaced", "meal 2", "emptied", "meal 1"}));
}

// Replacing dinner's three dishes with one must leave only that one visible to dishCount() and
// describe().
void TestCurrentList::shorterMealHidesWhatItHeldBefore()
{
    CurrentList list;
    list.replace(sample());
    list.replaceMeal(4, {{"Fish", 0.0f, 35.0f}});
    QCOMPARE(list.dishCount(4), 1);
    QCOMPARE(describe(list.dishes())[4], QStringLiteral("Fish 0 35"));
}

// Positions count from 1 and 0 means no dish, so position 0 and a position beyond the count both
// give false.
void TestCurrentList::holdsDish_data()
{
    QTest::addColumn<int>("meal");
    QTest::addColumn<int>("position");
    QTest::addColumn<FoodItem>("dish");
    QTest::addColumn<bool>("holds");
    QTest::newRow("same dish") << 4 << 3 << FoodItem{"Curry", 12.0f, 28.0f} << true;
    // Position 1 holds the Steak with 45, so the same name with 40 does not match.
    QTest::newRow("same name, other amounts") << 4 << 1 << FoodItem{"Steak", 0.0f, 40.0f} << false;
    QTest::newRow("second of two names") << 4 << 2 << FoodItem{"Steak", 0.0f, 40.0f} << true;
    QTest::newRow("position 0") << 0 << 0 << FoodItem{} << false;
    QTest::newRow("past the count") << 2 << 2 << FoodItem{} << false;
    // Position 2 of the dinner still holds the longer meal's steak, but the
    // meal now ends at 1.
    QTest::newRow("left over from a longer meal")
        << 4 << 2 << FoodItem{"Steak", 0.0f, 40.0f} << false;
}

// Every row reads the full sample, except the left-over row, which shortens dinner first.
void TestCurrentList::holdsDish()
{
    QFETCH(int, meal);
    QFETCH(int, position);
    QFETCH(FoodItem, dish);
    CurrentList list;
    list.replace(sample());
    if (QByteArray(QTest::currentDataTag()) == "left over from a longer meal")
        list.replaceMeal(4, {{"Fish", 0.0f, 35.0f}});
    QTEST(list.holdsDish(meal, position, dish), "holds");
}

// Only a plain file name inside the data folder is accepted; a path that climbs out of it or the
// program's own file is refused.
void TestCurrentList::loadAndSave_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("saved");
    QTest::newRow("list of the data folder") << QStringLiteral("Mine.dat") << true;
    QTest::newRow("path leading elsewhere") << QStringLiteral("../Mine.dat") << false;
    QTest::newRow("the program's own file") << QStringLiteral("PlendrixPrefs") << false;
}

// A list goes to a file of the data folder and nowhere else, and comes back
// as it was; a file that cannot be read leaves the list and its listeners
// alone.
void TestCurrentList::loadAndSave()
{
    QFETCH(QString, fileName);
    QFETCH(bool, saved);
    // The temporary home holds the data folder, and an empty result from setUpDataFolder means
    // setup worked.
    TempHome home;
    QVERIFY(myLib::setUpDataFolder(QStringLiteral("Plendrix")).isEmpty());

    CurrentList list;
    list.replace(sample());
    QString error;
    // The error text is empty exactly when the save worked.
    QCOMPARE(list.saveAs(fileName, sample(), &error), saved);
    QCOMPARE(error.isEmpty(), saved);

    CurrentList other;
    Signals heard(other);
    // A second list loads the file, so the dishes come from the file and not from memory.
    QCOMPARE(other.load(fileName, &error), saved);
    QCOMPARE(describe(other.dishes()), describe(saved ? sample() : DishLists{}));
    QCOMPARE(heard.seen, saved ? QStringList{"replaced"} : QStringList{});
    if (saved)
        QVERIFY(readAll(home.dataFile(fileName)).endsWith("end\n" + fileName.toUtf8() + '\n'));
}

// Start-up names the list before reading it, and a switch names the file it
// read; a file that cannot be read names nothing.
void TestCurrentList::openNamesTheList()
{
    TempHome home;
    QVERIFY(myLib::setUpDataFolder(QStringLiteral("Plendrix")).isEmpty());
    QVERIFY(CurrentList().saveAs(QStringLiteral("Mine.dat"), sample()));

    CurrentList list;
    list.startWith(QStringLiteral("Old.dat"));
    list.markChanged();
    Signals heard(list);
    // Naming a list at start-up also clears a mark left from before.
    list.startWith(QStringLiteral("Named.dat"));
    QCOMPARE(heard.seen, (QStringList{"file Named.dat", "changed false"}));

    heard.seen.clear();
    QString error;
    // Failing to open keeps the old name and emits nothing.
    QVERIFY(!list.open(QStringLiteral("Gone.dat"), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(list.dietfile(), QStringLiteral("Named.dat"));
    QCOMPARE(heard.seen, QStringList{});

    list.markChanged();
    heard.seen.clear();
    // The mark is set just before opening so that the check after it shows opening does not clear
    // it.
    QVERIFY(list.open(QStringLiteral("Mine.dat"), &error));
    QCOMPARE(describe(list.dishes()), describe(sample()));
    QCOMPARE(list.dietfile(), QStringLiteral("Mine.dat"));
    // Whether the list differs from a file is the editor's to settle.
    QVERIFY(list.DietFileChanged());
    QCOMPARE(heard.seen, (QStringList{"replaced", "file Mine.dat"}));
}

// Tries every mix of a mark set before the editing visit and a mark set during it.
void TestCurrentList::editingVisit_data()
{
    QTest::addColumn<bool>("changedBefore");
    QTest::addColumn<bool>("markedDuring");
    QTest::newRow("unchanged list, nothing done") << false << false;
    QTest::newRow("unchanged list, changed in the visit") << false << true;
    QTest::newRow("list changed earlier, nothing done") << true << false;
    QTest::newRow("list changed earlier, changed again") << true << true;
}

// A visit that ends without a write leaves the mark as it found it, whatever
// happened during it.
void TestCurrentList::editingVisit()
{
    QFETCH(bool, changedBefore);
    QFETCH(bool, markedDuring);
    CurrentList list;
    if (changedBefore)
        list.markChanged();
    QVERIFY(!list.isBeingEdited());
    list.beginEditing();
    QVERIFY(list.isBeingEdited());
    if (markedDuring)
        list.markChanged();
    QCOMPARE(list.DietFileChanged(), changedBefore || markedDuring);
    // Restores the mark to what it was when editing began, so a visit that set it and was left
    // unsaved undoes only its own mark.
    list.revertChangedMark();
    list.endEditing();
    QCOMPARE(list.DietFileChanged(), changedBefore);
    QVERIFY(!list.isBeingEdited());
}

// Each row gives the target name, the dishes to write, whether to keep the changed mark, whether
// the save should work, and the signals expected in order.
void TestCurrentList::saveAs_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<DishLists>("dishes");
    QTest::addColumn<bool>("keepMark");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("heard");

    const FoodItem fish{"Fish", 0.0f, 35.0f};
    DishLists grown = sample();
    grown[4].append(fish);
    grown[1].append(fish);
    // Dinner without its last dish, Curry, so the list only gets shorter.
    QList<FoodItem> shorter = sample()[4];
    shorter.removeLast();

    // The dishes are unchanged, so only the new name and the cleared mark are reported.
    QTest::newRow("same dishes, new file")
        << "Copy.dat" << sample() << false << true << QStringList{"file Copy.dat", "changed false"};
    QTest::newRow("same dishes, mark kept")
        << "Old.dat" << sample() << true << true << QStringList{};
    // Fish is added to dinner's end and to the empty lunch. Growth at the end is reported as one
    // appended, not as two meal changes.
    QTest::newRow("meals grown at their end")
        << "Old.dat" << grown << false << true << QStringList{"appended", "changed false"};
    QTest::newRow("a dish changed within")
        << "Old.dat" << withMeal(0, {{"Eggs", 1.0f, 12.5f}, {"Kefir", 6.0f, 10.0f}}) << false
        << true << QStringList{"meal 0", "changed false"};
    QTest::newRow("a meal shortened") << "Old.dat" << withMeal(4, shorter) << false << true
                                      << QStringList{"meal 4", "changed false"};
    // Dish signals come before the file name, and the cleared mark comes last.
    QTest::newRow("a meal emptied, new file")
        << "New.dat" << withMeal(2, {}) << false << true
        << QStringList{"meal 2", "file New.dat", "changed false"};
    QTest::newRow("path leading elsewhere")
        << "../Mine.dat" << grown << false << false << QStringList{};
    QTest::newRow("the program's own file")
        << "PlendrixPrefs" << grown << false << false << QStringList{};
    // Busy.dat is made a folder in saveAs(), so the write fails there.
    QTest::newRow("a folder in the way") << "Busy.dat" << grown << false << false << QStringList{};
}

// The file and the list change together or not at all, and each listener
// hears of a change once, after it has been made.
void TestCurrentList::saveAs()
{
    QFETCH(QString, fileName);
    QFETCH(DishLists, dishes);
    QFETCH(bool, keepMark);
    QFETCH(bool, saved);
    // Old.dat holds a known text, so the last check can show that a save under another name leaves
    // it alone.
    TempHome home;
    QVERIFY(myLib::setUpDataFolder(QStringLiteral("Plendrix")).isEmpty());
    QVERIFY(QDir(home.dataFolder()).mkdir(QStringLiteral("Busy.dat")));
    QVERIFY(writeAll(home.dataFile(QStringLiteral("Old.dat")), "as it was"));

    CurrentList list;
    list.replace(sample());
    list.startWith(QStringLiteral("Old.dat"));
    list.markChanged();
    Signals heard(list);
    QStringList seenWhenHeard;
    connect(&list, &CurrentList::appended, [&] { seenWhenHeard << describe(list.dishes()); });

    QString error;
    // Keep leaves the earlier changed mark set after the save, and Clear clears it.
    const auto mark = keepMark ? CurrentList::Mark::Keep : CurrentList::Mark::Clear;
    QCOMPARE(list.saveAs(fileName, dishes, &error, mark), saved);
    QCOMPARE(error.isEmpty(), saved);
    QTEST(heard.seen, "heard");

    const DishLists expected = saved ? dishes : sample();
    QCOMPARE(describe(list.dishes()), describe(expected));
    QCOMPARE(list.dietfile(), saved ? fileName : QStringLiteral("Old.dat"));
    // The mark stays set when the save fails or when Keep was asked, and is cleared otherwise.
    QCOMPARE(list.DietFileChanged(), !saved || keepMark);
    // An appended listener must already see the whole list as saved.
    if (heard.seen.contains(QStringLiteral("appended")))
        QCOMPARE(seenWhenHeard, describe(expected));
    if (saved) {
        CurrentList back;
        QVERIFY(back.load(fileName));
        QCOMPARE(describe(back.dishes()), describe(dishes));
    }
    // Saving under another name, or failing, must leave Old.dat's bytes as they were.
    if (fileName != u"Old.dat")
        QCOMPARE(readAll(home.dataFile(QStringLiteral("Old.dat"))), QByteArray("as it was"));
}

// Each row gives the carb texts, then the expected total and over/under. Over/under is the total
// minus the target: 19.5 − 20 gives −0.5.
void TestCurrentList::dayNumbers_data()
{
    QTest::addColumn<QStringList>("carbTexts"); // target, then the six meals
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("overUnder");
    QTest::newRow("nothing chosen yet")
        << QStringList{"20", "", "", "", "", "", ""} << 0.0 << -20.0;
    QTest::newRow("meals chosen") << QStringList{"20", "1", "0", "6.5", "0", "12", "0"} << 19.5
                                  << -0.5;
    // Summed in single precision as the amounts are kept, the over/under
    // then read as shown, to one decimal.
    QTest::newRow("single precision")
        << QStringList{"0", "0.1", "0.2", "", "", "", ""} << double(0.1f + 0.2f) << 0.3;
    // "abc" is read as 0, so the one dish of 5 stands 5 over.
    QTest::newRow("target not a number")
        << QStringList{"abc", "5", "", "", "", "", ""} << 5.0 << 5.0;
}

// Builds a list from the carb texts, chooses each shown meal's last dish, and checks the totals
// the day works out.
void TestCurrentList::dayNumbers()
{
    QFETCH(QStringList, carbTexts);
    // Each meal's one dish has the amount of its text; "0" is no dish and an
    // empty text a meal not yet shown.
    DishLists dishes;
    for (int m = 0; m < MealCount; ++m) {
        // Only non-empty texts other than "0" get a dish, so a "0" meal has no dish to choose.
        if (!carbTexts[m + 1].isEmpty() && carbTexts[m + 1] != u"0")
            dishes[size_t(m)] = {{"Dish", carbTexts[m + 1].toFloat(), 0}};
    }
    CurrentList list;
    list.replace(dishes);
    CurrentDay day(list);
    int changes = 0;
    connect(&day, &CurrentDay::changed, [&] { ++changes; });
    day.setCarbTarget(carbTexts[0]);
    int shown = 0;
    for (int m = 0; m < MealCount; ++m) {
        if (carbTexts[m + 1].isEmpty())
            continue;
        // Choosing position dishCount(m) takes the meal's one dish; for a dishless meal that is
        // position 0, no dish, shown as "0".
        day.choose(m, list.dishCount(m));
        ++shown;
        QCOMPARE(day.carbText(mealRow(m)), carbTexts[m + 1]);
    }
    // The target and each shown meal emit changed once each; meals with an empty text are never
    // chosen.
    QCOMPARE(changes, 1 + shown);
    const DayNumbers numbers = day.numbers();
    QTEST(numbers.carb[TotalRow], "total");
    QTEST(numbers.carb[OverUnderRow], "overUnder");
}

// Runs under a core application with no GUI.
QTEST_GUILESS_MAIN(TestCurrentList)
#include "tst_currentlist.moc"
