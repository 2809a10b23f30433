/*
 * Tests the planner's day commands: the menu entries, the day snapshot from `currentDay`, Copy Day
 * as text and HTML, Save Day as PDF with its proposed name, suffix, replace question and failure
 * message, printing, and the last-day file written on close and read by Reopen Last Day. Each test
 * saves Diet.dat and Other.dat in a fixture home and opens Diet. File dialogs and the printer
 * dialog are replaced by hooks, which `cleanup` resets together with the default locale. Messages
 * meant for the user are collected in `m_home->messages`. Saved PDFs are checked with poppler's
 * pdfinfo and pdftotext.
 */
#include "planner/frmMain.h"

#include "PlannerFixture.h"
#include "daysheet/DayDialogs.h"
#include "model/day/DayPlan.h"
#include "model/day/LastDayFile.h"
#include "model/list/DishListFile.h"
#include "widgets/SaveDialog.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

// Dish names and amounts that tell every meal apart; "Shared" dishes are in
// both lists.
DishLists dietList()
{
    // The six lists are in meal order, and each dish is a name, carbs and protein. The dinner
    // name's '&', '<' and '>' check escaping in HTML and survival in PDF text.
    return {{{{"Bacon and eggs", 1, 21}, {"Porridge", 27, 5}},
             {{"Cheese cubes", 0.5f, 7}},
             {{"Chicken salad", 6.5f, 35.5f}, {"Shared soup", 4, 6}},
             {{"Almonds", 2.5f, 6}},
             {{"Steak with butter", 0, 48}, {"Crème brûlée & <cream>", 12, 4}},
             {{"Green beans", 4, 2}}}};
}

DishLists otherList()
{
    // Shares "Shared soup" with Diet at the same amounts, and "Green beans" at other amounts (3/1
    // against 4/2). A Diet day reopened on it therefore finds one dish exactly, one by name alone,
    // and misses the rest.
    return {{{}, {}, {{"Shared soup", 4, 6}}, {}, {}, {{"Green beans", 3, 1}}}};
}

// Text of a PDF page and its page count, through poppler's tools.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 s. On a timeout, a failed start or a non-zero exit it returns a marked error
    // text instead of output, so the caller's `contains` checks fail and print it.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, process.errorString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString &path)
{
    return run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
}

QString pdfInfo(const QString &path)
{
    return run(QStringLiteral("pdfinfo"), {path});
}

// Runs the real Save Day as PDF dialog: types `typed` (nothing: the name
// proposed stays), presses Save and says Yes to every question, which it
// collects in `questions`.
QString answerPdfDialog(const QString &suggested, const QString &typed, QStringList *questions)
{
    // Hands `answeringSaveDialog` a lambda that calls `askPdfPath` with no parent window, and
    // returns the path that this yields.
    return answeringSaveDialog([&] { return askPdfPath(suggested, nullptr); }, typed, questions);
}

QStringList dayFigures(const frmMain &w)
{
    QStringList figures;
    // Fields 0 to 8, carbs and protein each, give 18 strings. Index 0 is the target, 1 to 6 the
    // meals and 7 the totals, so a match means the whole day shown is the same.
    for (int i = 0; i <= 8; ++i)
        figures << w.efC(i)->text() << w.efP(i)->text();
    return figures;
}

QList<int> selectedRows(const frmMain &w)
{
    QList<int> rows;
    // Row 0 of each popup means no dish is chosen, so six zeros is an empty day.
    for (int m = 0; m < MealCount; ++m)
        rows << w.pm(m)->currentIndex();
    return rows;
}

} // namespace

// The day commands of the planner: Copy Day, Print Day, Save Day as PDF and
// Reopen Last Day, with the file the day is kept in between runs.
class TestDaySheet : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuItems_data();
    void menuItems();
    void dayIsWhatTheWindowShows();
    void copyDayPutsTextAndHtml();

    void savesOnePagePdf_data();
    void savesOnePagePdf();
    void savedNameEndsInPdf_data();
    void savedNameEndsInPdf();
    void pdfDialogNames_data();
    void pdfDialogNames();
    void cancelledSaveWritesNothing();
    void failedSaveSaysSorry();
    void printsThroughThePrinter();

    void reopen_data();
    void reopen();
    void closeKeepsTheDay();
    void closeWithEmptyDayKeepsOldDay();
    void failedKeepSaysSorry();
    void reopenTellsSameNamesApart_data();
    void reopenTellsSameNamesApart();
    void partialReopenKeepsTheKeptDay_data();
    void partialReopenKeepsTheKeptDay();
    void lastDayThatIsNoFile_data();
    void lastDayThatIsNoFile();

