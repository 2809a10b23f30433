/*
 * Tests reading dish lists from CSV bytes or files and writing them back out as CSV. readDishCsv
 * and readDishCsvFile return a DishCsv holding the dishes read (each with its line number), the
 * refused lines with their reasons, a refusal for the whole file and the line of the column
 * headings. markDuplicates and importedLists then merge those dishes into existing DishLists, and
 * dishListCsv writes lists in a portable form or in the form the default locale calls for. Some
 * tests change the default QLocale; cleanup restores it after every test function.
 */
#include "TestFiles.h"
#include "model/files/NumberText.h"
#include "model/food/DishCsv.h"

#include <QBuffer>
#include <QtTest>

namespace {

// "line meal name carb prot" for each dish read, the meal as the list
// files write it.
QStringList describeDishes(const DishCsv &csv)
{
    QStringList dishes;
    // Each meal is used as an index into Meals to get its header. numberText formats the amounts,
    // so whole amounts show as "13" and fractions as "2.5". Since the result keeps the order of
    // csv.dishes, comparing lists also checks the order of the dishes.
    for (const ImportedDish &d : csv.dishes)
        dishes << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(d.line)
                      .arg(QString(Meals[size_t(d.meal)].header), d.dish.Name,
                           numberText(d.dish.Carb), numberText(d.dish.Prot));
    return dishes;
}

// Lists only the refusals the reader kept, in their order, as "line: reason"; refusedCount is
// checked separately.
QStringList describeRefused(const DishCsv &csv)
{
    QStringList refused;
    for (const RefusedLine &r : csv.refused)
        refused << QStringLiteral("%1: %2").arg(r.line).arg(r.reason);
    return refused;
}

// Reads a list-format file from bytes held in memory: readBytes supplies the QIODevice that
// ReadDishList reads from.
DishLists readBytesAsList(const QByteArray &bytes)
{
    return readBytes(bytes, [](QIODevice &file) { return ReadDishList(file); });
}

// Only the lunch list is filled; the other meals stay default-constructed, that is, empty.
DishLists lunchOnly(const QList<FoodItem> &dishes)
{
    DishLists lists;
    lists[MealLunch] = dishes;
    return lists;
}

// The end of the "is not a meal" reason, kept in one place so every expectation spells the meal
// names the same way.
const QString MealNames =
    QStringLiteral("the meals are Breakfast, Snack 1, Lunch, Snack 2, Dinner and Side Dish");

} // namespace

// Data-driven Qt Test: each slot ending in _data fills a table, and the slot of the same name
// without that suffix runs once per row, reading its columns with QFETCH.
class TestDishCsv : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void reads_data();
    void reads();
    void headings_data();
    void headings();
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
    void exportsInTheLocalesForm_data();
    void exportsInTheLocalesForm();
    void formulaGuard_data();
    void formulaGuard();
    void roundTrip_data();
    void roundTrip();
    void roundTripOfAListFile_data();
    void roundTripOfAListFile();
    void amountsAsTheListFileKeepsThem();
};

void TestDishCsv::cleanup()
{
    // exportsInTheLocalesForm sets the default locale, so restoring it here keeps the CSV form of
    // later tests from depending on an earlier row.
    QLocale::setDefault(QLocale::system());
}

