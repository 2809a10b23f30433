/*
 * Drives the whole planner through start-up and close on a temporary home, checking what lands in
 * the data folder and what the window shows. Each test gets a fresh fixture whose data folder is
 * left for start-up to create. start() builds and opens a planner through the fixture; close()
 * closes it so any save-at-close runs, then destroys it so the next start() reads everything back
 * from disk. Most tests do one start and close to lay down the preferences and shipped lists,
 * rewrite or replace a file, then start again. They then compare the window, the messages the home
 * collected, and the files' bytes and modification times.
 */
#include "PlannerFixture.h"
#include "model/day/LastDayFile.h"
#include "model/files/ListFolder.h"
#include "model/list/DishListFile.h"
#include "planner/frmMain.h"
#include "splash/frmSplash.h"
#include "widgets/myLib.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QTimer>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// Names of the shipped lists as the fixture gives them; start-up copies each into the data folder
// where it is missing.
const QString FirstList = ShippedLists[0];
const QString SecondList = ShippedLists[1];
// Preferences as a first run writes them: the carbohydrate and protein targets, then the window's
// content position, then the current list's file name, one per line.
const QByteArray FirstRunPrefs("20,80\n20,50\nVarnholt New Diet Revolution.dat\n");
// The one message expected when the preferences name a list the data folder lacks.
const QString NoListMessage =
    QStringLiteral("Sorry, the specified diet file does not seem to exist");

// Full path of a shipped file in the resources folder, compared byte for byte against its
// installed copy.
QString shippedFile(const QString &name)
{
    return QDir(myLib::resourcesFolder()).filePath(name);
}

// A one-meal-per-section list whose breakfast is `dish`.
QByteArray listWithBreakfast(const QByteArray &dish)
{
    // Sections follow in their fixed order; only breakfast carries a tab-separated dish line, with
    // carbohydrate 1 and protein 2.
    return "Breakfast\n" + dish + "\t1\t2\nSnack1\nLunch\nSnack2\nSupper\nSide dish\nend\nx.dat\n";
}

// Text of every row of a popup, row 0 included, in display order.
QStringList rowsOf(const QComboBox *popup)
{
    QStringList rows;
    for (int r = 0; r < popup->count(); ++r)
        rows.append(popup->itemText(r));
    return rows;
}

} // namespace

// The program as a whole coming up and going down, on a temporary home.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void identityAndDataFolder();
    void firstRunSetsEverythingUp();
    void laterRunRestoresPrefs_data();
    void laterRunRestoresPrefs();
    void listIsShownBehindTheSplash();
    void deletedShippedListComesBack();
    void deletedOwnListStopsStartup();
    void chooserSelectsFirstContainedRow();
    void chooserSelectsNothingForUnlistedFile();

    void closeWithoutChangeLeavesPrefsAlone();
    void changesAreSavedAtClose_data();
    void changesAreSavedAtClose();

    void unusableListNameFallsBackToFirstList_data();
    void unusableListNameFallsBackToFirstList();
    void unreadablePrefsLeftAsTheyAre_data();
    void unreadablePrefsLeftAsTheyAre();
    void failedSaveAtCloseKeepsOldPrefs();
    void unopenableListStopsStartup_data();
    void unopenableListStopsStartup();
    void listChosenByItsFileComesBack();

    void targetsFileGivesTheFirstDay();
    void unreadableTargetsLeftAsTheyAre_data();
    void unreadableTargetsLeftAsTheyAre();

private:
    frmMain &start();
    void close();
    // The path myLib::PrefsFile() must return, as identityAndDataFolder checks.
    QString prefsPath() const { return m_home->dataFile(QStringLiteral("PlendrixPrefs")); }
    void ageFile(const QString &path);
    QDateTime modified(const QString &path) const { return QFileInfo(path).lastModified(); }

    PlannerFixture m_fixture;
    // References bound once to the fixture's members, so they follow every reset and replacement
    // the fixture makes.
    std::unique_ptr<TestHome> &m_home = m_fixture.home;
    std::unique_ptr<frmMain> &m_window = m_fixture.planner;
};

