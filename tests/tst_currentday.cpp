// The day shown, with QtCore alone: which day start-up and a change of date
// show, whose day it is, which targets it stands against, and what the diary
// is left holding after each ordinary path through a day.

#include "SampleDishLists.h"
#include "TestFiles.h"
#include "model/day/CurrentDay.h"
#include "model/day/DayPlan.h"
#include "model/list/CurrentList.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a diary folder in a fresh temporary directory, starts a CurrentDay on a fish list named
// Fish.dat, and drives it through short scripts of text steps that run() turns into calls. Each
// scripted case is then judged by three things: the messages collected in a list, the bytes left
// in the kept day's file, and whether that file exists. init() and cleanup() make every test start
// from an empty folder. cleanup() drops the day before the list and the directory. Kept is the one
// date whose file the table cases set up and check.
const QDate Kept(2026, 12, 17);

// The day of the 17th as a file holds it: its targets, then the six meals.
QByteArray dayFile(const char *targets, const QList<QByteArray> &meals)
{
    // The first three lines are a fixed heading, the date and the list's file name, then the carb
    // and protein targets joined by a tab.
    QByteArray bytes =
        "Plendrix kept day\n2026-12-17\nFish.dat\nTarget\t" + QByteArray(targets) + '\n';
    // meals.value(m) gives an empty array past the list's end, so a short list such as
    // {"Eggs\t1.5\t13"} still writes all six meal headers, the rest with nothing after the tab.
    for (int m = 0; m < MealCount; ++m)
        bytes += Meals[size_t(m)].header.latin1() + QByteArray("\t") + meals.value(m) + '\n';
    return bytes;
}

// Each meal is name, carb and protein, so the target line reads 25 carb against 100 protein.
const QByteArray WholeDay = dayFile("25\t100", {"Omelette\t2\t20", "Nuts\t4\t6", "Salad\t6\t30",
                                                "Cheese\t1\t7", "Steak\t0\t60", "Broccoli\t4\t3"});
// Its dinner is no longer in the list.
const QByteArray PartDay = dayFile("25\t100", {"Omelette\t2\t20", {}, {}, {}, "Goose\t0\t70", {}});
// Lacks the fixed heading, so it stands for a file the user put in the folder, not one the day
// wrote.
const QByteArray Foreign = "not a day, my own file\n";

} // namespace

// Each case that calls run() in a fresh init() starts a new CurrentDay. The private members hold
// the folder, the list and the day that those steps work on.
class TestCurrentDay : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dayRules_data();
    void dayRules();
    void shownDayAndTargets_data();
    void shownDayAndTargets();
    void linkedDayFileIsNeverWrittenThrough();
    void dayTooLargeToReadBackIsNotWritten();
    void diaryFolderFaultsAreNamed_data();
    void diaryFolderFaultsAreNamed();
    void lastDayToKeep();

private:
    // Runs `steps` on the day; each keep-as and failure is noted in `said`.
    void run(const QStringList &steps, QStringList &said);
    QString path(const QDate &date) const { return QDir(m_folder).filePath(keptDayFileName(date)); }

    // Owned by the test so the folder and every day file in it go away in cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    std::unique_ptr<CurrentList> m_list;
    // Built only by a "start" step, so a test must start a day before any other step touches it.
    std::unique_ptr<CurrentDay> m_day;
};

void TestCurrentDay::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->filePath(QStringLiteral("PlendrixDays"));
    QVERIFY(QDir().mkpath(m_folder));
    m_list = std::make_unique<CurrentList>();
    m_list->replace(FishList);
    m_list->startWith(QStringLiteral("Fish.dat"));
}

void TestCurrentDay::cleanup()
{
    m_day.reset();
    m_list.reset();
    m_dir.reset();
}