// headerLine is 0 when no line is taken as the headings. Every row here must read without any
// refused line and without a whole-file refusal.
void TestDishCsv::reads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("dishes");
    QTest::addColumn<int>("headerLine");

    QTest::newRow("comma, header")
        << QByteArray("meal,name,carbohydrate,protein\nBreakfast,Eggs,2.5,13\n")
        << QStringList{"2 Breakfast Eggs 2.5 13"} << 1;
    // The last line has no line break and is still read.
    QTest::newRow("no header") << QByteArray("Lunch,Salad,4,2\nSupper,Steak,0,42")
                               << QStringList{"1 Lunch Salad 4 2", "2 Supper Steak 0 42"} << 0;
    // With semicolons as the separator, the comma in the name is part of the name and the decimal
    // commas are read as decimal points.
    QTest::newRow("German spreadsheet: semicolon, decimal comma, CRLF")
        << QByteArray("Mahlzeit;Gericht;Kohlenhydrate;Eiwei\xc3\x9f\r\n"
                      "Lunch;K\xc3\xa4se, jung;1,5;25\r\nSupper;Quark;4,1;12,3\r\n")
        << QStringList{"2 Lunch K\u00e4se, jung 1.5 25", "3 Supper Quark 4.1 12.3"} << 1;
    QTest::newRow("semicolon, decimal point")
        << QByteArray("Lunch;Soup;3.5;1.25\n") << QStringList{"1 Lunch Soup 3.5 1.25"} << 0;
    // A tab-separated line can hold a decimal comma and a decimal point side by side.
    QTest::newRow("TAB, decimal comma and point")
        << QByteArray("Snack1\tNuts, mixed\t2,5\t6.5\n")
        << QStringList{"1 Snack1 Nuts, mixed 2.5 6.5"} << 0;
    // With commas as the separator, a decimal comma can only appear inside quotes.
    QTest::newRow("comma, decimal comma in quotes")
        << QByteArray("Lunch,Soup,\"3,5\",\"1,2\"\n") << QStringList{"1 Lunch Soup 3.5 1.2"} << 0;
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBFmeal,name,carbohydrate,protein\nLunch,Egg,1,2\n")
        << QStringList{"2 Lunch Egg 1 2"} << 1;
    // The explicit length of 32 keeps the embedded zero bytes, which a plain C string would end
    // at. The byte-order mark is what makes the reader decode the text as UTF-16.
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
    // A quoted amount with a leading space is still a number.
    QTest::newRow("spaces kept inside quotes, trimmed outside")
        << QByteArray("Lunch,  Soup  ,\" 1\", 2 \nLunch,\" Soup \",1,2\n")
        << QStringList{"1 Lunch Soup 1 2", "2 Lunch  Soup  1 2"} << 0;
    // Meal names are matched in any letter case, with or without a space. "Dinner" reads as Supper
    // and "SideDish" as "Side dish", because describeDishes prints each meal's header spelling.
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
    // 1e+08 keeps its exponent form, "+2" becomes 2, ".5" becomes 0.5, the quoted ",25" becomes
    // 0.25 and "-0" becomes 0. 1e-999 underflows to 0 instead of being refused.
    QTest::newRow("numbers: exponent, sign, no leading digit, minus zero")
        << QByteArray("Lunch,a,1e+08,+2\nLunch,b,.5,\",25\"\nLunch,c,-0,1E-2\nLunch,d,1e-999,0\n")
        << QStringList{"1 Lunch a 1e+08 2", "2 Lunch b 0.5 0.25", "3 Lunch c 0 0.01",
                       "4 Lunch d 0 0"}
        << 0;
    // One leading apostrophe is removed, so "''-x" becomes "'-x". "'Tis" keeps its apostrophe, and
    // a lone "-" without a guard is read as it stands.
    QTest::newRow("formula guard taken away")
        << QByteArray("Lunch,'=SUM,1,2\nLunch,''-x,1,2\nLunch,'Tis,1,2\nLunch,-,1,2\n")
        << QStringList{"1 Lunch =SUM 1 2", "2 Lunch '-x 1 2", "3 Lunch 'Tis 1 2", "4 Lunch - 1 2"}
        << 0;
    // Bytes that are not UTF-8 and come without a byte-order mark are read as Windows-1252, and
    // each expected name is given in the Unicode characters that result.
    QTest::newRow("Windows-1252, as older spreadsheets save CSV")
        << QByteArray("Mahlzeit;Gericht;KH;Eiwei\xdf\r\nLunch;K\xe4se \x96 jung;1,5;25\r\n"
                      "Supper;\x80 \x84Quark\x93 \x81;4,1;12,3\r\n")
        << QStringList{"2 Lunch K\u00e4se \u2013 jung 1.5 25",
                       "3 Supper \u20ac \u201eQuark\u201c \u0081 4.1 12.3"}
        << 1;
    // What a list may hold, as the export writes it.
    QTest::newRow("amounts below zero")
        << QByteArray("Lunch,Egg,-1,-2.5\nLunch,x,0,\"-0,5\"\n")
        << QStringList{"1 Lunch Egg -1 -2.5", "2 Lunch x 0 -0.5"} << 0;
    // Inside quotes, an empty or blank name is accepted; refusesLines shows that the same name
    // unquoted is refused.
    QTest::newRow("a name in quotes may be empty or blank")
        << QByteArray("Lunch,\"\",1,2\nLunch, \"  \" ,0,0\n")
        << QStringList{"1 Lunch  1 2", "2 Lunch    0 0"} << 0;
    // The explicit length of 16 keeps the NUL. A NUL inside closed quotes stays in the name;
    // refusesWholeFile shows that a NUL anywhere else refuses the whole file.
    QTest::newRow("NUL inside a quoted name")
        << QByteArray("Lunch,\"a\0b\",1,2\n", 16)
        << QStringList{QStringLiteral("1 Lunch a") + QChar(0) + QStringLiteral("b 1 2")} << 0;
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