private:
    void startOn(const QString &fileName);
    void planDay();
    QAction *item(const char *name) const;

    PlannerFixture m_fixture;
    // References into the fixture, not copies. After `newPlanner` swaps the planner, `m_window`
    // already names the new one.
    std::unique_ptr<TestHome> &m_home = m_fixture.home;
    std::unique_ptr<frmMain> &m_window = m_fixture.planner;
};

void TestDaySheet::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext and pdfinfo (poppler-utils) are needed");
}

void TestDaySheet::init()
{
    // The two lists are saved to the home before the planner is created and Diet is opened on it.
    m_fixture.setUp();
    QVERIFY(m_fixture.saveList(QStringLiteral("Diet.dat"), dietList()));
    QVERIFY(m_fixture.saveList(QStringLiteral("Other.dat"), otherList()));
    m_fixture.newPlanner();
    startOn(QStringLiteral("Diet.dat"));
}

void TestDaySheet::cleanup()
{
    // Clearing the hooks and going back to the C locale keeps one test's dialog answers and paper
    // size from reaching the next.
    setFileDialogHook({});
    setPrinterHook({});
    QLocale::setDefault(QLocale::c());
    m_fixture.tearDown();
}

void TestDaySheet::startOn(const QString &fileName)
{
    QVERIFY(m_fixture.openList(fileName));
}

// Breakfast, lunch, dinner and side dish chosen; both snacks left empty.
void TestDaySheet::planDay()
{
    frmMain &w = *m_window;
    // Bacon and eggs (1/21), Shared soup (4/6), the crème brûlée (12/4) and Green beans (4/2) add
    // up to 21 carbs and 33 protein, the totals checked below.
    w.selectRow(w.pm(0), 1);
    w.selectRow(w.pm(2), 2);
    w.selectRow(w.pm(4), 2);
    w.selectRow(w.pm(5), 1);
    QCOMPARE(w.efC(7)->text(), QStringLiteral("21.0"));
    QCOMPARE(w.efP(7)->text(), QStringLiteral("33.0"));
}

QAction *TestDaySheet::item(const char *name) const
{
    // Looks the action up by object name among the menu bar's descendants. `menuItems` passes its
    // data tags, which are these names.
    return m_window->menuBar()->findChild<QAction *>(QLatin1StringView(name));
}

void TestDaySheet::menuItems_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("FileReopenLastDay") << "FileMenu"
                                       << "&Reopen Last Day"
                                       << "Ctrl+Shift+R";
    QTest::newRow("FilePrintDay") << "FileMenu"
                                  << "&Print Day..."
                                  << "Ctrl+P";
    QTest::newRow("FileSaveDayasPDF") << "FileMenu"
                                      << "&Save Day as PDF..."
                                      << "Ctrl+Shift+S";
    QTest::newRow("FileDays") << "FileMenu"
                              << "Da&ys..."
                              << "Ctrl+Shift+Y";
    QTest::newRow("FileKeepDayAs") << "FileMenu"
                                   << "&Keep Day As..."
                                   << "Ctrl+Shift+K";
    QTest::newRow("EditCopyDay") << "EditMenu"
                                 << "Copy &Day"
                                 << "Ctrl+Shift+C";
}

void TestDaySheet::menuItems()
{
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    // The data tag doubles as the action's object name.
    QAction *action = item(QTest::currentDataTag());
    QVERIFY(action);
    QCOMPARE(action->parent()->objectName(), menu);
    QCOMPARE(action->text(), text);
    // `PortableText` keeps the comparison the same whatever the locale or platform.
    QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
    QVERIFY(action->isEnabled());
}