void StartupTest::initTestCase()
{
    // Shipped lists and the icon come from the build tree's share folder.
    QVERIFY2(QFileInfo::exists(shippedFile(FirstList)), qPrintable(shippedFile(FirstList)));
}

void StartupTest::init()
{
    // A one-millisecond splash interval keeps each start-up short; listIsShownBehindTheSplash
    // raises it for its own run.
    frmSplash::setStartupInterval(1);
    // The data folder is not created here, so each test can check or prepare it before start-up
    // does.
    m_fixture.setUp(PlannerFixture::DataFolder::LeftToStartUp);
}

void StartupTest::cleanup()
{
    m_fixture.tearDown();
}

frmMain &StartupTest::start()
{
    return m_fixture.startUp();
}

void StartupTest::close()
{
    // Closing first lets the window run its save-at-close; the reset then destroys it, so the next
    // start() builds a new planner from the files.
    m_window->close();
    m_window.reset();
}

// Sets a file's time well into the past, so that any rewrite shows.
void StartupTest::ageFile(const QString &path)
{
    QFile file(path);
    // QFile::setFileTime needs an open file, and ReadWrite opens an existing one without
    // truncating it.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-3),
                             QFileDevice::FileModificationTime));
}

void StartupTest::identityAndDataFolder()
{
    // The fixture leaves the data folder absent, so InitMyLib must create it.
    QVERIFY(!QFileInfo::exists(m_home->dataFolder()));
    myLib::InitMyLib(QStringLiteral("Plendrix"));
    QCOMPARE(myLib::AppName(), QStringLiteral("Plendrix"));
    QCOMPARE(myLib::AppBundleID(), QStringLiteral("org.plendrix.Plendrix"));
    QCOMPARE(myLib::ApplicationDataFolder(), m_home->dataFolder());
    QVERIFY(QFileInfo(m_home->dataFolder()).isDir());
    // The preferences file is named here, not created.
    QCOMPARE(myLib::PrefsFile(), prefsPath());
    QVERIFY(!QFileInfo::exists(prefsPath()));

    // A later start leaves what the folder holds as it is.
    QVERIFY(writeAll(m_home->dataFile(QStringLiteral("Mine.dat")), "mine"));
    myLib::InitMyLib(QStringLiteral("Plendrix"));
    QCOMPARE(readAll(m_home->dataFile(QStringLiteral("Mine.dat"))), QByteArray("mine"));
    QCOMPARE(myLib::dataFile(QStringLiteral("Mine.dat")),
             m_home->dataFile(QStringLiteral("Mine.dat")));
    // A name that climbs out of the data folder yields an empty path rather than a file outside
    // it.
    QCOMPARE(myLib::dataFile(QStringLiteral("../Mine.dat")), QString());
    // Neither initialisation showed a message.
    QCOMPARE(m_home->messages, QStringList());
}

void StartupTest::firstRunSetsEverythingUp()
{
    frmMain &w = start();

    QCOMPARE(m_home->messages, QStringList());
    QVERIFY(!w.quitRequested());
    for (const QString &list : {FirstList, SecondList})
        QCOMPARE(readAll(m_home->dataFile(list)), readAll(shippedFile(list)));
    // The first run writes the default preferences at once, before any close.
    QCOMPARE(readAll(prefsPath()), FirstRunPrefs);

    QCOMPARE(w.list().dietfile(), FirstList);
    QCOMPARE(w.pmBook->currentText(), QStringLiteral("Varnholt New Diet Revolution"));
    QCOMPARE(w.contentPosition(), QPoint(20, 50));
    QCOMPARE(w.efC(0)->text(), QStringLiteral("20"));
    QCOMPARE(w.efP(0)->text(), QStringLiteral("80"));
    // The initial targets reached no handler: nothing is computed before the
    // first choice.
    for (int i = 1; i <= 8; ++i) {
        QCOMPARE(w.efC(i)->text(), QString());
        QCOMPARE(w.efP(i)->text(), QString());
    }

    // The list is appended after the rows the popups were created with.
    QFile shipped(shippedFile(FirstList));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const DishLists dishes = ReadDishList(shipped);
    // Row 0 of each popup keeps the text it was created with and stays selected, and the list's
    // dishes follow it, so dish k sits at row k.
    for (int m = 0; m < MealCount; ++m) {
        QCOMPARE(w.pm(m)->itemText(0), QString(Meals[size_t(m)].initialRow0));
        QCOMPARE(w.pm(m)->currentIndex(), 0);
        QCOMPARE(w.list().dishCount(m), int(dishes[size_t(m)].size()));
        QCOMPARE(w.pm(m)->itemText(1), dishes[size_t(m)].first().Name);
    }

    // A fresh start with defaults counts as no change, so close has nothing to save.
    QVERIFY(!w.FileChanged);
    QVERIFY(!w.list().DietFileChanged());
    QVERIFY(w.AfterStart);
    // Focus lands on the first meal's protein field once start-up ends.
    QCOMPARE(w.focusWidget(), w.efP(1));
    QVERIFY(!frmSplash::instance()->isVisible());
}