void TestDishCsv::headings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("headerLine");
    QTest::addColumn<QStringList>("dishes");
    QTest::addColumn<QStringList>("refused");

    QTest::newRow("German headings")
        << QByteArray("Mahlzeit;Gericht;Kohlenhydrate;Eiweiss\nLunch;Quark;4,1;12\n") << 1
        << QStringList{"2 Lunch Quark 4.1 12"} << QStringList{};
    // A first line that gives no dish, such as a title, is taken as the headings instead of being
    // refused.
    QTest::newRow("a title above the dishes") << QByteArray("My dishes\nLunch,Egg,1,2\n") << 1
                                              << QStringList{"2 Lunch Egg 1 2"} << QStringList{};
    // Semicolons split these lines into four fields as well as commas do;
    // only commas give a meal in the first field.
    QTest::newRow("semicolons in the names of dishes")
        << QByteArray("Lunch,Salad; tomato; cucumber; feta,4.5,5\n"
                      "Supper,Fish; lemon; dill; butter,1,30\n")
        << 0
        << QStringList{"1 Lunch Salad; tomato; cucumber; feta 4.5 5",
                       "2 Supper Fish; lemon; dill; butter 1 30"}
        << QStringList{};
    // The quoted "4536,100" reads as 4536.1: the comma is the decimal mark, not a thousands
    // separator.
    QTest::newRow("separators and signs in a quoted name")
        << QByteArray("Lunch,\";;=;+aaa\",\"4536,100\",\"4536,100\"\n") << 0
        << QStringList{"1 Lunch ;;=;+aaa 4536.1 4536.1"} << QStringList{};
    QTest::newRow("a dish line of other separators is refused, never the headings")
        << QByteArray("Lunch,Salad,4,5\nLunch;Egg;1;2\nLunch;Ham;0;5\n") << 0
        << QStringList{"2 Lunch Egg 1 2", "3 Lunch Ham 0 5"}
        << QStringList{
               "1: it has 1 field where 4 are needed: meal, name, carbohydrate and protein"};
}