void TestDaySheet::dayIsWhatTheWindowShows()
{
    planDay();
    frmMain &w = *m_window;
    // The carbs target becomes 25, so the day's carbs over/under is 21.0 - 25 = -4.0.
    w.setFieldText(w.efC(0), QStringLiteral("25"));
    const DayPlan day = w.currentDay();
    QCOMPARE(day.listName, QStringLiteral("Diet"));
    QCOMPARE(day.date, QDate::currentDate());
    // Empty names stand for the two snacks, which `planDay` leaves unchosen.
    const QStringList dishes{"Bacon and eggs",         "",           "Shared soup", "",
                             "Crème brûlée & <cream>", "Green beans"};
    for (int m = 0; m < MealCount; ++m) {
        const DayMeal &meal = day.meals[size_t(m)];
        // A meal's name is the text of its popup's row 0.
        QCOMPARE(meal.meal, QString(Meals[size_t(m)].initialRow0));
        QCOMPARE(meal.dish, dishes[m]);
        QCOMPARE(meal.carb, w.efC(m + 1)->text());
        QCOMPARE(meal.prot, w.efP(m + 1)->text());
    }
    // Meal figures are taken as the fields show them: "1" for the eggs and "0" for an empty snack.
    // Totals come with one decimal.
    QCOMPARE(day.meals[0].carb, QStringLiteral("1"));
    QCOMPARE(day.meals[1].carb, QStringLiteral("0"));
    QCOMPARE(day.total.carb, QStringLiteral("21.0"));
    QCOMPARE(day.target.carb, QStringLiteral("25"));
    QCOMPARE(day.overUnder.carb, QStringLiteral("-4.0"));
    QCOMPARE(day.overUnder.prot, QStringLiteral("-47.0"));
}

void TestDaySheet::copyDayPutsTextAndHtml()
{
    planDay();
    item("EditCopyDay")->trigger();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    const DayPlan day = m_window->currentDay();
    // The clipboard carries both forms, each equal to what `dayPlanText` and `dayPlanHtml` make of
    // the same day.
    QCOMPARE(data->text(), dayPlanText(day));
    QVERIFY(data->hasHtml());
    QCOMPARE(data->html(), dayPlanHtml(day));
    QVERIFY(data->text().contains(QStringLiteral("Crème brûlée & <cream>")));
    // The dinner name stays raw in the plain text and is entity-escaped in the HTML.
    QVERIFY(data->html().contains(QStringLiteral("Crème brûlée &amp; &lt;cream&gt;")));
}

void TestDaySheet::savesOnePagePdf_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("plan");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("documents"); // whether the home has a documents folder
    // The locale decides the paper size: A4 for Germany and the United Kingdom, letter for the
    // United States. The last row also drops the documents folder, so the proposal falls back to
    // the home root.
    QTest::newRow("planned day, A4 locale")
        << QLocale(QLocale::German, QLocale::Germany) << true << "(A4)" << true;
    QTest::newRow("planned day, Letter locale")
        << QLocale(QLocale::English, QLocale::UnitedStates) << true << "(letter)" << true;
    QTest::newRow("empty day, no documents folder")
        << QLocale(QLocale::English, QLocale::UnitedKingdom) << false << "(A4)" << false;
}

void TestDaySheet::savesOnePagePdf()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, plan);
    QFETCH(QString, paper);
    QFETCH(bool, documents);
    QLocale::setDefault(locale);
    const QString documentsFolder =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location lies inside the test home, so creating it touches nothing outside.
    QVERIFY(documentsFolder.startsWith(m_home->root()));
    if (documents)
        QVERIFY(QDir().mkpath(documentsFolder));
    if (plan)
        planDay();
    const QString path = m_home->root() + QStringLiteral("/out/day.pdf");
    QDir().mkpath(m_home->root() + QStringLiteral("/out"));
    QString suggested;
    // Stands in for the file dialog: it records the name proposed and answers with a fixed path.
    setFileDialogHook([&](const QString &name) {
        suggested = name;
        return path;
    });
    QVERIFY(m_window->FileSaveDayasPDF_Action());
    // No message means the save reported no error.
    QCOMPARE(m_home->messages, QStringList());

    const QString folder = documents ? documentsFolder : m_home->root();
    QCOMPARE(suggested,
             QDir(folder).filePath(QStringLiteral("Diet ") + dayDateText(QDate::currentDate()) +
                                   QStringLiteral(".pdf")));

    const QString info = pdfInfo(path);
    // pdfinfo prints a "Pages:" line, which must say exactly 1.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(paper), qPrintable(info));
    // Real text: every dish, figure and label can be found in the page.
    const QString text = pdfText(path);
    const DayPlan day = m_window->currentDay();
    QStringList expected{"Plendrix day plan", "Diet",          "Total",        "Target",
                         "Over/under",        day.target.carb, day.target.prot};
    for (const DayMeal &meal : day.meals)
        expected << meal.meal << (meal.dish.isEmpty() ? QString(NoDish) : meal.dish);
    if (plan) {
        expected << day.total.carb << day.total.prot << day.overUnder.carb << day.overUnder.prot
                 << "Bacon and eggs"
                 << "Crème brûlée & <cream>"
                 << "21"
                 << "12";
    }
    for (const QString &piece : std::as_const(expected))
        QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral("\n---\n") + text));
}

