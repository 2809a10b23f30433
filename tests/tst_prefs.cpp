/*
 * Checks the preferences format through readPrefs, writePrefs and savePrefs, using QBuffer devices
 * over byte arrays and a temporary directory. The reading rows feed raw file bytes to readPrefs
 * and compare all five Prefs fields. The writing rows compare the exact bytes written, then read
 * them back to prove a round trip. The failing-save case aims savePrefs at a path taken by a
 * folder and at one whose parent folder is missing. In both cases it requires an error text and
 * leaves no file behind.
 */
#include "model/files/Prefs.h"

#include <QBuffer>
#include <QtTest>

// The preferences file: what is read from it, what is written and a save
// that cannot be made.
class PrefsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsPrefs_data();
    void readsPrefs();
    void writesPrefs_data();
    void writesPrefs();
    void failedSaveLeavesNoTrace();
};

// Each row pairs raw file bytes with the fields readPrefs must return. As the rows show, the first
// line holds the two targets split at a comma, the second holds left and top, and the third holds
// the list name.
void PrefsTest::readsPrefs_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("carb");
    QTest::addColumn<QString>("prot");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("dietfile");

    QTest::newRow("first-run file")
        << QByteArray("20,80\n20,50\nVarnholt New Diet Revolution.dat\n") << "20"
        << "80" << 20 << 50 << "Varnholt New Diet Revolution.dat";
    // Only the first two comma fields of the targets line are kept, so "2,5,80" gives carb "2" and
    // protein "5", and the 80 is lost.
    QTest::newRow("comma typed into a target: later fields dropped")
        << QByteArray("2,5,80\n20,50\nDiet.dat\n") << "2"
        << "5" << 20 << 50 << "Diet.dat";
    // The targets stay strings: no trimming and no number check, so " 20 g" and "lots" come back
    // unchanged.
    QTest::newRow("targets kept exactly as typed")
        << QByteArray(" 20 g,lots\n0,0\nDiet.dat\n") << " 20 g"
        << "lots" << 0 << 0 << "Diet.dat";
    QTest::newRow("negative position") << QByteArray("20,80\n-15,-7\nDiet.dat\n") << "20"
                                       << "80" << -15 << -7 << "Diet.dat";
    // Positions are rounded to the nearest whole number rather than truncated: 10.6 gives 11 and
    // 3.4 gives 3.
    QTest::newRow("fractional position rounded")
        << QByteArray("20,80\n10.6,3.4\nDiet.dat\n") << "20"
        << "80" << 11 << 3 << "Diet.dat";
    // A non-numeric or empty position reads as 0 rather than failing the whole read.
    QTest::newRow("position not a number") << QByteArray("20,80\nleft,\nDiet.dat\n") << "20"
                                           << "80" << 0 << 0 << "Diet.dat";
    QTest::newRow("CR LF line ends") << QByteArray("25,90\r\n30,40\r\nMy list.dat\r\n") << "25"
                                     << "90" << 30 << 40 << "My list.dat";
    // A bare CR also ends a line, just as LF and CR LF do.
    QTest::newRow("CR line ends") << QByteArray("25,90\r30,40\rMy list.dat\r") << "25"
                                  << "90" << 30 << 40 << "My list.dat";
    QTest::newRow("no line end after the last line") << QByteArray("20,80\n20,50\nDiet.dat") << "20"
                                                     << "80" << 20 << 50 << "Diet.dat";
    // With only one line, the protein target and the list name are empty and both positions are 0.
    QTest::newRow("missing lines read as empty") << QByteArray("25\n") << "25"
                                                 << "" << 0 << 0 << "";
    QTest::newRow("empty file") << QByteArray() << ""
                                << "" << 0 << 0 << "";
    QTest::newRow("list name with commas kept whole")
        << QByteArray("20,80\n20,50\nMeat, fish, eggs.dat\n") << "20"
        << "80" << 20 << 50 << "Meat, fish, eggs.dat";
    // The mark is dropped only at the very start of the file. The CR CR makes the second line
    // empty, so both positions are 0. A mark at the start of the third line stays in the list name
    // as the character U+FEFF.
    QTest::newRow("byte-order mark skipped at the start only")
        << QByteArray("\xEF\xBB\xBF"
                      "20,80\r\r\xEF\xBB\xBF"
                      "Diet.dat\n")
        << "20"
        << "80" << 0 << 0 << QString(QChar(0xFEFF)) + "Diet.dat";
}