// Each step is a verb and up to two words. A date word is read as an ISO date only when the verb
// asks for it, so steps without a date never parse one.
void TestCurrentDay::run(const QStringList &steps, QStringList &said)
{
    for (const QString &step : steps) {
        const QStringList words = step.split(u' ');
        const QString &verb = words[0];
        const auto date = [&] { return QDate::fromString(words[1], Qt::ISODate); };
        if (verb == u"start") {
            // A run of the program that started on the date given.
            m_day = std::make_unique<CurrentDay>(*m_list, date());
            m_day->keeper().setFolder(m_folder);
            // The delay is set long so that, within a test, the file is written only by the steps
            // that keep or close.
            m_day->keeper().setDelay(3600 * 1000);
            // Failures come as signals, not return values, so they are gathered here in the order
            // they happen alongside the keep-as results.
            connect(&m_day->keeper(), &DayKeeper::failed, this,
                    [&said](const QString &message) { said << message; });
            // Start-up shows the day of its own start date, which the file may already hold.
            m_day->showDate(m_day->startDate());
        } else if (verb == u"open") {
            m_day->showDate(date());
        } else if (verb == u"choose") {
            m_day->choose(words[1].toInt(), words[2].toInt());
        } else if (verb == u"carb") {
            // Takes the carb target as typed text, not a number.
            m_day->setCarbTarget(words[1]);
        } else if (verb == u"plan") {
            // From the 1st, rest days 20/80 but training on Tuesdays and
            // Thursdays at 40/100, and Sundays on the standing targets.
            m_day->changeTargetPlan([](TargetPlan &plan) {
                const QDate from(2026, 12, 1);
                const QString rest = QStringLiteral("Rest day");
                const QString training = QStringLiteral("Training day");
                plan.putSet(from, {}, {rest, {QStringLiteral("20"), QStringLiteral("80")}, {}});
                plan.putSet(from, {},
                            {training, {QStringLiteral("40"), QStringLiteral("100")}, {}});
                plan.setWeekdays(from, {rest, training, rest, training, rest, rest, QString()});
            });
        } else if (verb == u"keepAs" || verb == u"replaceAs") {
            // Indexed by keepAs()'s result, so the order here has to follow that result's values.
            static const char *const Results[] = {"kept", "nothing to keep", "would replace",
                                                  "failed"};
            QString error;
            // The error text is appended as is, so a success adds just its word, for example
            // "kept".
            said << Results[int(m_day->keepAs(date(), verb == u"replaceAs", &error))] + error;
        } else if (verb == u"switch") {
            // Swaps in a different list under the day that is already shown.
            m_list->replace(MeatList);
        } else if (verb == u"close") {
            // The "close" step. It asks the day to write at once, as the program does when it
            // closes.
            m_day->keepNow();
        } else {
            // An unknown verb fails the test at once rather than passing silently over a typo in a
            // step.
            QFAIL(qPrintable("no such step: " + step));
        }
    }
}