void StartupTest::laterRunRestoresPrefs_data()
{
    QTest::addColumn<QByteArray>("prefs");
    QTest::addColumn<QString>("carb");
    QTest::addColumn<QString>("prot");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("chooserRow");
    QTest::addColumn<QString>("carbOverUnder");

    // With no dish chosen, the carbohydrate over/under is minus the target: 20 gives -20.0.
    QTest::newRow("as the first run left them")
        << FirstRunPrefs << "20"
        << "80" << QPoint(20, 50) << "Varnholt New Diet Revolution"
        << "-20.0";
    QTest::newRow("changed by the user")
        << QByteArray("25,90\n30,140\nPenwarden Vegetarian.dat\n") << "25"
        << "90" << QPoint(30, 140) << "Penwarden Vegetarian"
        << "-25.0";
    // Only the first two comma-separated fields become the targets, so "2,5,80" gives "2" and "5",
    // and the over/under reads -2.0.
    QTest::newRow("comma in a target")
        << QByteArray("2,5,80\n20,50\nVarnholt New Diet Revolution.dat\n") << "2"
        << "5" << QPoint(20, 50) << "Varnholt New Diet Revolution"
        << "-2.0";
    // Non-numeric text stays in the fields as typed, while the over/under still comes out as -20.0
    // for "20g".
    QTest::newRow("texts kept as typed")
        << QByteArray("20g,lots\n20,50\nVarnholt New Diet Revolution.dat\n") << "20g"
        << "lots" << QPoint(20, 50) << "Varnholt New Diet Revolution"
        << "-20.0";
}

void StartupTest::laterRunRestoresPrefs()
{
    QFETCH(QByteArray, prefs);
    start();
    close();
    // The first start and close create the data folder and lists; the preferences are then
    // overwritten before the second start reads them.
    QVERIFY(writeAll(prefsPath(), prefs));

    frmMain &w = start();
    QCOMPARE(m_home->messages, QStringList());
    QTEST(w.efC(0)->text(), "carb");
    QTEST(w.efP(0)->text(), "prot");
    QTEST(w.contentPosition(), "position");
    QTEST(w.pmBook->currentText(), "chooserRow");
    // The targets went through their handlers: totals are computed.
    QTEST(w.efC(8)->text(), "carbOverUnder");
    QVERIFY(!w.FileChanged);
    // Restoring counts as no change, so the file keeps exactly the bytes written here.
    QCOMPARE(readAll(prefsPath()), prefs);
}

void StartupTest::listIsShownBehindTheSplash()
{
    // A longer interval keeps the splash up long enough for the zero-time timer below to fire
    // while it shows.
    frmSplash::setStartupInterval(50);
    frmMain &w = m_fixture.newPlanner();
    bool checked = false;
    // The timer fires inside the event loop Event_Open runs while the splash is modal, so the
    // lambda sees the planner mid-start-up: list loaded, AfterStart still false.
    QTimer::singleShot(0, this, [&] {
        checked = true;
        QVERIFY(frmSplash::instance()->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), frmSplash::instance());
        QVERIFY(w.isVisible());
        QVERIFY(w.list().dishCount(4) > 0);
        QCOMPARE(w.pmBook->currentText(), QStringLiteral("Varnholt New Diet Revolution"));
        QVERIFY(!w.AfterStart);
    });
    w.Event_Open();
    // Proves the lambda ran before Event_Open returned.
    QVERIFY(checked);
    QVERIFY(!frmSplash::instance()->isVisible());
    QVERIFY(w.AfterStart);
}

