// The planner's day in the diary: which changes keep it, which never replace
// a kept day, its date, and a kept day opened or kept as another date.

#include "PlannerFixture.h"
#include "SampleDishLists.h"
#include "days/DayOpening.h"
#include "days/KeepDayAs.h"
#include "model/day/DayPlan.h"
#include "model/day/Diary.h"
#include "model/files/Prefs.h"
#include "splash/frmSplash.h"
#include "widgets/Messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// A day of `list` kept for `date` at the targets given, with a breakfast and
// a dinner.
KeptDay keptDay(const QDate &date, const char *list, const char *carb, const char *prot,
                const KeptMeal &breakfast, const KeptMeal &dinner)
{
    KeptDay day;
    day.date = date;
    day.listFile = list;
    day.carbTarget = carb;
    day.protTarget = prot;
    day.meals[MealBreakfast] = breakfast;
    day.meals[MealDinner] = dinner;
    return day;
}

} // namespace

class TestDiaryDay : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keptAfterChoosing();
    void notReplacedByTheProgram_data();
    void notReplacedByTheProgram();
    void openedDayKeptOnlyOnceChanged();
    void keepDayAs();
    void failureToldOnce();
    void startUpShowsTheDayKeptForToday();
    void titleNamesAnotherDay();
    void openOffersTheDaysOwnList_data();
    void openOffersTheDaysOwnList();

private:
    // Opens a planner on Fish.dat with targets of 30 g carbohydrate and 120 g protein, before any
    // dish is chosen.
    frmMain &plannerWithFish();
    // Path of the file that holds the day kept for date, inside the PlendrixDays data folder,
    // named by keptDayFileName.
    QString keptFile(const QDate &date) const
    {
        return QDir(m_fixture.home->dataFile("PlendrixDays")).filePath(keptDayFileName(date));
    }
    // Bytes of the kept file for date, so that a test can compare whole files.
    QByteArray kept(const QDate &date) const { return readAll(keptFile(date)); }
    // Picks item `position` in meal m's dish box; position 0 takes the dish back, as the "none"
    // row of notReplacedByTheProgram uses it.
    void choose(int m, int position) { frmMain::selectRow(m_fixture.planner->pm(m), position); }

    // Shared home folder, planner and messages for one slot; setUp and tearDown run around every
    // slot.
    PlannerFixture m_fixture;
};

void TestDiaryDay::init()
{
    m_fixture.setUp();
    QVERIFY(m_fixture.saveList("Fish.dat", FishList));
    QVERIFY(m_fixture.saveList("Meat.dat", MeatList));
}

void TestDiaryDay::cleanup()
{
    // Both hooks capture a finished test's locals by reference, so they are cleared before the
    // next slot can call them.
    setKeepDateHook({});
    setQuestionHook({});
    m_fixture.tearDown();
}

frmMain &TestDiaryDay::plannerWithFish()
{
    frmMain &w = m_fixture.newPlanner();
    // QVERIFY returns from its function on failure; inside the lambda it returns only from the
    // lambda, so this helper can still return a frmMain reference.
    [&] { QVERIFY(m_fixture.openList("Fish.dat")); }();
    frmMain::setFieldText(w.efC(TargetRow), "30");
    frmMain::setFieldText(w.efP(TargetRow), "120");
    return w;
}

void TestDiaryDay::keptAfterChoosing()
{
    frmMain &w = plannerWithFish();
    const QDate today = QDate::currentDate();
    QCOMPARE(w.day().date(), today);
    // Start-up and the targets keep nothing: the day has no dish yet.
    QVERIFY(!w.day().keeper().hasPending());
    // Breakfast position 2 is Omelette (2 g, 20 g) and dinner position 1 is Salmon (0 g, 45 g), as
    // the expected text below shows.
    choose(0, 2);
    choose(MealDinner, 1);
    QVERIFY(w.day().keeper().hasPending());
    QVERIFY(!QFileInfo::exists(keptFile(today))); // a few seconds later, not at once
    // A target changed after is part of the kept day.
    frmMain::setFieldText(w.efC(TargetRow), "25");
    // Closing writes the pending day at once, so the file can be read right after it with no wait.
    w.close();
    // One header line, the ISO date, the list file, a target row, then one row per meal with dish,
    // carbohydrate and protein; a meal with no dish keeps only its name and a tab. The
    // carbohydrate target of 25 set after the choices replaces the 30.
    QCOMPARE(kept(today), QByteArray("Plendrix kept day\n" + today.toString(Qt::ISODate).toUtf8() +
                                     "\nFish.dat\nTarget\t25\t120\n"
                                     "Breakfast\tOmelette\t2\t20\nSnack1\t\nLunch\t\nSnack2\t\n"
                                     "Supper\tSalmon\t0\t45\nSide dish\t\n"));
    QVERIFY(m_fixture.home->messages.isEmpty());
}

