/*
 * Drives the Targets window of a planner through Qt Test. Each test starts a fresh fixture whose
 * planner shows Tuesday 15 December 2026. It opens the window through the planner's EditTargets
 * menu action and works its controls with simulated clicks and keys. It then checks the targets
 * file, the messages the fixture recorded, and the targets the planner shows for a date. The
 * window is found through frmTargets::existing(), so cleanup deletes any window still open and
 * puts the C locale back before tearing the fixture down. The helpers retype, addSet and
 * planTrainingDays build the weekday plan whose written bytes are TrainingPlan.
 */
#include "PlannerFixture.h"
#include "model/files/ProgramFiles.h"
#include "planner/frmMain.h"
#include "targets/frmTargets.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <memory>

// The Targets window over a planner: what it shows, what OK, Cancel and a
// failure leave in the targets file and the planner, and the day's targets
// made its weekday's.
class TestTargetsWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controlsAreNamedAndReachable();
    void weekdaysInTheLocalesOrder_data();
    void weekdaysInTheLocalesOrder();
    void commaIsTheDecimalPoint();
    void okPlansTheWeekdaysAndThePlannerFollows();
    void closedWithoutChangeWritesNothing_data();
    void closedWithoutChangeWritesNothing();
    void problemsAreToldAndTheWindowStays();
    void failedSaveIsToldAndTriedAgain();
    void typedTargetsMadeTheWeekdays();

private:
    // Returns null when the action opened no window or the window was never exposed, so every
    // caller QVERIFYs the result before using it.
    frmTargets *openWindow();
    // Looks up a menu action by its object name; the result is null if the menu bar has no action
    // of that name.
    QAction *item(const char *name) const
    {
        return m_window->menuBar()->findChild<QAction *>(QLatin1StringView(name));
    }
    // The targets file sits in the fixture's home data folder, so each test starts without one and
    // can check whether a write happened.
    QString targetsPath() const { return m_fixture.home->dataFile(TargetsFileName); }
    // The planner's carbohydrate and protein targets for the day shown, joined as "carb/prot" from
    // efC(0) and efP(0); with no plan this gives 20/80.
    QString shownTargets() const
    {
        return m_window->efC(0)->text() + u'/' + m_window->efP(0)->text();
    }

    PlannerFixture m_fixture;
    // A reference to the fixture's pointer, not a copy of it, so it sees the planner that init
    // creates through newPlanner() after construction.
    std::unique_ptr<frmMain> &m_window = m_fixture.planner;
};

namespace {

// Tuesday, 15 December 2026, and the days after it.
QDate december(int day)
{
    // 15 December 2026 is a Tuesday, so the 17th and 24th are Thursdays and the 22nd a Tuesday:
    // the training days of the plan the tests build.
    return {2026, 12, day};
}

// Selecting all and pressing Delete before typing makes the field hold exactly text, instead of
// text added to what it showed; an empty text leaves the field empty.
void retype(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Clicks Add Set first and then types into the set fields, in that order; the tests read what was
// typed back from the window's set list.
void addSet(frmTargets *window, const QString &name, const QString &carb, const QString &prot)
{
    QTest::mouseClick(window->pbAddSet, Qt::LeftButton);
    retype(window->efSetName, name);
    retype(window->efSetCarb, carb);
    retype(window->efSetProt, prot);
}

// Rest days 20/80, training 40/100 on Tuesdays and Thursdays.
void planTrainingDays(frmTargets *window)
{
    // The weekday boxes are disabled while the same targets hold every day, so weekday mode has to
    // be chosen before they can be set.
    QTest::mouseClick(window->rbByWeekday, Qt::LeftButton);
    addSet(window, QStringLiteral("Rest day"), QStringLiteral("20"), QStringLiteral("80"));
    addSet(window, QStringLiteral("Training day"), QStringLiteral("40"), QStringLiteral("100"));
    // Index 2 picks Training day and index 1 Rest day; pmWeekday is indexed Monday first, so the
    // result matches the Weekdays line of TrainingPlan.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        window->pmWeekday[size_t(day - 1)]->setCurrentIndex(
            day == Qt::Tuesday || day == Qt::Thursday ? 2 : 1);
}

// The exact bytes OK writes for planTrainingDays on 15 December: a header, the From date, the
// standing kinds, one line per set with its kinds and amounts, and each weekday's set from Monday
// to Sunday, all separated by tabs.
const QByteArray TrainingPlan = "Plendrix targets 1\n"
                                "From\t2026-12-15\n"
                                "Standing\tat most\tabout\n"
                                "Set\tRest day\tat most\t20\tabout\t80\n"
                                "Set\tTraining day\tat most\t40\tabout\t100\n"
                                "Weekdays\tRest day\tTraining day\tRest day\tTraining day\tRest "
                                "day\tRest day\tRest day\n";

} // namespace