void TestCurrentDay::dayRules_data()
{
    QTest::addColumn<QByteArray>("before"); // the 17th's file; none when empty
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("after"); // "=" when unchanged, empty when none
    QTest::addColumn<QStringList>("said");

    // "=" means the file must end byte for byte as it was set up, which dayRules() turns into the
    // before column.
    const QByteArray same = "=";
    // Choosing dish 1 of meal 0 writes only the breakfast line, "Eggs\t1.5\t13", and the other
    // five meals come back from the file unchanged.
    QTest::newRow("restarted on a kept date and a dish chosen: the other meals stay")
        << WholeDay << QStringList{"start 2026-12-17", "choose 0 1", "close"}
        << QByteArray(WholeDay).replace("Omelette\t2\t20", "Eggs\t1.5\t13") << QStringList();
    QTest::newRow("restarted on a kept date and closed: nothing written")
        << WholeDay << QStringList{"start 2026-12-17", "close"} << same << QStringList();
    // Choosing position 0 clears the meal, leaving the header with an empty field after the tab.
    QTest::newRow("a dish taken back from a kept day")
        << WholeDay << QStringList{"start 2026-12-17", "choose 5 0", "close"}
        << QByteArray(WholeDay).replace("Side dish\tBroccoli\t4\t3", "Side dish\t")
        << QStringList();
    // The day before the kept date has no dishes, so keeping it as the kept date writes nothing.
    // Opening that date afterwards shows the file's day.
    QTest::newRow("kept as from an empty day onto a kept date: that day shown, nothing written")
        << WholeDay << QStringList{"start 2026-12-16", "keepAs 2026-12-17", "open 2026-12-17"}
        << same << QStringList{"nothing to keep"};
    QTest::newRow("...and a dish chosen there changes that day")
        << WholeDay
        << QStringList{"start 2026-12-16", "keepAs 2026-12-17", "open 2026-12-17", "choose 0 1",
                       "close"}
        << QByteArray(WholeDay).replace("Omelette\t2\t20", "Eggs\t1.5\t13")
        << QStringList{"nothing to keep"};
    // The first keep-as only reports that it would replace. replaceAs overwrites the whole file
    // with the shown day and the standing targets 20/80.
    QTest::newRow("kept as a day of dishes onto another kept day: asked, then replaced")
        << WholeDay
        << QStringList{"start 2026-12-16", "choose 0 1", "keepAs 2026-12-17",
                       "replaceAs 2026-12-17"}
        << dayFile("20\t80", {"Eggs\t1.5\t13"}) << QStringList{"would replace", "kept"};
    QTest::newRow("kept as onto a date without a day")
        << QByteArray() << QStringList{"start 2026-12-16", "choose 0 1", "keepAs 2026-12-17"}
        << dayFile("20\t80", {"Eggs\t1.5\t13"}) << QStringList{"kept"};
    // Opening a date shows its file's targets, so the write keeps 25/100 and not the 20/80 of the
    // start date.
    QTest::newRow("an opened day keeps its own targets")
        << WholeDay << QStringList{"start 2026-12-20", "open 2026-12-17", "choose 5 0", "close"}
        << QByteArray(WholeDay).replace("Side dish\tBroccoli\t4\t3", "Side dish\t")
        << QStringList();
    QTest::newRow("a target typed on a kept day is kept with it")
        << WholeDay << QStringList{"start 2026-12-17", "carb 30", "close"}
        << QByteArray(WholeDay).replace("Target\t25", "Target\t30") << QStringList();
    // Goose is not in the list, so the day is read back only in part. Typing a target alone must
    // not write over the fuller file.
    QTest::newRow("a day found in part: a target typed replaces nothing")
        << PartDay << QStringList{"start 2026-12-17", "carb 30", "close"} << same << QStringList();
    // Choosing a dish writes the day as shown: the target just typed, the two dishes found, and
    // the dinner that could not be matched dropped.
    QTest::newRow("a day found in part: replaced once the user chooses")
        << PartDay << QStringList{"start 2026-12-17", "carb 30", "choose 1 1", "close"}
        << dayFile("30\t100", {"Omelette\t2\t20", "Nuts\t4\t6"}) << QStringList();
    // Keeping the partly read day under its own date is still treated as a replacement and waits
    // for the user to confirm.
    QTest::newRow("a day found in part kept as its own date: asked first")
        << PartDay << QStringList{"start 2026-12-17", "keepAs 2026-12-17"} << same
        << QStringList{"would replace"};
    // A list switch empties the shown meals, but as no user choice follows, the file keeps its
    // day.
    QTest::newRow("a list switched under a kept day replaces nothing")
        << WholeDay << QStringList{"start 2026-12-17", "switch", "close"} << same << QStringList();
    // The same message appears once, although the day changes and is closed twice.
    QTest::newRow("a file that is no kept day is left alone, and said so once")
        << Foreign << QStringList{"start 2026-12-17", "choose 0 1", "close", "choose 0 2", "close"}
        << same
        << QStringList{"Sorry, I can't keep the day of 2026-12-17 in the diary: "
                       "\"2026-12-17.day\" is there already and it is damaged or not a day kept "
                       "by Plendrix, so I leave it as it is. The day stays in the planner, and I "
                       "will try again when it changes and when Plendrix closes."};
    // The byte 0xFF makes the file invalid UTF-8, so it is treated like a foreign file.
    QTest::newRow("a kept day that is no UTF-8 is damaged, and left alone")
        << QByteArray(WholeDay).replace("Nuts", "N\xFFts")
        << QStringList{"start 2026-12-17", "choose 0 1", "close"} << same
        << QStringList{"Sorry, I can't keep the day of 2026-12-17 in the diary: "
                       "\"2026-12-17.day\" is there already and it is damaged or not a day kept "
                       "by Plendrix, so I leave it as it is. The day stays in the planner, and I "
                       "will try again when it changes and when Plendrix closes."};
    // The plan makes the kept date a training day, so its file gets 40/100 rather than the
    // rest-day targets shown on the start date.
    QTest::newRow("kept as from a rest day to a training day: its planned targets")
        << QByteArray()
        << QStringList{"start 2026-12-16", "plan", "choose 0 1", "keepAs 2026-12-17"}
        << dayFile("40\t100", {"Eggs\t1.5\t13"}) << QStringList{"kept"};
    // Typing 22 on the rest day gives 22/80, and that pair goes with the day to the new date in
    // place of the plan's figures.
    QTest::newRow("kept as with targets typed: they go with the day")
        << QByteArray()
        << QStringList{"start 2026-12-16", "plan", "carb 22", "choose 0 1", "keepAs 2026-12-17"}
        << dayFile("22\t80", {"Eggs\t1.5\t13"}) << QStringList{"kept"};
    // A foreign file is still replaced once the user confirms, unlike the plain close in the
    // earlier foreign-file case.
    QTest::newRow("kept as onto a file that is no kept day: asked, then replaced")
        << Foreign
        << QStringList{"start 2026-12-16", "choose 0 1", "keepAs 2026-12-17",
                       "replaceAs 2026-12-17"}
        << dayFile("20\t80", {"Eggs\t1.5\t13"}) << QStringList{"would replace", "kept"};
}

