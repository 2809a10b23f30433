/*
 * Drives the Days window under Qt Test against a diary folder written anew for each test: init
 * builds a fresh home and data folder, loads six meal lists, shows a day on 2026-12-16 and writes
 * six sample kept days, and cleanup deletes any window, clears the question and file-dialog hooks
 * and restores permissions before the home goes. Most tests open the window through
 * frmDays::instance on that list and day, act on it by keys, clicks or direct calls, and check
 * what it shows against model functions run afresh on the files (readDiary, standingOf, weekTable,
 * trendOf, diaryCsv). Messages the program would show collect in m_home->messages, and snapshot
 * compares the folder's files before and after to show that opening, copying or a failure writes
 * nothing. Many expected figures are sums of the sample diary's amounts, worked through where they
 * are used.
 */
#include "days/DaysDialogs.h"
#include "days/TrendChart.h"
#include "days/frmDays.h"
#include "model/day/CurrentDay.h"
#include "model/day/Diary.h"
#include "model/day/DiaryReport.h"
#include "model/day/TargetPlan.h"
#include "model/files/DataFolder.h"
#include "model/list/CurrentList.h"
#include "targets/frmTargets.h"
#include "widgets/SaveDialog.h"

#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QTimer>

#include <unistd.h>

#include <memory>
#include <optional>

// Lets std::optional<TargetKinds> be a QTest data column and a QFETCH type;
// standingFollowsEachDaysKinds_data needs it for its kinds column.
Q_DECLARE_METATYPE(std::optional<TargetKinds>)

// The Days window over a diary folder written for each test: what the
// calendar, the week and the trend show, the commands, and the day files it
// cannot read. The window works on a list, a day and a keeper of its own, as
// the planner gives them; no planner is needed.
class TestDaysWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controlsAreNamedAndReachable();
    void escapeCloses_data();
    void escapeCloses();
    void calendarMovesByArrows();
    void calendarShowsStanding_data();
    void calendarShowsStanding();
    void calendarMarksEveryMonthShown();
    void standingFollowsEachDaysKinds_data();
    void standingFollowsEachDaysKinds();
    void followsTheTargetPlan();
    void targetsOfTheDayChosen();
    void weekInTheLocalesOrder_data();
    void weekInTheLocalesOrder();
    void weekAgainstItsBudget_data();
    void weekAgainstItsBudget();
    void opensOnTheWeekJustPlanned_data();
    void opensOnTheWeekJustPlanned();
    void growthGoesToChartAndWeek_data();
    void growthGoesToChartAndWeek();
    void trendOverTheWeeksChosen_data();
    void trendOverTheWeeksChosen();
    void openPutsTheDayInThePlanner_data();
    void openPutsTheDayInThePlanner();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void deleteFailureIsTold_data();
    void deleteFailureIsTold();
    void copyWeek();
    void saveWeekAsPdf();
    void exportDiaryAsCsv();
    void exportDiaryInTheLocalesForm_data();
    void exportDiaryInTheLocalesForm();
    void exportFailureIsTold();
    void exportWithoutTheWindow();
    void dialogsAreTheWeeksAndTheDiarys();
    void csvDialogNames_data();
    void csvDialogNames();
    void openingKeepsTheDayShownFirst();
    void followsTheKeeper();
    void unreadableDayFilesAreSkippedAndNamed();

private:
    frmDays *openWindow();
    QString dayPath(const QDate &date) const;

    // Created first in init and reset last in cleanup, so the list and day built after it never
    // outlive the home whose folders they use.
    std::unique_ptr<TestHome> m_home;
    // The list the day and the window are built on; init fills it with dayLists and starts it with
    // "Low carb.dat".
    std::unique_ptr<CurrentList> m_list;
    // Replaced by showDayOn when a test needs the planner on another date; tests do this before
    // openWindow, so the window is built on the day it sets.
    std::unique_ptr<CurrentDay> m_day;
    // Reached through m_day, so it is a different keeper after each showDayOn.
    DayKeeper &keeper() { return m_day->keeper(); }
    // A day shown on `date`, which keeps nothing behind a test's back.
    void showDayOn(const QDate &date)
    {
        m_day = std::make_unique<CurrentDay>(*m_list, date);
        // The long delay leaves a changed day pending until keepNow or opening the window keeps
        // it, which openingKeepsTheDayShownFirst and followsTheKeeper rely on.
        keeper().setDelay(3600 * 1000);
    }
};