void TestTargetsWindow::init()
{
    m_fixture.setUp();
    m_fixture.newPlanner().list().startWith(QStringLiteral("Mine.dat"));
    // 3600 * 1000 ms is an hour, far longer than any test runs, so whatever the keeper delays does
    // not happen during a test.
    m_window->day().keeper().setDelay(3600 * 1000);
    // Every test starts on this date, which is why the plan that OK writes has From 2026-12-15.
    m_window->day().showDate(december(15));
    QVERIFY(m_fixture.show());
}

void TestTargetsWindow::cleanup()
{
    // A test can end with the window still open, for example after a failed check; deleting it
    // keeps the next test's openWindow from finding the old one.
    if (frmTargets *window = frmTargets::existing())
        delete window;
    // Undoes the de_DE or en_US default that the locale tests set, so later tests read dates and
    // numbers in the C locale.
    QLocale::setDefault(QLocale::c());
    m_fixture.tearDown();
}

frmTargets *TestTargetsWindow::openWindow()
{
    // The window opens the way a user opens it, from the menu; existing() then gives the single
    // window, and it gives the same one if the window was already open.
    item("EditTargets")->trigger();
    frmTargets *window = frmTargets::existing();
    if (window && !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

void TestTargetsWindow::controlsAreNamedAndReachable()
{
    frmTargets *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Targets"));
    // What a first run shows.
    QVERIFY(window->rbSameEveryDay->isChecked());
    QCOMPARE(window->lbSets->count(), 0);
    QVERIFY(!window->pmWeekday[0]->isEnabled());
    QVERIFY(!window->pbRemoveSet->isEnabled());
    QCOMPARE(window->pmDayShown->currentText(), QStringLiteral("As planned"));
    QVERIFY(!window->efDayCarb->isEnabled());
    // 20 is the carbohydrate target the planner shows with no plan, the same figure as the 20/80
    // that shownTargets gives before anything is planned.
    QCOMPARE(window->efDayCarb->text(), QStringLiteral("20"));
    // lblFrom names the date the planner shows, in the default locale's long format; on failure
    // its whole text is printed.
    QVERIFY2(
        window->lblFrom->text().contains(QLocale().toString(december(15), QLocale::LongFormat)),
        qPrintable(window->lblFrom->text()));

    // Tab goes through the controls in the order they are read.
    QList<QWidget *> order{window->rbSameEveryDay, window->rbByWeekday,   window->lbSets,
                           window->efSetName,      window->pmSetCarbKind, window->efSetCarb,
                           window->pmSetProtKind,  window->efSetProt,     window->pbAddSet,
                           window->pbRemoveSet};
    // The weekday boxes join the expected tab order in the locale's own week order, not Monday to
    // Sunday.
    for (Qt::DayOfWeek day : weekdaysInOrder(QLocale()))
        order << window->pmWeekday[size_t(day - 1)];
    order << window->pmStandingCarbKind << window->pmStandingProtKind << window->pmDayShown
          << window->efDayCarb << window->efDayProt << window->pbOK << window->pbCancel;
    QList<QWidget *> chain;
    // Walks the focus chain from the first radio button, keeping each listed widget the first time
    // it appears and passing over all others; the walk stops once every listed widget has been
    // met.
    for (QWidget *w = window->rbSameEveryDay; chain.size() < order.size();
         w = w->nextInFocusChain()) {
        if (order.contains(w) && !chain.contains(w))
            chain << w;
        // If the chain wraps back to the start before every listed widget is met, this check fails
        // the test instead of letting the loop go round again.
        QVERIFY(w->nextInFocusChain() != window->rbSameEveryDay || chain.size() == order.size());
    }
    // Comparing the lists checks the order of the controls, not only that they are all present.
    QCOMPARE(chain, order);
    for (QWidget *control : order) {
        QVERIFY(!control->objectName().isEmpty());
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }

    // Every label names a control and gives it a letter of its own, but the
    // weekdays', which their box's letter reaches.
    QHash<QString, QString> letters;
    // Records each mnemonic letter together with what owns it; a second owner of the same letter
    // fails with both owners named, and texts without a mnemonic are skipped.
    const auto mark = [&](const QString &text, const QString &what) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        if (mnemonic.isEmpty())
            return;
        // PortableText gives the same string on every platform, so the letters compare equal as
        // hash keys.
        const QString letter = mnemonic.toString(QKeySequence::PortableText);
        QVERIFY2(!letters.contains(letter),
                 qPrintable(what + QStringLiteral(" shares its letter with ") + letters[letter]));
        letters.insert(letter, what);
    };
    QSet<QWidget *> named;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // A label without a buddy names no control, so it is left out of the letter and naming
        // checks.
        if (!label->buddy())
            continue;
        named << label->buddy();
        // Weekday labels may have no letter of their own, because the group box title's letter
        // reaches them.
        const bool weekday = std::find(window->pmWeekday.cbegin(), window->pmWeekday.cend(),
                                       label->buddy()) != window->pmWeekday.cend();
        QVERIFY2(weekday || !QKeySequence::mnemonic(label->text()).isEmpty(),
                 qPrintable(label->text()));
        mark(label->text(), label->text());
    }
    // Buttons are counted in the same table, so a button and a label cannot share a letter.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        mark(button->text(), button->objectName());
    // The one group box found here is the weekdays' box, which weekdaysInTheLocalesOrder also
    // reads its grid from.
    mark(window->findChild<QGroupBox *>()->title(), QStringLiteral("Weekdays"));
    // The controls that must be reached through a label's buddy; the amount fields are not among
    // them.
    const QList<QWidget *> labelled{
        window->lbSets,        window->efSetName,          window->pmSetCarbKind,
        window->pmSetProtKind, window->pmStandingCarbKind, window->pmStandingProtKind,
        window->pmDayShown};
    for (QWidget *control : labelled)
        QVERIFY2(named.contains(control), qPrintable(control->objectName()));
    for (QComboBox *popup : window->pmWeekday)
        QVERIFY(named.contains(popup));

    // Opening it again brings the same window forward.
    QCOMPARE(openWindow(), window);
}

