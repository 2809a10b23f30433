// The diary's files: a kept day written and read back, what is refused, the
// folder read with its faults named, and the keeper's writes and failures.

#include "TestFiles.h"
#include "model/day/Diary.h"
#include "model/day/KeptDay.h"
#include "model/files/DataFolder.h"
#include "model/files/LineReader.h"
#include "model/files/NumberText.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

namespace {

// Only meals 0, 2 and 4 hold dishes, so the written form has both full and empty meal lines; the
// tab, backslash and newline in the dish names test how text is escaped.
KeptDay sampleDay(const QDate &date)
{
    KeptDay day;
    day.date = date;
    day.listFile = QStringLiteral("Fish Days.dat");
    day.carbTarget = QStringLiteral("30");
    day.protTarget = QStringLiteral("120");
    day.meals[0] = {QStringLiteral("Eggs\tand \\ bacon"), QStringLiteral("1.5"),
                    QStringLiteral("25")};
    day.meals[2] = {QStringLiteral("Salad\nwith tuna"), QStringLiteral("6"),
                    QStringLiteral("32.5")};
    day.meals[4] = {QStringLiteral("Steak"), QStringLiteral("0"), QStringLiteral("60")};
    return day;
}

const QByteArray SampleBytes = "Plendrix kept day\n"
                               "2026-12-13\n"
                               "Fish Days.dat\n"
                               "Target\t30\t120\n"
                               "Breakfast\tEggs\\tand \\\\ bacon\t1.5\t25\n"
                               "Snack1\t\n"
                               "Lunch\tSalad\\nwith tuna\t6\t32.5\n"
                               "Snack2\t\n"
                               "Supper\tSteak\t0\t60\n"
                               "Side dish\t\n";

// Reads through readKeptDay with the limit MaxKeptDayBytes; writtenAndReadBack reads with no
// expected date and still gets the day, so an invalid expected date accepts whatever date the file
// holds.
std::optional<KeptDay> read(const QByteArray &bytes, const QDate &expected = {})
{
    return readBytes(bytes,
                     [&](QIODevice &file) { return readKeptDay(file, MaxKeptDayBytes, expected); });
}

} // namespace

class TestKeptDay : public QObject
{
    Q_OBJECT
private slots:
    void writtenAndReadBack();
    void refused_data();
    void refused();
    void amounts_data();
    void amounts();
    void linesAcrossReadAhead_data();
    void linesAcrossReadAhead();
    void fileNames_data();
    void fileNames();
    void folderRead();
    void keepWritesAndTellsFailureOnce();
};

void TestKeptDay::writtenAndReadBack()
{
    const KeptDay day = sampleDay(QDate(2026, 12, 13));
    // Writing must give these bytes exactly, not only something that reads back the same.
    QCOMPARE(keptDayBytes(day), SampleBytes);
    QCOMPARE(read(SampleBytes, day.date), day);
    // Line ends of another system and a final empty line read the same.
    QCOMPARE(read(replaced(SampleBytes, "\n", "\r\n") + "\r\n"), day);
    QVERIFY(day.hasDish());
    QVERIFY(!KeptDay().hasDish());
}