namespace {
// Wednesday of the week the tests look at; Monday is the 14th.
const QDate Selected(2026, 12, 16);

// Six meal lists, one per meal index 0..5, each entry a name with carbohydrate and protein
// amounts; openPutsTheDayInThePlanner expects a dish's position counted from 1 in its meal's list,
// so Steak in list 2 is position 2.
DishLists dayLists()
{
    DishLists lists;
    // Eggs is listed with 1 g carbohydrate while the Saturday diary day keeps it with 2 g, which
    // makes it the dish "with other amounts" when that day is opened.
    lists[0] = {{"Eggs", 1.0f, 12.0f}, {"Yogurt", 5.5f, 10.0f}};
    lists[1] = {{"Nuts", 3.0f, 5.0f}};
    lists[2] = {{"Salad", 6.0f, 30.0f}, {"Steak", 0.0f, 45.0f}};
    lists[3] = {{"Olives", 1.5f, 0.5f}};
    // No Lobster in this list: the Saturday day's dinner is the dish the list has lost.
    lists[4] = {{"Fish", 2.0f, 35.0f}, {"Curry", 12.0f, 28.0f}};
    lists[5] = {{"Greens", 3.0f, 2.0f}};
    return lists;
}

// A dish given as three C strings, so the test data spells amounts exactly as a kept day holds
// them, such as "1.5".
struct Dish
{
    const char *name;
    const char *carb;
    const char *prot;
};

// A day of the list "Low carb.dat" with targets 20 g and 100 g; a meal of
// {nullptr} has no dish.
KeptDay keptDay(const QDate &date, std::array<Dish, MealCount> dishes)
{
    KeptDay day;
    day.date = date;
    day.listFile = QStringLiteral("Low carb.dat");
    day.carbTarget = QStringLiteral("20");
    day.protTarget = QStringLiteral("100");
    for (int m = 0; m < MealCount; ++m) {
        // Entries left out of a shorter braced list are value-initialised, so their name is
        // nullptr and those meals stay empty.
        const Dish &dish = dishes[size_t(m)];
        if (dish.name)
            day.meals[size_t(m)] = {QString::fromUtf8(dish.name), QLatin1StringView(dish.carb),
                                    QLatin1StringView(dish.prot)};
    }
    return day;
}

// A meal with no dish, for use in the middle of a braced list where entries cannot simply be left
// out.
constexpr Dish None{nullptr, nullptr, nullptr};

// The diary of the tests: within both targets on Monday, over on Tuesday,
// under on Wednesday; a day with a dish the list has lost and one it has
// with other amounts on the Saturday before; a day each in the week before
// and three weeks before.
KeptDays sampleDays()
{
    // Monday's amounts: 1+3+6+1.5+2+3 = 16.5 g carbohydrate and 12+5+30+0.5+35+2 = 84.5 g protein,
    // against 20 g and 100 g.
    const std::array<Dish, MealCount> within = {
        Dish{"Eggs", "1", "12"},      Dish{"Nuts", "3", "5"},  Dish{"Salad", "6", "30"},
        Dish{"Olives", "1.5", "0.5"}, Dish{"Fish", "2", "35"}, Dish{"Greens", "3", "2"}};
    KeptDays days;
    // Tuesday sums to 5.5+6+12+3 = 26.5 g carbohydrate and 70 g protein; Wednesday's Steak alone
    // gives 0 g and 45 g; Saturday the 12th gives 14 g and 74 g.
    for (const KeptDay &day :
         {keptDay(QDate(2026, 12, 14), within),
          keptDay(QDate(2026, 12, 15), {Dish{"Yogurt", "5.5", "10"}, None, Dish{"Salad", "6", "30"},
                                        None, Dish{"Curry", "12", "28"}, Dish{"Greens", "3", "2"}}),
          keptDay(QDate(2026, 12, 16), {None, None, Dish{"Steak", "0", "45"}, None, None, None}),
          keptDay(QDate(2026, 12, 12),
                  {Dish{"Eggs", "2", "12"}, Dish{"Nuts", "3", "5"}, Dish{"Salad", "6", "30"}, None,
                   Dish{"Lobster", "0", "25"}, Dish{"Greens", "3", "2"}}),
          keptDay(QDate(2026, 12, 10), within), keptDay(QDate(2026, 11, 25), within)})
        days.insert(day.date, day);
    return days;
}

// Every file of `folder` by name: its bytes, or its size and time for one
// that cannot be read.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // QMap keeps names sorted, so two snapshots compare equal exactly when the same names map to
    // the same bytes.
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Hidden and System are included so no file of the folder escapes the comparison.
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(info.filePath());
        // A file that cannot be opened, such as the locked day file in the last test, is recorded
        // by size and modification time instead, so a change to it still shows.
        files.insert(info.fileName(),
                     file.open(QIODevice::ReadOnly)
                         ? file.readAll()
                         : QByteArray::number(info.size()) + ' ' +
                               QByteArray::number(info.lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

// Returns the program's standard output, or an angle-bracketed failure text naming it when it does
// not finish within 30 s or exits non-zero, so callers' contains() checks fail while printing the
// reason.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, process.errorString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Root passes file permission checks, so tests built on a read-only folder or an unreadable file
// skip those cases under it.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// The hue of a colour, 0..359, or -1 for a grey.
int hueOf(const QColor &colour)
{
    return colour.hsvHue();
}
} // namespace

// Runs before every test function and every data row, so each starts from a fresh home and an
// untouched diary.
void TestDaysWindow::init()
{
    m_home = std::make_unique<TestHome>();
    // setUpDataFolder returns an error text, empty on success.
    QVERIFY(myLib::setUpDataFolder(QStringLiteral("Plendrix")).isEmpty());
    // The C locale puts Monday first and writes decimal points, which the column numbers and
    // figures below assume unless a row sets another locale.
    QLocale::setDefault(QLocale::c());
    m_list = std::make_unique<CurrentList>();
    m_list->replace(dayLists());
    m_list->startWith(QStringLiteral("Low carb.dat"));
    // The planner shows Selected, the Wednesday, so the window opens on the week of the 14th.
    showDayOn(Selected);
    const KeptDays days = sampleDays();
    for (const KeptDay &day : days) {
        QString error;
        // Each sample day goes to its own file; a failure prints the error text the writer fills
        // in.
        QVERIFY2(writeKeptDay(diaryFolder(), day, &error), qPrintable(error));
    }
}

void TestDaysWindow::cleanup()
{
    // Deleting the window here keeps one test's window from reaching the next test through
    // frmDays::existing or instance.
    if (frmDays *window = frmDays::existing())
        delete window;
    // A hook left set would answer the next test's questions and file dialogs.
    setQuestionHook({});
    setFileDialogHook({});
    QLocale::setDefault(QLocale::c());
    // A folder made unreadable or read-only must go with the home.
    const QString folder = diaryFolder();
    if (!folder.isEmpty()) {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files))
            QFile::setPermissions(info.filePath(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The day goes before the list it was built on, and both before the home whose folder they
    // use.
    m_day.reset();
    m_list.reset();
    m_home.reset();
}

// Tests expect a second call to hand back the same window, as opensOnTheWeekJustPlanned and the
// last test show; with no parent, the window is deleted by cleanup.
frmDays *TestDaysWindow::openWindow()
{
    frmDays *window = frmDays::instance(*m_list, *m_day, nullptr);
    return window;
}

// For 2026-12-01 the file name is "2026-12-01.day", as the message in exportWithoutTheWindow
// shows.
QString TestDaysWindow::dayPath(const QDate &date) const
{
    return QDir(diaryFolder()).filePath(keptDayFileName(date));
}

void TestDaysWindow::controlsAreNamedAndReachable()
{
    frmDays *window = openWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Days"));
    // Focus and Tab only behave once the window is the active one.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Each focusable control, in the order Tab reaches it.
    const QList<QWidget *> controls = {window->calDays,   window->cbWeeks,    window->chartTrend,
                                       window->tblWeek,   window->pbOpen,     window->pbDelete,
                                       window->pbTargets, window->pbCopyWeek, window->pbPdf,
                                       window->pbCsv,     window->pbClose};
    // The labels take no focus but still need names for screen readers and for findChild.
    const QList<QWidget *> labels = {window->lblStanding, window->lblTrend, window->lblBudget};
    for (QWidget *control : controls + labels) {
        QVERIFY2(!control->objectName().isEmpty(), qPrintable(control->metaObject()->className()));
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        // findChild by objectName must lead back to this widget, so no earlier child shares its
        // name.
        QCOMPARE(window->findChild<QWidget *>(control->objectName()), control);
    }
    // What a screen reader says of each: a button's name is its label.
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(button);
        QVERIFY(spoken);
        // A button's accessible name drops the '&' that marks its mnemonic, so a label such as
        // "&Open" is spoken as "Open".
        QCOMPARE(spoken->text(QAccessible::Name), QString(button->text()).remove(u'&'));
        QVERIFY2(!spoken->text(QAccessible::Description).isEmpty(),
                 qPrintable(button->objectName()));
    }
    // The chart's accessible description must be the same text as its summary label.
    QCOMPARE(
        QAccessible::queryAccessibleInterface(window->chartTrend)->text(QAccessible::Description),
        window->lblTrend->text());
    QCOMPARE(QAccessible::queryAccessibleInterface(window->chartTrend)->role(), QAccessible::Chart);
    // The second of the four choices, 4 weeks, is current when the window opens.
    QCOMPARE(window->cbWeeks->currentText(), QStringLiteral("4 weeks"));
    QStringList choices;
    for (int i = 0; i < window->cbWeeks->count(); ++i)
        choices << window->cbWeeks->itemText(i);
    QCOMPARE(choices, QStringList({"1 week", "4 weeks", "12 weeks", "52 weeks"}));

    // The selected day is kept: every button is enabled, so Tab passes all.
    QCOMPARE(window->selectedDate(), Selected);
    window->calDays->setFocus();
    QList<QWidget *> reached;
    // One Tab per control: each pass records which control holds focus, then moves on, so after
    // the loop focus has gone once round.
    for (int i = 0; i < controls.size(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The calendar takes the keyboard in a table of its own.
        for (QWidget *control : controls) {
            if (focus == control || control->isAncestorOf(focus)) {
                reached << control;
                break;
            }
        }
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Equal lists mean each control was reached once and in the listed order.
    QCOMPARE(reached, controls);
    // And round again to the calendar.
    QVERIFY(window->calDays->isAncestorOf(QApplication::focusWidget()) ||
            QApplication::focusWidget() == window->calDays);
}

void TestDaysWindow::escapeCloses_data()
{
    QTest::addColumn<QString>("control");
    // Each row names a control by objectName, looked up afresh in the window of that row.
    for (const char *name : {"calDays", "cbWeeks", "chartTrend", "tblWeek", "pbOpen", "pbClose"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestDaysWindow::escapeCloses()
{
    QFETCH(QString, control);
    frmDays *window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *widget = window->findChild<QWidget *>(control);
    QVERIFY(widget);
    widget->setFocus();
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus == widget || widget->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_Escape);
    // QTRY_VERIFY runs the event loop, since the window may be destroyed only after the key has
    // been handled.
    QTRY_VERIFY(!frmDays::existing());
}

void TestDaysWindow::calendarMovesByArrows()
{
    frmDays *window = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->calDays->setFocus();
    // Focus lands on the calendar's inner view, which handles the arrows, so keys go to it rather
    // than to the calendar.
    QWidget *view = QApplication::focusWidget();
    QVERIFY(window->calDays->isAncestorOf(view));
    QTest::keyClick(view, Qt::Key_Left);
    // Left moves one day back, from Wednesday the 16th to Tuesday the 15th.
    QCOMPARE(window->selectedDate(), Selected.addDays(-1));
    QCOMPARE(window->lblStanding->text(), window->standingText(Selected.addDays(-1)));
    QTest::keyClick(view, Qt::Key_Down);
    // Down moves a week on from the 15th, to the 22nd, which has no kept day, so Open and Delete
    // turn off.
    QCOMPARE(window->selectedDate(), Selected.addDays(6));
    QCOMPARE(window->lblStanding->text(), QStringLiteral("2026-12-22: no day kept"));
    QVERIFY(!window->pbOpen->isEnabled());
    QVERIFY(!window->pbDelete->isEnabled());
    // What the label says is what the keyboard's table says to a screen
    // reader.
    QCOMPARE(view->accessibleDescription(), window->lblStanding->text());
}

void TestDaysWindow::calendarShowsStanding_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("standing"); // -1: no day kept
    QTest::addColumn<int>("hueFrom");
    QTest::addColumn<int>("hueTo");
    const int within = int(Standing::Within);
    const int over = int(Standing::Over);
    const int under = int(Standing::Under);
    // Hue ranges in degrees: green 75..150, red 0..15, amber 30..60; the not-kept rows return
    // before any colour is read.
    QTest::newRow("within, green") << QDate(2026, 12, 14) << within << 75 << 150;
    // Tuesday's 26.5 g carbohydrate is above its 20 g target.
    QTest::newRow("over, red") << QDate(2026, 12, 15) << over << 0 << 15;
    // Wednesday has 0 g carbohydrate and 45 g protein against 20 g and 100 g.
    QTest::newRow("under, amber") << QDate(2026, 12, 16) << under << 30 << 60;
    QTest::newRow("not kept") << QDate(2026, 12, 17) << -1 << -1 << -1;
    // The 1st of December has no kept day either; its label uses the same date form.
    QTest::newRow("not kept, first of the month") << QDate(2026, 12, 1) << -1 << -1 << -1;
}

void TestDaysWindow::calendarShowsStanding()
{
    QFETCH(QDate, date);
    QFETCH(int, standing);
    QFETCH(int, hueFrom);
    QFETCH(int, hueTo);
    frmDays *window = openWindow();
    window->selectDate(date);
    const QTextCharFormat format = window->calDays->dateTextFormat(date);
    // The expected standing comes from the files, not from anything the window holds.
    const DiaryContents diary = readDiary(diaryFolder());
    if (standing < 0) {
        QCOMPARE(format.background().style(), Qt::NoBrush);
        QVERIFY(format.toolTip().isEmpty());
        QCOMPARE(window->lblStanding->text(), dayDateText(date) + QStringLiteral(": no day kept"));
        QVERIFY(!window->pbOpen->isEnabled());
        QVERIFY(!window->pbDelete->isEnabled());
        return;
    }
    // standingOf on the kept day gives both the standing and the words the window must show.
    const DayStanding expected = standingOf(diary.days.value(date));
    QCOMPARE(int(expected.standing), standing);
    const int hue = hueOf(format.background().color());
    QVERIFY2(hue >= hueFrom && hue <= hueTo, qPrintable(QString::number(hue)));
    // By text as well as by colour: the date's tip, the label under the
    // calendar and the calendar's description.
    const QString said = dayDateText(date) + QStringLiteral(": ") + expected.text;
    QCOMPARE(format.toolTip(), said);
    // The tip is the day's cell's in the calendar's table.
    const QAbstractItemModel *cells = window->calDays->findChild<QTableView *>()->model();
    QStringList tips;
    // A day number can appear twice in the grid, once for a day of the month before or after, so
    // every matching cell's tip is gathered and one of them must be the text.
    for (int row = 0; row < cells->rowCount(); ++row) {
        for (int column = 0; column < cells->columnCount(); ++column) {
            const QModelIndex cell = cells->index(row, column);
            if (cell.data().toString() == QString::number(date.day()))
                tips << cell.data(Qt::ToolTipRole).toString();
        }
    }
    QVERIFY2(tips.contains(said), qPrintable(tips.join(u'|')));
    QCOMPARE(window->lblStanding->text(), said);
    QCOMPARE(window->calDays->accessibleDescription(), said);
    QVERIFY(window->pbOpen->isEnabled());
    QVERIFY(window->pbDelete->isEnabled());
}

void TestDaysWindow::calendarMarksEveryMonthShown()
{
    // A day kept long ago shows once its month does, whichever way the
    // calendar got there.
    const QDate longAgo(2019, 3, 7);
    QString error;
    QVERIFY(writeKeptDay(diaryFolder(), keptDay(longAgo, {Dish{"Steak", "0", "45"}}), &error));
    frmDays *window = openWindow();
    // Nov 25 is the sample day in the month before; setCurrentPage alone, without selecting, must
    // bring each mark.
    for (const QDate &date : {QDate(2026, 11, 25), longAgo}) {
        window->calDays->setCurrentPage(date.year(), date.month());
        const QTextCharFormat format = window->calDays->dateTextFormat(date);
        QCOMPARE(format.background().style(), Qt::SolidPattern);
        QCOMPARE(format.toolTip(), window->standingText(date));
    }
    // Selecting March 8 and pressing Left reaches March 7 by keyboard, the second way of getting
    // to its month.
    window->selectDate(longAgo.addDays(1));
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->calDays->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(window->selectedDate(), longAgo);
    QVERIFY(window->pbOpen->isEnabled());
    QCOMPARE(window->lblStanding->text(), window->standingText(longAgo));
}

void TestDaysWindow::standingFollowsEachDaysKinds_data()
{
    QTest::addColumn<QString>("protein");                  // Thursday's, against 100 g
    QTest::addColumn<std::optional<TargetKinds>>("kinds"); // nothing: the plan untouched
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("standing");
    QTest::addColumn<int>("hueFrom");
    QTest::addColumn<int>("hueTo");
    QTest::addColumn<int>("carbWithinDays"); // of the four weeks to Thursday

    // Thursday: 11.3 g of carbohydrate against 20 g.
    QTest::newRow("carbohydrate at most, as a new plan has it")
        << "100" << std::optional<TargetKinds>() << "within the targets"
        << "within" << 75 << 150 << 6;
    // Held "about" for both, 11.3 g is 20 − 11.3 = 8.7 g short, 100 g protein meets 100 g, and the
    // count over the four weeks drops to 3.
    QTest::newRow("both about") << "100" << std::optional(AboutBoth)
                                << "under: carbohydrate 8.7 g under target, protein on target"
                                << "under" << 30 << 60 << 3;
    // Protein held "at least": 150 g passes 100 g, so the day stays within.
    QTest::newRow("protein at least, far over")
        << "150" << std::optional(TargetKinds{TargetKind::AtMost, TargetKind::AtLeast})
        << "within the targets"
        << "within" << 75 << 150 << 6;
}

// The calendar, the label, the week and the trend hold each day to the
// kinds the targets plan gives its date.
void TestDaysWindow::standingFollowsEachDaysKinds()
{
    QFETCH(QString, protein);
    QFETCH(std::optional<TargetKinds>, kinds);
    QFETCH(QString, said);
    QFETCH(QString, standing);
    QFETCH(int, hueFrom);
    QFETCH(int, hueTo);
    QFETCH(int, carbWithinDays);
    const QDate thursday(2026, 12, 17);
    const QByteArray prot = protein.toLatin1();
    QString error;
    // Thursday is kept with one dish: 11.3 g carbohydrate and the row's protein.
    QVERIFY(writeKeptDay(diaryFolder(),
                         keptDay(thursday, {Dish{"Salad", "11.3", prot.constData()}}), &error));
    if (kinds)
        m_day->changeTargetPlan(
            [&](TargetPlan &plan) { plan.setStandingKinds(QDate(2026, 1, 1), *kinds); });
    frmDays *window = openWindow();
    window->selectDate(thursday);

    const QString text = QStringLiteral("2026-12-17: ") + said;
    QCOMPARE(window->lblStanding->text(), text);
    const QTextCharFormat format = window->calDays->dateTextFormat(thursday);
    QCOMPARE(format.toolTip(), text);
    const int hue = hueOf(format.background().color());
    QVERIFY2(hue >= hueFrom && hue <= hueTo, qPrintable(QString::number(hue)));
    // Column 3 is Thursday in the C locale's Monday-first week.
    const QTableWidgetItem *cell = window->tblWeek->item(WeekStandingRow, 3);
    QCOMPARE(cell->text(), standing);
    // The week's standing cell takes the same colour as the calendar's mark for that day.
    QCOMPARE(cell->background().color(), format.background().color());
    QCOMPARE(window->chartTrend->trend().carbWithinDays, carbWithinDays);
}

void TestDaysWindow::targetsOfTheDayChosen()
{
    // A Saturday to come, a refeed day: targets of its own, given from the
    // Days window while the planner shows another day.
    const QDate saturday(2026, 12, 19);
    frmDays *window = openWindow();
    window->selectDate(saturday);
    QTest::mouseClick(window->pbTargets, Qt::LeftButton);
    frmTargets *targets = frmTargets::existing();
    QVERIFY(targets);
    // The targets window opens on the date chosen in the Days window, not on the planner's
    // Wednesday.
    QCOMPARE(targets->form().day(), saturday);

    // Nothing changed in it: another day chosen opens it on that day.
    window->selectDate(Selected);
    QTest::mouseClick(window->pbTargets, Qt::LeftButton);
    // QTRY_COMPARE lets events run, in case the targets window takes the new date only after the
    // click is handled.
    QTRY_COMPARE(frmTargets::existing()->form().day(), Selected);
    window->selectDate(saturday);
    QTest::mouseClick(window->pbTargets, Qt::LeftButton);
    QTRY_COMPARE(frmTargets::existing()->form().day(), saturday);
    targets = frmTargets::existing();

    // Choosing the last pmDayShown entry and typing 100 and 90 makes an unsaved change; selectAll
    // makes the typing replace whatever the fields held.
    targets->pmDayShown->setCurrentIndex(targets->pmDayShown->count() - 1);
    for (auto [field, text] : {std::pair(targets->efDayCarb, "100"), {targets->efDayProt, "90"}}) {
        field->selectAll();
        QTest::keyClicks(field, QLatin1StringView(text));
    }
    // A change made: choosing another day leaves the window as it is.
    window->selectDate(Selected);
    QTest::mouseClick(window->pbTargets, Qt::LeftButton);
    // With the change unsaved, the same targets window stays on Saturday and is not moved to
    // Wednesday.
    QCOMPARE(frmTargets::existing(), targets);
    QCOMPARE(targets->form().day(), saturday);

    QTest::mouseClick(targets->pbOK, Qt::LeftButton);
    QTRY_VERIFY(!frmTargets::existing());
    // After OK, Saturday has targets of its own, kept in the target plan's file.
    const DateTargets own = m_day->targetsOn(saturday);
    QCOMPARE(own.figures, (DayTargets{QStringLiteral("100"), QStringLiteral("90")}));
    QCOMPARE(own.source, TargetSource::DateOwn);
    QVERIFY(QFile::exists(m_day->targetPlanFile().path()));
    // The day shown keeps what it had.
    QCOMPARE(m_day->targets(), DayTargets());
    // Wednesday still takes the plan's standing targets.
    QCOMPARE(m_day->targetsOn(Selected).source, TargetSource::Standing);
}

void TestDaysWindow::followsTheTargetPlan()
{
    const QDate thursday(2026, 12, 17);
    QString error;
    QVERIFY(writeKeptDay(diaryFolder(), keptDay(thursday, {Dish{"Salad", "11.3", "100"}}), &error));
    frmDays *window = openWindow();
    window->selectDate(thursday);
    QCOMPARE(window->lblStanding->text(), QStringLiteral("2026-12-17: within the targets"));
    // 54.3 g is the sample week's 43.0 g plus Thursday's 11.3 g against seven days of 20 g;
    // protein 199.5 + 100 = 299.5 g against four kept days of 100 g and three open days of 80 g,
    // 640.0 g.
    QCOMPARE(
        window->lblBudget->text(),
        QStringLiteral("This week: 54.3 g of 140.0 g carbohydrate, 299.5 g of 640.0 g protein"));
    // Kept to compare with after the plan changes.
    const int carbWithin = window->chartTrend->trend().carbWithinDays;

    // Both "about" from the first of the month: the days kept stay as they
    // were kept, and are judged anew.
    m_day->changeTargetPlan(
        [](TargetPlan &plan) { plan.setStandingKinds(QDate(2026, 12, 1), AboutBoth); });
    const QString under =
        QStringLiteral("2026-12-17: under: carbohydrate 8.7 g under target, protein on target");
    // The label updates without reopening: a plan change made through m_day reaches the open
    // window.
    QCOMPARE(window->lblStanding->text(), under);
    QCOMPARE(window->calDays->dateTextFormat(thursday).toolTip(), under);
    QCOMPARE(window->tblWeek->item(WeekStandingRow, 3)->text(), QStringLiteral("under"));
    // Fewer days count as within once carbohydrate is held "about" instead of "at most".
    QVERIFY(window->chartTrend->trend().carbWithinDays < carbWithin);
    QCOMPARE(window->lblTrend->text(), trendSummary(window->chartTrend->trend()));

    // Fridays train on 50 g and 110 g: the Friday not kept counts them.
    m_day->changeTargetPlan([](TargetPlan &plan) {
        const QDate from(2026, 12, 1);
        // A set named Training with 50 g and 110 g, from the 1st of December.
        plan.putSet(
            from, {},
            {QStringLiteral("Training"), {QStringLiteral("50"), QStringLiteral("110")}, {}});
        // Qt numbers weekdays from Monday = 1, hence Qt::Friday - 1; the other six entries stay
        // empty.
        std::array<QString, 7> weekdays;
        weekdays[Qt::Friday - 1] = QStringLiteral("Training");
        plan.setWeekdays(from, weekdays);
    });
    // Friday, not kept, moves from 20 g and 80 g to 50 g and 110 g: 140 − 20 + 50 = 170 and 640 −
    // 80 + 110 = 670, while what was eaten stays 54.3 g and 299.5 g.
    const QString budget =
        QStringLiteral("This week: 54.3 g of 170.0 g carbohydrate, 299.5 g of 670.0 g protein");
    QCOMPARE(window->lblBudget->text(), budget);
    QCOMPARE(window->week().budget, budget);
    // A kept day keeps the targets it was kept with.
    QCOMPARE(window->tblWeek->item(WeekCarbTargetRow, 3)->text(), QStringLiteral("20.0"));
}

void TestDaysWindow::weekInTheLocalesOrder_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("firstDay");
    QTest::addColumn<int>("selectedColumn");
    // In the C locale the week starts on Monday the 14th and Wednesday is column 2; in en_US it
    // starts on Sunday the 13th and Wednesday is column 3.
    QTest::newRow("Monday first") << QLocale::c() << QDate(2026, 12, 14) << 2;
    QTest::newRow("Sunday first") << QLocale(QLocale::English, QLocale::UnitedStates)
                                  << QDate(2026, 12, 13) << 3;
}

void TestDaysWindow::weekInTheLocalesOrder()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, firstDay);
    QFETCH(int, selectedColumn);
    QLocale::setDefault(locale);
    frmDays *window = openWindow();
    QTableWidget *table = window->tblWeek;
    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(table->rowCount(), int(WeekRowCount));
    // The expected cells come from weekTable on the files with the locale's first weekday.
    const WeekTable week =
        weekTable(readDiary(diaryFolder()).days, Selected, locale.firstDayOfWeek());
    QCOMPARE(week.dates[0], firstDay);
    for (int column = 0; column < 7; ++column) {
        const QDate date = firstDay.addDays(column);
        const QTableWidgetItem *heading = table->horizontalHeaderItem(column);
        QVERIFY(heading->text().contains(dayDateText(date)));
        // Each heading carries both the date and the locale's short weekday name.
        QVERIFY(heading->text().contains(locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)));
        QCOMPARE(heading->font().bold(), column == selectedColumn);
        for (int row = 0; row < WeekRowCount; ++row) {
            const QTableWidgetItem *cell = table->item(row, column);
            QVERIFY(cell);
            QCOMPARE(cell->text(), week.cells[size_t(row)][size_t(column)]);
            // Each cell's accessible text starts with its row's name, so a screen reader says
            // which row a value is in.
            QVERIFY(cell->data(Qt::AccessibleTextRole)
                        .toString()
                        .startsWith(week.rowNames[size_t(row)] + QStringLiteral(", ")));
        }
    }
    for (int row = 0; row < WeekRowCount; ++row)
        QCOMPARE(table->verticalHeaderItem(row)->text(), week.rowNames[size_t(row)]);

    // The cells a person reads, with what a screen reader says of them.
    const int monday = int(firstDay.daysTo(QDate(2026, 12, 14)));
    const QString mondayText =
        locale.dayName(Qt::Monday, QLocale::ShortFormat) + QStringLiteral(" 2026-12-14");
    QCOMPARE(table->item(WeekMealRow0, monday)->text(), QStringLiteral("Eggs"));
    QCOMPARE(table->item(WeekMealRow0, monday)->data(Qt::AccessibleTextRole).toString(),
             week.rowNames[0] + QStringLiteral(", ") + mondayText + QStringLiteral(": Eggs"));
    const int wednesday = monday + 2;
    QCOMPARE(table->item(WeekMealRow0, wednesday)->data(Qt::AccessibleTextRole).toString(),
             week.rowNames[0] + QStringLiteral(", ") +
                 locale.dayName(Qt::Wednesday, QLocale::ShortFormat) +
                 QStringLiteral(" 2026-12-16: no dish"));
    // Wednesday's Steak is in the third meal row.
    QCOMPARE(table->item(WeekMealRow0 + 2, wednesday)->text(), QStringLiteral("Steak"));
    const int thursday = monday + 3;
    // Thursday has no kept day: its cells are empty but still spoken.
    QVERIFY(table->item(WeekCarbRow, thursday)->text().isEmpty());
    QVERIFY(table->item(WeekCarbRow, thursday)
                ->data(Qt::AccessibleTextRole)
                .toString()
                .endsWith(QStringLiteral(": no day kept")));
    // The selected day's column stands out.
    QCOMPARE(table->item(WeekMealRow0, selectedColumn)->background().style(), Qt::SolidPattern);
    QCOMPARE(table->item(WeekMealRow0, monday)->background().style(), Qt::NoBrush);

    // Choosing a day of the week in the table selects it.
    emit table->cellActivated(WeekMealRow0, monday);
    QCOMPARE(window->selectedDate(), QDate(2026, 12, 14));
    QCOMPARE(table->horizontalHeaderItem(monday)->font().bold(), true);
}

void TestDaysWindow::weekAgainstItsBudget_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("budget");