void TestDaySheet::savedNameEndsInPdf_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // ".pdf" is added unless the name already ends in it, in any letter case. A dotted date or
    // another suffix therefore still gets ".pdf".
    QTest::newRow("a date with dots") << "Plan 13.12.2026"
                                      << "Plan 13.12.2026.pdf";
    QTest::newRow("another suffix") << "notes.txt"
                                    << "notes.txt.pdf";
    QTest::newRow("capitals kept") << "Day.PDF"
                                   << "Day.PDF";
}

void TestDaySheet::savedNameEndsInPdf()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    planDay();
    const QString folder = m_home->root() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(folder));
    setFileDialogHook([&](const QString &) { return folder + u'/' + typed; });
    QVERIFY(m_window->FileSaveDayasPDF_Action());
    QCOMPARE(m_home->messages, QStringList());
    // Exactly one file is written, under the expected name.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{saved});
    QVERIFY(pdfText(folder + u'/' + saved).contains(QStringLiteral("Bacon and eggs")));
}

void TestDaySheet::pdfDialogNames_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("existing"); // files already in the folder
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("asked"); // whether replacing a file was asked about

    // The date is fixed at 2026-12-13 below, so the proposed names end the same in every row.
    const QString date = QStringLiteral(" 2026-12-13.pdf");
    // Characters a file name cannot hold are replaced in the proposal. '<', '>', '|', '?' and '*'
    // become '-', and '"' becomes an apostrophe, so "Low|carb? *" turns into "Low-carb- -". The
    // existing Carb.pdf and Low.pdf sit where a name not taken as one whole name would land, and
    // no replace question may come.
    QTest::newRow("proposed name with quotes and markup")
        << "Fish & Chips <Low> \"Carb\""
        << "" << QStringList{"Carb.pdf"} << "Fish & Chips -Low- 'Carb'" + date << false;
    QTest::newRow("proposed name with a bar and wildcards")
        << "Low|carb? *"
        << "" << QStringList{"Low.pdf"} << "Low-carb- -" + date << false;
    QTest::newRow("typed name with dots")
        << "Diet"
        << "Plan 13.12.2026" << QStringList{} << "Plan 13.12.2026.pdf" << false;
    QTest::newRow("typed name of another file")
        << "Diet"
        << "notes.txt" << QStringList{"notes.txt"} << "notes.txt.pdf" << false;
    QTest::newRow("typed capitals") << "Diet"
                                    << "DAY.PDF" << QStringList{} << "DAY.PDF" << false;
    // Both notes.txt and notes.txt.pdf exist. The one question must be about the file really
    // written, the one with ".pdf" added.
    QTest::newRow("replacing asked about the real file")
        << "Diet"
        << "notes.txt" << QStringList{"notes.txt", "notes.txt.pdf"} << "notes.txt.pdf" << true;
}

void TestDaySheet::pdfDialogNames()
{
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    QFETCH(bool, asked);
    const QString folder = m_home->root() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(folder));
    for (const QString &name : std::as_const(existing))
        QVERIFY(writeAll(folder + u'/' + name, "kept"));
    DayPlan day = m_window->currentDay();
    day.listName = list;
    // A fixed list name and date make the proposed name independent of the day the test runs.
    day.date = QDate(2026, 12, 13);

    QStringList questions;
    const QString path =
        answerPdfDialog(QDir(folder).filePath(dayPlanFileName(day)), typed, &questions);
    QCOMPARE(path, QDir(folder).filePath(expected));
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY2(questions[0].startsWith(expected), qPrintable(questions[0]));
}