void StartupTest::deletedShippedListComesBack()
{
    start();
    close();
    // A shipped list removed after the first run must be reinstalled silently on the next start.
    QVERIFY(QFile::remove(m_home->dataFile(FirstList)));

    frmMain &w = start();
    QCOMPARE(m_home->messages, QStringList());
    QVERIFY(!w.quitRequested());
    QCOMPARE(readAll(m_home->dataFile(FirstList)), readAll(shippedFile(FirstList)));
    QVERIFY(w.list().dishCount(0) > 0);
}

void StartupTest::deletedOwnListStopsStartup()
{
    start();
    close();
    const QByteArray prefs("20,80\n20,50\nMy own.dat\n");
    QVERIFY(writeAll(prefsPath(), prefs));
    // Ageing the file makes any rewrite show as a new modification time.
    ageFile(prefsPath());
    const QDateTime before = modified(prefsPath());
    // Removing the second shipped list too shows that reinstalling still happens on a start that
    // then finds the named list missing.
    QVERIFY(QFile::remove(m_home->dataFile(SecondList)));

    frmMain &w = start();
    QCOMPARE(m_home->messages, QStringList{NoListMessage});
    // A missing list of the user's own asks the program to quit without finishing start-up.
    QVERIFY(w.quitRequested());
    QVERIFY(!w.AfterStart);
    // The shipped lists were reinstalled where missing on the way.
    QVERIFY(QFileInfo::exists(m_home->dataFile(SecondList)));
    close();
    QCOMPARE(readAll(prefsPath()), prefs);
    // The failed start saves nothing at close: bytes and time are unchanged.
    QCOMPARE(modified(prefsPath()), before);
}

void StartupTest::chooserSelectsFirstContainedRow()
{
    // Both list names without ".dat" occur within "Diet plan.dat", so both rows are candidates for
    // selection.
    QVERIFY(writeAll(prefsPath(), "20,80\n20,50\nDiet plan.dat\n"));
    QVERIFY(writeAll(m_home->dataFile(QStringLiteral("Diet.dat")), listWithBreakfast("Porridge")));
    QVERIFY(writeAll(m_home->dataFile(QStringLiteral("Diet plan.dat")),
                     listWithBreakfast("Planned omelette")));

    frmMain &w = start();
    QCOMPARE(m_home->messages, QStringList());
    // The folder's own order decides which of the two rows comes first; either
    // way the first row contained in the file name is the one selected.
    const QStringList rows = rowsOf(w.pmBook);
    QCOMPARE(QSet<QString>(rows.begin(), rows.end()), (QSet<QString>{"Diet", "Diet plan"}));
    QCOMPARE(w.pmBook->currentText(), rows.first());
    // Selecting the row during start-up loaded nothing: Diet plan is current.
    QCOMPARE(w.list().dietfile(), QStringLiteral("Diet plan.dat"));
    QCOMPARE(w.pm(0)->itemText(1), QStringLiteral("Planned omelette"));
    QVERIFY(!w.FileChanged);
}

void StartupTest::chooserSelectsNothingForUnlistedFile()
{
    // A current list whose name lacks ".dat" loads but has no row of its own.
    QVERIFY(writeAll(prefsPath(), "20,80\n20,50\nHoliday\n"));
    // Diet.dat gives the chooser its only row; Holiday, lacking the extension, loads but is listed
    // nowhere.
    QVERIFY(writeAll(m_home->dataFile(QStringLiteral("Holiday")), listWithBreakfast("Crepes")));
    QVERIFY(writeAll(m_home->dataFile(QStringLiteral("Diet.dat")), listWithBreakfast("Porridge")));

    frmMain &w = start();
    QCOMPARE(m_home->messages, QStringList());
    QCOMPARE(rowsOf(w.pmBook), QStringList{"Diet"});
    // -1 means no row is selected.
    QCOMPARE(w.pmBook->currentIndex(), -1);
    QCOMPARE(w.pm(0)->itemText(1), QStringLiteral("Crepes"));
}