    // Monday to Wednesday kept with 20 g and 100 g; the days after follow
    // the standing targets, 20 g and 80 g.
    const QString sampleWeek =
        QStringLiteral("This week: 43.0 g of 140.0 g carbohydrate, 199.5 g of 620.0 g protein");
    QTest::newRow("Monday first") << QLocale::c() << Selected << sampleWeek;
    // Which weekday comes first does not change the sum: both weeks hold the 14th to 16th and four
    // other days at 20 g and 80 g.
    QTest::newRow("Sunday first") << QLocale(QLocale::English, QLocale::UnitedStates) << Selected
                                  << sampleWeek;
    // The week's table writes decimal points in every locale; so does its
    // budget.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << Selected << sampleWeek;
    // Nothing kept: 0.0 g against 7 × 20 = 140.0 g and 7 × 80 = 560.0 g.
    QTest::newRow("a week with nothing kept")
        << QLocale::c() << QDate(2026, 12, 23)
        << QStringLiteral("This week: 0.0 g of 140.0 g carbohydrate, 0.0 g of 560.0 g protein");
}

// The week against the sum of its seven days' targets: under the table, in
// the table's words for a screen reader, and in what leaves the window.
void TestDaysWindow::weekAgainstItsBudget()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, date);
    QFETCH(QString, budget);
    QLocale::setDefault(locale);
    frmDays *window = openWindow();
    window->selectDate(date);
    QCOMPARE(window->lblBudget->text(), budget);
    // isVisibleTo checks the label is not hidden within the window, whether or not the window is
    // on screen.
    QVERIFY(window->lblBudget->isVisibleTo(window));
    QCOMPARE(window->week().budget, budget);
    QCOMPARE(QAccessible::queryAccessibleInterface(window->tblWeek)->text(QAccessible::Description),
             budget);
    // The copy carries the budget as the last line of the text and as a tag's content in the HTML.
    window->pbCopyWeek->click();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY2(data->text().endsWith(u'\n' + budget + u'\n'), qPrintable(data->text()));
    QVERIFY2(data->html().contains(u'>' + budget + u'<'), qPrintable(data->html()));
}

