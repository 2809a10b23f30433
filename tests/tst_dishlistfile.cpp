/*
 * Tests the dish-list file format: ReadDishList turning bytes into six meal lists, WriteDishList
 * turning them back into bytes, the size limit on reading, and loading and saving through real
 * files. The read and write helpers run both directions through an in-memory QBuffer, so most
 * checks compare exact bytes or the describe text of each meal. In that text each dish appears as
 * name, carbohydrate and protein, and dishes in one meal are joined by " | ". The disk tests work
 * in a QTemporaryDir and check loadDishListFile and saveDishList, including the error text each
 * one reports.
 */
#include "TestFiles.h"
#include "model/files/NumberText.h"
#include "model/list/DishListFile.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

namespace {

// Hands ReadDishList to readBytes as the reader, so each data row can state a whole file as a byte
// literal.
DishLists read(const QByteArray &bytes)
{
    return readBytes(bytes, [](QIODevice &file) { return ReadDishList(file); });
}

// Collects exactly what WriteDishList emits for the lists followed by dietfile, with no file on
// disk involved.
QByteArray write(const DishLists &lists, const QString &dietfile)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteDishList(buffer, lists, dietfile);
    return buffer.data();
}

// Completes a file after its breakfast dishes: the five remaining headers, the end line, and a
// last line holding the diet file name that the writer places after end.
const QByteArray EmptyRest = "Snack1\nLunch\nSnack2\nSupper\nSide dish\nend\nx.dat\n";

} // namespace

class TestDishListFile : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void writesExactBytes();
    void roundTrip_data();
    void roundTrip();
    void writerKeepsEveryDishOnItsLine();
    void readingStopsPastTheLimit_data();
    void readingStopsPastTheLimit();
    void loadsOnlyRegularFiles_data();
    void loadsOnlyRegularFiles();
    void saveReplacesWholeFile();
    void saveFailureIsReported();
};

