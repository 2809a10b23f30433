#include "TestFiles.h"
#include "model/DishCsv.h"
#include "model/NumberText.h"

#include <QBuffer>
#include <QtTest>

namespace {

// "line meal name carb prot" for each dish read, the meal as the list
// files write it.
QStringList describeDishes(const DishCsv &csv)
{
    QStringList dishes;
    for (const ImportedDish &d : csv.dishes)
        dishes << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(d.line)
                      .arg(QString(Meals[size_t(d.meal)].header), d.dish.Name,
                           numberText(d.dish.Carb), numberText(d.dish.Prot));
    return dishes;
}

QStringList describeRefused(const DishCsv &csv)
{
    QStringList refused;
    for (const RefusedLine &r : csv.refused)
        refused << QStringLiteral("%1: %2").arg(r.line).arg(r.reason);
    return refused;
}

DishLists lunchOnly(const QList<FoodItem> &dishes)
{
    DishLists lists;
    lists[MealLunch] = dishes;
    return lists;
}

const QString MealNames =
    QStringLiteral("the meals are Breakfast, Snack 1, Lunch, Snack 2, Dinner and Side Dish");

} // namespace

class TestDishCsv : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void refusesLines_data();
    void refusesLines();
    void keepsTheFirstRefusals();
    void refusesWholeFile_data();
    void refusesWholeFile();
    void refusesFilesOnDisk_data();
    void refusesFilesOnDisk();
    void readsFileOnDisk();
    void duplicates_data();
    void duplicates();
    void writesExport();
    void roundTrip();
    void amountsAsTheListFileKeepsThem();
};