void StartupTest::closeWithoutChangeLeavesPrefsAlone()
{
    start();
    close();
    ageFile(prefsPath());
    const QDateTime before = modified(prefsPath());

    start();
    close();
    QCOMPARE(readAll(prefsPath()), FirstRunPrefs);
    // The second close did not rewrite the preferences at all.
    QCOMPARE(modified(prefsPath()), before);
}

void StartupTest::changesAreSavedAtClose_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("saved");

    // keyClicks appends "5" to the restored "20", so "205" is saved.
    QTest::newRow("carbohydrate target typed")
        << "carb" << QByteArray("205,80\n20,50\nVarnholt New Diet Revolution.dat\n");
    // Deleting the whole protein text saves an empty second field.
    QTest::newRow("protein target emptied") << "prot"
                                            << QByteArray("20,\n20,50\nVarnholt New Diet "
                                                          "Revolution.dat\n");
    // Moving the pointer over a field marks the window changed though nothing differs, so the same
    // bytes are written again and only the modification time shows it.
    QTest::newRow("pointer moved over the window") << "pointer" << FirstRunPrefs;
    // The new window position is saved as the second line.
    QTest::newRow("window moved, then pointer") << "move"
                                                << QByteArray("20,80\n140,75\nVarnholt New Diet "
                                                              "Revolution.dat\n");
}

void StartupTest::changesAreSavedAtClose()
{
    QFETCH(QString, change);
    start();
    close();
    ageFile(prefsPath());
    const QDateTime before = modified(prefsPath());

    frmMain &w = start();
    if (change == u"carb") {
        QTest::keyClicks(w.efC(0), QStringLiteral("5"));
    } else if (change == u"prot") {
        w.efP(0)->selectAll();
        QTest::keyClick(w.efP(0), Qt::Key_Delete);
    } else {
        if (change == u"move")
            w.setGeometry(QRect(QPoint(140, 75), w.size()));
        QTest::mouseMove(w.efC(3), QPoint(5, 5));
    }
    QVERIFY(w.FileChanged);
    close();
    QTEST(readAll(prefsPath()), "saved");
    // Every case rewrites the file, even when its bytes come out the same.
    QVERIFY(modified(prefsPath()) != before);
    QCOMPARE(m_home->messages, QStringList());
}

void StartupTest::unusableListNameFallsBackToFirstList_data()
{
    QTest::addColumn<QString>("dietfile");
    QTest::newRow("empty line") << "";
    QTest::newRow("blank line") << "   ";
    QTest::newRow("the data folder itself") << ".";
    QTest::newRow("parent folder") << "..";
    QTest::newRow("list outside the data folder") << "../outside.dat";
    QTest::newRow("list in a subfolder") << "old/outside.dat";
    // <root> and <data> are replaced below with the temporary home's absolute paths.
    QTest::newRow("absolute path") << "<root>/outside.dat";
    QTest::newRow("absolute data folder") << "<data>";
    // The preferences file is never a dish list, however it is spelt.
    QTest::newRow("the preferences file") << "PlendrixPrefs";
    QTest::newRow("the preferences file in small letters") << "plendrixprefs";
    QTest::newRow("the preferences file in capitals") << "PLENDRIXPREFS";
    // Nor is any other file of the program's own.
    QTest::newRow("the last-day file") << "PlendrixLastDay";
    QTest::newRow("the last-day file in small letters") << "plendrixlastday";
    QTest::newRow("the lock") << "PlendrixLock";
    QTest::newRow("the plan window's size") << "PLENDRIXPLANWINDOW";
    QTest::newRow("the diary folder") << "PlendrixDays";
    QTest::newRow("the food table") << "plendrixFoodTable";
}