// Every line that is not blank gives a dish, is refused, or is the headings.
void TestDishCsv::headings()
{
    QFETCH(QByteArray, file);
    QFETCH(int, headerLine);
    QFETCH(QStringList, dishes);
    QFETCH(QStringList, refused);
    // headerLine is checked together with the refusals because a line that is not a dish may be
    // counted either as the headings or as a refused line.
    const DishCsv csv = readDishCsv(file);
    QCOMPARE(csv.refusal, QString());
    QCOMPARE(csv.headerLine, headerLine);
    QCOMPARE(describeDishes(csv), dishes);
    QCOMPARE(describeRefused(csv), refused);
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
                      "Lunch,  ,1,2\n"
                      "Lunch,Egg,,2\n"
                      "Lunch,Egg,abc,2\n"
                      "Lunch,Egg,12 g,2\n"
                      "Lunch,Egg,1.2.3,2\n"
                      "Lunch,Egg,--1,2\n"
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
               "11: the carbohydrate \"--1\" is not a number",
               "12: the protein 1e39 is too large",
               "13: the protein is missing",
               "14: the protein \"x\" is not a number",
               "15: it has 5 fields where 4 are needed: meal, name, carbohydrate and protein "
               "(a name or a decimal comma between commas must be in quotes)",
               "16: it has 1 field where 4 are needed: meal, name, carbohydrate and protein",
               "17: a quote that begins on this line is never closed, so the rest of the file "
               "belongs to it"};
    // An unquoted decimal comma between commas splits "3,5" into two fields, giving 5 fields.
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

    // The explicit lengths keep NUL bytes that a plain C string would end at.
    QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << binary;
    QTest::newRow("NUL in text") << QByteArray("Lunch,Egg,1,2\n\0", 15) << binary;
    // A zero code unit after a UTF-16 byte-order mark counts as binary as well.
    QTest::newRow("NUL in UTF-16") << QByteArray("\xFF\xFE\0\0", 4) << binary;
    // After a UTF-8 byte-order mark, bytes that are not valid UTF-8 refuse the file; there is no
    // fallback to Windows-1252 as in reads_data.
    QTest::newRow("UTF-8 BOM, then Latin-1") << QByteArray("\xEF\xBB\xBFK\xe4se") << notUtf8;
    QTest::newRow("empty") << QByteArray() << noDish;
    QTest::newRow("blank lines only") << QByteArray("\n \r\n\t\n") << noDish;
    QTest::newRow("Windows-1252 with NUL") << QByteArray("Lunch;K\xe4se;1;25\n\0", 17) << binary;
    QTest::newRow("NUL after a quoted one") << QByteArray("Lunch,\"a\0\",1,2\n\0", 16) << binary;
    QTest::newRow("NUL in a quote never closed") << QByteArray("Lunch,\"a\0,1,2\n", 14) << binary;
    // When the only usable line is the headings, the message names the line they are on.
    QTest::newRow("header only")
        << QByteArray("meal,name,carbohydrate,protein\r\n")
        << QStringLiteral("it holds no line with a dish, only the column headings on line 1");
    QTest::newRow("a line no dish but headings")
        << QByteArray("\r\nBrunch;Egg;x;y\r\n")
        << QStringLiteral("it holds no line with a dish, only the column headings on line 2");
    // When every line is refused, the message quotes the first refusal.
    QTest::newRow("no line usable")
        << QByteArray("Breakfast,Egg,1\nBrunch,Egg,1,2\n")
        << QStringLiteral("none of its lines gives a dish (line 1: it has 3 fields where 4 are "
                          "needed: meal, name, carbohydrate and protein)");
    // A file in the list-file format is not CSV: its first line has a single field.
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

// "huge" writes one dish and then grows the file one byte past DishCsvByteLimit. Folders and FIFOs
// come from makeNonList, and "missing" creates nothing. QTemporaryDir removes everything when the
// test ends.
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
    // The dish line is 14 bytes, so DishCsvByteLimit - 14 newlines bring the file to exactly the
    // limit; the trailing blank lines are passed over.
    bytes += QByteArray(DishCsvByteLimit - bytes.size(), '\n');
    QVERIFY(writeAll(path, bytes));
    const DishCsv csv = readDishCsvFile(path);
    QCOMPARE(csv.refusal, QString());
    QCOMPARE(describeDishes(csv), QStringList{"1 Lunch Egg 1 2"});
}

// One string per meal in meal order, as describe gives it, with an empty string for an empty meal.
// Skip leaves lunch's existing Egg and Soup as they were and adds only the new names.
// ReplaceAmounts gives both existing Eggs 5 6 and Soup the last amounts read, 10 11. Supper's Egg
// is new to its meal either way.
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
    // markDuplicates flags an imported dish when its meal in current already holds its exact name.
    // Both Soup lines are flagged; the lowercase egg and the Supper Egg are not.
    markDuplicates(csv, current);
    QList<bool> duplicate;
    for (const ImportedDish &d : csv.dishes)
        duplicate << d.duplicate;
    QCOMPARE(duplicate, (QList<bool>{true, false, false, true, true, false}));
    QCOMPARE(describe(importedLists(current, csv, DuplicateChoice(choice))), meals);
}