void TestDishCsv::reads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("dishes");
    QTest::addColumn<int>("headerLine");

    QTest::newRow("comma, header")
        << QByteArray("meal,name,carbohydrate,protein\nBreakfast,Eggs,2.5,13\n")
        << QStringList{"2 Breakfast Eggs 2.5 13"} << 1;
    QTest::newRow("no header") << QByteArray("Lunch,Salad,4,2\nSupper,Steak,0,42")
                               << QStringList{"1 Lunch Salad 4 2", "2 Supper Steak 0 42"} << 0;
    QTest::newRow("German spreadsheet: semicolon, decimal comma, CRLF")
        << QByteArray("Mahlzeit;Gericht;Kohlenhydrate;Eiwei\xc3\x9f\r\n"
                      "Lunch;K\xc3\xa4se, jung;1,5;25\r\nSupper;Quark;4,1;12,3\r\n")
        << QStringList{"2 Lunch K\u00e4se, jung 1.5 25", "3 Supper Quark 4.1 12.3"} << 1;
    QTest::newRow("semicolon, decimal point")
        << QByteArray("Lunch;Soup;3.5;1.25\n") << QStringList{"1 Lunch Soup 3.5 1.25"} << 0;
    QTest::newRow("TAB, decimal comma and point")
        << QByteArray("Snack1\tNuts, mixed\t2,5\t6.5\n")
        << QStringList{"1 Snack1 Nuts, mixed 2.5 6.5"} << 0;
    QTest::newRow("comma, decimal comma in quotes")
        << QByteArray("Lunch,Soup,\"3,5\",\"1,2\"\n") << QStringList{"1 Lunch Soup 3.5 1.2"} << 0;
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBFmeal,name,carbohydrate,protein\nLunch,Egg,1,2\n")
        << QStringList{"2 Lunch Egg 1 2"} << 1;
    QTest::newRow("UTF-16 with byte-order mark, as Unicode text exports are")
        << QByteArray("\xFF\xFEL\0u\0n\0c\0h\0\t\0E\0g\0g\0\t\0"
                      "1\0\t\0"
                      "2\0\r\0\n\0",
                      32)
        << QStringList{"1 Lunch Egg 1 2"} << 0;
    QTest::newRow("quotes: separators, quotes and line breaks inside")
        << QByteArray("Lunch,\"Eggs, fried\",1,2\n"
                      "Lunch,\"The \"\"best\"\" soup\",1,2\n"
                      "Lunch,\"Two\r\nlines\",1,2\n"
                      "Lunch,After,1,2\n"
                      "\"Lunch\" , \"Padded\" ,\"3\",\"4\"\n")
        << QStringList{"1 Lunch Eggs, fried 1 2", "2 Lunch The \"best\" soup 1 2",
                       "3 Lunch Two  lines 1 2", "5 Lunch After 1 2", "6 Lunch Padded 3 4"}
        << 0;
    QTest::newRow("spaces kept inside quotes, trimmed outside")
        << QByteArray("Lunch,  Soup  ,\" 1\", 2 \nLunch,\" Soup \",1,2\n")
        << QStringList{"1 Lunch Soup 1 2", "2 Lunch  Soup  1 2"} << 0;
    QTest::newRow("meal spellings, any letter case")
        << QByteArray("breakfast,a,1,1\nSNACK1,b,1,1\nsnack 1,c,1,1\nSnack 2,d,1,1\n"
                      "supper,e,1,1\nDinner,f,1,1\nside dish,g,1,1\nSide Dish,h,1,1\n"
                      "SideDish,i,1,1\nLUNCH,j,1,1\n")
        << QStringList{"1 Breakfast a 1 1", "2 Snack1 b 1 1",    "3 Snack1 c 1 1",
                       "4 Snack2 d 1 1",    "5 Supper e 1 1",    "6 Supper f 1 1",
                       "7 Side dish g 1 1", "8 Side dish h 1 1", "9 Side dish i 1 1",
                       "10 Lunch j 1 1"}
        << 0;
    QTest::newRow("blank lines and empty columns passed over")
        << QByteArray("\nmeal;name;carb;prot;;\n\n;;;;\nLunch;Egg;1;2;;\r\n\r\nLunch;Ham;0;5\n")
        << QStringList{"5 Lunch Egg 1 2", "7 Lunch Ham 0 5"} << 2;
    QTest::newRow("separator named in a first line")
        << QByteArray("sep=;\r\nmeal;name;carbohydrate;protein\r\nLunch;Egg, boiled;1,5;13\r\n")
        << QStringList{"3 Lunch Egg, boiled 1.5 13"} << 2;
    QTest::newRow("separator named, lone CR")
        << QByteArray("SEP=,\rLunch,Egg,1,2\r") << QStringList{"2 Lunch Egg 1 2"} << 0;
    QTest::newRow("lone CR line ends") << QByteArray("Lunch,Egg,1,2\rLunch,Ham,0,5\r")
                                       << QStringList{"1 Lunch Egg 1 2", "2 Lunch Ham 0 5"} << 0;
    QTest::newRow("numbers: exponent, sign, no leading digit, minus zero")
        << QByteArray("Lunch,a,1e+08,+2\nLunch,b,.5,\",25\"\nLunch,c,-0,1E-2\nLunch,d,1e-999,0\n")
        << QStringList{"1 Lunch a 1e+08 2", "2 Lunch b 0.5 0.25", "3 Lunch c 0 0.01",
                       "4 Lunch d 0 0"}
        << 0;
    QTest::newRow("formula guard taken away")
        << QByteArray("Lunch,'=SUM,1,2\nLunch,''-x,1,2\nLunch,'Tis,1,2\nLunch,-,1,2\n")
        << QStringList{"1 Lunch =SUM 1 2", "2 Lunch '-x 1 2", "3 Lunch 'Tis 1 2", "4 Lunch - 1 2"}
        << 0;
}

void TestDishCsv::reads()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, dishes);
    QFETCH(int, headerLine);
    const DishCsv csv = readDishCsv(file);
    QCOMPARE(csv.refusal, QString());
    QCOMPARE(describeRefused(csv), QStringList());
    QCOMPARE(describeDishes(csv), dishes);
    QCOMPARE(csv.headerLine, headerLine);
}

