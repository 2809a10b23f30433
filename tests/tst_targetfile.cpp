// The targets file: the plan written and read back, what is refused and why,
// and the file as the program holds it, which an unreadable file leaves
// alone until the user changes the targets.

#include "TestFiles.h"
#include "model/day/TargetFile.h"
#include "model/files/DataFolder.h"
#include "model/files/ListFolder.h"
#include "model/files/ProgramFiles.h"

#include <QBuffer>
#include <QTest>

Q_DECLARE_METATYPE(TargetPlan)
Q_DECLARE_METATYPE(TargetPlanFile::State)

namespace {

QDate march(int day)
{
    return {2026, 3, day};
}

// Two sets given to the weekdays from 2 March, the rest day changed and the
// standing kinds with it from 16 March, and a refeed Saturday of its own.
TargetPlan samplePlan()
{
    TargetPlan plan;
    const QString rest = QStringLiteral("Rest day");
    const QString training = QStringLiteral("Training\tday \\ hard");
    plan.putSet(march(2), {}, {rest, {QStringLiteral("20"), QStringLiteral("80")}, {}});
    plan.putSet(march(2), {},
                {training,
                 {QStringLiteral("50"), QStringLiteral("110")},
                 {TargetKind::AtMost, TargetKind::AtLeast}});
    plan.setWeekdays(march(2), {training, rest, training, QString(), training, rest, rest});
    plan.putSet(march(16), rest, {rest, {QStringLiteral("25"), QStringLiteral("80")}, {}});
    plan.setStandingKinds(march(16), AboutBoth);
    plan.setOwnTargets(march(7), {QString(),
                                  {QStringLiteral("100"), QStringLiteral("80.5")},
                                  {TargetKind::About, TargetKind::About}});
    return plan;
}

const QByteArray SampleBytes =
    "Plendrix targets 1\n"
    "From\t2026-03-02\n"
    "Standing\tat most\tabout\n"
    "Set\tRest day\tat most\t20\tabout\t80\n"
    "Set\tTraining\\tday \\\\ hard\tat most\t50\tat least\t110\n"
    "Weekdays\tTraining\\tday \\\\ hard\tRest day\tTraining\\tday \\\\ hard\t\t"
    "Training\\tday \\\\ hard\tRest day\tRest day\n"
    "From\t2026-03-16\n"
    "Standing\tabout\tabout\n"
    "Set\tRest day\tat most\t25\tabout\t80\n"
    "Set\tTraining\\tday \\\\ hard\tat most\t50\tat least\t110\n"
    "Weekdays\tTraining\\tday \\\\ hard\tRest day\tTraining\\tday \\\\ hard\t\t"
    "Training\\tday \\\\ hard\tRest day\tRest day\n"
    "Date\t2026-03-07\t\tabout\t100\tabout\t80.5\n";

std::optional<TargetPlan> read(const QByteArray &bytes, QString *reason = nullptr,
                               qint64 limit = MaxTargetFileBytes)
{
    return readBytes(bytes, [&](QIODevice &file) { return readTargetPlan(file, limit, reason); });
}

} // namespace

class TestTargetFile : public QObject
{
    Q_OBJECT
private slots:
    void writtenAndReadBack();
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();

    void fileStates_data();
    void fileStates();
    void unreadableFileKeptUntilChanged();
    void failedSaveStaysChanged();
    void neverADishList();
};

void TestTargetFile::writtenAndReadBack()
{
    const TargetPlan plan = samplePlan();
    QCOMPARE(targetPlanBytes(plan), SampleBytes);
    QCOMPARE(read(SampleBytes), plan);
    // Line ends of another system, a byte-order mark and empty lines at the
    // end read the same.
    QCOMPARE(read("\xEF\xBB\xBF" + replaced(SampleBytes, "\n", "\r\n") + "\r\n\n"), plan);
    QCOMPARE(targetPlanBytes(TargetPlan()), QByteArray("Plendrix targets 1\n"));
}

void TestTargetFile::roundTrip_data()
{
    QTest::addColumn<TargetPlan>("plan");
    QTest::newRow("a first run's") << TargetPlan();
    QTest::newRow("the sample") << samplePlan();
    TargetPlan names;
    for (const char *name :
         {"Line\nbreak", "Carriage\rreturn", "\\t is no TAB", " spaced ", "Ünïcödé 🍳", "a\\"})
        names.putSet(march(2), {}, {QString::fromUtf8(name), {}, {}});
    names.setOwnTargets(
        march(3),
        {QStringLiteral("\t"), {QStringLiteral("1e+08"), QStringLiteral("0.3333333")}, {}});
    QTest::newRow("names that need escaping") << names;
    TargetPlan same;
    same.setStandingKinds(march(2), {TargetKind::AtLeast, TargetKind::AtLeast});
    same.setOwnTargets(QDate(1, 1, 1), {});
    same.setOwnTargets(QDate(9999, 12, 31), {});
    QTest::newRow("the same every day, dates far apart") << same;
}