void TestDaysWindow::opensOnTheWeekJustPlanned_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("shown"); // the planner's day
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<QDate>("weekStart");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The sample diary's week runs from Monday 14 to Wednesday 16 December.
    QTest::newRow("en_US, on the Sunday after the week planned")
        << us << QDate(2026, 12, 20) << QDate(2026, 12, 16) << QDate(2026, 12, 13);
    QTest::newRow("en_US, midweek") << us << Selected << Selected << QDate(2026, 12, 13);
    // On the 27th the window stays on the day shown, though its week has nothing kept either.
    QTest::newRow("en_US, a week later still")
        << us << QDate(2026, 12, 27) << QDate(2026, 12, 27) << QDate(2026, 12, 27);
    // With Monday first the 20th ends the week of the 14th, so it stays selected.
    QTest::newRow("Monday first, on that Sunday")
        << QLocale::c() << QDate(2026, 12, 20) << QDate(2026, 12, 20) << QDate(2026, 12, 14);
}

void TestDaysWindow::opensOnTheWeekJustPlanned()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, shown);
    QFETCH(QDate, selected);
    QFETCH(QDate, weekStart);
    QLocale::setDefault(locale);
    showDayOn(shown);
    frmDays *window = openWindow();
    QCOMPARE(window->selectedDate(), selected);
    QCOMPARE(window->week().dates.front(), weekStart);
    // The trend ends on the selected day as well.
    QCOMPARE(window->chartTrend->trend().last, selected);
    // Opened again, it stays on the day the user chose.
    window->selectDate(QDate(2026, 11, 25));
    // A second open returns the same window and must not move its selection back to the planner's
    // day.
    openWindow();
    QCOMPARE(window->selectedDate(), QDate(2026, 11, 25));
}