void TestDiaryDay::notReplacedByTheProgram_data()
{
    // Each row names a change that alters the shown day without a new choice of dish.
    QTest::addColumn<QString>("change");
    QTest::newRow("list switched") << "switch";
    QTest::newRow("a meal's dishes edited") << "edit";
    QTest::newRow("new list") << "new";
    QTest::newRow("every dish taken back") << "none";
}

void TestDiaryDay::notReplacedByTheProgram()
{
    QFETCH(QString, change);
    frmMain &w = plannerWithFish();
    const QDate today = QDate::currentDate();
    choose(0, 1);
    choose(2, 1);
    // keepNow writes at once and reports success, giving a kept day to compare against.
    QVERIFY(w.day().keeper().keepNow());
    const QByteArray before = kept(today);
    QVERIFY(before.contains("Salad"));

    // Loading another list, replacing a meal's dishes, starting a new list, or taking every dish
    // back; none of these may overwrite the day already kept.
    if (change == u"switch") {
        QVERIFY(w.list().load("Meat.dat"));
    } else if (change == u"edit") {
        w.list().replaceMeal(2, {{"Salad", 7, 30}});
    } else if (change == u"new") {
        w.list().startNew();
    } else {
        choose(0, 0);
        choose(2, 0);
    }
    w.close();
    // The bytes kept before the change must survive even the write that close forces.
    QCOMPARE(kept(today), before);
}

void TestDiaryDay::openedDayKeptOnlyOnceChanged()
{
    frmMain &w = plannerWithFish();
    const QDate date(2026, 12, 1);
    // Its dinner is no longer in the list.
    const KeptDay old =
        keptDay(date, "Fish.dat", "20", "100", {"Eggs", "1.5", "13"}, {"Roast goose", "0", "70"});
    QString error;
    // Written straight to the folder, as an earlier session would have left it, without the
    // planner.
    QVERIFY(writeKeptDay(m_fixture.home->dataFile("PlendrixDays"), old, &error));
    const QByteArray oldBytes = kept(date);

    w.day().showDate(date);
    QCOMPARE(w.day().date(), date);
    // Eggs is item 1 of the Fish list; the dinner's Roast goose has no item there.
    QCOMPARE(w.pm(0)->currentIndex(), 1);
    QCOMPARE(w.currentDay().date, date);
    // Opening a day is not a change: nothing is pending and keepNow leaves the file byte for byte
    // as written.
    QVERIFY(!w.day().keeper().hasPending());
    QVERIFY(w.day().keeper().keepNow());
    QCOMPARE(kept(date), oldBytes);

    // The user's own change makes it theirs, under the opened date.
    choose(1, 1);
    w.close();
    const QByteArray now = kept(date);
    QVERIFY(now.contains("Snack1\tNuts\t4\t6\n"));
    QVERIFY(!now.contains("Roast goose"));
    // The day is kept under the opened date only; no file appears for today.
    QVERIFY(!QFileInfo::exists(keptFile(QDate::currentDate())));
}