void TestTargetsWindow::weekdaysInTheLocalesOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("firstDay");
    // The expected first label carries its colon, and the day's name comes from the locale under
    // test.
    QTest::newRow("German: Monday first") << "de_DE"
                                          << "Montag:" << int(Qt::Monday);
    QTest::newRow("American English: Sunday first") << "en_US"
                                                    << "Sunday:" << int(Qt::Sunday);
}

void TestTargetsWindow::weekdaysInTheLocalesOrder()
{
    QFETCH(QString, locale);
    QFETCH(int, firstDay);
    // The default is set before the window opens so that the window is built in that locale;
    // cleanup puts the C locale back.
    QLocale::setDefault(QLocale(locale));
    frmTargets *window = openWindow();
    QVERIFY(window);
    auto *grid = qobject_cast<QGridLayout *>(window->findChild<QGroupBox *>()->layout());
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 7);
    // Column 0 holds each row's label and column 1 its weekday box.
    auto *label = qobject_cast<QLabel *>(grid->itemAtPosition(0, 0)->widget());
    QTEST(label->text(), "first");
    QCOMPARE(label->buddy(), window->pmWeekday[size_t(firstDay - 1)]);
    // The rows go on through the week from there, and so does Tab.
    for (int row = 0; row < 7; ++row) {
        // Day numbers wrap from Sunday back to Monday: for en_US firstDay is 7, and row 1 gives (6
        // + 1) % 7 + 1 = 1, Monday.
        const int day = (firstDay - 1 + row) % 7 + 1;
        QCOMPARE(grid->itemAtPosition(row, 1)->widget(), window->pmWeekday[size_t(day - 1)]);
    }
    QWidget *next = window->pmWeekday[size_t(firstDay - 1)];
    for (int row = 1; row < 7; ++row) {
        next = next->nextInFocusChain();
        // Widgets other than combo boxes may lie between two weekday boxes in the chain, so they
        // are skipped.
        while (!qobject_cast<QComboBox *>(next))
            next = next->nextInFocusChain();
        const int day = (firstDay - 1 + row) % 7 + 1;
        QCOMPARE(next, window->pmWeekday[size_t(day - 1)]);
    }
}

void TestTargetsWindow::commaIsTheDecimalPoint()
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    frmTargets *window = openWindow();
    QVERIFY(window);
    addSet(window, QStringLiteral("Refeed"), QStringLiteral("102,5"), QStringLiteral("80"));
    // 102,5 typed in German comes back as 102.5 with a point, both in the field and in the stored
    // set.
    QCOMPARE(window->efSetCarb->text(), QStringLiteral("102.5"));
    QCOMPARE(window->form().choices().sets[0].set.figures.carb, QStringLiteral("102.5"));
    QCOMPARE(window->lbSets->item(0)->text(),
             QStringLiteral("Refeed: at most 102.5 g carbohydrate, about 80 g protein"));
}