// Each row spoils one thing in SampleBytes; expected is the date the file's name would give, or
// invalid where the date inside is the fault.
void TestKeptDay::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QDate>("expected");
    const QDate date(2026, 12, 13);
    QTest::newRow("another date than its name") << SampleBytes << QDate(2026, 12, 14);
    // The header names another kind of file, so it is not read as a kept day.
    QTest::newRow("last-day file") << replaced(SampleBytes, "kept day", "last day") << date;
    QTest::newRow("date spelt otherwise")
        << replaced(SampleBytes, "2026-12-13", "13.12.2026") << QDate();
    QTest::newRow("no such date") << replaced(SampleBytes, "2026-12-13", "2026-02-30") << QDate();
    QTest::newRow("target missing") << replaced(SampleBytes, "Target\t30\t120\n", "") << date;
    QTest::newRow("target not a number") << replaced(SampleBytes, "\t30\t", "\tthirty\t") << date;
    QTest::newRow("dish without amounts") << replaced(SampleBytes, "Steak\t0\t60", "Steak") << date;
    QTest::newRow("amount not a number")
        << replaced(SampleBytes, "Steak\t0\t60", "Steak\t0\tmuch") << date;
    // Snack1 has an empty dish but amounts after it; amounts alone are refused.
    QTest::newRow("amounts without a dish")
        << replaced(SampleBytes, "Snack1\t\n", "Snack1\t\t1\t2\n") << date;
    QTest::newRow("stray backslash") << replaced(SampleBytes, "Steak", "Ste\\ak") << date;
    // Snack1 becomes X and Snack2 becomes Snack1, so the meal names no longer come in their fixed
    // order.
    QTest::newRow("meals out of order")
        << replaced(replaced(SampleBytes, "Snack1", "X"), "Snack2", "Snack1") << date;
    QTest::newRow("cut short") << SampleBytes.left(SampleBytes.indexOf("Supper")) << date;
    QTest::newRow("more after the meals") << SampleBytes + "Dessert\tCake\t50\t3\n" << date;
    QTest::newRow("empty") << QByteArray() << date;
    // A dish of MaxKeptDayBytes letters makes the file larger than the limit readKeptDay is given.
    QTest::newRow("larger than a day can be")
        << replaced(SampleBytes, "Steak", QByteArray(MaxKeptDayBytes, 'x')) << date;
}

void TestKeptDay::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QDate, expected);
    QVERIFY(!read(bytes, expected));
}

// Accepted: an optional sign, digits with at most one dot, and an optional exponent with digits.
// Refused: blanks, commas, hex, inf, nan, a lone sign or dot, and an exponent with no digits.
void TestKeptDay::amounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("amount");
    for (const char *text : {"2", "2.5", ".5", "5.", "-1", "+1e5", "1E-3", "0.3333333", "1e+08"})
        QTest::newRow(text) << text << true;
    for (const char *text :
         {"", ".", "e5", "1e", "1.2.3", "1,5", " 1", "1 ", "0x1", "inf", "nan", "+", "-.", "1e+"})
        QTest::newRow(qPrintable(u'"' + QString::fromLatin1(text) + u'"')) << text << false;
    // An Arabic-Indic one is a digit, but only ASCII digits make an amount.
    QTest::newRow("another script's digit") << QStringLiteral("\u0661") << false;
}

void TestKeptDay::amounts()
{
    QFETCH(QString, text);
    QFETCH(bool, amount);
    QCOMPARE(isAmountText(text), amount);
}

void TestKeptDay::linesAcrossReadAhead_data()
{
    // The reader takes the input a few kilobytes at a time: a line end, a
    // line or the limit may fall across one of those pieces.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("overLimit");
    // With 4095 bytes before it, the line end starts at byte 4096, the edge these rows test.
    const QByteArray a(4095, 'a');
    const QByteArray b(5000, 'b');
    // A limit of -1 stands for no limit in these rows, and none of them ends over it.
    QTest::newRow("CR LF across") << a + "\r\nx\n" << qint64(-1) << QStringList{a, "x"} << false;
    QTest::newRow("CR alone at the end of a piece")
        << a + "\ry" << qint64(-1) << QStringList{a, "y"} << false;
    // Each CR ends a line, so two CRs in a row give an empty line between them.
    QTest::newRow("CR CR across") << a + "\r\rz" << qint64(-1) << QStringList{a, "", "z"} << false;
    QTest::newRow("a line longer than a piece")
        << b + "\n" + b << qint64(-1) << QStringList{b, b} << false;
    // The limit equals the input's 5001 bytes, so reaching it exactly is not over it.
    QTest::newRow("ends at the limit") << b + "\n" << qint64(5001) << QStringList{b} << false;
    QTest::newRow("goes past the limit") << b + "\nmore" << qint64(5001) << QStringList{b} << true;
    // The limit falls inside the only line, so no part of it is returned.
    QTest::newRow("limit inside a line") << b << qint64(4097) << QStringList{} << true;
    // Only a byte order mark at the very start is dropped; one later stays in the text as U+FEFF.
    QTest::newRow("mark only at the start")
        << QByteArray("\xEF\xBB\xBFone\n\xEF\xBB\xBFtwo") << qint64(-1)
        << QStringList{"one", QStringLiteral("\uFEFFtwo")} << false;
}