void TestDaysWindow::growthGoesToChartAndWeek_data()
{
    QTest::addColumn<QSize>("grown"); // beyond the default size
    QTest::newRow("default size") << QSize(0, 0);
    QTest::newRow("taller") << QSize(0, 300);
    QTest::newRow("wider and taller") << QSize(400, 300);
}

void TestDaysWindow::growthGoesToChartAndWeek()
{
    QFETCH(QSize, grown);
    // A day of long names, each of several words, as lists have them.
    QString error;
    QVERIFY(writeKeptDay(diaryFolder(),
                         keptDay(QDate(2026, 12, 17),
                                 {Dish{"Scrambled eggs with spinach", "3", "25"}, None,
                                  Dish{"Chicken Caesar salad", "6", "38"}, None,
                                  Dish{"Slow-cooked pulled pork shoulder with coleslaw", "8", "40"},
                                  Dish{"Cauliflower mash with butter", "5", "3"}}),
                         &error));
    frmDays *window = openWindow();
    // Starting from frmDays::DefaultSize gives a known chart height to compare against.
    window->resize(frmDays::DefaultSize);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(window->size(), frmDays::DefaultSize);
    const int chartHeight = window->chartTrend->height();
    window->resize(frmDays::DefaultSize + grown);
    QTRY_COMPARE(window->size(), frmDays::DefaultSize + grown);
    // Lets the layouts settle after the resize before any size is read.
    QApplication::processEvents();

    QTableWidget *table = window->tblWeek;
    // The chart takes the height the week does not need, and the week has
    // no empty rows below its own and no rows out of sight.
    const int rows = table->verticalHeader()->length() + table->horizontalHeader()->height() +
                     2 * table->frameWidth();
    QVERIFY2(table->height() >= rows && table->height() <= rows + 4,
             qPrintable(QStringLiteral("%1 for %2").arg(table->height()).arg(rows)));
    QVERIFY(!table->verticalScrollBar()->isVisible());
    // At least three quarters of any added height must go to the chart; with 300 px added that is
    // 225 px.
    QVERIFY2(window->chartTrend->height() >= chartHeight + grown.height() * 3 / 4,
             qPrintable(QString::number(window->chartTrend->height())));
    QVERIFY(window->chartTrend->height() >= 200);

    // Every name whole: wrapped onto as many lines as its cell needs.
    QVERIFY(table->wordWrap());
    // Only the meal rows hold names; empty cells are skipped.
    for (int row = WeekMealRow0; row < WeekMealRow0 + MealCount; ++row) {
        for (int column = 0; column < 7; ++column) {
            const QString name = table->item(row, column)->text();
            if (name.isEmpty())
                continue;
            const QRect cell = table->visualItemRect(table->item(row, column));
            // The name is wrapped to the cell's width less 8 pixels, in a box tall enough never to
            // cut it.
            const QRect needed = table->fontMetrics().boundingRect(
                QRect(0, 0, cell.width() - 8, 10000), Qt::TextWordWrap, name);
            QVERIFY2(needed.height() <= cell.height() && needed.width() <= cell.width(),
                     qPrintable(name +
                                QStringLiteral(" in %1x%2").arg(cell.width()).arg(cell.height())));
        }
    }
}