// An empty before column means no file is set up, and an empty result means the file must not
// exist afterwards.
void TestCurrentDay::dayRules()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, after);
    if (!before.isEmpty())
        QVERIFY(writeAll(path(Kept), before));
    QStringList said;
    run(steps, said);
    QTEST(said, "said");
    // "=" is swapped for before so that one comparison covers both "unchanged" and an exact new
    // content.
    if (after == "=")
        after = before;
    QCOMPARE(readAll(path(Kept)), after);
    // readAll alone cannot tell a missing file from an empty one, so existence is checked apart.
    QCOMPARE(QFileInfo::exists(path(Kept)), !after.isEmpty());
}

// Each case gives the steps, the six chosen positions (0 for none), the day's own targets, the
// standing ones, whether the user typed a target, whether the day came from the diary, and what
// the plan gives that date.
void TestCurrentDay::shownDayAndTargets_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QString>("targets");  // the day's, "carb/prot"
    QTest::addColumn<QString>("standing"); // the preferences'
    QTest::addColumn<bool>("users");
    QTest::addColumn<bool>("fromDiary");
    QTest::addColumn<QString>("planned"); // what the plan gives the day's date

    // {2, 1, 1, 1, 2, 1} are the positions in the list at which the kept day's six dishes are
    // found.
    QTest::newRow("start-up on a kept date")
        << QStringList{"start 2026-12-17"} << QList<int>{2, 1, 1, 1, 2, 1} << "25/100"
        << "20/80" << false << true << "20/80";
    QTest::newRow("start-up on a date without a day")
        << QStringList{"start 2026-12-18"} << QList<int>{0, 0, 0, 0, 0, 0} << "20/80"
        << "20/80" << false << false << "20/80";
    // The start date is the program's today, so a typed carb of 30 moves the standing pair from
    // 20/80 to 30/80 and also the day's pair from 25/100 to 30/100.
    QTest::newRow("today's target typed is the standing one too")
        << QStringList{"start 2026-12-17", "carb 30"} << QList<int>{2, 1, 1, 1, 2, 1} << "30/100"
        << "30/80" << true << true << "30/80";
    QTest::newRow("a past day's target typed is its own")
        << QStringList{"start 2026-12-20", "open 2026-12-17", "carb 22"}
        << QList<int>{2, 1, 1, 1, 2, 1} << "22/100"
        << "20/80" << true << true << "20/80";
    QTest::newRow("a day opened and left: the next date shown has the standing targets")
        << QStringList{"start 2026-12-20", "open 2026-12-17", "open 2026-12-19"}
        << QList<int>{0, 0, 0, 0, 0, 0} << "20/80"
        << "20/80" << false << false << "20/80";
    QTest::newRow("a list switch empties the meals and keeps the day's targets")
        << QStringList{"start 2026-12-17", "switch"} << QList<int>{0, 0, 0, 0, 0, 0} << "25/100"
        << "20/80" << false << true << "20/80";

    // The plan's weekday list starts on Monday. The start date falls on a Tuesday, a training day,
    // so it takes 40/100.
    QTest::newRow("an empty day on a training day takes its set")
        << QStringList{"start 2026-12-15", "plan"} << QList<int>{0, 0, 0, 0, 0, 0} << "40/100"
        << "20/80" << false << false << "40/100";
    QTest::newRow("a target typed on a set's day is that day's alone")
        << QStringList{"start 2026-12-15", "plan", "carb 45"} << QList<int>{0, 0, 0, 0, 0, 0}
        << "45/100"
        << "20/80" << true << false << "40/100";
    // The start date here is a Sunday, which has no set, so typing moves the standing targets
    // themselves.
    QTest::newRow("a target typed on a day of the standing targets moves them")
        << QStringList{"start 2026-12-20", "plan", "carb 30"} << QList<int>{0, 0, 0, 0, 0, 0}
        << "30/80"
        << "30/80" << true << false << "30/80";
    QTest::newRow("a typed target stays with its day: the next Tuesday has the set's")
        << QStringList{"start 2026-12-15", "plan", "carb 45", "open 2026-12-22"}
        << QList<int>{0, 0, 0, 0, 0, 0} << "40/100"
        << "20/80" << false << false << "40/100";
    // Under the plan that date is a training day, so it plans 40/100, yet the file's 25/100 is
    // still shown.
    QTest::newRow("a kept day keeps the targets it was kept with")
        << QStringList{"start 2026-12-17", "plan"} << QList<int>{2, 1, 1, 1, 2, 1} << "25/100"
        << "20/80" << false << true << "40/100";
    QTest::newRow("a kept day opened under a plan keeps its targets too")
        << QStringList{"start 2026-12-15", "plan", "open 2026-12-17"}
        << QList<int>{2, 1, 1, 1, 2, 1} << "25/100"
        << "20/80" << false << true << "40/100";
}