void TestKeptDay::linesAcrossReadAhead()
{
    QFETCH(QByteArray, input);
    QFETCH(qint64, limit);
    QFETCH(QStringList, lines);
    QFETCH(bool, overLimit);
    QBuffer buffer(&input);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    LineReader reader(buffer, limit);
    QStringList read;
    QString line;
    while (reader.readLine(line))
        read << line;
    QCOMPARE(read, lines);
    QCOMPARE(reader.overLimit(), overLimit);
}

void TestKeptDay::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("date");
    // Only yyyy-MM-dd.day with a real date gives a date; anything else gives an invalid one and is
    // not a kept-day name.
    QTest::newRow("a date") << "2026-12-13.day" << QDate(2026, 12, 13);
    QTest::newRow("leap day") << "2028-02-29.day" << QDate(2028, 2, 29);
    QTest::newRow("no such day") << "2026-02-29.day" << QDate();
    QTest::newRow("short spelling") << "2026-1-5.day" << QDate();
    QTest::newRow("another suffix") << "2026-12-13.txt" << QDate();
    QTest::newRow("no suffix") << "2026-12-13" << QDate();
    QTest::newRow("a copy") << "2026-12-13 (copy).day" << QDate();
    QTest::newRow("hidden") << ".2026-12-13.day" << QDate();
}

void TestKeptDay::fileNames()
{
    QFETCH(QString, name);
    QFETCH(QDate, date);
    QCOMPARE(keptDayFileDate(name), date);
    // Making the name from the date must give back the same name.
    if (date.isValid())
        QCOMPARE(keptDayFileName(date), name);
}

void TestKeptDay::folderRead()
{
    TempHome home;
    const QString folder = home.dataFile(QStringLiteral("PlendrixDays"));
    // A folder that does not exist yet reads as a diary with no days.
    QVERIFY(readDiary(folder).days.isEmpty());
    const QDate first(2026, 12, 10);
    for (int i = 0; i < 3; ++i) {
        QString error;
        QVERIFY2(writeKeptDay(folder, sampleDay(first.addDays(i)), &error), qPrintable(error));
    }
    const QDir dir(folder);
    QVERIFY(writeAll(dir.filePath("2026-11-01.day"), "Plendrix kept day\n2026-11-01\ncut"));
    QVERIFY(writeAll(dir.filePath("2026-11-02.day"), "name,carb,prot\nEggs,1,2\n"));
    QVERIFY(writeAll(dir.filePath("2026-11-03.day"), SampleBytes)); // another date inside
    // One byte over MaxKeptDayBytes, reported as larger than 1 MB.
    QVERIFY(writeAll(dir.filePath("2026-11-04.day"), QByteArray(MaxKeptDayBytes + 1, '\n')));
    QVERIFY(dir.mkpath("2026-11-05.day"));
    // Opened without waiting for a writer that never comes.
    QVERIFY(makeNonList("fifo", dir.filePath("2026-11-07.day")));
    // Neither file has a kept-day name, so both are passed over without being listed as skipped.
    QVERIFY(writeAll(dir.filePath("notes.txt"), "not a day"));
    QVERIFY(writeAll(dir.filePath("2026-02-30.day"), "not a date"));
    QVERIFY(writeAll(dir.filePath("2026-11-06.day"), keptDayBytes(sampleDay({2026, 11, 6}))));
    QFile unreadable(dir.filePath("2026-11-06.day"));
    // Write-only for the owner: unreadable except to root, which ignores permissions.
    QVERIFY(unreadable.setPermissions(QFileDevice::WriteOwner));
    const bool root = geteuid() == 0;

    // A snapshot of every file, except the unreadable one when not root, to prove below that
    // reading changes none.
    QMap<QString, QByteArray> before;
    for (const QString &name : dir.entryList(QDir::Files))
        before[name] = root || name != u"2026-11-06.day" ? readAll(dir.filePath(name)) : "";

    const DiaryContents diary = readDiary(folder);
    // Whoever may read anything reads the unreadable one too.
    QList<QDate> dates{first, first.addDays(1), first.addDays(2)};
    if (root)
        dates.prepend(QDate(2026, 11, 6));
    // The days come out in date order and hold only the files that read cleanly.
    QCOMPARE(diary.days.keys(), dates);
    QCOMPARE(diary.days.value(first), sampleDay(first));
    QStringList expected{
        "2026-11-01.day (it is damaged or not a day kept by Plendrix)",
        "2026-11-02.day (it is damaged or not a day kept by Plendrix)",
        "2026-11-03.day (it is damaged or not a day kept by Plendrix)",
        "2026-11-04.day (it is larger than 1 MB)",
        "2026-11-05.day (it is a folder, not a file)",
    };
    expected << "2026-11-07.day (it is not a regular file (it is a device, a FIFO or a socket))";
    if (!root)
        expected << "2026-11-06.day (permission denied)";
    QCOMPARE(diary.skipped, expected);
    QCOMPARE(skippedDaysMessage({"a.day (why)"}),
             "Sorry, I can't read one of the kept days, so the Days window leaves it out: a.day "
             "(why). The files stay as they are.");
    // With nothing skipped there is no message to show.
    QVERIFY(skippedDaysMessage({}).isEmpty());

    // Reading wrote nothing.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (root || it.key() != u"2026-11-06.day")
            QCOMPARE(readAll(dir.filePath(it.key())), it.value());
    }
    QString error;
    QVERIFY(removeKeptDay(folder, first, &error));
    QVERIFY(!QFileInfo::exists(dir.filePath("2026-12-10.day")));
    // Removing a day that is already gone still succeeds.
    QVERIFY(removeKeptDay(folder, first, &error)); // gone already
}