// The headings line is always written, with CRLF line ends. A name holding a comma is quoted, and
// quotes in a name are doubled. 1/3 is written with seven digits, a formula-like name gets an
// apostrophe, and MealDinner is written as Supper. Empty lists give the headings alone.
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

// German and French give the semicolon form: a UTF-8 byte-order mark, semicolons and decimal
// commas. There a name holding a semicolon is quoted and one holding a comma is not. Both English
// locales give the portable form.
void TestDishCsv::exportsInTheLocalesForm_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("csv");

    const QByteArray portable = "meal,name,carbohydrate,protein\r\n"
                                "Breakfast,\"Eggs, fried\",2.5,13\r\n"
                                "Snack1,K\xc3\xa4se; jung,0.3333333,-0.5\r\n"
                                "Supper,'=1+1,0,1e+08\r\n";
    const QByteArray semicolons = "\xEF\xBB\xBFmeal;name;carbohydrate;protein\r\n"
                                  "Breakfast;Eggs, fried;2,5;13\r\n"
                                  "Snack1;\"K\xc3\xa4se; jung\";0,3333333;-0,5\r\n"
                                  "Supper;'=1+1;0;1e+08\r\n";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << semicolons;
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << semicolons;
    QTest::newRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates) << portable;
    QTest::newRow("English (UK)") << QLocale(QLocale::English, QLocale::UnitedKingdom) << portable;
}

void TestDishCsv::exportsInTheLocalesForm()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, csv);
    QLocale::setDefault(locale);
    DishLists lists;
    lists[MealBreakfast] = {{"Eggs, fried", 2.5f, 13.0f}};
    lists[MealSnack1] = {{"K\u00e4se; jung", 1.0f / 3.0f, -0.5f}};
    lists[MealDinner] = {{"=1+1", 0.0f, 1e8f}};
    QCOMPARE(dishListCsv(lists, localeCsvForm()), csv);
    // The byte-order mark is exactly what tells the locale form apart from PortableCsv.
    QCOMPARE(localeCsvForm() == PortableCsv, !csv.startsWith("\xEF\xBB\xBF"));
    // Read back as it is, whichever the form.
    QCOMPARE(describe(importedLists(DishLists(), readDishCsv(csv), DuplicateChoice::Skip)),
             describe(lists));
}

void TestDishCsv::formulaGuard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("field"); // as the export writes it

    QTest::newRow("equals") << "=SUM(A1:A2)" << QByteArray("'=SUM(A1:A2)");
    QTest::newRow("plus") << "+1 egg" << QByteArray("'+1 egg");
    QTest::newRow("minus alone") << "-" << QByteArray("'-");
    QTest::newRow("at") << "@home" << QByteArray("'@home");
    QTest::newRow("fullwidth equals") << "\uFF1D1+1" << QString("'\uFF1D1+1").toUtf8();
    QTest::newRow("fullwidth plus") << "\uFF0B1" << QString("'\uFF0B1").toUtf8();
    QTest::newRow("fullwidth minus") << "\uFF0D1" << QString("'\uFF0D1").toUtf8();
    QTest::newRow("fullwidth at") << "\uFF20x" << QString("'\uFF20x").toUtf8();
    // A sign after leading spaces, or after an ideographic space, is still guarded.
    QTest::newRow("spaces before equals") << "  =1+1" << QByteArray("'  =1+1");
    QTest::newRow("ideographic space before plus") << "\u3000+1" << QString("'\u3000+1").toUtf8();
    // A name that already starts with an apostrophe before a sign gets one more, so the single
    // apostrophe the reader removes leaves the name as it was.
    QTest::newRow("guard-like apostrophe kept") << "'=x" << QByteArray("''=x");
    QTest::newRow("apostrophes and a space") << "'' @y" << QByteArray("''' @y");
    // An apostrophe followed by a letter is not guarded; the reader leaves "'Tis" as it is.
    QTest::newRow("apostrophe of a word") << "'Tis" << QByteArray("'Tis");
    QTest::newRow("apostrophe alone") << "'" << QByteArray("'");
    // A name with spaces at its ends is quoted so the trimming outside quotes keeps them. The
    // empty name is quoted so it reads back as a name and not as an empty, refused field.
    QTest::newRow("spaces alone: quoted") << " x " << QByteArray("\" x \"");
    QTest::newRow("signs inside") << "Ham-and-eggs = 2" << QByteArray("Ham-and-eggs = 2");
    QTest::newRow("empty") << "" << QByteArray("\"\"");
    // QStringView with length 3 makes the NUL part of the name; the export quotes it, since a NUL
    // outside quotes refuses the whole file.
    QTest::newRow("NUL") << QStringView(u"a\u0000b", 3).toString() << QByteArray("\"a\0b\"", 5);
}