// Every case starts with the kept day's file in the folder, so opening or starting on that date
// always finds it.
void TestCurrentDay::shownDayAndTargets()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, choices);
    QVERIFY(writeAll(path(Kept), WholeDay));
    QStringList said;
    run(steps, said);
    QList<int> chosen;
    for (int m = 0; m < MealCount; ++m)
        chosen << m_day->choice(m);
    QCOMPARE(chosen, choices);
    // Joins the carb and protein texts as "carb/prot", the form the table columns use.
    const auto text = [](const DayTargets &targets) { return targets.carb + u'/' + targets.prot; };
    QTEST(text(m_day->targets()), "targets");
    QTEST(text(m_day->standingTargets()), "standing");
    QTEST(m_day->isUsers(), "users");
    QTEST(m_day->isFromDiary(), "fromDiary");
    // targetsOn() answers for any date, here the date shown, and may differ from the day's own
    // targets.
    QTEST(text(m_day->targetsOn(m_day->date()).figures), "planned");
    // The figures shown stand against the day's own targets.
    QCOMPARE(m_day->numbers().carb[TargetRow], m_day->targets().carb.toDouble());
}

// A file outside the folder is linked in under the kept day's name. The linked file must never
// change, whether the day is only closed or the name is replaced on purpose.
void TestCurrentDay::linkedDayFileIsNeverWrittenThrough()
{
    const QString mine = m_dir->filePath(QStringLiteral("mine.txt"));
    QVERIFY(writeAll(mine, Foreign));
    QVERIFY(QFile::link(mine, path(Kept)));
    QStringList said;
    run({"start 2026-12-17", "choose 0 1", "close"}, said);
    // Only one message is expected, though the day is both changed and closed.
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].contains("it is a link, not a day kept by Plendrix"), qPrintable(said[0]));
    QCOMPARE(readAll(mine), Foreign);
    QVERIFY(QFileInfo(path(Kept)).isSymLink());
    // Replaced when the user says so: the link itself, never the file it
    // leads to.
    run({"start 2026-12-16", "choose 0 1", "keepAs 2026-12-17", "replaceAs 2026-12-17"}, said);
    // said keeps the first run's message, so only the entries added by the second run are
    // compared.
    QCOMPARE(said.mid(1), (QStringList{"would replace", "kept"}));
    QCOMPARE(readAll(mine), Foreign);
    // After the replacement, the name is an ordinary file holding the day, and the linked file
    // still holds its old bytes.
    QVERIFY(!QFileInfo(path(Kept)).isSymLink());
    QCOMPARE(readAll(path(Kept)), dayFile("20\t80", {"Eggs\t1.5\t13"}));
}