void TestTargetsWindow::okPlansTheWeekdaysAndThePlannerFollows()
{
    frmTargets *window = openWindow();
    QVERIFY(window);
    planTrainingDays(window);
    QVERIFY(window->pmWeekday[0]->isEnabled());
    QTest::mouseClick(window->pbOK, Qt::LeftButton);
    // QTRY_VERIFY polls until the window is gone after OK closes it.
    QTRY_VERIFY(!frmTargets::existing());

    // No message means neither a check nor the save failed.
    QCOMPARE(m_fixture.home->messages, QStringList());
    QCOMPARE(readAll(targetsPath()), TrainingPlan);
    // The Tuesday shown takes its set at once, with all that stands on it.
    QCOMPARE(shownTargets(), QStringLiteral("40/100"));
    // Row 8 shows each target negated to one decimal, 40 as -40.0, and it changes as soon as the
    // plan is applied.
    QCOMPARE(m_window->efC(8)->text(), QStringLiteral("-40.0"));
    QCOMPARE(m_window->efP(8)->text(), QStringLiteral("-100.0"));
    // The 16th is a Wednesday and so a rest day, and the 17th a Thursday and a training day.
    m_window->day().showDate(december(16));
    QCOMPARE(shownTargets(), QStringLiteral("20/80"));
    m_window->day().showDate(december(17));
    QCOMPARE(shownTargets(), QStringLiteral("40/100"));
    // The standing targets, which the preferences keep, are as they were.
    QCOMPARE(m_window->day().standingTargets(), DayTargets());
}

void TestTargetsWindow::closedWithoutChangeWritesNothing_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("how");
    // Changes followed by Cancel or Escape must be dropped, and OK or Return with nothing changed
    // must not write a plan either.
    QTest::newRow("changed, then Cancel") << true << "cancel";
    QTest::newRow("changed, then Escape") << true << "escape";
    QTest::newRow("OK with nothing changed") << false << "ok";
    QTest::newRow("Return with nothing changed") << false << "return";
}

void TestTargetsWindow::closedWithoutChangeWritesNothing()
{
    QFETCH(bool, change);
    QFETCH(QString, how);
    frmTargets *window = openWindow();
    QVERIFY(window);
    if (change) {
        planTrainingDays(window);
        // Picking the last entry of pmDayShown and typing into efDayCarb changes the day as well
        // as the plan, so Cancel has both to drop.
        window->pmDayShown->setCurrentIndex(window->pmDayShown->count() - 1);
        retype(window->efDayCarb, QStringLiteral("100"));
    }
    if (how == u"cancel")
        QTest::mouseClick(window->pbCancel, Qt::LeftButton);
    else if (how == u"escape")
        QTest::keyClick(window->efDayCarb, Qt::Key_Escape);
    else if (how == u"return")
        QTest::keyClick(window->pmStandingCarbKind, Qt::Key_Return);
    else
        QTest::mouseClick(window->pbOK, Qt::LeftButton);
    QTRY_VERIFY(!frmTargets::existing());
    // No file is created, the planner holds no plan and its plan file is not marked changed, so
    // the day still shows 20/80.
    QVERIFY(!QFileInfo::exists(targetsPath()));
    QVERIFY(m_window->day().targetPlan().isEmpty());
    QVERIFY(!m_window->day().targetPlanFile().isChanged());
    QCOMPARE(shownTargets(), QStringLiteral("20/80"));
    QCOMPARE(m_fixture.home->messages, QStringList());
}

void TestTargetsWindow::problemsAreToldAndTheWindowStays()
{
    frmTargets *window = openWindow();
    QVERIFY(window);
    addSet(window, QString(), QStringLiteral("20"), QStringLiteral("80"));
    QTest::mouseClick(window->pbOK, Qt::LeftButton);
    // The fixture records the message in place of showing it, so its exact text can be compared.
    QCOMPARE(m_fixture.home->messages, QStringList{"Sorry, every set needs a name."});
    QVERIFY(window->isVisible());
    QVERIFY(!QFileInfo::exists(targetsPath()));
    QVERIFY(m_window->day().targetPlan().isEmpty());

    // Named, it goes through.
    retype(window->efSetName, QStringLiteral("Rest day"));
    // Return in the name field closes the window as OK does, now that the set has a name.
    QTest::keyClick(window->efSetName, Qt::Key_Return);
    QTRY_VERIFY(!frmTargets::existing());
    QVERIFY(QFileInfo::exists(targetsPath()));
}