void TestDishCsv::refusesLines_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("refused");

    QTest::newRow("every reason, each on its line")
        << QByteArray("Lunch,Egg,1,2\n"
                      "Lunch,Egg,1\n"
                      ",Egg,1,2\n"
                      "Brunch,Egg,1,2\n"
                      "Lunch,,1,2\n"
                      "Lunch,\"  \",1,2\n"
                      "Lunch,Egg,,2\n"
                      "Lunch,Egg,abc,2\n"
                      "Lunch,Egg,12 g,2\n"
                      "Lunch,Egg,1.2.3,2\n"
                      "Lunch,Egg,-1,2\n"
                      "Lunch,Egg,1,1e39\n"
                      "Lunch,Egg,1,\n"
                      "Lunch,Egg,1,x\n"
                      "Lunch,Egg,1,2,extra\n"
                      "Lunch\n"
                      "Lunch,\"never closed,1,2\nLunch,Ham,1,2\n")
        << QStringList{
               "2: it has 3 fields where 4 are needed: meal, name, carbohydrate and protein",
               "3: it names no meal",
               "4: \"Brunch\" is not a meal; " + MealNames,
               "5: the dish has no name",
               "6: the dish has no name",
               "7: the carbohydrate is missing",
               "8: the carbohydrate \"abc\" is not a number",
               "9: the carbohydrate \"12 g\" is not a number",
               "10: the carbohydrate \"1.2.3\" is not a number",
               "11: the carbohydrate -1 is below zero",
               "12: the protein 1e39 is too large",
               "13: the protein is missing",
               "14: the protein \"x\" is not a number",
               "15: it has 5 fields where 4 are needed: meal, name, carbohydrate and protein "
               "(a name or a decimal comma between commas must be in quotes)",
               "16: it has 1 field where 4 are needed: meal, name, carbohydrate and protein",
               "17: a quote that begins on this line is never closed, so the rest of the file "
               "belongs to it"};
    QTest::newRow("decimal comma between commas, unquoted")
        << QByteArray("Lunch,Egg,1,2\nLunch,Soup,3,5,1\n")
        << QStringList{"2: it has 5 fields where 4 are needed: meal, name, carbohydrate and "
                       "protein (a name or a decimal comma between commas must be in quotes)"};
    QTest::newRow("semicolons: no hint about quotes")
        << QByteArray("Lunch;Egg;1;2\nLunch;Egg;1;2;3\n")
        << QStringList{
               "2: it has 5 fields where 4 are needed: meal, name, carbohydrate and protein"};
    QTest::newRow("line numbers count the lines inside quotes")
        << QByteArray("Lunch,\"a\nb\nc\",1,2\nTea,Egg,1,2\n")
        << QStringList{"4: \"Tea\" is not a meal; " + MealNames};
}

void TestDishCsv::refusesLines()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, refused);
    const DishCsv csv = readDishCsv(file);
    QCOMPARE(csv.refusal, QString());
    QCOMPARE(describeRefused(csv), refused);
    QCOMPARE(csv.dishes.size(), 1); // the first line's
}

void TestDishCsv::keepsTheFirstRefusals()
{
    QByteArray file = "Lunch,Egg,1,2\n";
    for (int k = 0; k < 1500; ++k)
        file += "Tea,Biscuit,9,1\n";
    file += "Lunch,Ham,0,5\n";
    const DishCsv csv = readDishCsv(file);
    QCOMPARE(csv.dishes.size(), 2);
    QCOMPARE(csv.dishes.constLast().line, 1502);
    QCOMPARE(csv.refusedCount, 1500);
    QCOMPARE(csv.refused.size(), MaxRefusedKept);
    QCOMPARE(csv.refused.constFirst().line, 2);
    QCOMPARE(csv.refused.constLast().line, 1001);
    QCOMPARE(csv.refused.constLast().reason, "\"Tea\" is not a meal; " + MealNames);
}