void TestDiaryDay::keepDayAs()
{
    frmMain &w = plannerWithFish();
    const QDate today = QDate::currentDate();
    const QDate tomorrow = today.addDays(1);
    QDate proposed;
    std::optional<QDate> answer;
    // Records the date the dialog was offered and answers with `answer`; std::nullopt stands for
    // Cancel.
    setKeepDateHook([&](const QDate &date) {
        proposed = date;
        return answer;
    });
    QStringList questions;
    bool replace = false;
    // Collects each question asked and answers Yes only when `replace` is set.
    setQuestionHook([&](const QString &question, const QString &) {
        questions << question;
        return replace;
    });

    // With no dish, only the date changes: the next choices are tomorrow's.
    answer = tomorrow;
    w.FileKeepDayAs_Action();
    // For a day shown as today, the date offered is the day after it.
    QCOMPARE(proposed, tomorrow);
    QCOMPARE(w.day().date(), tomorrow);
    QVERIFY(!QFileInfo::exists(keptFile(tomorrow)));
    choose(0, 1);
    w.day().keeper().keepNow();
    QVERIFY(kept(tomorrow).contains("Eggs"));
    QVERIFY(!QFileInfo::exists(keptFile(today)));

    // Kept as today: written at once; today had no kept day, so no question.
    answer = today;
    w.FileKeepDayAs_Action();
    QCOMPARE(w.day().date(), today);
    // Keeping as today copies tomorrow's kept day with only its date line changed.
    QCOMPARE(kept(today), QByteArray(kept(tomorrow))
                              .replace(tomorrow.toString(Qt::ISODate).toUtf8(),
                                       today.toString(Qt::ISODate).toUtf8()));
    QVERIFY(questions.isEmpty());

    // Another day as tomorrow's asks first; No changes nothing.
    choose(0, 2);
    w.day().keeper().keepNow();
    const QByteArray tomorrowBefore = kept(tomorrow);
    answer = tomorrow;
    // Tomorrow already has a kept day, so one question is asked; with No, the shown date and
    // tomorrow's file stay as they were.
    w.FileKeepDayAs_Action();
    QCOMPARE(questions,
             QStringList{"Replace the day kept for " + tomorrow.toString(Qt::ISODate) + "?"});
    QCOMPARE(w.day().date(), today);
    QCOMPARE(kept(tomorrow), tomorrowBefore);
    replace = true;
    // With Yes, the day moves to tomorrow and replaces the file kept there, which now holds
    // today's Omelette.
    w.FileKeepDayAs_Action();
    QCOMPARE(w.day().date(), tomorrow);
    QVERIFY(kept(tomorrow).contains("Omelette"));

    // Cancel changes nothing.
    answer = std::nullopt;
    w.FileKeepDayAs_Action();
    QCOMPARE(w.day().date(), tomorrow);
}

void TestDiaryDay::failureToldOnce()
{
    frmMain &w = plannerWithFish();
    const QString folder = m_fixture.home->dataFile("PlendrixDays");
    // A plain file sits where the days folder should be, so every attempt to keep a day fails.
    QVERIFY(writeAll(folder, "in the way"));
    // A delay of 0 makes each choice try to keep the day as soon as the event loop runs.
    w.day().keeper().setDelay(0);
    for (int position : {1, 2, 1}) {
        choose(0, position);
        // Waits until the attempt for this choice has run; three failed attempts must still leave
        // a single message.
        QTRY_VERIFY(!w.day().keeper().hasPending() || m_fixture.home->messages.size() == 1);
    }
    w.close();
    QCOMPARE(m_fixture.home->messages.size(), 1);
    QVERIFY(m_fixture.home->messages.at(0).startsWith("Sorry, I can't keep the day of "));
    // The file in the way is neither removed nor written over.
    QCOMPARE(readAll(folder), QByteArray("in the way"));
    // The day is still shown.
    QCOMPARE(w.pm(0)->currentIndex(), 1);
}