void TestDaySheet::cancelledSaveWritesNothing()
{
    planDay();
    // An empty path is how the hook reports a cancelled dialog. The action still succeeds, shows
    // nothing and writes no PDF.
    setFileDialogHook([](const QString &) { return QString(); });
    QVERIFY(m_window->FileSaveDayasPDF_Action());
    QCOMPARE(m_home->messages, QStringList());
    QVERIFY(QDir(m_home->root()).entryList({"*.pdf"}, QDir::Files).isEmpty());
}

void TestDaySheet::failedSaveSaysSorry()
{
    // Root may write anywhere, but nobody can write below a plain file.
    const QString blocker = m_home->root() + QStringLiteral("/blocker");
    // A plain file stands where a folder is needed, so the path below it cannot be created.
    QVERIFY(writeAll(blocker, "not a folder"));
    setFileDialogHook([&](const QString &) { return blocker + QStringLiteral("/day.pdf"); });
    QVERIFY(m_window->FileSaveDayasPDF_Action());
    QCOMPARE(m_home->messages.size(), 1);
    QVERIFY(m_home->messages[0].startsWith(
        QStringLiteral("Sorry, I can't seem to save the day as PDF: ")));
    // The failed save leaves the file that was in the way untouched.
    QCOMPARE(readAll(blocker), QByteArray("not a folder"));
}