void TestDaysWindow::trendOverTheWeeksChosen_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("weeks");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("daysKept");
    // Choice indexes 0..3 are 1, 4, 12 and 52 weeks; one week to the 16th covers the 10th to the
    // 16th, where the 10th, 12th, 14th, 15th and 16th are kept, 5 days.
    QTest::newRow("1 week") << 0 << 1 << Selected << 5;
    // Four weeks reach back past Nov 25, adding it: 6.
    QTest::newRow("4 weeks") << 1 << 4 << Selected << 6;
    QTest::newRow("12 weeks") << 2 << 12 << Selected << 6;
    // Four weeks to Monday the 14th hold Nov 25 and Dec 10, 12 and 14: 4 days.
    QTest::newRow("4 weeks to Monday") << 1 << 4 << QDate(2026, 12, 14) << 4;
    QTest::newRow("1 week, none kept") << 0 << 1 << QDate(2026, 11, 20) << 0;
    // A year back from 2027-06-01 holds all six sample days.
    QTest::newRow("52 weeks") << 3 << 52 << QDate(2027, 6, 1) << 6;
}

void TestDaysWindow::trendOverTheWeeksChosen()
{
    QFETCH(int, choice);
    QFETCH(int, weeks);
    QFETCH(QDate, last);
    QFETCH(int, daysKept);
    frmDays *window = openWindow();
    // The span is chosen before the date, and the window must apply both.
    window->cbWeeks->setCurrentIndex(choice);
    window->selectDate(last);
    // Held to the plan's first kinds: carbohydrate at most, protein about.
    const Trend trend = trendOf(readDiary(diaryFolder()).days, last, weeks,
                                [](const KeptDay &) { return TargetKinds(); });
    QCOMPARE(int(trend.points.size()), daysKept);
    QCOMPARE(window->chartTrend->trend().last, last);
    QCOMPARE(window->chartTrend->trend().first, trend.first);
    QCOMPARE(int(window->chartTrend->trend().points.size()), daysKept);
    QCOMPARE(window->lblTrend->text(), trendSummary(trend));
    // The chart says in words what it draws.
    QCOMPARE(window->chartTrend->accessibleDescription(), window->lblTrend->text());
    // And draws it without fault at any size.
    for (const QSize size : {QSize(420, 220), QSize(60, 40)}) {
        window->chartTrend->resize(size);
        QVERIFY(!window->chartTrend->grab().isNull());
    }
}

void TestDaysWindow::openPutsTheDayInThePlanner_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("told");
    // Positions count from 1 in each meal's list, 0 meaning no dish: each of Monday's dishes is
    // first in its list.
    QTest::newRow("all dishes there")
        << QDate(2026, 12, 14) << QList<int>{1, 1, 1, 1, 1, 1} << QStringList();
    // Wednesday has only Steak, second in its list.
    QTest::newRow("meals without dish")
        << QDate(2026, 12, 16) << QList<int>{0, 0, 2, 0, 0, 0} << QStringList();
    // Saturday's Eggs is kept with 2 g but listed with 1 g, so it is picked by name; Lobster is
    // not in its list and that meal had no other dish, so it is 0 like the empty one.
    QTest::newRow("a dish lost, one with other amounts")
        << QDate(2026, 12, 12) << QList<int>{1, 1, 1, 0, 0, 1}
        << QStringList{"Sorry, these dishes of the day of 2026-12-12 are not in the current list, "
                       "so their meals stay empty: \"Lobster\" (Dinner)",
                       "these dishes of the day of 2026-12-12 have other amounts in the current "
                       "list, so I chose them by their name alone: \"Eggs\" (Breakfast)"};
}

void TestDaysWindow::openPutsTheDayInThePlanner()
{
    QFETCH(QDate, date);
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, told);
    frmDays *window = openWindow();
    const QMap<QString, QByteArray> before = snapshot(diaryFolder());
    window->selectDate(date);
    window->pbOpen->click();
    // Open moves the planner's day to the selected date.
    QCOMPARE(m_day->date(), date);
    QList<int> chosen;
    for (int m = 0; m < MealCount; ++m)
        chosen << m_day->choice(m);
    QCOMPARE(chosen, positions);
    // With its own targets, and not the user's until they change it.
    QCOMPARE(m_day->targets().carb, window->days().value(date).carbTarget);
    QVERIFY(!m_day->isUsers());
    if (told.isEmpty()) {
        QCOMPARE(m_home->messages, QStringList());
    } else {
        QCOMPARE(m_home->messages.size(), 1);
        // Both parts arrive in one message.
        for (const QString &part : told)
            QVERIFY2(m_home->messages[0].contains(part), qPrintable(m_home->messages[0]));
    }
    // Opening a day writes nothing.
    QCOMPARE(snapshot(diaryFolder()), before);

    // A date without a kept day has nothing to open.
    window->selectDate(QDate(2026, 12, 17));
    QVERIFY(!window->pbOpen->isEnabled());
    // Called directly, since clicking a disabled button does nothing; the action itself must leave
    // the planner's day alone.
    window->pbOpen_Action();
    QCOMPARE(m_day->date(), date);
}

void TestDaysWindow::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestDaysWindow::deleteAsksFirst()
{
    QFETCH(bool, yes);
    QStringList questions;
    // The hook answers the confirmation in place of a message box, recording the question and its
    // detail.
    setQuestionHook([&](const QString &question, const QString &detail) {
        questions << question << detail;
        return yes;
    });
    const QDate date(2026, 12, 15);
    frmDays *window = openWindow();
    window->selectDate(date);
    const QMap<QString, QByteArray> before = snapshot(diaryFolder());
    window->pbDelete->click();
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0], QStringLiteral("Delete the day of 2026-12-15?"));
    QVERIFY(questions[1].contains(QStringLiteral("cannot be undone")));
    QCOMPARE(m_home->messages, QStringList());
    // On yes only Tuesday's file goes; on no the folder is unchanged.
    QMap<QString, QByteArray> expected = before;
    if (yes)
        expected.remove(keptDayFileName(date));
    QCOMPARE(snapshot(diaryFolder()), expected);
    QCOMPARE(window->days().contains(date), !yes);
    QCOMPARE(window->pbOpen->isEnabled(), !yes);
    QCOMPARE(window->pbDelete->isEnabled(), !yes);
    QCOMPARE(window->calDays->dateTextFormat(date).background().style(),
             yes ? Qt::NoBrush : Qt::SolidPattern);
    QCOMPARE(window->lblStanding->text().endsWith(QStringLiteral("no day kept")), yes);
    // Column 1 is Tuesday in the Monday-first week; its carbohydrate cell empties once the day is
    // gone.
    QCOMPARE(window->tblWeek->item(WeekCarbRow, 1)->text().isEmpty(), yes);
}

void TestDaysWindow::deleteFailureIsTold_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("the file became a folder") << QStringLiteral("folder");
    QTest::newRow("read-only diary folder") << QStringLiteral("read-only");
}