// Each meals entry holds six strings, one per meal in file order, so an empty string means that
// meal read no dishes.
void TestDishListFile::reads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("meals");
    const QStringList eggsOnly{"Eggs 2.5 13", "", "", "", "", ""};

    // The first line is never read as a dish or a header, which the next two rows show by putting
    // anything, or nothing, there.
    QTest::newRow("dish line") << "Breakfast\nEggs\t2.5\t13\n" + EmptyRest << eggsOnly;
    QTest::newRow("any first line") << "whatever\nEggs\t2.5\t13\n" + EmptyRest << eggsOnly;
    QTest::newRow("blank first line") << "\nEggs\t2.5\t13\n" + EmptyRest << eggsOnly;
    // CR LF and lone CR must end lines just as LF does, or the amounts would keep a trailing CR or
    // the lines would run together.
    QTest::newRow("CR LF")
        << QByteArray("Breakfast\nEggs\t2.5\t13\n" + EmptyRest).replace("\n", "\r\n") << eggsOnly;
    QTest::newRow("CR only")
        << QByteArray("Breakfast\nEggs\t2.5\t13\n" + EmptyRest).replace('\n', '\r') << eggsOnly;
    // A byte-order mark at the very start is dropped, while the same character further in is kept
    // as part of a dish name.
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF"
                                        "Breakfast\nEggs\t2.5\t13\n" +
                                            EmptyRest
                                     << eggsOnly;
    // A dish line without amounts, or with empty amount fields, reads both amounts as 0.
    QTest::newRow("name only") << "B\nEggs\n" + EmptyRest
                               << QStringList{"Eggs 0 0", "", "", "", "", ""};
    QTest::newRow("two empty fields")
        << "B\nEggs\t\t\n" + EmptyRest << QStringList{"Eggs 0 0", "", "", "", "", ""};
    // A comma is read as the decimal point, so "1,5" gives 1.5 and text that is not a number gives
    // 0.
    QTest::newRow("decimal comma and word")
        << "B\nHam\t1,5\tabc\n" + EmptyRest << QStringList{"Ham 1.5 0", "", "", "", "", ""};
    // The comma is never a thousands separator: "1,000" reads as 1.000, which is 1.
    QTest::newRow("comma as thousands")
        << "B\nHam\t1,000\t2,5\n" + EmptyRest << QStringList{"Ham 1 2.5", "", "", "", "", ""};
    // Both values lie outside the range of float, positive and negative, and each one is read as 0
    // rather than as infinity.
    QTest::newRow("amount beyond single precision")
        << "B\nHuge\t1e39\t-4e38\n" + EmptyRest << QStringList{"Huge 0 0", "", "", "", "", ""};
    // An empty line inside a meal is still a dish, with an empty name and zero amounts.
    QTest::newRow("blank line is a dish")
        << "B\n\n" + EmptyRest << QStringList{" 0 0", "", "", "", "", ""};
    // Header words match in any case: "SNACK1", "lunch" and "side DISH" start their meals and
    // "END" ends the list.
    QTest::newRow("headers in other cases")
        << QByteArray("B\nA\t1\t2\nSNACK1\nB\t3\t4\nlunch\nSNACK2\nsupper\nside DISH\nC\t5\t6\n"
                      "END\n")
        << QStringList{"A 1 2", "B 3 4", "", "", "", "C 5 6"};
    // A header may sit anywhere inside its line, so "== snack1 ==" and "-- Lunch --" start meals,
    // and "Side" alone starts the side dishes.
    QTest::newRow("header found inside a line")
        << QByteArray("B\n== snack1 ==\n-- Lunch --\n\nSnack2\nSupper\nSide\nend\n")
        << QStringList{"", "", " 0 0", "", "", ""};
    // A line that carries amounts after a TAB stays a dish even when its name begins with or
    // contains a header word.
    QTest::newRow("dish names holding keys")
        << QByteArray("B\nSnack1 muffin\t20\t5\nSnack1\nLunchbox nuts\t4\t6\nLunch\nSnack2\n"
                      "Supper\nFireside stew\t12\t30\nSteak\t0\t40\nSide dish\nEndive salad\t3\t1\n"
                      "Green beans\t5\t2\nend\n")
        << QStringList{"Snack1 muffin 20 5",
                       "Lunchbox nuts 4 6",
                       "",
                       "",
                       "Fireside stew 12 30 | Steak 0 40",
                       "Endive salad 3 1 | Green beans 5 2"};
    // TABs and blanks after a header word do not turn the line into a dish, and "After" past the
    // end line is never read.
    QTest::newRow("headers with trailing TABs")
        << QByteArray("B\nA\t1\t2\nSnack1\t\nB\t3\t4\nLunch\t \t\nSnack2\t\t\nSupper\t\n"
                      "D\t7\t8\nSide dish\t\t\nC\t5\t6\nEND\t\nAfter\t9\t9\nx.dat\n")
        << QStringList{"A 1 2", "B 3 4", "", "", "D 7 8", "C 5 6"};
    // Amounts after a header word, even an empty field followed by a number, make the line a dish
    // named by that word.
    QTest::newRow("key before amounts is a dish")
        << QByteArray("B\nSnack1\t\t1\nSnack1\nLunch\t2\nLunch\nSnack2\nSupper\nSide\t0\t0\n"
                      "Side dish\nend\t \t3\nend\n")
        << QStringList{"Snack1 0 1", "Lunch 2 0", "", "", "Side 0 0", "end 0 3"};
    QTest::newRow("zero-width no-break space inside the file")
        << "\xEF\xBB\xBF"
           "B\n\xEF\xBB\xBF"
           "Eggs\t2.5\t13\n" +
               EmptyRest
        << QStringList{QString(QChar(0xFEFF)) + "Eggs 2.5 13", "", "", "", "", ""};
    // Everything after the end line is ignored, including dish-shaped lines.
    QTest::newRow("lines after end ignored")
        << QByteArray("B\nSnack1\nLunch\nSnack2\nSupper\nSide dish\nend\nStray\t1\t1\n")
        << QStringList{"", "", "", "", "", ""};
    // A file that stops early keeps every meal read so far, including a final line with no line
    // break.
    QTest::newRow("truncated in lunch")
        << QByteArray("B\nA\t1\t1\nSnack1\nB\t2\t2\nLunch\nC\t3\t3\nD\t4\t4")
        << QStringList{"A 1 1", "B 2 2", "C 3 3 | D 4 4", "", "", ""};
    QTest::newRow("truncated after a header")
        << QByteArray("B\nA\t1\t1\nSnack1\n") << QStringList{"A 1 1", "", "", "", "", ""};
    // A file with only its first line, or with no bytes at all, still yields six empty meals and
    // not a failure.
    QTest::newRow("first line only")
        << QByteArray("Breakfast\n") << QStringList{"", "", "", "", "", ""};
    QTest::newRow("empty file") << QByteArray() << QStringList{"", "", "", "", "", ""};
    // Negative amounts and exponent notation are accepted; describe prints 1e8 as "1e+08".
    QTest::newRow("negative and exponent")
        << "B\nOdd\t-1.5\t1e+08\n" + EmptyRest << QStringList{"Odd -1.5 1e+08", "", "", "", "", ""};
    // An exponent with a leading zero is still parsed, and both values fall outside float range,
    // so they become 0.
    QTest::newRow("amount beyond single precision")
        << "B\nNuts\t1e+080\t-1e39\n" + EmptyRest << QStringList{"Nuts 0 0", "", "", "", "", ""};
}