void TestDishCsv::refusesWholeFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");

    const QString binary =
        QStringLiteral("it is not text: it holds NUL bytes, as programs and pictures do");
    const QString notUtf8 =
        QStringLiteral("it is not text in UTF-8 (a spreadsheet saves that as \"CSV UTF-8\" or "
                       "with the character set \"Unicode (UTF-8)\")");
    const QString noDish = QStringLiteral("it holds no line with a dish");

    QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << binary;
    QTest::newRow("NUL in text") << QByteArray("Lunch,Egg,1,2\n\0", 15) << binary;
    QTest::newRow("NUL in UTF-16") << QByteArray("\xFF\xFE\0\0", 4) << binary;
    QTest::newRow("Latin-1") << QByteArray("Lunch;K\xe4se;1;25\n") << notUtf8;
    QTest::newRow("UTF-8 BOM, then Latin-1") << QByteArray("\xEF\xBB\xBFK\xe4se") << notUtf8;
    QTest::newRow("empty") << QByteArray() << noDish;
    QTest::newRow("blank lines only") << QByteArray("\n \r\n\t\n") << noDish;
    QTest::newRow("header only") << QByteArray("meal,name,carbohydrate,protein\r\n") << noDish;
    QTest::newRow("no line usable")
        << QByteArray("Breakfast,Egg,1\nBrunch,Egg,1,2\n")
        << QStringLiteral("none of its lines gives a dish (line 1: it has 3 fields where 4 are "
                          "needed: meal, name, carbohydrate and protein)");
    QTest::newRow("a dish list file")
        << QByteArray("Breakfast\nEggs\t2.5\t13\nSnack1\nLunch\nSnack2\nSupper\nSide dish\nend\n"
                      "x.dat\n")
        << QStringLiteral("none of its lines gives a dish (line 1: it has 1 field where 4 are "
                          "needed: meal, name, carbohydrate and protein)");
}

void TestDishCsv::refusesWholeFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    const DishCsv csv = readDishCsv(file);
    QCOMPARE(csv.refusal, refusal);
}

void TestDishCsv::refusesFilesOnDisk_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("over 16 MB") << "huge"
                                << "it is larger than 16 MB";
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a file";
    QTest::newRow("FIFO") << "fifo"
                          << "it is not a regular file (it is a device, a FIFO or a socket)";
    QTest::newRow("missing") << "missing"
                             << "it does not exist";
}

void TestDishCsv::refusesFilesOnDisk()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dishes.csv"));
    if (kind == u"huge") {
        QVERIFY(writeAll(path, "Lunch,Egg,1,2\n"));
        QFile file(path);
        QVERIFY(file.resize(DishCsvByteLimit + 1)); // sparse: takes no room
    } else if (kind != u"missing") {
        QVERIFY(makeNonList(kind, path));
    }
    QCOMPARE(readDishCsvFile(path).refusal, refusal);
}

void TestDishCsv::readsFileOnDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dishes.csv"));
    // Exactly at the limit is still read.
    QByteArray bytes = "Lunch,Egg,1,2\n";
    bytes += QByteArray(DishCsvByteLimit - bytes.size(), '\n');
    QVERIFY(writeAll(path, bytes));
    const DishCsv csv = readDishCsvFile(path);
    QCOMPARE(csv.refusal, QString());
    QCOMPARE(describeDishes(csv), QStringList{"1 Lunch Egg 1 2"});
}

void TestDishCsv::duplicates_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("meals");
    QTest::newRow("skip") << int(DuplicateChoice::Skip)
                          << QStringList{
                                 "", "",        "Egg 1 2 | Soup 3 4 | Egg 1 2 | egg 7 8 | Ham 0 5",
                                 "", "Egg 1 1", ""};
    QTest::newRow("replace amounts")
        << int(DuplicateChoice::ReplaceAmounts)
        << QStringList{"", "",        "Egg 5 6 | Soup 10 11 | Egg 5 6 | egg 7 8 | Ham 0 5",
                       "", "Egg 1 1", ""};
}

void TestDishCsv::duplicates()
{
    QFETCH(int, choice);
    QFETCH(QStringList, meals);
    const DishLists current = lunchOnly({{"Egg", 1, 2}, {"Soup", 3, 4}, {"Egg", 1, 2}});
    DishCsv csv = readDishCsv("Lunch,Egg,5,6\n"
                              "Lunch,egg,7,8\n"  // another name: letter case counts
                              "Supper,Egg,1,1\n" // another meal
                              "Lunch,Soup,9,9\n" // the last line for a name wins
                              "Lunch,Soup,10,11\n"
                              "Lunch,Ham,0,5\n");
    markDuplicates(csv, current);
    QList<bool> duplicate;
    for (const ImportedDish &d : csv.dishes)
        duplicate << d.duplicate;
    QCOMPARE(duplicate, (QList<bool>{true, false, false, true, true, false}));
    QCOMPARE(describe(importedLists(current, csv, DuplicateChoice(choice))), meals);
}