void TestDaysWindow::deleteFailureIsTold()
{
    QFETCH(QString, fault);
    if (fault == u"read-only" && runningAsRoot())
        QSKIP("root may delete in a read-only folder");
    setQuestionHook([](const QString &, const QString &) { return true; });
    const QDate date(2026, 12, 15);
    frmDays *window = openWindow();
    window->selectDate(date);
    if (fault == u"folder") {
        // Changed behind the window's back after it read the diary.
        QVERIFY(QFile::remove(dayPath(date)));
        QVERIFY(QDir().mkpath(QDir(dayPath(date)).filePath(QStringLiteral("inside"))));
    }
    const QMap<QString, QByteArray> before = snapshot(diaryFolder());
    // Owner read and search only: the folder can be listed but no entry removed.
    if (fault == u"read-only")
        QVERIFY(
            QFile::setPermissions(diaryFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    window->pbDelete->click();
    QCOMPARE(m_home->messages.size(), 1);
    QVERIFY2(m_home->messages[0].startsWith(
                 QStringLiteral("Sorry, I can't delete the day of 2026-12-15: ")),
             qPrintable(m_home->messages[0]));
    // The failed delete leaves every file as it was.
    QCOMPARE(snapshot(diaryFolder()), before);
    QVERIFY(QFileInfo::exists(dayPath(date)));
    // The day is still shown.
    QVERIFY(window->days().contains(date));
    QVERIFY(window->pbDelete->isEnabled());
}

void TestDaysWindow::copyWeek()
{
    frmDays *window = openWindow();
    // Clearing first makes sure the data checked comes from this copy.
    QApplication::clipboard()->clear();
    window->pbCopyWeek->click();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    // Qt::Monday matches the C locale set in init.
    WeekTable week = weekTable(readDiary(diaryFolder()).days, Selected, Qt::Monday);
    // The window's budget line is set on weekTable's result, so weekText and weekHtml render the
    // same last line the copy has.
    week.budget =
        QStringLiteral("This week: 43.0 g of 140.0 g carbohydrate, 199.5 g of 620.0 g protein");
    QCOMPARE(data->text(), weekText(week));
    QCOMPARE(data->html(), weekHtml(week));
    QVERIFY(data->text().contains(QStringLiteral("Curry")));
    QVERIFY(data->html().contains(QStringLiteral("Steak")));
    QCOMPARE(m_home->messages, QStringList());
}

void TestDaysWindow::saveWeekAsPdf()
{
    // Both tools read the PDF back; without them the test fails rather than passing unchecked.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QFAIL("pdftotext and pdfinfo (poppler-utils) are needed");
    QString suggested;
    const QString chosen = QDir(m_home->root()).filePath(QStringLiteral("my week"));
    // The hook records the path offered and answers with a name that has no extension.
    setFileDialogHook([&](const QString &path) {
        suggested = path;
        return chosen;
    });
    frmDays *window = openWindow();
    window->pbPdf->click();
    QCOMPARE(m_home->messages, QStringList());
    // No documents folder in the test's home: the home folder itself.
    QCOMPARE(suggested, QDir(QDir::homePath()).filePath(weekFileName(window->week())));
    // The window adds ".pdf" to a name without it.
    const QString path = chosen + QStringLiteral(".pdf");
    const QByteArray pdf = readAll(path);
    QVERIFY(pdf.startsWith("%PDF"));
    // The text must hold dishes, the first and last dates of the week, 14 and 20, and the budget
    // line.
    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (const char *word :
         {"Eggs", "Curry", "Steak", "2026-12-14", "2026-12-20", "This week: 43.0 g"})
        QVERIFY2(text.contains(QLatin1StringView(word)), qPrintable(text));
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    // Width greater than height: a landscape page.
    QVERIFY2(size.captured(1).toDouble() > size.captured(2).toDouble(), qPrintable(info));

    // Cancelled: nothing written, nothing told.
    QVERIFY(QFile::remove(path));
    // An empty path, as a cancelled dialog returns.
    setFileDialogHook([](const QString &) { return QString(); });
    window->pbPdf->click();
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(m_home->messages, QStringList());
}

void TestDaysWindow::exportDiaryAsCsv()
{
    QString suggested;
    const QString chosen = QDir(m_home->root()).filePath(QStringLiteral("for the dietitian"));
    setFileDialogHook([&](const QString &path) {
        suggested = path;
        return chosen;
    });
    frmDays *window = openWindow();
    window->pbCsv->click();
    QCOMPARE(m_home->messages, QStringList());
    // The offered name is "Plendrix diary.csv" in the home folder.
    QCOMPARE(suggested, QDir(QDir::homePath()).filePath(QStringLiteral("Plendrix diary.csv")));
    // ".csv" is added to a name without it.
    const QByteArray csv = readAll(chosen + QStringLiteral(".csv"));
    QCOMPARE(csv, diaryCsv(readDiary(diaryFolder()).days));
    // Saturday's Lobster is exported though the current list has lost it: the diary goes out as
    // kept.
    QVERIFY(csv.contains("Lobster"));

    // A name already a CSV file's stays as it is.
    setFileDialogHook([&](const QString &) { return chosen + QStringLiteral(".CSV"); });
    window->pbCsv->click();
    QCOMPARE(readAll(chosen + QStringLiteral(".CSV")), csv);
    QVERIFY(!QFileInfo::exists(chosen + QStringLiteral(".CSV.csv")));
}

void TestDaysWindow::exportDiaryInTheLocalesForm_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("header");
    // German gets a UTF-8 byte order mark and semicolons, en_US plain commas; both end lines with
    // CRLF.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                            << QByteArray("\xEF\xBB\xBF"
                                          "date;meal;dish;carbohydrate;protein;carbohydrate "
                                          "target;protein target\r\n");
    QTest::newRow("English (US)")
        << QLocale(QLocale::English, QLocale::UnitedStates)
        << QByteArray("date,meal,dish,carbohydrate,protein,carbohydrate target,protein target\r\n");
}

// Written in the form the save dialog offers first: the locale's own.
void TestDaysWindow::exportDiaryInTheLocalesForm()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, header);
    const QString chosen = QDir(m_home->root()).filePath(QStringLiteral("diary.csv"));
    setFileDialogHook([&](const QString &) { return chosen; });
    QLocale::setDefault(locale);
    frmDays *window = openWindow();
    window->pbCsv->click();
    // The checks below do not depend on the default locale: the expected form comes from
    // localeCsvForm(locale).
    QLocale::setDefault(QLocale::system());
    QCOMPARE(m_home->messages, QStringList());
    const QByteArray csv = readAll(chosen);
    QVERIFY2(csv.startsWith(header), csv.constData());
    QCOMPARE(csv, diaryCsv(readDiary(diaryFolder()).days, localeCsvForm(locale)));
}

void TestDaysWindow::exportFailureIsTold()
{
    // A folder where the file should be: nothing replaced, one message.
    const QString chosen = QDir(m_home->root()).filePath(QStringLiteral("taken.csv"));
    // Folders sit at both target names, so neither file can be written.
    QVERIFY(QDir().mkpath(chosen));
    QVERIFY(QDir().mkpath(chosen + QStringLiteral(".pdf")));
    frmDays *window = openWindow();
    setFileDialogHook([&](const QString &) { return chosen; });
    window->pbCsv->click();
    setFileDialogHook([&](const QString &) { return chosen + QStringLiteral(".pdf"); });
    window->pbPdf->click();
    // One message per failed command, the CSV's first.
    QCOMPARE(m_home->messages.size(), 2);
    QVERIFY2(
        m_home->messages[0].startsWith(QStringLiteral("Sorry, I can't seem to export the diary: ")),
        qPrintable(m_home->messages[0]));
    QVERIFY2(m_home->messages[1].startsWith(
                 QStringLiteral("Sorry, I can't seem to save the week as PDF: ")),
             qPrintable(m_home->messages[1]));
    // Both folders remain as they were.
    QVERIFY(QFileInfo(chosen).isDir());
    QVERIFY(QFileInfo(chosen + QStringLiteral(".pdf")).isDir());
}

void TestDaysWindow::exportWithoutTheWindow()
{
    // As File > Export Diary as CSV... does it: the diary read from its
    // folder, a file it cannot read named before the file is asked for.
    QVERIFY(writeAll(dayPath(QDate(2026, 12, 1)), "Plendrix kept day\n2026-12-01\ncut short"));
    const QString chosen = QDir(m_home->root()).filePath(QStringLiteral("diary.csv"));
    // Stays -1 unless the dialog is asked for; then holds how many messages were told by that
    // time.
    qsizetype toldBefore = -1;
    setFileDialogHook([&](const QString &) {
        toldBefore = m_home->messages.size();
        return chosen;
    });
    // No parent and no Days window: the export reads the folder itself.
    exportDiaryCsv(diaryFolder(), nullptr);
    QVERIFY(!frmDays::existing());
    // The unreadable file was told before the dialog was shown.
    QCOMPARE(toldBefore, 1);
    QCOMPARE(m_home->messages.size(), 1);
    QVERIFY2(m_home->messages[0].startsWith(
                 QStringLiteral("Sorry, I can't read one of the kept days, so the export leaves "
                                "it out: 2026-12-01.day")),
             qPrintable(m_home->messages[0]));
    const KeptDays days = readDiary(diaryFolder()).days;
    QCOMPARE(readAll(chosen), diaryCsv(days));
    // The cut-short day is not in the diary read; only the sample days are.
    QCOMPARE(days, sampleDays());
}

void TestDaysWindow::dialogsAreTheWeeksAndTheDiarys()
{
    frmDays *window = openWindow();
    QStringList titles;
    // The file dialogs run modal and block click(); this timer, firing every 20 ms inside their
    // event loop, finds the active one, records its title and cancels it.
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            titles << dialog->windowTitle();
            dialog->reject();
        }
    });
    timer.start(20);
    window->pbPdf->click();
    window->pbCsv->click();
    QCOMPARE(titles, QStringList({"Save Week as PDF", "Export Diary as CSV"}));
    // Cancelled: nothing written, nothing told.
    QCOMPARE(m_home->messages, QStringList());
    // No PDF or CSV was written into the home folder.
    QVERIFY(QDir(QDir::homePath()).entryList({"*.pdf", "*.csv"}, QDir::Files).isEmpty());
}