void PrefsTest::readsPrefs()
{
    QFETCH(QByteArray, file);
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // readPrefs reads from any device that is open for reading, here the buffer over the row's
    // bytes.
    const Prefs prefs = readPrefs(buffer);
    QTEST(prefs.carbTarget, "carb");
    QTEST(prefs.protTarget, "prot");
    QTEST(prefs.left, "left");
    QTEST(prefs.top, "top");
    QTEST(prefs.dietfile, "dietfile");
}

void PrefsTest::writesPrefs_data()
{
    QTest::addColumn<QString>("carb");
    QTest::addColumn<QString>("prot");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("dietfile");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("defaults") << "20"
                              << "80" << 20 << 50 << "Varnholt New Diet Revolution.dat"
                              << QByteArray("20,80\n20,50\nVarnholt New Diet Revolution.dat\n");
    QTest::newRow("negative left")
        << "15"
        << "70" << -120 << 33 << "Diet.dat" << QByteArray("15,70\n-120,33\nDiet.dat\n");
    // An empty carb target writes nothing before the comma, and the leading space of " 90g" is
    // kept. The non-ASCII list name must come out as exactly the expected bytes.
    QTest::newRow("texts verbatim, empty target")
        << ""
        << " 90g" << 0 << 0 << "Käse.dat" << QByteArray(", 90g\n0,0\nK\xc3\xa4se.dat\n");
}

void PrefsTest::writesPrefs()
{
    QFETCH(QString, carb);
    QFETCH(QString, prot);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QString, dietfile);
    QFETCH(QByteArray, expected);
    // Aggregate order is carbTarget, protTarget, left, top, dietfile, matching the fields read
    // back below.
    const Prefs prefs{carb, prot, left, top, dietfile};

    QByteArray written;
    QBuffer out(&written);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // writePrefs writes to an already open device; QBuffer grows the byte array as it writes.
    writePrefs(out, prefs);
    QCOMPARE(written, expected);

    // What is written reads back unchanged.
    QBuffer in(&written);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const Prefs back = readPrefs(in);
    QCOMPARE(back.carbTarget, carb);
    QCOMPARE(back.protTarget, prot);
    QCOMPARE(back.left, left);
    QCOMPARE(back.top, top);
    QCOMPARE(back.dietfile, dietfile);
}

void PrefsTest::failedSaveLeavesNoTrace()
{
    QTemporaryDir dir;
    // A folder where the file should be: the save must fail and say why.
    const QString blocked = dir.filePath(QStringLiteral("PlendrixPrefs"));
    QVERIFY(QDir().mkpath(blocked));
    QString error;
    // Prefs{} is enough here, since only the failure and its message are checked.
    QVERIFY(!savePrefs(blocked, Prefs{}, &error));
    QVERIFY(!error.isEmpty());
    // The failed save must not remove or replace the folder in its way.
    QVERIFY(QFileInfo(blocked).isDir());

    error.clear();
    // The parent folder "missing" does not exist, so the save cannot succeed.
    QVERIFY(!savePrefs(dir.filePath(QStringLiteral("missing/PlendrixPrefs")), Prefs{}, &error));
    QVERIFY(!error.isEmpty());
    // QDir::Files lists files only, so no partial or temporary file may be left in the directory
    // by either failed save.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough because these tests
// create no widgets.
QTEST_GUILESS_MAIN(PrefsTest)
#include "tst_prefs.moc"