void TestDishCsv::writesExport()
{
    DishLists lists;
    lists[MealBreakfast] = {{"Eggs, fried", 2.5f, 13.0f}};
    lists[MealSnack1] = {{"Nuts", 1.0f / 3.0f, 6.0f}};
    lists[MealDinner] = {{"=1+1", 0.0f, 1e8f}};
    lists[MealSideDish] = {{"Say \"cheese\"", 1.0f, 2.0f}};
    QCOMPARE(dishListCsv(lists), QByteArray("meal,name,carbohydrate,protein\r\n"
                                            "Breakfast,\"Eggs, fried\",2.5,13\r\n"
                                            "Snack1,Nuts,0.3333333,6\r\n"
                                            "Supper,'=1+1,0,1e+08\r\n"
                                            "Side dish,\"Say \"\"cheese\"\"\",1,2\r\n"));
    QCOMPARE(dishListCsv(DishLists()), QByteArray("meal,name,carbohydrate,protein\r\n"));
}

void TestDishCsv::roundTrip()
{
    DishLists lists;
    lists[MealBreakfast] = {{"Eggs, fried", 2.5f, 13.0f}, {"Eggs, fried", 2.5f, 13.0f}};
    // Amounts as a list file holds them: seven digits, as it writes them.
    lists[MealSnack1] = {{" leading and trailing ", readAmount(u"0.3333333"), 0.1f}};
    lists[MealLunch] = {{"The \"best\" soup", 1e8f, 1e-5f}, {"semi;colon", 0.0f, 0.0f}};
    lists[MealSnack2] = {{"=SUM(A1:A2)", 1, 1}, {"+1 egg", 1, 1}, {"-minus", 1, 1}, {"@at", 1, 1},
                         {"'quoted'", 1, 1},    {"'=x", 1, 1},    {"''@y", 1, 1},   {"-", 1, 1}};
    lists[MealDinner] = {{"K\u00e4se & \u00d6l \u2013 100 g", 123456.7f, 3.4e38f}};
    // Side dish empty: an empty meal stays empty.
    const DishCsv csv = readDishCsv(dishListCsv(lists));
    QCOMPARE(csv.refusal, QString());
    QCOMPARE(describeRefused(csv), QStringList());
    const DishLists back = importedLists(DishLists(), csv, DuplicateChoice::Skip);
    QCOMPARE(describe(back), describe(lists));
    for (int m = 0; m < MealCount; ++m) {
        QCOMPARE(back[m].size(), lists[m].size());
        for (qsizetype k = 0; k < lists[m].size(); ++k)
            QVERIFY2(sameDish(back[m][k], lists[m][k]), qPrintable(lists[m][k].Name));
    }
}

// An amount with more digits than a list file keeps is held as the file will
// give it back, so the list imported is the list its saved file gives.
void TestDishCsv::amountsAsTheListFileKeepsThem()
{
    const DishCsv csv = readDishCsv("Lunch,a,0.555552555555555555,13.000000001\n"
                                    "Lunch,b,\"1234567,891\",3.4028234e38\n");
    QCOMPARE(describeRefused(csv), QStringList());
    const DishLists imported = importedLists(DishLists(), csv, DuplicateChoice::Skip);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteDishList(buffer, imported, QStringLiteral("x.dat"));
    buffer.seek(0);
    const DishLists saved = ReadDishList(buffer);
    QCOMPARE(saved[MealLunch].size(), 2);
    for (int k = 0; k < 2; ++k)
        QVERIFY(sameDish(saved[MealLunch][k], imported[MealLunch][k]));
    QCOMPARE(imported[MealLunch][0].Carb, readAmount(u"0.5555526"));
}

QTEST_GUILESS_MAIN(TestDishCsv)
#include "tst_dishcsv.moc"