void TestDaysWindow::csvDialogNames_data()
{
    QTest::addColumn<QString>("typed");        // nothing: the name proposed stays
    QTest::addColumn<QStringList>("existing"); // files already in the folder
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("asked"); // whether replacing a file was asked about
    // With nothing typed, the offered name, which already ends in .csv, is kept.
    QTest::newRow("proposed name") << "" << QStringList{} << "Plendrix diary.csv" << false;
    // Dots inside a name are not taken for an extension: .csv is still added.
    QTest::newRow("typed name with dots")
        << "diary 14.12.2026" << QStringList{} << "diary 14.12.2026.csv" << false;
    // A name with another extension gets .csv added; notes.txt.csv does not exist, so nothing is
    // asked.
    QTest::newRow("typed name of another file")
        << "notes.txt" << QStringList{"notes.txt"} << "notes.txt.csv" << false;
    // .CSV in capitals counts as the extension, so nothing is added.
    QTest::newRow("typed capitals") << "DIARY.CSV" << QStringList{} << "DIARY.CSV" << false;
    // The question is about notes.txt.csv, the file really replaced, not notes.txt.
    QTest::newRow("replacing asked about the real file")
        << "notes.txt" << QStringList{"notes.txt", "notes.txt.csv"} << "notes.txt.csv" << true;
}

// The real file dialog, answered as a person would: the name typed (or the
// one proposed), Save pressed, Yes to every question.
void TestDaysWindow::csvDialogNames()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    QFETCH(bool, asked);
    const QString folder = m_home->root() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(folder));
    for (const QString &name : std::as_const(existing))
        QVERIFY(writeAll(folder + u'/' + name, "kept"));

    QStringList questions;
    // answeringSaveDialog runs askCsvPath, types `typed` into its dialog, saves and says yes to
    // each question, collecting them in `questions`.
    const QString path = answeringSaveDialog(
        [&] {
            return askCsvPath(QDir(folder).filePath(QStringLiteral("Plendrix diary.csv")), nullptr);
        },
        typed, &questions);
    QCOMPARE(path, QDir(folder).filePath(expected));
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY2(questions[0].startsWith(expected), qPrintable(questions[0]));
}

void TestDaysWindow::openingKeepsTheDayShownFirst()
{
    // A day changed a moment ago, not yet kept.
    const QDate date(2026, 12, 17);
    // Thursday changed to hold only Eggs at breakfast.
    KeptDay pending = keptDay(date, {Dish{"Eggs", "1", "12"}, None, None, None, None, None});
    showDayOn(date);
    // The keeper holds it pending because showDayOn set a long delay.
    keeper().dayChanged(pending);
    QVERIFY(keeper().hasPending());
    frmDays *window = openWindow();
    // Opening the window keeps the pending day first, so the file exists and the window reads it.
    QVERIFY(!keeper().hasPending());
    QVERIFY(QFileInfo::exists(dayPath(date)));
    QCOMPARE(window->selectedDate(), date);
    QCOMPARE(window->days().value(date), pending);
    QVERIFY(window->pbOpen->isEnabled());
    // Column 3 is Thursday.
    QCOMPARE(window->tblWeek->item(WeekMealRow0, 3)->text(), QStringLiteral("Eggs"));
}

void TestDaysWindow::followsTheKeeper()
{
    frmDays *window = openWindow();
    const QDate date(2026, 12, 18);
    QVERIFY(!window->days().contains(date));
    // Friday the 18th: 12 + 12 + 5.5 = 29.5 g carbohydrate, above 20 g.
    keeper().dayChanged(keptDay(date, {None, None, Dish{"Curry", "12", "28"}, None,
                                       Dish{"Curry", "12", "28"}, Dish{"Yogurt", "5.5", "10"}}));
    // keepNow writes at once; the open window takes the new day from the keeper without reopening.
    QVERIFY(keeper().keepNow());
    QVERIFY(window->days().contains(date));
    QCOMPARE(window->calDays->dateTextFormat(date).toolTip(), window->standingText(date));
    QCOMPARE(int(standingOf(window->days().value(date)).standing), int(Standing::Over));
    // Column 4 is Friday; the third meal row holds the first Curry.
    QCOMPARE(window->tblWeek->item(WeekMealRow0 + 2, 4)->text(), QStringLiteral("Curry"));
}

void TestDaysWindow::unreadableDayFilesAreSkippedAndNamed()
{
    const QString folder = diaryFolder();
    // The sample diary as read before any bad file is added.
    const KeptDays good = readDiary(folder).days;
    const QDir dir(folder);
    QStringList skipped;
    // Damaged: a kept day cut short.
    QByteArray cut = keptDayBytes(keptDay(QDate(2026, 12, 1), {}));
    // Drops the last 20 bytes.
    cut.chop(20);
    QVERIFY(writeAll(dir.filePath(QStringLiteral("2026-12-01.day")), cut));
    skipped << QStringLiteral("2026-12-01.day");
    // Foreign: a picture under a day's name.
    QVERIFY(writeAll(dir.filePath(QStringLiteral("2026-12-02.day")),
                     QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    skipped << QStringLiteral("2026-12-02.day");
    // Oversized: a real kept day grown past the limit.
    {
        QFile big(dir.filePath(QStringLiteral("2026-12-03.day")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(keptDayBytes(keptDay(QDate(2026, 12, 3), {})));
        // One byte over MaxKeptDayBytes; resize fills the added bytes with zeros.
        QVERIFY(big.resize(MaxKeptDayBytes + 1));
    }
    skipped << QStringLiteral("2026-12-03.day");
    // Unreadable, unless the test runs as root, which reads anything.
    if (!runningAsRoot()) {
        const QString locked = dir.filePath(QStringLiteral("2026-12-04.day"));
        QVERIFY(writeAll(locked, keptDayBytes(keptDay(QDate(2026, 12, 4), {}))));
        // No permissions at all, so the file cannot be opened; snapshot records it by size and
        // time.
        QVERIFY(QFile::setPermissions(locked, {}));
        skipped << QStringLiteral("2026-12-04.day");
    }
    // Another date inside than the name's.
    QVERIFY(writeAll(dir.filePath(QStringLiteral("2026-12-05.day")),
                     keptDayBytes(keptDay(QDate(2026, 12, 6), {}))));
    skipped << QStringLiteral("2026-12-05.day");
    // Names that are no date are not the diary's: ignored, whatever they hold.
    for (const char *name : {"notes.txt", "2026-13-45.day", "2026-12-07.day.bak", "2026-12-8.day"})
        QVERIFY(writeAll(dir.filePath(QLatin1StringView(name)), "anything"));
    const QMap<QString, QByteArray> before = snapshot(folder);

    frmDays *window = openWindow();
    // Every skipped file is named in one message.
    QCOMPARE(m_home->messages.size(), 1);
    const QString message = m_home->messages[0];
    QVERIFY(message.startsWith(QStringLiteral("Sorry, ")));
    for (const QString &name : skipped)
        QVERIFY2(message.contains(name), qPrintable(name + u'\n' + message));
    // Two names are checked without their suffix, so not even that part of them may appear.
    for (const char *name : {"notes.txt", "2026-13-45", "2026-12-07", "2026-12-8.day"})
        QVERIFY2(!message.contains(QLatin1StringView(name)), qPrintable(message));
    QCOMPARE(window->days(), good);
    // Days 1 to 8 carry no mark: the 1st to the 5th were skipped, the 6th exists only inside the
    // 5th's file, and the 7th and 8th have no valid file.
    for (int day = 1; day <= 8; ++day)
        QCOMPARE(window->calDays->dateTextFormat(QDate(2026, 12, day)).background().style(),
                 Qt::NoBrush);
    QCOMPARE(snapshot(folder), before);

    // Every opening tells again, once; still nothing rewritten.
    openWindow();
    QCOMPARE(m_home->messages.size(), 2);
    QCOMPARE(m_home->messages[1], message);
    QCOMPARE(snapshot(folder), before);
}

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot, with its data
// rows, in declaration order.
QTEST_MAIN(TestDaysWindow)
#include "tst_dayswindow.moc"