void TestTargetFile::roundTrip()
{
    QFETCH(TargetPlan, plan);
    const QByteArray bytes = targetPlanBytes(plan);
    QString reason;
    const std::optional<TargetPlan> back = read(bytes, &reason);
    QVERIFY2(back, qPrintable(reason));
    QCOMPARE(*back, plan);
    QCOMPARE(targetPlanBytes(*back), bytes);
}

void TestTargetFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString damaged = QStringLiteral("line %1 is damaged");
    const auto line = [&](int n) { return damaged.arg(n); };
    QTest::newRow("empty") << QByteArray() << "it is empty";
    QTest::newRow("a kept day") << QByteArray("Plendrix kept day\n2026-03-02\n")
                                << "it is not a targets file of Plendrix";
    QTest::newRow("a later version") << replaced(SampleBytes, "targets 1", "targets 2")
                                     << "it is of another version (2) than this Plendrix reads (1)";
    QTest::newRow("a date spelt otherwise")
        << replaced(SampleBytes, "2026-03-16", "16.03.2026") << line(7);
    QTest::newRow("no such date") << replaced(SampleBytes, "2026-03-16", "2026-02-30") << line(7);
    QTest::newRow("changes out of order")
        << replaced(SampleBytes, "2026-03-16", "2026-03-02") << line(7);
    QTest::newRow("no standing kinds")
        << replaced(SampleBytes, "Standing\tabout\tabout\n", "") << line(8);
    QTest::newRow("a kind of no meaning")
        << replaced(SampleBytes, "Standing\tabout\tabout", "Standing\tabout\tnear") << line(8);
    QTest::newRow("a set before any change")
        << replaced(SampleBytes, "From\t2026-03-02\nStanding\tat most\tabout\n", "") << line(2);
    QTest::newRow("an amount as a person types it")
        << replaced(SampleBytes, "\t25\t", "\t2,5\t") << line(9);
    QTest::newRow("a set without a name")
        << replaced(SampleBytes, "Set\tRest day\tat most\t25", "Set\t\tat most\t25") << line(9);
    QTest::newRow("two sets of one name")
        << replaced(SampleBytes, "Set\tRest day\tat most\t25\tabout\t80\n",
                    "Set\tRest day\tat most\t25\tabout\t80\nSet\trest DAY\tabout\t1\tabout\t2\n")
        << line(10);
    QTest::newRow("a weekday of no set")
        << replaced(SampleBytes, "\tRest day\tRest day\n", "\tRest day\tNap day\n") << line(6);
    QTest::newRow("six weekdays") << replaced(SampleBytes, "\tRest day\tRest day\n", "\tRest day\n")
                                  << line(6);
    QTest::newRow("a set after the weekdays")
        << SampleBytes.left(SampleBytes.indexOf("Date")) + "Set\tLate\tabout\t1\tabout\t2\n"
        << line(12);
    QTest::newRow("a change after the dates")
        << SampleBytes + "From\t2026-04-01\nStanding\tabout\tabout\n"
        << line(13);
    QTest::newRow("dates out of order") << SampleBytes + "Date\t2026-03-06\t\tabout\t1\tabout\t2\n"
                                        << line(13);
    QTest::newRow("a stray backslash")
        << replaced(SampleBytes, "Rest day", "Rest\\ day") << line(4);
    QTest::newRow("a field too many")
        << replaced(SampleBytes, "80.5\n", "80.5\textra\n") << line(12);
    QTest::newRow("an empty line between")
        << replaced(SampleBytes, "From\t2026-03-16", "\nFrom\t2026-03-16") << line(8);
    QTest::newRow("ends in the middle of a change")
        << SampleBytes.left(SampleBytes.indexOf("Standing\tabout"))
        << "it ends in the middle of a change";
    QTest::newRow("no UTF-8") << replaced(SampleBytes, "Rest day", "Rest \xFF day")
                              << "it holds bytes that are no UTF-8 text";
    QTest::newRow("larger than a plan can be")
        << replaced(SampleBytes, "Rest day", QByteArray(MaxTargetFileBytes, 'x'))
        << "it is larger than the 1024 KB a targets file may hold";
}

void TestTargetFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString why;
    QVERIFY(!read(bytes, &why));
    QCOMPARE(why, reason);
}