void StartupTest::unusableListNameFallsBackToFirstList()
{
    QFETCH(QString, dietfile);
    // Substitutes the temporary home's absolute paths for the <root> and <data> placeholders in
    // this row's list name.
    dietfile.replace(QStringLiteral("<root>"), m_home->root());
    dietfile.replace(QStringLiteral("<data>"), m_home->dataFolder());
    // Lists the preferences point at but that are not in the data folder.
    const QByteArray stray = listWithBreakfast("Stray dish");
    // The same stray list sits outside the folder, beside it and in a subfolder, so following any
    // of these names would put Stray dish in the breakfast popup.
    QVERIFY(writeAll(QDir(m_home->root()).filePath(QStringLiteral("outside.dat")), stray));
    QVERIFY(
        writeAll(QDir::cleanPath(m_home->dataFolder() + QStringLiteral("/../outside.dat")), stray));
    QVERIFY(writeAll(m_home->dataFile(QStringLiteral("old/outside.dat")), stray));
    QVERIFY(writeAll(prefsPath(), "20,80\n20,50\n" + dietfile.toUtf8() + "\n"));
    // A kept day that reads as a list, and must stay the day it is.
    const QString lastDay = m_home->dataFile(QString(LastDayFileName));
    // Its dish line has the list's tab layout, so loading this file as a list would also bring in
    // Stray dish.
    const QByteArray kept = "Plendrix last day\nDiet.dat\nBreakfast\tStray dish\t1\t2\n"
                            "Snack1\t\nLunch\t\nSnack2\t\nSupper\t\nSide dish\t\n";
    QVERIFY(writeAll(lastDay, kept));

    frmMain &w = start();
    QCOMPARE(m_home->messages, QStringList());
    QVERIFY(!w.quitRequested());
    // The first shipped list was installed, loaded and selected instead.
    QCOMPARE(readAll(m_home->dataFile(FirstList)), readAll(shippedFile(FirstList)));
    QCOMPARE(w.list().dietfile(), FirstList);
    QCOMPARE(w.pmBook->currentText(), QStringLiteral("Varnholt New Diet Revolution"));
    QVERIFY(!rowsOf(w.pm(0)).contains(QStringLiteral("Stray dish")));
    QVERIFY(w.list().dishCount(0) > 0);
    // And the preferences are mended at close.
    QVERIFY(w.FileChanged);
    // Choosing a breakfast gives the day something to save, so the last-day rows can check what
    // close writes there.
    w.selectRow(w.pm(0), 1);
    close();
    QCOMPARE(readAll(prefsPath()), FirstRunPrefs);
    // The case-insensitive compare lets both spellings of the last-day name go on to check that
    // file.
    if (dietfile.compare(LastDayFileName, Qt::CaseInsensitive) != 0)
        return;
    // The day chosen went to the last-day file, as a day.
    QFile file(lastDay);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // An empty optional would mean the file no longer reads as a day.
    const std::optional<LastDay> day = readLastDay(file);
    QVERIFY(day);
    QCOMPARE(day->listFile, FirstList);
}

void StartupTest::unreadablePrefsLeftAsTheyAre_data()
{
    // What stands in place of the preferences file: it exists but cannot be
    // read as one. A FIFO would hold start-up forever.
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
}

void StartupTest::unreadablePrefsLeftAsTheyAre()
{
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(m_home->dataFolder()));
    // makeNonList, from the fixture, puts the chosen kind of non-file at the preferences' path.
    QVERIFY(makeNonList(kind, prefsPath()));
    if (kind == u"folder")
        QVERIFY(writeAll(QDir(prefsPath()).filePath(QStringLiteral("keep")), "kept"));

    frmMain &w = start();
    QVERIFY(!w.quitRequested());
    // Exactly one apology is shown, and start-up goes on with the default targets and the first
    // shipped list.
    QCOMPARE(m_home->messages.size(), 1);
    QVERIFY(m_home->messages.first().startsWith(QStringLiteral("Sorry, ")));
    QCOMPARE(w.efC(0)->text(), QStringLiteral("20"));
    QCOMPARE(w.efP(0)->text(), QStringLiteral("80"));
    QCOMPARE(w.list().dietfile(), FirstList);
    QVERIFY(w.list().dishCount(0) > 0);
    QVERIFY(w.AfterStart);
    close();
    QVERIFY(QFileInfo(prefsPath()).exists());
    // Close leaves the non-file in place rather than writing a preferences file over it.
    QVERIFY(!QFileInfo(prefsPath()).isFile());
    if (kind == u"folder")
        QCOMPARE(readAll(QDir(prefsPath()).filePath(QStringLiteral("keep"))), QByteArray("kept"));
}