void TestDaySheet::printsThroughThePrinter()
{
    planDay();
    const QString path = m_home->root() + QStringLiteral("/printed.pdf");
    bool asked = false;
    // Stands in for the print dialog. Returning true accepts it, and pointing the printer at a PDF
    // file makes the output checkable.
    setPrinterHook([&](QPrinter &printer) {
        asked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    item("FilePrintDay")->trigger();
    QVERIFY(asked);
    QCOMPARE(m_home->messages, QStringList());
    QVERIFY(pdfInfo(path).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    QVERIFY(pdfText(path).contains(QStringLiteral("Crème brûlée & <cream>")));

    // Cancelling the dialog prints nothing.
    QFile::remove(path);
    // Returning false is a cancelled dialog. Nothing may be written, even though an output file is
    // set.
    setPrinterHook([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return false;
    });
    item("FilePrintDay")->trigger();
    QVERIFY(!QFile::exists(path));
}

void TestDaySheet::reopen_data()
{
    // A null byte array writes no file at all, which is what the "missing file" row relies on. The
    // other rows write their bytes to the last-day file.
    QTest::addColumn<QByteArray>("file"); // null: no file at all
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("renameLunch");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("messages");

    LastDay planned;
    planned.listFile = QStringLiteral("Diet.dat");
    planned.dishes = {"Bacon and eggs",         "",           "Shared soup", "",
                      "Crème brûlée & <cream>", "Green beans"};
    // Serialised once and shared by the rows that reopen the day as planned.
    const QByteArray plannedBytes = lastDayBytes(planned);
    // Rows all at 0: nothing is chosen when there is no day to reopen.
    const QList<int> untouched{0, 0, 0, 0, 0, 0};

    // Rows 1, 0, 2, 0, 2 and 1 are the ones `planDay` chose in Diet.
    QTest::newRow("same list") << plannedBytes << "Diet.dat" << false
                               << QList<int>{1, 0, 2, 0, 2, 1} << QStringList();
    const QString kept(" The kept day stays as it was until you choose a dish.");
    // `renameLunch` renames Diet's "Shared soup", so only lunch goes missing and the message
    // blames the changed list.
    QTest::newRow("a dish renamed since")
        << plannedBytes << "Diet.dat" << true << QList<int>{1, 0, 0, 0, 2, 1}
        << QStringList{"Sorry, these dishes of the last day are not in the current list, so "
                       "their meals stay empty: \"Shared soup\" (Lunch). The day was planned "
                       "with this list, \"Diet\", which has changed since." +
                       kept};
    // In Other.dat, "Shared soup" and "Green beans" are both at row 1. Without kept amounts, Green
    // beans matches by name and is not reported.
    QTest::newRow("another list current")
        << plannedBytes << "Other.dat" << false << QList<int>{0, 0, 1, 0, 0, 1}
        << QStringList{"Sorry, these dishes of the last day are not in the current list, so "
                       "their meals stay empty: \"Bacon and eggs\" (Breakfast), "
                       "\"Crème brûlée & <cream>\" (Dinner). The day was planned with the list "
                       "\"Diet\": choose that list and reopen the day to get all of it." +
                       kept};
    // Amounts kept with the names: the list's "Green beans" (3/1) differ from
    // the day's (4/2), and the name alone finds them.
    LastDay withAmounts = planned;
    // One entry per meal, and empty for the two unchosen snacks.
    withAmounts.amounts = {DishAmounts{"1", "21"}, std::nullopt,           DishAmounts{"4", "6"},
                           std::nullopt,           DishAmounts{"12", "4"}, DishAmounts{"4", "2"}};
    QTest::newRow("amounts kept, another list current")
        << lastDayBytes(withAmounts) << "Other.dat" << false << QList<int>{0, 0, 1, 0, 0, 1}
        << QStringList{"Sorry, these dishes of the last day are not in the current list, so "
                       "their meals stay empty: \"Bacon and eggs\" (Breakfast), "
                       "\"Crème brûlée & <cream>\" (Dinner); these dishes of the last day have "
                       "other amounts in the current list, so I chose them by their name alone: "
                       "\"Green beans\" (Side dish). The day was planned with the list "
                       "\"Diet\": choose that list and reopen the day to get all of it." +
                       kept};
    // Kept amounts that match the list give the same clean reopen as names alone.
    QTest::newRow("amounts kept, same list") << lastDayBytes(withAmounts) << "Diet.dat" << false
                                             << QList<int>{1, 0, 2, 0, 2, 1} << QStringList();
    // A file cut off inside its dish lines and a 100000-byte run of one letter both count as
    // damaged. Neither changes a popup.
    QTest::newRow("damaged file")
        << QByteArray("Plendrix last day\nDiet.dat\nBreakfast\tBacon") << "Diet.dat" << false
        << untouched
        << QStringList{"Sorry, the file of the last day is damaged, so there is no day to reopen."};
    QTest::newRow("foreign file") << QByteArray(100000, 'x') << "Diet.dat" << false << untouched
                                  << QStringList{"Sorry, the file of the last day is damaged, so "
                                                 "there is no day to reopen."};
    QTest::newRow("missing file") << QByteArray() << "Diet.dat" << false << untouched
                                  << QStringList{"Sorry, there is no last day to reopen yet."};
}

void TestDaySheet::reopen()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, current);
    QFETCH(bool, renameLunch);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, messages);

    // Written only for rows that carry bytes, so "missing file" finds no file.
    if (!file.isNull())
        QVERIFY(writeAll(m_home->dataFile(QString(LastDayFileName)), file));
    if (renameLunch) {
        DishLists renamed = dietList();
        // The second lunch dish of Diet is renamed and the list saved again before it is opened.
        renamed[2][1].Name = QStringLiteral("Shared soup of the day");
        QString error;
        QVERIFY(saveDishList(m_home->dataFile("Diet.dat"), renamed, "Diet.dat", &error));
    }
    startOn(current);
    frmMain &w = *m_window;

    item("FileReopenLastDay")->trigger();
    QCOMPARE(m_home->messages, messages);
    QCOMPARE(selectedRows(w), rows);
    // Each meal as a user's choice would leave it, totals included.
    QStringList expected = dayFigures(w);
    for (int m = 0; m < MealCount; ++m)
        w.selectRow(w.pm(m), rows[m]);
    QCOMPARE(dayFigures(w), expected);
    QVERIFY(!w.efC(7)->text().isEmpty());
}

void TestDaySheet::closeKeepsTheDay()
{
    planDay();
    const QStringList planned = dayFigures(*m_window);
    // Closing the window writes the last-day file that is read back below.
    m_window->close();
    const QString path = m_home->dataFile(QString(LastDayFileName));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<LastDay> kept = readLastDay(file);
    QVERIFY(kept);
    QCOMPARE(kept->listFile, QStringLiteral("Diet.dat"));
    QCOMPARE(kept->dishes[4], QStringLiteral("Crème brûlée & <cream>"));
    // An unchosen snack is kept as an empty name.
    QCOMPARE(kept->dishes[1], QString());

    // The next run starts empty and gets the day back on request.
    m_fixture.newPlanner();
    startOn(QStringLiteral("Diet.dat"));
    QCOMPARE(selectedRows(*m_window), (QList<int>{0, 0, 0, 0, 0, 0}));
    item("FileReopenLastDay")->trigger();
    QCOMPARE(m_home->messages, QStringList());
    QCOMPARE(dayFigures(*m_window), planned);
}