void TestTargetFile::fileStates_data()
{
    QTest::addColumn<QString>("kind"); // what is at the file's place
    QTest::addColumn<TargetPlanFile::State>("state");
    QTest::addColumn<QString>("reason");
    QTest::newRow("nothing") << "" << TargetPlanFile::State::None << "";
    QTest::newRow("the sample") << "sample" << TargetPlanFile::State::Read << "";
    QTest::newRow("damaged") << "damaged" << TargetPlanFile::State::Unreadable
                             << "line 2 is damaged";
    QTest::newRow("a folder") << "folder" << TargetPlanFile::State::Unreadable
                              << "it is a folder, not a file";
    QTest::newRow("a FIFO") << "fifo" << TargetPlanFile::State::Unreadable << "";
    QTest::newRow("a link to a device") << "zero" << TargetPlanFile::State::Unreadable << "";
    QTest::newRow("too large") << "huge" << TargetPlanFile::State::Unreadable << "";
}

void TestTargetFile::fileStates()
{
    QFETCH(QString, kind);
    QFETCH(TargetPlanFile::State, state);
    QFETCH(QString, reason);
    TempHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    const QString path = home.dataFile(TargetsFileName);
    const auto place = [&] {
        if (kind.isEmpty())
            return true;
        if (kind == u"sample")
            return writeAll(path, SampleBytes);
        if (kind == u"damaged")
            return writeAll(path, "Plendrix targets 1\nFrom\tyesterday\n");
        // Sparse: a file one byte larger than a targets file may be.
        if (kind == u"huge")
            return writeAll(path, SampleBytes) && QFile::resize(path, MaxTargetFileBytes + 1);
        return makeNonList(kind, path);
    };
    QVERIFY(place());

    TargetPlanFile file(path);
    QCOMPARE(file.load(), state);
    QCOMPARE(file.state(), state);
    QCOMPARE(file.plan(), state == TargetPlanFile::State::Read ? samplePlan() : TargetPlan());
    if (state != TargetPlanFile::State::Unreadable) {
        QVERIFY(file.unreadableMessage().isEmpty());
    } else {
        QVERIFY(!file.unreadableReason().isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(file.unreadableReason(), reason);
        QVERIFY(file.unreadableMessage().startsWith(
            QStringLiteral("Sorry, I can't read the targets in \"PlendrixTargets\": ") +
            file.unreadableReason()));
    }
    // Nothing the user changed: nothing is written, not even a first file.
    QString error;
    QVERIFY(file.save(&error));
    QCOMPARE(QFileInfo::exists(path), !kind.isEmpty());
}

void TestTargetFile::unreadableFileKeptUntilChanged()
{
    TempHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    const QString path = home.dataFile(TargetsFileName);
    const QByteArray damaged = replaced(SampleBytes, "\t25\t", "\t2,5\t");
    QVERIFY(writeAll(path, damaged));
    TargetPlanFile file(path);
    QCOMPARE(file.load(), TargetPlanFile::State::Unreadable);
    QString error;
    QVERIFY(file.save(&error));
    QCOMPARE(readAll(path), damaged);

    file.change([](TargetPlan &plan) { plan = samplePlan(); });
    QVERIFY(file.isChanged());
    QVERIFY2(file.save(&error), qPrintable(error));
    QCOMPARE(readAll(path), SampleBytes);
    QCOMPARE(file.state(), TargetPlanFile::State::Read);
    QVERIFY(file.unreadableMessage().isEmpty());
    QVERIFY(!file.isChanged());

    TargetPlanFile again(path);
    QCOMPARE(again.load(), TargetPlanFile::State::Read);
    QCOMPARE(again.plan(), samplePlan());
}

void TestTargetFile::failedSaveStaysChanged()
{
    TempHome home;
    QVERIFY(QDir().mkpath(home.dataFolder()));
    const QString path = home.dataFile(TargetsFileName);
    QVERIFY(makeNonList(QStringLiteral("folder"), path));
    TargetPlanFile file(path);
    file.load();
    file.change([](TargetPlan &plan) { plan.setSameEveryDay(march(2)); });
    QString error;
    QVERIFY(!file.save(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(file.isChanged());
    QVERIFY(QFileInfo(path).isDir());
}

void TestTargetFile::neverADishList()
{
    TempHome home;
    QVERIFY(myLib::setUpDataFolder(QStringLiteral("Plendrix")).isEmpty());
    // The file in the data folder by default, and never a dish list in any
    // spelling.
    QCOMPARE(TargetPlanFile().path(), home.dataFile(TargetsFileName));
    for (const QString &name :
         {QStringLiteral("PlendrixTargets"), QStringLiteral("plendrixtargets")}) {
        QVERIFY(isProgramFileName(name));
        QVERIFY(!isListedAsDishList(name));
        QVERIFY(myLib::dataFile(name).isEmpty());
    }
    QVERIFY(writeAll(home.dataFile(TargetsFileName), SampleBytes));
    QVERIFY(!listedDishFiles(dataFolderFiles(home.dataFolder())).contains(TargetsFileName));
}

QTEST_GUILESS_MAIN(TestTargetFile)
#include "tst_targetfile.moc"