void TestKeptDay::keepWritesAndTellsFailureOnce()
{
    TempHome home;
    const QString data = home.dataFolder();
    QVERIFY(QDir().mkpath(data));
    const QString folder = QDir(data).filePath("PlendrixDays");
    DayKeeper keeper;
    keeper.setFolder(folder);
    // A one-minute delay keeps the timer out of it, so only keepNow writes until the delay is
    // shortened.
    keeper.setDelay(60 * 1000);
    QSignalSpy failed(&keeper, &DayKeeper::failed);
    QSignalSpy kept(&keeper, &DayKeeper::kept);
    const QDate date(2026, 12, 13);
    KeptDay day = sampleDay(date);

    // A file where the folder belongs: every change fails, and says so once.
    QVERIFY(writeAll(folder, "in the way"));
    for (int change = 0; change < 3; ++change) {
        day.carbTarget = QString::number(30 + change);
        keeper.dayChanged(day);
        QVERIFY(!keeper.keepNow());
        QVERIFY(keeper.hasPending());
    }
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.at(0).at(0).toString().startsWith(
        "Sorry, I can't keep the day of 2026-12-13 in the diary: \"PlendrixDays\" in the data "
        "folder is not a folder."));
    QCOMPARE(readAll(folder), QByteArray("in the way"));

    // Once it can be written, the day as it is now is.
    QVERIFY(QFile::remove(folder));
    QVERIFY(keeper.keepNow());
    QVERIFY(!keeper.hasPending());
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readAll(QDir(folder).filePath("2026-12-13.day")), keptDayBytes(day));

    // A read-only folder: told once more, as a new failure.
    if (geteuid() != 0) {
        // Readable and searchable but not writable, so the write fails with permission denied.
        QVERIFY(QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        keeper.dayChanged(sampleDay(date.addDays(1)));
        keeper.dayChanged(sampleDay(date.addDays(1)));
        QVERIFY(!keeper.keepNow());
        QVERIFY(!keeper.keepNow());
        QCOMPARE(failed.size(), 2);
        QVERIFY(failed.at(1).at(0).toString().contains("permission denied"));
        // Write permission is given back so the steps below can write.
        QVERIFY(QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner));
        QCOMPARE(readAll(QDir(folder).filePath("2026-12-13.day")), keptDayBytes(day));
    }

    // A change waits for the delay; forgetting drops it.
    keeper.setDelay(10);
    keeper.dayChanged(sampleDay(date.addDays(2)));
    QTRY_VERIFY(!keeper.hasPending());
    QVERIFY(QFileInfo::exists(QDir(folder).filePath("2026-12-15.day")));
    keeper.dayChanged(sampleDay(date.addDays(3)));
    // forget drops the pending change, so keepNow has nothing to write, returns true, and no file
    // appears.
    keeper.forget();
    QVERIFY(keeper.keepNow());
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath("2026-12-16.day")));
}

// The keeper and file tests need no widgets, so no QApplication is made.
QTEST_GUILESS_MAIN(TestKeptDay)
#include "tst_keptday.moc"
