// SIGTERM, SIGHUP and SIGINT end the program as a close without questions:
// the preferences and the last day are written, an open editor's unsaved
// edits go, a dialog that is open is answered as its Cancel first.

#include "app/SignalEnding.h"
#include "editor/frmEditDish.h"
#include "model/files/ProgramFiles.h"
#include "planner/frmMain.h"
#include "splash/frmSplash.h"

#include "PlannerFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include <csignal>
#include <memory>

class TestSignals : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void endsAsClose_data();
    void endsAsClose();
    void editorEditsAreDropped_data();
    void editorEditsAreDropped();
    void openDialogIsCancelledFirst();
    void signalBeforeWatchingWaits();

private:
    QString dataFile(QLatin1StringView name) const { return m_home->dataFile(QString(name)); }
    QString listFile() const { return m_home->dataFile(m_planner->list().dietfile()); }

    PlannerFixture m_fixture;
    std::unique_ptr<TestHome> &m_home = m_fixture.home;
    std::unique_ptr<frmMain> &m_planner = m_fixture.planner;
    int m_questions = 0;
};

void TestSignals::init()
{
    frmSplash::setStartupInterval(1);
    m_fixture.setUp(PlannerFixture::DataFolder::LeftToStartUp);
    m_questions = 0;
    // Any question asked is counted and answered Cancel, which would keep
    // the editor and its edits.
    setQuestionHook([this](const QString &, const QString &) {
        ++m_questions;
        return false;
    });
    m_fixture.startUp();
    QVERIFY(!m_planner->quitRequested());
    QVERIFY(m_planner->list().dishCount(0) >= 2);
}

void TestSignals::cleanup()
{
    setQuestionHook({});
    delete frmEditDish::existing();
    m_fixture.tearDown();
}

void TestSignals::endsAsClose_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestSignals::endsAsClose()
{
    QFETCH(int, signal);
    SignalEnding ending;
    QSignalSpy ended(&ending, &SignalEnding::ended);
    ending.watch(m_planner.get());
    const QByteArray list = readAll(listFile());

    QLineEdit *target = m_planner->efC(0);
    target->selectAll();
    QTest::keyClicks(target, QStringLiteral("35"));
    m_planner->selectRow(m_planner->pm(0), 2);
    const QString dish = m_planner->list().meal(0).at(2).Name;

    QCOMPARE(std::raise(signal), 0);
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(ending.requested());
    QVERIFY(m_planner->isHidden());
    QCOMPARE(readAll(dataFile(PrefsFileName)).split('\n').value(0), QByteArray("35,80"));
    QVERIFY2(readAll(dataFile(LastDayFileName)).contains(dish.toUtf8()),
             readAll(dataFile(LastDayFileName)).constData());
    QCOMPARE(readAll(listFile()), list);
    QCOMPARE(m_questions, 0);
}

void TestSignals::editorEditsAreDropped_data()
{
    QTest::addColumn<bool>("turnPage");
    // Written back into the planner, but not to the file.
    QTest::newRow("deleted dish written back") << true;
    // Still on its page, a new dish's name half typed.
    QTest::newRow("dish being typed") << false;
}

void TestSignals::editorEditsAreDropped()
{
    QFETCH(bool, turnPage);
    SignalEnding ending;
    QSignalSpy ended(&ending, &SignalEnding::ended);
    ending.watch(m_planner.get());
    const QByteArray list = readAll(listFile());
    const int breakfastDishes = m_planner->list().dishCount(0);

    QVERIFY(m_planner->DishesEditdishlist_Action());
    frmEditDish *editor = frmEditDish::existing();
    QVERIFY(editor);
    editor->pmMeal->setCurrentIndex(1); // Breakfast
    editor->lbDishes->selectRow(0);
    if (turnPage) {
        editor->pbDelete->click();
        editor->pmMeal->setCurrentIndex(3); // Lunch
        QCOMPARE(m_planner->list().dishCount(0), breakfastDishes - 1);
        QVERIFY(m_planner->list().DietFileChanged());
    } else {
        editor->pbAdd->click();
        auto *cell = editor->lbDishes->findChild<QLineEdit *>();
        QVERIFY(cell);
        QTest::keyClicks(cell, QStringLiteral("Half a so"));
    }

    QCOMPARE(std::raise(SIGTERM), 0);
    QTRY_COMPARE(ended.count(), 1);
    QTRY_VERIFY(!frmEditDish::existing());
    QCOMPARE(m_questions, 0);
    QCOMPARE(readAll(listFile()), list);
    // The planner holds the list as its file has it, and nothing is marked
    // for saving.
    QCOMPARE(m_planner->list().dishCount(0), breakfastDishes);
    QVERIFY(!m_planner->list().DietFileChanged());
}

void TestSignals::openDialogIsCancelledFirst()
{
    SignalEnding ending;
    QSignalSpy ended(&ending, &SignalEnding::ended);
    ending.watch(m_planner.get());
    m_planner->selectRow(m_planner->pm(0), 1);

    QDialog dialog(m_planner.get());
    QTimer::singleShot(0, &dialog, [] { std::raise(SIGTERM); });
    const int answer = dialog.exec();
    // The code that opened the dialog goes on with Cancel before the
    // planner closes under it.
    QCOMPARE(answer, int(QDialog::Rejected));
    QCOMPARE(ended.count(), 0);
    QVERIFY(m_planner->isVisible());
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(m_planner->isHidden());
    QVERIFY(QFileInfo::exists(dataFile(LastDayFileName)));
}

void TestSignals::signalBeforeWatchingWaits()
{
    SignalEnding ending;
    QSignalSpy ended(&ending, &SignalEnding::ended);
    QCOMPARE(std::raise(SIGHUP), 0);
    QTRY_VERIFY(ending.requested());
    // Start-up is not cut short; the planner closes once it is up.
    QCOMPARE(ended.count(), 0);
    QVERIFY(m_planner->isVisible());
    ending.watch(m_planner.get());
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(m_planner->isHidden());
}

QTEST_MAIN(TestSignals)
#include "tst_signals.moc"