void TestDaySheet::closeWithEmptyDayKeepsOldDay()
{
    const QString path = m_home->dataFile(QString(LastDayFileName));
    // A day kept earlier. Closing with nothing chosen must leave these bytes exactly as they are
    // and show no message.
    QVERIFY(writeAll(path, "Plendrix last day\nDiet.dat\nBreakfast\tPorridge\nSnack1\t\nLunch\t\n"
                           "Snack2\t\nSupper\t\nSide dish\t\n"));
    const QByteArray before = readAll(path);
    m_window->close();
    QCOMPARE(readAll(path), before);
    QCOMPARE(m_home->messages, QStringList());
}

void TestDaySheet::failedKeepSaysSorry()
{
    planDay();
    // The data folder gone: nothing can be written there.
    QVERIFY(QDir(m_home->dataFolder()).removeRecursively());
    QVERIFY(writeAll(m_home->dataFolder(), "a file where the folder was"));
    m_window->saveLastDay();
    QCOMPARE(m_home->messages.size(), 1);
    QVERIFY(m_home->messages[0].startsWith(
        QStringLiteral("Sorry, I can't seem to save the day for reopening it later: ")));
    // In words, not the system's.
    QCOMPARE(m_home->messages[0],
             QStringLiteral("Sorry, I can't seem to save the day for reopening it later: the "
                            "folder it belongs in is not a folder"));
}

void TestDaySheet::reopenTellsSameNamesApart_data()
{
    // Two lunches named alike; the file names one of them.
    QTest::addColumn<QByteArray>("lunch"); // the lunch line of the file
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("messages");
    // Each lunch line is a name, optionally followed by carbs and protein. Matching amounts pick
    // the dish at that row. Amounts that match neither fall back to the first of that name, with a
    // message. No amounts at all pick the first silently. A non-number or a lone amount makes the
    // file damaged and leaves lunch at row 0.
    QTest::newRow("the first") << QByteArray("Lunch A\t5\t30") << 1 << QStringList();
    QTest::newRow("the second") << QByteArray("Lunch A\t6\t31") << 2 << QStringList();
    QTest::newRow("neither: by name alone")
        << QByteArray("Lunch A\t7\t32") << 1
        << QStringList{"Sorry, these dishes of the last day have other amounts in the current "
                       "list, so I chose them by their name alone: \"Lunch A\" (Lunch). The day "
                       "was planned with this list, \"Diet\", which has changed since. The kept "
                       "day stays as it was until you choose a dish."};
    QTest::newRow("a file from before amounts were kept")
        << QByteArray("Lunch A") << 1 << QStringList();
    QTest::newRow("an amount that is no number") << QByteArray("Lunch A\t6\tx") << 0
                                                 << QStringList{"Sorry, the file of the last day "
                                                                "is damaged, so there is no day "
                                                                "to reopen."};
    QTest::newRow("one amount only") << QByteArray("Lunch A\t6") << 0
                                     << QStringList{"Sorry, the file of the last day is damaged, "
                                                    "so there is no day to reopen."};
}