void TestDishListFile::reads()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, meals);
    QCOMPARE(describe(read(file)), meals);
}

// The writer always begins with "Breakfast", writes every header even for empty meals, prints each
// amount in its shortest form such as 1 and 12.5, and ends with end and the diet file name.
void TestDishListFile::writesExactBytes()
{
    DishLists lists;
    lists[0] = {{"Eggs", 1.0f, 12.5f}, {"Bacon", 0.0f, 9.0f}};
    // Infinity and NaN cannot be read back as numbers, so the expected bytes show the writer
    // putting 0 for both.
    lists[4] = {{"Steak", 0.0f, 42.0f},
                {"Overflowed", std::numeric_limits<float>::infinity(),
                 std::numeric_limits<float>::quiet_NaN()}};
    QCOMPARE(write(lists, "Mine.dat"),
             QByteArray("Breakfast\nEggs\t1\t12.5\nBacon\t0\t9\nSnack1\nLunch\nSnack2\nSupper\n"
                        "Steak\t0\t42\nOverflowed\t0\t0\nSide dish\nend\nMine.dat\n"));
}

void TestDishListFile::roundTrip_data()
{
    QTest::addColumn<int>("meal");
    QTest::addColumn<QList<FoodItem>>("dishes");
    // These names test what the reader might take apart: non-ASCII text, header words inside
    // names, an empty name, surrounding spaces and a leading zero-width no-break space.
    const QList<FoodItem> names{
        {QString::fromUtf8("Crème brûlée"), 28.0f, 4.5f},
        {QString::fromUtf8("麻婆豆腐"), 8.0f, 19.0f},
        {QString::fromUtf8("Щи со сметаной"), 9.5f, 6.0f},
        {"Fireside stew", 12.0f, 30.0f},
        {"Spinach on the side", 2.0f, 3.0f},
        {"Endive salad", 3.0f, 1.0f},
        {"Weekend lunch", 5.0f, 7.0f},
        {"Snack1 and Snack2 leftovers", 1.0f, 1.0f},
        {"", 0.0f, 0.0f},
        {"  padded  ", 1.0f, 2.0f},
        {QString(QChar(0xFEFF)) + "Zero-width start", 1.0f, 2.0f},
    };
    // The same names go into every meal, since header words inside names might only cause trouble
    // in particular sections.
    for (int m = 0; m < MealCount; ++m)
        QTest::addRow("names in meal %d", m) << m << names;
    // Thirds and values near the float limit show whether the writer prints enough digits to come
    // back unchanged.
    QTest::newRow("amounts") << 2
                             << QList<FoodItem>{{"Negative", -3.25f, -0.5f},
                                                {"Large", 123456.7f, 9999999.0f},
                                                {"Huge", 1e8f, 3.4e38f},
                                                {"Third", 1.0f / 3.0f, 2.0f / 3.0f}};
    // 75 dishes carrying quarter amounts, from Dish 1 at 0.25 to Dish 75 at 18.75.
    QList<FoodItem> many;
    for (int k = 1; k <= 75; ++k)
        many.append({QStringLiteral("Dish %1").arg(k), float(k) / 4.0f, float(k)});
    QTest::newRow("75 dishes") << 4 << many;
}

void TestDishListFile::roundTrip()
{
    QFETCH(int, meal);
    QFETCH(QList<FoodItem>, dishes);
    DishLists lists;
    lists[size_t(meal)] = dishes;
    // A dish in another meal, three places on and wrapping round, shows that the tested dishes
    // land in their own meal and nowhere else.
    lists[size_t((meal + 3) % MealCount)] = {{"Neighbour", 1.0f, 1.0f}};
    QCOMPARE(describe(read(write(lists, "Round trip.dat"))), describe(lists));
}

void TestDishListFile::writerKeepsEveryDishOnItsLine()
{
    DishLists lists;
    // A TAB or line break inside a name would split the dish into extra fields or lines if written
    // unchanged.
    lists[5] = {{"Tab\there", 1.0f, 2.0f}, {"Line\nbreak\r\nand\rreturn", 3.0f, 4.0f}};
    const QByteArray bytes = write(lists, "x.dat");
    // Each TAB, CR and LF becomes one space, so "\r\n" becomes two spaces, and the dish reads back
    // whole on its own line.
    QVERIFY(bytes.contains("Tab here\t1\t2\nLine break  and return\t3\t4\nend\n"));
    QCOMPARE(describe(read(bytes))[5], QStringLiteral("Tab here 1 2 | Line break  and return 3 4"));
}