void TestDiaryDay::startUpShowsTheDayKeptForToday()
{
    const QDate today = QDate::currentDate();
    const KeptDay day =
        keptDay(today, "Fish.dat", "25", "100", {"Omelette", "2", "20"}, {"Steak", "0", "60"});
    QString error;
    QVERIFY(writeKeptDay(m_fixture.home->dataFile("PlendrixDays"), day, &error));
    // Preferences open Fish.dat at start-up; the day kept for today then fills it.
    Prefs prefs;
    prefs.dietfile = "Fish.dat";
    QVERIFY(savePrefs(m_fixture.home->dataFile("PlendrixPrefs"), prefs, &error));
    // Shortens the splash interval so that startUp reaches the main window quickly.
    frmSplash::setStartupInterval(1);

    frmMain &w = m_fixture.startUp();
    // Omelette and Steak are both item 2 of the Fish list.
    QCOMPARE(w.pm(0)->currentIndex(), 2);
    QCOMPARE(w.pm(MealDinner)->currentIndex(), 2);
    QCOMPARE(w.efC(TargetRow)->text(), QStringLiteral("25"));
    QCOMPARE(w.efP(TargetRow)->text(), QStringLiteral("100"));
    // Total carbohydrate is Omelette's 2 plus Steak's 0, shown with one decimal.
    QCOMPARE(w.efC(TotalRow)->text(), QStringLiteral("2.0"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Plendrix - low carb meal planner"));
    QVERIFY(!w.day().keeper().hasPending());
    // A snack chosen adds to the kept day; the preferences keep their targets.
    choose(1, 1);
    w.close();
    QCOMPARE(kept(today), QByteArray("Plendrix kept day\n" + today.toString(Qt::ISODate).toUtf8() +
                                     "\nFish.dat\nTarget\t25\t100\n"
                                     "Breakfast\tOmelette\t2\t20\nSnack1\tNuts\t4\t6\n"
                                     "Lunch\t\nSnack2\t\nSupper\tSteak\t0\t60\nSide dish\t\n"));
    // The preferences still start with their own targets, not the day's 25 and 100.
    QVERIFY(readAll(m_fixture.home->dataFile("PlendrixPrefs")).startsWith("20,80\n"));
    QVERIFY(m_fixture.home->messages.isEmpty());
}

void TestDiaryDay::titleNamesAnotherDay()
{
    frmMain &w = plannerWithFish();
    const QString designed = w.windowTitle();
    const QDate tomorrow = QDate::currentDate().addDays(1);
    setKeepDateHook([&](const QDate &) { return tomorrow; });
    w.FileKeepDayAs_Action();
    // For a date other than the day Plendrix started on, the title gets " - " and the date in the
    // locale's long format.
    QCOMPARE(w.windowTitle(), designed + " - " + QLocale().toString(tomorrow, QLocale::LongFormat));
    // Back on the day Plendrix started on, the title is the designed one.
    setKeepDateHook([&](const QDate &) { return QDate::currentDate(); });
    w.FileKeepDayAs_Action();
    QCOMPARE(w.windowTitle(), designed);
}

void TestDiaryDay::openOffersTheDaysOwnList_data()
{
    QTest::addColumn<bool>("switchList");
    QTest::newRow("switched to the day's list") << true;
    QTest::newRow("kept to the current list") << false;
}

void TestDiaryDay::openOffersTheDaysOwnList()
{
    QFETCH(bool, switchList);
    frmMain &w = plannerWithFish();
    const QDate date(2026, 12, 1);
    const KeptDay meat =
        keptDay(date, "Meat.dat", "20", "80", {"Bacon", "0", "12"}, {"Lamb", "0", "50"});
    QString error;
    QVERIFY(writeKeptDay(m_fixture.home->dataFile("PlendrixDays"), meat, &error));
    QStringList questions;
    // Answers the question "show with the day's list?" with the row's switchList.
    setQuestionHook([&](const QString &question, const QString &) {
        questions << question;
        return switchList;
    });
    // The day was kept with Meat.dat while Fish.dat is open, so openDay asks before switching
    // lists.
    openDay(w.day(), w.list(), date, &w);
    QCOMPARE(questions, QStringList{"Show the day with the list \"Meat\"?"});
    QCOMPARE(w.day().date(), date);
    QCOMPARE(w.list().dietfile(),
             switchList ? QStringLiteral("Meat.dat") : QStringLiteral("Fish.dat"));
    // Bacon and Lamb are item 1 of the Meat list; the Fish list has neither, so both meals stay at
    // 0.
    QCOMPARE(w.pm(0)->currentIndex(), switchList ? 1 : 0);
    QCOMPARE(w.pm(MealDinner)->currentIndex(), switchList ? 1 : 0);
    QCOMPARE(w.pmBook->currentText(), switchList ? QStringLiteral("Meat") : QStringLiteral("Fish"));
    // The question said it all: no message after it.
    QVERIFY(m_fixture.home->messages.isEmpty());
    QVERIFY(!w.day().keeper().hasPending());
}

// QTEST_MAIN needs an application with widgets, since the planner is a real window.
QTEST_MAIN(TestDiaryDay)
#include "tst_diaryday.moc"