void TestDaySheet::reopenTellsSameNamesApart()
{
    QFETCH(QByteArray, lunch);
    QFETCH(int, row);
    DishLists lists = dietList();
    // Rows 1 and 2 of lunch share one name and differ only in their amounts.
    lists[2] = {{"Lunch A", 5, 30}, {"Lunch A", 6, 31}};
    QString error;
    QVERIFY(saveDishList(m_home->dataFile("Diet.dat"), lists, "Diet.dat", &error));
    // The file holds a header line, the list file name and one line per meal. Only lunch names a
    // dish.
    QVERIFY(writeAll(m_home->dataFile(QString(LastDayFileName)),
                     "Plendrix last day\nDiet.dat\nBreakfast\t\nSnack1\t\nLunch\t" + lunch +
                         "\nSnack2\t\nSupper\t\nSide dish\t\n"));
    startOn(QStringLiteral("Diet.dat"));

    item("FileReopenLastDay")->trigger();
    QTEST(m_home->messages, "messages");
    QCOMPARE(m_window->pm(2)->currentIndex(), row);

    // Chosen and kept again, the day remembers which of the two it was.
    m_window->selectRow(m_window->pm(2), 2);
    m_window->saveLastDay();
    QFile file(m_home->dataFile(QString(LastDayFileName)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<LastDay> kept = readLastDay(file);
    QVERIFY(kept);
    QCOMPARE(kept->dishes[2], QStringLiteral("Lunch A"));
    QCOMPARE(kept->amounts[2], (DishAmounts{"6", "31"}));
}

void TestDaySheet::partialReopenKeepsTheKeptDay_data()
{
    QTest::addColumn<QString>("current"); // the list the day is reopened on
    QTest::addColumn<int>("meal");        // the meal chosen after, -1 for none
    QTest::addColumn<int>("row");         // and its row
    QTest::addColumn<bool>("kept");       // the file as it was after the close
    // `kept` true means the second close left the file byte-identical. Reopening and then choosing
    // nothing keeps the day as it was, even if only part of it came back. Any choice afterwards,
    // even taking the side dish away with row 0, makes the close write the day as it now stands.
    QTest::newRow("part of it, then closed") << "Other.dat" << -1 << 0 << true;
    QTest::newRow("part of it, side dish taken away, then closed")
        << "Other.dat" << 5 << 0 << false;
    QTest::newRow("all of it, then closed") << "Diet.dat" << -1 << 0 << true;
    QTest::newRow("all of it, a snack chosen, then closed") << "Diet.dat" << 1 << 1 << false;
}

void TestDaySheet::partialReopenKeepsTheKeptDay()
{
    QFETCH(QString, current);
    QFETCH(int, meal);
    QFETCH(int, row);
    QFETCH(bool, kept);
    planDay();
    m_window->close();
    const QString path = m_home->dataFile(QString(LastDayFileName));
    const QByteArray planned = readAll(path);
    // A dish is kept on its own line with its amounts, here 1 and 21.
    QVERIFY(planned.contains("\tBacon and eggs\t1\t21\n"));

    m_fixture.newPlanner();
    startOn(current);
    item("FileReopenLastDay")->trigger();
    if (meal >= 0)
        m_window->selectRow(m_window->pm(meal), row);
    m_window->close();
    QCOMPARE(readAll(path) == planned, kept);
    if (!kept)
        QVERIFY(readAll(path).contains("\n" + current.toUtf8() + "\n"));
}

void TestDaySheet::lastDayThatIsNoFile_data()
{
    // What stands where the last-day file should be. Opening a FIFO would wait
    // for a writer forever; /dev/zero never ends. Saves are tried only on the
    // test's own nodes, never on a device of the system.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString notRegular("it is not a regular file (it is a device, a FIFO or a socket)");
    QTest::newRow("FIFO") << "fifo" << notRegular;
    QTest::newRow("link to a FIFO") << "link to fifo" << notRegular;
    QTest::newRow("device") << "device" << notRegular;
    QTest::newRow("link to a device") << "link to device" << notRegular;
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a file";
    QTest::newRow("link to /dev/zero") << "zero" << notRegular;
}

void TestDaySheet::lastDayThatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = m_home->dataFile(QString(LastDayFileName));
    // `makeNonList` builds the node of the given kind at the file's path. The row is skipped where
    // that kind cannot be made.
    if (!makeNonList(kind, path))
        QSKIP("cannot make that kind of file here");
    const QFileInfo before(path);

    item("FileReopenLastDay")->trigger();
    // Reading refuses the node with the row's reason and chooses nothing.
    QCOMPARE(m_home->messages, QStringList{"Sorry, I can't read the last day: " + reason});
    QCOMPARE(selectedRows(*m_window), (QList<int>{0, 0, 0, 0, 0, 0}));

    m_home->messages.clear();
    planDay();
    // The system's /dev/zero is never handed to a save, even a refusing one.
    if (kind != u"zero") {
        m_window->saveLastDay();
        QCOMPARE(
            m_home->messages,
            QStringList{"Sorry, I can't seem to save the day for reopening it later: " + reason});
    }
    // Neither a refused read nor a refused save turns the node into a regular file or changes
    // whether it is a link or a folder.
    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QVERIFY(!after.isFile());
}

QTEST_MAIN(TestDaySheet)
#include "tst_daysheet.moc"