// Written guarded where a spreadsheet would take the name for a formula, and
// read back as it was.
void TestDishCsv::formulaGuard()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, field);
    const QByteArray csv = dishListCsv(lunchOnly({{name, 1.0f, 2.0f}}));
    QCOMPARE(csv, "meal,name,carbohydrate,protein\r\nLunch," + field + ",1,2\r\n");
    // Reading back checks that every guard written is removed again, without refusing the line.
    const DishCsv back = readDishCsv(csv);
    QCOMPARE(describeRefused(back), QStringList());
    QCOMPARE(back.dishes.size(), 1);
    QCOMPARE(back.dishes[0].dish.Name, name);
}

// The C locale gives the portable form and German gives the semicolon form; roundTripOfAListFile
// reuses these rows.
void TestDishCsv::roundTrip_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("portable") << QLocale::c();
    QTest::newRow("German spreadsheet") << QLocale(QLocale::German, QLocale::Germany);
}

void TestDishCsv::roundTrip()
{
    QFETCH(QLocale, locale);
    DishLists lists;
    // The duplicate Breakfast dish comes back twice: the import is into empty lists, so nothing
    // matches it.
    lists[MealBreakfast] = {{"Eggs, fried", 2.5f, 13.0f}, {"Eggs, fried", 2.5f, 13.0f}};
    // Amounts as a list file holds them: seven digits, as it writes them.
    lists[MealSnack1] = {{" leading and trailing ", readAmount(u"0.3333333"), 0.1f}};
    // Exponent forms, negative amounts, empty, blank and NUL-holding names must all survive both
    // forms.
    lists[MealLunch] = {{"The \"best\" soup", 1e8f, 1e-5f},
                        {"semi;colon", 0.0f, 0.0f},
                        {"", -1.0f, -0.5f},
                        {"  ", 0.0f, 0.0f},
                        {QStringView(u"a\u0000b", 3).toString(), 1.0f, 2.0f}};
    lists[MealSnack2] = {{"=SUM(A1:A2)", 1, 1}, {"+1 egg", 1, 1},   {"-minus", 1, 1},
                         {"@at", 1, 1},         {"'quoted'", 1, 1}, {"'=x", 1, 1},
                         {"''@y", 1, 1},        {"-", 1, 1},        {"\uFF1Dx", 1, 1},
                         {" \u3000=x", 1, 1},   {"'\uFF20 y", 1, 1}};
    // 3.4e38f is still in the float range and is read; refusesLines shows that 1e39 is refused.
    lists[MealDinner] = {{"K\u00e4se & \u00d6l \u2013 100 g", 123456.7f, 3.4e38f}};
    // Side dish empty: an empty meal stays empty.
    const DishCsv csv = readDishCsv(dishListCsv(lists, localeCsvForm(locale)));
    QCOMPARE(csv.refusal, QString());
    QCOMPARE(describeRefused(csv), QStringList());
    QCOMPARE(csv.headerLine, 1);
    const DishLists back = importedLists(DishLists(), csv, DuplicateChoice::Skip);
    QCOMPARE(describe(back), describe(lists));
    // sameDish compares each dish itself, beyond the text that describe prints.
    for (int m = 0; m < MealCount; ++m) {
        QCOMPARE(back[m].size(), lists[m].size());
        for (qsizetype k = 0; k < lists[m].size(); ++k)
            QVERIFY2(sameDish(back[m][k], lists[m][k]), qPrintable(lists[m][k].Name));
    }
}