void TestTargetsWindow::failedSaveIsToldAndTriedAgain()
{
    // A folder where the file goes: the write cannot replace it.
    QVERIFY(QDir().mkpath(targetsPath()));
    frmTargets *window = openWindow();
    QVERIFY(window);
    planTrainingDays(window);
    QTest::mouseClick(window->pbOK, Qt::LeftButton);
    // Only the start of the message is compared; the rest carries the reason the write failed.
    QCOMPARE(m_fixture.home->messages.size(), 1);
    QVERIFY2(m_fixture.home->messages[0].startsWith(
                 QStringLiteral("Sorry, I can't save the targets in \"PlendrixTargets\": ")),
             qPrintable(m_fixture.home->messages[0]));
    QVERIFY(window->isVisible());
    QVERIFY(QFileInfo(targetsPath()).isDir());
    // The planner already follows the plan, and the window shows it as it
    // was left; OK again writes it once it can, and changes nothing twice.
    QCOMPARE(shownTargets(), QStringLiteral("40/100"));
    QCOMPARE(window->lbSets->count(), 2);
    QVERIFY(window->rbByWeekday->isChecked());
    QCOMPARE(window->pmWeekday[Qt::Tuesday - 1]->currentText(), QStringLiteral("Training day"));
    QVERIFY(QDir(targetsPath()).removeRecursively());
    QTest::mouseClick(window->pbOK, Qt::LeftButton);
    // Still one message: the successful second OK adds none.
    QCOMPARE(m_fixture.home->messages.size(), 1);
    QTRY_VERIFY(!frmTargets::existing());
    // The bytes match TrainingPlan exactly, so the plan was not written twice.
    QCOMPARE(readAll(targetsPath()), TrainingPlan);
}

void TestTargetsWindow::typedTargetsMadeTheWeekdays()
{
    QAction *forWeekday = item("EditTargetsForWeekday");
    QVERIFY(forWeekday);
    // The same every day: no set to put them in.
    QVERIFY(!forWeekday->isEnabled());
    // Called directly with no plan in place, the handler returns false.
    QVERIFY(!m_window->EditTargetsForWeekday_Action());

    // The plan is written straight to the file and loaded, with no window involved; load() reports
    // Read.
    QVERIFY(writeAll(targetsPath(), TrainingPlan));
    QCOMPARE(m_window->day().targetPlanFile().load(), TargetPlanFile::State::Read);
    m_window->day().showDate(december(22));
    QVERIFY(forWeekday->isEnabled());
    QCOMPARE(shownTargets(), QStringLiteral("40/100"));
    // Typed, they are the day's alone.
    retype(m_window->efC(0), QStringLiteral("45"));
    QCOMPARE(m_window->day().standingTargets(), DayTargets());
    m_window->day().showDate(december(24));
    QCOMPARE(shownTargets(), QStringLiteral("40/100"));

    // Made the weekday's, they hold for every Tuesday and Thursday from the
    // day shown on; the days before keep what they had.
    m_window->day().showDate(december(22));
    QCOMPARE(shownTargets(), QStringLiteral("40/100"));
    // Back on the 22nd the day shows 40/100 again, so 45 is typed once more before the action is
    // triggered.
    retype(m_window->efC(0), QStringLiteral("45"));
    forWeekday->trigger();
    QCOMPARE(m_fixture.home->messages, QStringList());
    QCOMPARE(shownTargets(), QStringLiteral("45/100"));
    m_window->day().showDate(december(24));
    QCOMPARE(shownTargets(), QStringLiteral("45/100"));
    // The 17th falls before the new plan's From date, so it keeps the old Training day figure of
    // 40.
    m_window->day().showDate(december(17));
    QCOMPARE(shownTargets(), QStringLiteral("40/100"));
    // Only the end of the file is compared: the plan from the 22nd comes last, with the Training
    // day set now at 45.
    QVERIFY(readAll(targetsPath())
                .endsWith("From\t2026-12-22\n"
                          "Standing\tat most\tabout\n"
                          "Set\tRest day\tat most\t20\tabout\t80\n"
                          "Set\tTraining day\tat most\t45\tabout\t100\n"
                          "Weekdays\tRest day\tTraining day\tRest day\tTraining "
                          "day\tRest day\tRest day\tRest day\n"));
    QCOMPARE(m_window->day().standingTargets(), DayTargets());
}

QTEST_MAIN(TestTargetsWindow)
#include "tst_targetswindow.moc"