void TestCurrentDay::dayTooLargeToReadBackIsNotWritten()
{
    // 600,000 "é" take 1.2 MB, more than the diary reads back.
    DishLists huge = FishList;
    // Each "é" takes two bytes in UTF-8, so the name alone is 1,200,000 bytes, above 1024 KB
    // (1,048,576 bytes).
    huge[0].append({QString(600000, QChar(0xE9)), 1, 1});
    m_list->replace(huge);
    QStringList said;
    // Position 3 picks the dish appended after the list's two breakfast dishes.
    run({"start 2026-12-18", "choose 0 3", "close"}, said);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].contains("the diary holds no day over 1024 KB"), qPrintable(said[0]));
    QVERIFY(!QFileInfo::exists(path(QDate(2026, 12, 18))));
    // A day that fits is kept as before.
    run({"choose 0 1", "close"}, said);
    QVERIFY(QFileInfo::exists(path(QDate(2026, 12, 18))));
}

// Pairs each way the diary folder can be broken with the text the failure message must contain.
void TestCurrentDay::diaryFolderFaultsAreNamed_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a link that leads nowhere")
        << "dangling link"
        << "\"PlendrixDays\" in the data folder is a link to \"";
    QTest::newRow("a file in the folder's place")
        << "file"
        << "\"PlendrixDays\" in the data folder is not a folder";
}

// The diary folder is removed and something else put under its name before the day starts, so the
// first write meets the fault.
void TestCurrentDay::diaryFolderFaultsAreNamed()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_folder).removeRecursively());
    if (fault == u"file")
        QVERIFY(writeAll(m_folder, "in the way"));
    else
        QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("gone")), m_folder));
    QStringList said;
    run({"start 2026-12-18", "choose 0 1", "close"}, said);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].contains(QStringView(reason)), qPrintable(said[0]));
    // For the dangling link, the message must also say that its target is missing.
    if (fault != u"file")
        QVERIFY2(said[0].contains("which is not there"), qPrintable(said[0]));
}

// lastDayToKeep() gives the day worth reopening later, or nothing when the day is not worth it.
void TestCurrentDay::lastDayToKeep()
{
    QStringList said;
    run({"start 2026-12-18"}, said);
    // An empty day never replaces the day worth reopening.
    QVERIFY(!m_day->lastDayToKeep());
    // Sets all six choices at once: dish 1 for breakfast and none for the rest.
    m_day->chooseAll({1, 0, 0, 0, 0, 0});
    QVERIFY(m_day->isUsers());
    // A reopen that gave back only part of the day keeps the file's fuller
    // day until the user changes the day.
    m_day->markPartlyReopened();
    QVERIFY(!m_day->lastDayToKeep());
    m_day->choose(1, 1);
    const std::optional<LastDay> last = m_day->lastDayToKeep();
    QVERIFY(last);
    // The day returned holds dish names per meal: the chooseAll() breakfast and the lunch chosen
    // just before.
    QCOMPARE(last->dishes[0], QStringLiteral("Eggs"));
    QCOMPARE(last->dishes[1], QStringLiteral("Nuts"));
}

// Runs under a core application with no GUI.
QTEST_GUILESS_MAIN(TestCurrentDay)
#include "tst_currentday.moc"