void TestDishCsv::roundTripOfAListFile_data()
{
    roundTrip_data();
}

// A list as the list reader gives it, whatever its file holds, comes back
// from its export as its saved file gives it.
void TestDishCsv::roundTripOfAListFile()
{
    QFETCH(QLocale, locale);
    // A list-format file with an unnamed dish, "-0", amounts with more digits than a list file
    // keeps, a NUL, a text amount and an empty one, and amounts out of the float range. The list
    // reader gives six Breakfast entries from it, as checked below.
    const QByteArray file = QByteArray("Breakfast\n"
                                       "\t1\t2\n"
                                       "\n"
                                       "  \t-1\t-0\n"
                                       "=SUM(A1)\t0.555552555555555555\t13.000000001\n"
                                       "a") +
                            '\0' +
                            QByteArray("b\t1\t2\n"
                                       "\xEF\xBC\x9D\xE3\x80\x80x\t3\t4\n"
                                       "Snack1\nLunch\n"
                                       "'Tis\tabc\t\n"
                                       "semi;colon, \"quoted\"\t1e39\t-1e-45\n"
                                       "Snack2\nSupper\nSide dish\nend\nx.dat\n");
    const DishLists lists = readBytesAsList(file);
    QCOMPARE(lists[MealBreakfast].size(), 6);
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    WriteDishList(saved, lists, QStringLiteral("x.dat"));
    // The expected lists are what the list file gives after being written and read again, which
    // can differ from what the reader first gave.
    const DishLists expected = readBytesAsList(saved.data());

    const DishCsv csv = readDishCsv(dishListCsv(lists, localeCsvForm(locale)));
    QCOMPARE(describeRefused(csv), QStringList());
    const DishLists back = importedLists(DishLists(), csv, DuplicateChoice::Skip);
    QCOMPARE(describe(back), describe(expected));
    // After describe compared equal, back has at least expected's entries in each meal, so
    // indexing back here stays in range.
    for (int m = 0; m < MealCount; ++m) {
        for (qsizetype k = 0; k < expected[m].size(); ++k)
            QVERIFY2(sameDish(back[m][k], expected[m][k]), qPrintable(expected[m][k].Name));
    }
}

// An amount with more digits than a list file keeps is held as the file will
// give it back, so the list imported is the list its saved file gives.
void TestDishCsv::amountsAsTheListFileKeepsThem()
{
    // The quoted "1234567,891" uses a decimal comma; 3.4028234e38 is at the top of the float
    // range.
    const DishCsv csv = readDishCsv("Lunch,a,0.555552555555555555,13.000000001\n"
                                    "Lunch,b,\"1234567,891\",3.4028234e38\n");
    QCOMPARE(describeRefused(csv), QStringList());
    const DishLists imported = importedLists(DishLists(), csv, DuplicateChoice::Skip);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteDishList(buffer, imported, QStringLiteral("x.dat"));
    // Writing leaves the buffer at its end, so it is moved back to the start before reading.
    buffer.seek(0);
    const DishLists saved = ReadDishList(buffer);
    QCOMPARE(saved[MealLunch].size(), 2);
    for (int k = 0; k < 2; ++k)
        QVERIFY(sameDish(saved[MealLunch][k], imported[MealLunch][k]));
    // The imported carbohydrate equals the seven-digit amount a list file would keep, not the
    // longer value in the CSV.
    QCOMPARE(imported[MealLunch][0].Carb, readAmount(u"0.5555526"));
}

// The tests need no GUI. Including the moc output is what builds the Q_OBJECT class declared in
// this .cpp file.
QTEST_GUILESS_MAIN(TestDishCsv)
#include "tst_dishcsv.moc"