void TestDishListFile::readingStopsPastTheLimit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("loaded");
    // Well under 1000 bytes, and the reader stops at its end line.
    const QByteArray list = "B\nEggs\t2.5\t13\n" + EmptyRest;
    QTest::newRow("well below") << list << qint64(1000) << true;
    // Without its headers the reader needs every byte up to the end.
    const QByteArray headless = "B\nEggs\t2.5\t13\n";
    // The limit counts bytes read: a file of exactly limit bytes loads, and one byte fewer allowed
    // makes the read fail.
    QTest::newRow("exactly at") << headless << qint64(headless.size()) << true;
    QTest::newRow("one byte over") << headless << qint64(headless.size() - 1) << false;
    // A line that never ends is what a device gives.
    QTest::newRow("endless line") << QByteArray(5000, 'x') << qint64(1000) << false;
    // Bytes after the diet file name line are never read, so a file longer than the limit still
    // loads.
    QTest::newRow("past end, after the lists")
        << list + QByteArray(2000, 'x') << qint64(1000) << true;
}

void TestDishListFile::readingStopsPastTheLimit()
{
    QFETCH(QByteArray, file);
    QFETCH(qint64, limit);
    QFETCH(bool, loaded);
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    // An empty optional means the limit was reached before the list ended.
    const std::optional<DishLists> dishes = ReadDishList(buffer, limit);
    QCOMPARE(dishes.has_value(), loaded);
    if (loaded)
        QCOMPARE(describe(*dishes)[0], QStringLiteral("Eggs 2.5 13"));
}

// Each kind names what sits at the path when loading is tried; only a regular file, reached
// directly or through a link, may load.
void TestDishListFile::loadsOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("link to a regular file") << "link" << true;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("link to /dev/zero") << "zero" << false;
    QTest::newRow("larger than the limit") << "huge" << false;
}

void TestDishListFile::loadsOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, loaded);
    // Each run gets its own folder, deleted when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("List.dat");
    const QString real = dir.filePath("Real.dat");
    QVERIFY(writeAll(real, "B\nEggs\t2.5\t13\n" + EmptyRest));
    // For "huge" the real file is first put at the path and then handed to makeNonList along with
    // the other non-list kinds.
    if (kind == u"file" || kind == u"huge")
        QVERIFY(QFile::rename(real, path));
    // "link" leaves Real.dat in place and creates List.dat as a link to it; "missing" leaves
    // List.dat absent.
    if (kind == u"link")
        QVERIFY(QFile::link(real, path));
    else if (kind != u"file" && kind != u"missing")
        QVERIFY(makeNonList(kind, path));

    QString error;
    const std::optional<DishLists> dishes = loadDishListFile(path, &error);
    QCOMPARE(dishes.has_value(), loaded);
    // A failed load must always explain itself, and a successful one must leave the error text
    // empty.
    QCOMPARE(error.isEmpty(), loaded);
    if (loaded)
        QCOMPARE(describe(*dishes)[0], QStringLiteral("Eggs 2.5 13"));
}

// The old file is 4096 bytes, far longer than the new list, so any old bytes left past the new end
// would break the exact comparison.
void TestDishListFile::saveReplacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("List.dat");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4096, 'x'));
    old.close();

    DishLists lists;
    lists[1] = {{"Nuts", 4.0f, 6.0f}};
    QString error;
    QVERIFY(saveDishList(path, lists, "List.dat", &error));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), write(lists, "List.dat"));
}

void TestDishListFile::saveFailureIsReported()
{
    QTemporaryDir dir;
    QString error;
    // The folder "missing" does not exist, so the file cannot be created; saving must return false
    // and set an error.
    QVERIFY(!saveDishList(dir.filePath("missing/List.dat"), {}, "List.dat", &error));
    QVERIFY(!error.isEmpty());

    // A folder where the file should be stays what it was.
    QVERIFY(QDir(dir.path()).mkdir("Taken.dat"));
    // Clearing the text means the next check sees a message set by the second save alone.
    error.clear();
    QVERIFY(!saveDishList(dir.filePath("Taken.dat"), {}, "Taken.dat", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(dir.filePath("Taken.dat")).isDir());
}

// No application object is needed here, since only buffers and files are used.
QTEST_APPLESS_MAIN(TestDishListFile)
#include "tst_dishlistfile.moc"