void StartupTest::failedSaveAtCloseKeepsOldPrefs()
{
#ifdef Q_OS_UNIX
    start();
    close();
    frmMain &w = start();
    QTest::keyClicks(w.efC(0), QStringLiteral("5"));

    // A file-size limit makes every write past a few bytes fail, even for root.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes an oversized write fail with an error instead of ending the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // The preferences run to well over 8 bytes, so the save at close cannot complete.
    tight.rlim_cur = 8;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    close();
    // Limit and handler are restored before the checks below, which return early on failure.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // The earlier preferences survive byte for byte.
    QCOMPARE(readAll(prefsPath()), FirstRunPrefs);
    QCOMPARE(m_home->messages.size(), 1);
    QVERIFY2(m_home->messages.first().startsWith(QStringLiteral("Sorry, ")),
             qPrintable(m_home->messages.first()));
    // Worded for a person, not in the system's words.
    QCOMPARE(m_home->messages.first(),
             QStringLiteral("Sorry, I can't seem to save the prefs file: the file would be larger "
                            "than the system allows"));
    // No half-written temporary file is left beside it.
    QCOMPARE(QDir(m_home->dataFolder()).entryList(QDir::Files).size(), 3);
#else
    QSKIP("needs a file-size limit to make the write fail");
#endif
}

void StartupTest::unopenableListStopsStartup_data()
{
    // What "Locked.dat", named by the preferences, is in the data folder.
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    // Opening a FIFO would wait forever, /dev/zero never ends.
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("larger than any list") << "huge";
}

void StartupTest::unopenableListStopsStartup()
{
    QFETCH(QString, kind);
    start();
    close();
    const QByteArray prefs("20,80\n20,50\nLocked.dat\n");
    QVERIFY(writeAll(prefsPath(), prefs));
    ageFile(prefsPath());
    const QDateTime before = modified(prefsPath());
    const QString path = m_home->dataFile(QStringLiteral("Locked.dat"));
    // A list at its start, so only the size can stop the huge one.
    QVERIFY(kind != u"huge" || writeAll(path, listWithBreakfast("Eggs")));
    QVERIFY(makeNonList(kind, path));

    frmMain &w = start();
    QCOMPARE(m_home->messages.size(), 1);
    const QString message = m_home->messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("Sorry, ")), qPrintable(message));
    // The message names the file that could not be opened.
    QVERIFY2(message.contains(QStringLiteral("Locked.dat")), qPrintable(message));
    QVERIFY(w.quitRequested());
    // Nothing was loaded: the breakfast popup holds no dishes.
    QCOMPARE(w.list().dishCount(0), 0);
    close();
    QCOMPARE(readAll(prefsPath()), prefs);
    QCOMPARE(modified(prefsPath()), before);
}

void StartupTest::listChosenByItsFileComesBack()
{
    // Saved by hand or by another program with its extension in capitals.
    QVERIFY(
        writeAll(m_home->dataFile(QStringLiteral("Low carb.DAT")), listWithBreakfast("Omelette")));
    frmMain &first = start();
    // The chooser's row is the file name without its extension, capital .DAT included.
    first.pmBook->setCurrentIndex(first.pmBook->findText(QStringLiteral("Low carb")));
    QCOMPARE(rowsOf(first.pm(0)), (QStringList{"Breakfast", "Omelette"}));
    close();
    // The preferences keep the file's exact name, capital extension and all.
    QCOMPARE(readAll(prefsPath()), QByteArray("20,80\n20,50\nLow carb.DAT\n"));

    frmMain &w = start();
    QCOMPARE(m_home->messages, QStringList());
    QVERIFY(!w.quitRequested());
    QCOMPARE(w.pmBook->currentText(), QStringLiteral("Low carb"));
    QCOMPARE(rowsOf(w.pm(0)), (QStringList{"Breakfast", "Omelette"}));
}

void StartupTest::targetsFileGivesTheFirstDay()
{
    // Found by the very first start in this home: the planner is made before
    // start-up sets up the data folder.
    QVERIFY(QDir().mkpath(m_home->dataFolder()));
    // The preferences' 25 and 90 differ from the plan's 40 and 100, so the fields show which
    // source won.
    const QByteArray prefs("25,90\n20,50\nVarnholt New Diet Revolution.dat\n");
    QVERIFY(writeAll(prefsPath(), prefs));
    // Every weekday a training day, whatever day the test runs on.
    const QString training = QStringLiteral("Training day");
    // Starting from a past date, a standing rule, a set named Training day with 40 and 100, and
    // that set for all seven weekdays.
    const QByteArray plan = "Plendrix targets 1\nFrom\t2000-01-03\nStanding\tat most\tabout\n"
                            "Set\tTraining day\tat most\t40\tabout\t100\nWeekdays" +
                            (u'\t' + training).repeated(7).toUtf8() + '\n';
    QVERIFY(writeAll(m_home->dataFile(QStringLiteral("PlendrixTargets")), plan));

    frmMain &w = start();
    QCOMPARE(m_home->messages, QStringList());
    QCOMPARE(w.efC(0)->text(), QStringLiteral("40"));
    QCOMPARE(w.efP(0)->text(), QStringLiteral("100"));
    // With nothing chosen, the over/under is minus the day's target: 40 gives -40.0.
    QCOMPARE(w.efC(8)->text(), QStringLiteral("-40.0"));
    // The preferences' targets stay the standing ones, byte for byte.
    QCOMPARE(w.day().standingTargets(), (DayTargets{"25", "90"}));
    close();
    QCOMPARE(readAll(prefsPath()), prefs);
    // Neither file is rewritten at close.
    QCOMPARE(readAll(m_home->dataFile(QStringLiteral("PlendrixTargets"))), plan);
}

void StartupTest::unreadableTargetsLeftAsTheyAre_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: a folder in the file's place
    QTest::addColumn<QString>("reason");
    QTest::newRow("damaged") << QByteArray("Plendrix targets 1\nFrom\tyesterday\n")
                             << "line 2 is damaged";
    QTest::newRow("of a later version")
        << QByteArray("Plendrix targets 7\n")
        << "it is of another version (7) than this Plendrix reads (1)";
    // An empty reason is contained in any message, so the folder case checks only the prefix.
    QTest::newRow("a folder") << QByteArray() << "";
}

void StartupTest::unreadableTargetsLeftAsTheyAre()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    start();
    close();
    const QByteArray prefs("25,90\n20,50\nVarnholt New Diet Revolution.dat\n");
    QVERIFY(writeAll(prefsPath(), prefs));
    const QString path = m_home->dataFile(QStringLiteral("PlendrixTargets"));
    // An empty byte row puts a folder where the targets file would be.
    QVERIFY(bytes.isEmpty() ? QDir().mkpath(path) : writeAll(path, bytes));

    frmMain &w = start();
    QVERIFY(!w.quitRequested());
    QCOMPARE(m_home->messages.size(), 1);
    const QString message = m_home->messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("Sorry, I can't read the targets in "
                                               "\"PlendrixTargets\": ")),
             qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    // The days follow the preferences' targets.
    QCOMPARE(w.efC(0)->text(), QStringLiteral("25"));
    QCOMPARE(w.efP(0)->text(), QStringLiteral("90"));
    // The following day also falls back to the preferences' targets.
    w.day().showDate(w.day().startDate().addDays(1));
    QCOMPARE(w.efC(0)->text(), QStringLiteral("25"));
    close();
    // Closing adds no second message.
    QCOMPARE(m_home->messages.size(), 1);
    if (bytes.isEmpty())
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(readAll(path), bytes);
    QCOMPARE(readAll(prefsPath()), prefs);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
