/*
 * Drives the dish import and export commands end to end against a fresh TestHome, with the current
 * list loaded from a tab-separated diet file. Each test writes a CSV file or installs a
 * file-dialog hook, calls importDishes or exportDishList, and answers the modal preview or save
 * dialog from a QTimer, because those dialogs block the call in their own event loop. Afterwards
 * it compares the bytes on disk, the CurrentList signals collected in m_heard, and the messages
 * held by the home. init rebuilds every piece of state for each test, and cleanup undoes the
 * locale, the dialog hook and any open editor, so the tests do not depend on one another.
 */
#include "TestSupport.h"
#include "dishcsv/DishCsvCommands.h"
#include "dishcsv/DishCsvPreview.h"
#include "editor/frmEditDish.h"
#include "model/files/DataFolder.h"
#include "model/list/CurrentList.h"
#include "widgets/SaveDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace {

// The list the tests start from. Each meal name stands on its own line and is followed by its
// dishes as name, tab, carbohydrate, tab, protein. Snack1, Snack2 and Side dish have no dishes,
// and the file closes with end and its own name.
const QByteArray DietFile = "Breakfast\nEggs\t2.5\t13\nSnack1\nLunch\nSalad\t4\t2\nSoup\t3\t4\n"
                            "Snack2\nSupper\nSteak\t0\t50\nSide dish\nend\nDiet.dat\n";

// Two new dishes, one duplicate and two refused lines.
const QByteArray Csv = "meal;name;carbohydrate;protein\r\n"
                       "lunch;Omelette;1,5;12\r\n"
                       "Lunch;Soup;6;7\r\n"
                       "Brunch;Toast;20;3\r\n"
                       "Dinner;Fish;0;\r\n"
                       "Side Dish;Greens;2;1\r\n";

// What the editor's OK writes for `dishes`.
QByteArray editorBytes(const DishLists &dishes, const QString &dietfile)
{
    // The buffer stands in for the file, so the comparison needs no disk and reuses the same
    // writer that saving from the editor calls.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteDishList(buffer, dishes, dietfile);
    return buffer.data();
}

// Gives one string per row with the cells joined by '|'. An empty cell becomes an empty string so
// later columns keep their places. For example, the row Lunch, Omelette, 1.5, 12 becomes
// "Lunch|Omelette|1.5|12".
QStringList tableRows(const QTableWidget *table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

// The import and export commands as a user meets them: the preview, its
// answers, what is written and what the current list then holds.
class TestDishCsvWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void previewShowsWhatWouldHappen();
    // Each _data slot fills rows for the test slot of the same name, and QTest runs that test once
    // per row.
    void previewNamesTheCharacterSet_data();
    void previewNamesTheCharacterSet();
    void importNeedsSomethingToChange();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void confirmSavesTheList_data();
    void confirmSavesTheList();
    void refusedWhileEditorIsOpen();
    void wholeFileRefused_data();
    void wholeFileRefused();
    void failedSaveKeepsFileAndList();
    void exportWritesTheList_data();
    void exportWritesTheList();
    void exportFailureIsTold();
    void exportOffersTheLocalesForm_data();
    void exportOffersTheLocalesForm();

private:
    // Runs the import of `csv`, answering the preview with `answer`; false
    // when the preview never came. `limitWrites` makes every write of the
    // import fail (a file-size limit, which holds even for root); a file of
    // `growTo` bytes has the rest of its length sparse.
    bool import(const QByteArray &csv, const std::function<void(DishCsvPreview &)> &answer,
                bool limitWrites = false, qint64 growTo = 0);
    // The file is loaded by its bare name, but reading it back to compare bytes needs the full
    // path inside the home's data folder.
    QString listPath() const { return m_home->dataFile(QStringLiteral("Diet.dat")); }

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<CurrentList> m_list;
    // The CurrentList signals in the order they came, such as "mealReplaced 2" followed by
    // "appended". Tests compare the whole sequence.
    QStringList m_heard;
    // Set by the timer in import only once the preview was found, so import can report whether the
    // preview appeared at all.
    bool m_previewShown = false;
};

void TestDishCsvWindow::init()
{
    m_home = std::make_unique<TestHome>();
    // The check passes only when the call returns an empty string.
    QVERIFY(myLib::setUpDataFolder(QStringLiteral("Plendrix")).isEmpty());
    QVERIFY(writeAll(listPath(), DietFile));
    m_list = std::make_unique<CurrentList>();
    QVERIFY(m_list->load(QStringLiteral("Diet.dat")));
    m_list->startWith(QStringLiteral("Diet.dat"));
    // Cleared before any connection is made, so signals from an earlier test cannot appear in this
    // one.
    m_heard.clear();
    connect(m_list.get(), &CurrentList::appended, this, [this] { m_heard << "appended"; });
    connect(m_list.get(), &CurrentList::replaced, this, [this] { m_heard << "replaced"; });
    // The meal index is kept in the text, so a test can tell which meal was rebuilt.
    connect(m_list.get(), &CurrentList::mealReplaced, this,
            [this](int m) { m_heard << QStringLiteral("mealReplaced %1").arg(m); });
    m_previewShown = false;
}

void TestDishCsvWindow::cleanup()
{
    // Undoes the default locale that exportOffersTheLocalesForm sets for its rows.
    QLocale::setDefault(QLocale::system());
    setFileDialogHook({});
    // An editor left open by refusedWhileEditorIsOpen would block the next test's import, so it is
    // abandoned here. QTRY_VERIFY then runs the event loop until the editor is really gone.
    if (frmEditDish *editor = frmEditDish::existing())
        editor->abandon();
    QTRY_VERIFY(!frmEditDish::existing());
    // The list is destroyed before the home whose data folder it was loaded from.
    m_list.reset();
    m_home.reset();
}

bool TestDishCsvWindow::import(const QByteArray &csv,
                               const std::function<void(DishCsvPreview &)> &answer,
                               bool limitWrites, qint64 growTo)
{
    // The CSV goes in the home's root, not in the data folder, so the checks that the data folder
    // holds only Diet.dat stay true.
    const QString csvPath = QDir(m_home->root()).filePath(QStringLiteral("dishes.csv"));
    if (!writeAll(csvPath, csv))
        return false;
    // Only wholeFileRefused passes growTo, as DishCsvByteLimit + 1. The file then ends up exactly
    // one byte over the limit without that much data being written.
    if (growTo > 0 && !QFile(csvPath).resize(growTo))
        return false;
    // The hook returns the CSV path whatever is suggested, so no real open dialog appears.
    setFileDialogHook([csvPath](const QString &) { return csvPath; });
    // The preview is modal: it is answered from inside its own loop.
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&] {
        // Any other modal widget, or none, is ignored, and the next tick looks again.
        auto *preview = qobject_cast<DishCsvPreview *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        // The timer stops before the answer runs. An answer that clicks or types may spin nested
        // event loops, and a running timer would then fire again against the same preview.
        timer.stop();
        m_previewShown = true;
        answer(*preview);
        // An answer that leaves the dialog open would hang the test.
        if (preview->isVisible())
            preview->reject();
    });
    timer.start();
    rlimit saved{};
    // The current file-size limit is saved so it can be put back after the import, even when
    // limitWrites tightened it.
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process, which is the signal's default action.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (limitWrites) {
        rlimit tight = saved;
        // With the limit at 8 bytes, any write that would take a file past byte 8 fails. This is
        // what makes failedSaveKeepsFileAndList's save fail.
        tight.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    // This call returns only after the preview has closed, or at once when the file is refused
    // before any preview. The timer does its work inside it.
    importDishes(*m_list, nullptr);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    // False means the import stopped before any preview, which wholeFileRefused expects.
    return m_previewShown;
}

void TestDishCsvWindow::previewShowsWhatWouldHappen()
{
    // The lambda runs while the preview is open. It answers nothing, so import rejects the preview
    // afterwards.
    QVERIFY(import(Csv, [](DishCsvPreview &preview) {
        QCOMPARE(preview.windowTitle(), QStringLiteral("Import Dishes"));
        // Csv has five data lines. Omelette and Greens are new, Soup is already in Lunch, Brunch
        // is no meal, and Fish has an empty protein: 2, 1 and 2.
        QCOMPARE(preview.lbSummary->text(),
                 QStringLiteral("From \"dishes.csv\": 2 dishes to add, 1 dish already in its "
                                "meal, 2 lines refused. Line 1 is taken for the column headings. "
                                "Nothing changes until you choose Import."));
        // Meal by meal, as the planner names them.
        QCOMPARE(tableRows(preview.twAdded),
                 (QStringList{"Lunch|Omelette|1.5|12", "Side Dish|Greens|2|1"}));
        // The cells are the file line, the meal, the name, the amounts from the list (3 / 4), then
        // the amounts from the CSV (6 / 7).
        QCOMPARE(tableRows(preview.twDuplicates), QStringList{"3|Lunch|Soup|3 / 4|6 / 7"});
        QCOMPARE(tableRows(preview.twRefused),
                 (QStringList{"4|\"Brunch\" is not a meal; the meals are Breakfast, Snack 1, "
                              "Lunch, Snack 2, Dinner and Side Dish",
                              "5|the protein is missing"}));
        // Skip is the default choice, and Import is both enabled and the default button.
        QVERIFY(preview.rbSkip->isChecked());
        QVERIFY(preview.pbImport->isEnabled());
        QVERIFY(preview.pbImport->isDefault());

        // Every control named for a screen reader and reached by the keyboard.
        for (QWidget *control :
             {static_cast<QWidget *>(preview.twAdded), static_cast<QWidget *>(preview.twDuplicates),
              static_cast<QWidget *>(preview.rbSkip), static_cast<QWidget *>(preview.rbReplace),
              static_cast<QWidget *>(preview.twRefused), static_cast<QWidget *>(preview.pbImport),
              static_cast<QWidget *>(preview.pbCancel)}) {
            QVERIFY(!control->objectName().isEmpty());
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
            QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->objectName()));
        }
        // A label with a buddy needs an '&' mnemonic, so the keyboard can reach the table it
        // names.
        for (QLabel *label : preview.findChildren<QLabel *>()) {
            if (label->buddy())
                QVERIFY2(label->text().contains(u'&'), qPrintable(label->text()));
        }
        QStringList buddies;
        for (QLabel *label : preview.findChildren<QLabel *>())
            if (label->buddy())
                buddies << label->buddy()->objectName();
        // Exactly three labels have buddies, in the order findChildren yields them.
        QCOMPARE(buddies, (QStringList{"twAdded", "twDuplicates", "twRefused"}));
    }));
    // Closing the preview without choosing Import leaves the list file exactly as it was.
    QCOMPARE(readAll(listPath()), DietFile);
    QCOMPARE(m_home->messages, QStringList());
}

void TestDishCsvWindow::previewNamesTheCharacterSet_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("added");
    QTest::newRow("UTF-8") << QByteArray("Lunch;K\xc3\xa4se \xe2\x80\x93 jung;1,5;25\r\n")
                           << "From \"dishes.csv\": 1 dish to add, 0 dishes already in their "
                              "meals, 0 lines refused. Nothing changes until you choose Import."
                           << QStringList{"Lunch|K\u00e4se \u2013 jung|1.5|25"};
    // The same dish in another encoding. The expected added row matches the UTF-8 row, and only
    // the summary differs by its note about the character set.
    QTest::newRow("Windows-1252")
        << QByteArray("Lunch;K\xe4se \x96 jung;1,5;25\r\n")
        << "From \"dishes.csv\": 1 dish to add, 0 dishes already in their meals, 0 lines "
           "refused. The file is not UTF-8, so it was read as Windows-1252, the character set "
           "older spreadsheets save CSV in: check that its accented letters look right. Nothing "
           "changes until you choose Import."
        << QStringList{"Lunch|K\u00e4se \u2013 jung|1.5|25"};
}

void TestDishCsvWindow::previewNamesTheCharacterSet()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, summary);
    QFETCH(QStringList, added);
    QVERIFY(import(csv, [&](DishCsvPreview &preview) {
        QCOMPARE(preview.lbSummary->text(), summary);
        QCOMPARE(tableRows(preview.twAdded), added);
    }));
    QCOMPARE(m_home->messages, QStringList());
}

void TestDishCsvWindow::importNeedsSomethingToChange()
{
    // Only a duplicate: skipping it would change nothing.
    QVERIFY(import("Lunch,Soup,6,7\n", [](DishCsvPreview &preview) {
        QVERIFY(preview.twAdded->isHidden());
        QVERIFY(preview.twRefused->isHidden());
        // The only line is a duplicate, so Import stays disabled while Skip is chosen. Choosing
        // Replace enables it, and choosing Skip again disables it.
        QVERIFY(!preview.pbImport->isEnabled());
        preview.rbReplace->click();
        QVERIFY(preview.pbImport->isEnabled());
        preview.rbSkip->click();
        QVERIFY(!preview.pbImport->isEnabled());
    }));
    QCOMPARE(readAll(listPath()), DietFile);
}

void TestDishCsvWindow::cancelWritesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("window closed") << "close";
}

void TestDishCsvWindow::cancelWritesNothing()
{
    QFETCH(QString, how);
    // The list is copied before the import so its contents can be compared afterwards through
    // describe.
    const DishLists before = m_list->dishes();
    QVERIFY(import(Csv, [&how](DishCsvPreview &preview) {
        // Replace is chosen first, so the cancel throws away a choice that would have changed the
        // list.
        preview.rbReplace->click();
        if (how == u"Cancel")
            preview.pbCancel->click();
        else if (how == u"Escape")
            QTest::keyClick(&preview, Qt::Key_Escape);
        else
            preview.close();
    }));
    QCOMPARE(readAll(listPath()), DietFile);
    QCOMPARE(describe(m_list->dishes()), describe(before));
    // No signal at all: the list was not touched, not even replaced with the same contents.
    QCOMPARE(m_heard, QStringList());
    QCOMPARE(m_home->messages, QStringList());
}

void TestDishCsvWindow::confirmSavesTheList_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("skip duplicates")
        << false << QStringList{"appended"}
        << QByteArray("Breakfast\nEggs\t2.5\t13\nSnack1\nLunch\nSalad\t4\t2\nSoup\t3\t4\n"
                      "Omelette\t1.5\t12\nSnack2\nSupper\nSteak\t0\t50\nSide dish\nGreens\t2\t1\n"
                      "end\nDiet.dat\n");
    // The lunch's own dish changed, so its popup is rebuilt; the side dish
    // only grows.
    QTest::newRow("replace amounts")
        << true << QStringList{"mealReplaced 2", "appended"}
        << QByteArray("Breakfast\nEggs\t2.5\t13\nSnack1\nLunch\nSalad\t4\t2\nSoup\t6\t7\n"
                      "Omelette\t1.5\t12\nSnack2\nSupper\nSteak\t0\t50\nSide dish\nGreens\t2\t1\n"
                      "end\nDiet.dat\n");
}

void TestDishCsvWindow::confirmSavesTheList()
{
    QFETCH(bool, replace);
    QFETCH(QStringList, heard);
    QFETCH(QByteArray, file);
    m_list->markChanged(); // whatever differed from the file is in it now
    QVERIFY(import(Csv, [replace](DishCsvPreview &preview) {
        if (replace)
            preview.rbReplace->click();
        // Space on the focused default button presses it as a keyboard user would.
        QTest::keyClick(preview.pbImport, Qt::Key_Space);
    }));
    QCOMPARE(m_home->messages, QStringList());
    QCOMPARE(m_heard, heard);
    QCOMPARE(readAll(listPath()), file);
    // Byte for byte what the editor's OK would write for the list as it now is.
    QCOMPARE(readAll(listPath()), editorBytes(m_list->dishes(), QStringLiteral("Diet.dat")));
    // After a successful save the list no longer counts as differing from its file, although
    // markChanged set that before the import.
    QVERIFY(!m_list->DietFileChanged());
    // Nothing else in the data folder: no temporary file left.
    QCOMPARE(QDir(m_home->dataFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Diet.dat"});
}

void TestDishCsvWindow::refusedWhileEditorIsOpen()
{
    // Opens the dish editor on the current list and leaves it open for the import attempt.
    frmEditDish::instance(*m_list, nullptr);
    bool asked = false;
    // The hook only records that a file was asked for. The test needs the refusal to come before
    // any file dialog.
    setFileDialogHook([&asked](const QString &) {
        asked = true;
        return QString();
    });
    importDishes(*m_list, nullptr);
    QVERIFY(!asked);
    QCOMPARE(m_home->messages,
             QStringList{"Sorry, close the dish list editor before importing dishes: until "
                         "you press OK or Cancel there, the editor may still change the current "
                         "list."});
    QCOMPARE(readAll(listPath()), DietFile);
    QCOMPARE(m_heard, QStringList());
}

void TestDishCsvWindow::wholeFileRefused_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");
    // The explicit length of 16 keeps the embedded NUL bytes, which a plain C string would cut
    // off.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                            << "Sorry, I can't import dishes from \"dishes.csv\": it is not text: "
                               "it holds NUL bytes, as programs and pictures do.";
    QTest::newRow("no usable line")
        << QByteArray("meal,name,carbohydrate,protein\nTea,Biscuit,9,1\n")
        << "Sorry, I can't import dishes from \"dishes.csv\": none of its lines gives a dish "
           "(line 2: \"Tea\" is not a meal; the meals are Breakfast, Snack 1, Lunch, Snack 2, "
           "Dinner and Side Dish).";
    // An empty csv marks this row; wholeFileRefused turns it into a file one byte over
    // DishCsvByteLimit.
    QTest::newRow("over 16 MB") << QByteArray()
                                << "Sorry, I can't import dishes from \"dishes.csv\": it is "
                                   "larger than 16 MB.";
}

void TestDishCsvWindow::wholeFileRefused()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    const qint64 growTo = csv.isEmpty() ? DishCsvByteLimit + 1 : 0;
    // The preview must never appear, so the answer does nothing.
    QVERIFY(!import(
        csv, [](DishCsvPreview &) {}, false, growTo));
    QCOMPARE(m_home->messages, QStringList{message});
    QCOMPARE(readAll(listPath()), DietFile);
    QCOMPARE(m_heard, QStringList());
}

void TestDishCsvWindow::failedSaveKeepsFileAndList()
{
    const DishLists before = m_list->dishes();
    QVERIFY(import(
        Csv, [](DishCsvPreview &preview) { preview.pbImport->click(); }, true));
    QCOMPARE(m_home->messages,
             QStringList{"Sorry, the dish list \"Diet.dat\" could not be saved: the file would be "
                         "larger than the system allows. Nothing was imported; the list stays as "
                         "it was."});
    QCOMPARE(readAll(listPath()), DietFile);
    // The list in memory must match its copy from before the import, so a failed save changes
    // nothing there either.
    QCOMPARE(describe(m_list->dishes()), describe(before));
    QCOMPARE(m_heard, QStringList());
    // Only Diet.dat remains; nothing written for the failed save is left behind.
    QCOMPARE(QDir(m_home->dataFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Diet.dat"});
}

void TestDishCsvWindow::exportWritesTheList_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    // An empty answer makes the hook return the suggested path unchanged.
    QTest::newRow("as proposed") << ""
                                 << "Diet.csv";
    QTest::newRow("suffix added") << "mine"
                                  << "mine.csv";
    // The text after the last dot is not csv, so ".csv" is still added.
    QTest::newRow("a dot is no suffix") << "Diet 2.0"
                                        << "Diet 2.0.csv";
    // A suffix written in capitals is left as it is, and no second suffix is added.
    QTest::newRow("suffix in capitals kept") << "MINE.CSV"
                                             << "MINE.CSV";
}

void TestDishCsvWindow::exportWritesTheList()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    // The hook returns paths in the root, but the suggestion is built from the Documents location,
    // which is created here.
    QDir(m_home->root()).mkpath(QStringLiteral("Documents"));
    QString offered;
    setFileDialogHook([&](const QString &suggested) {
        offered = suggested;
        return answer.isEmpty() ? suggested : QDir(m_home->root()).filePath(answer);
    });
    exportDishList(*m_list, nullptr);
    QCOMPARE(m_home->messages, QStringList());
    // The suggestion is the Documents location joined with the list's name, with .dat replaced by
    // .csv.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(offered, QDir(documents).filePath(QStringLiteral("Diet.csv")));
    const QString path = answer.isEmpty() ? offered : QDir(m_home->root()).filePath(written);
    // Empty meals are left out. The export writes commas, decimal points and CRLF line ends after
    // a heading line, and it keeps the meal names exactly as the list holds them.
    QCOMPARE(readAll(path), QByteArray("meal,name,carbohydrate,protein\r\n"
                                       "Breakfast,Eggs,2.5,13\r\n"
                                       "Lunch,Salad,4,2\r\n"
                                       "Lunch,Soup,3,4\r\n"
                                       "Supper,Steak,0,50\r\n"));
    // Exporting never rewrites the list file.
    QCOMPARE(readAll(listPath()), DietFile);
}

void TestDishCsvWindow::exportFailureIsTold()
{
    // A folder with a .csv name, so the export gets a path it cannot write as a file.
    const QString folder = QDir(m_home->root()).filePath(QStringLiteral("taken.csv"));
    QVERIFY(QDir().mkpath(folder));
    setFileDialogHook([&](const QString &) { return folder; });
    exportDishList(*m_list, nullptr);
    QCOMPARE(m_home->messages,
             QStringList{"Sorry, I can't seem to export the dish list to \"taken.csv\": it is a "
                         "folder, not a file"});
}

void TestDishCsvWindow::exportOffersTheLocalesForm_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("choose"); // the file type chosen; -1: the one offered first
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QByteArray>("written");

    const QByteArray portable = "meal,name,carbohydrate,protein\r\n"
                                "Breakfast,Eggs,2.5,13\r\n"
                                "Lunch,Salad,4,2\r\n"
                                "Lunch,Soup,3,4\r\n"
                                "Supper,Steak,0,50\r\n";
    // The German form uses semicolons and decimal commas, and it starts with three bytes that the
    // portable form does not have.
    const QByteArray german = "\xEF\xBB\xBFmeal;name;carbohydrate;protein\r\n"
                              "Breakfast;Eggs;2,5;13\r\n"
                              "Lunch;Salad;4;2\r\n"
                              "Lunch;Soup;3;4\r\n"
                              "Supper;Steak;0;50\r\n";
    const QStringList both{
        "CSV for German (Germany) spreadsheets: semicolons, decimal commas (*.csv)",
        "CSV, portable: commas, decimal points (*.csv)"};
    const QLocale germany(QLocale::German, QLocale::Germany);
    // A choice of -1 leaves the first filter selected, and here that is the locale's own form.
    QTest::newRow("German, as offered") << germany << -1 << both << german;
    QTest::newRow("German, the portable form chosen") << germany << 1 << both << portable;
    // The US locale offers only one filter, which writes the portable form.
    QTest::newRow("English (US): one form") << QLocale(QLocale::English, QLocale::UnitedStates)
                                            << -1 << QStringList{"CSV files (*.csv)"} << portable;
}

// The real save dialog, its file type chosen as a person would.
void TestDishCsvWindow::exportOffersTheLocalesForm()
{
    QFETCH(QLocale, locale);
    QFETCH(int, choose);
    QFETCH(QStringList, types);
    QFETCH(QByteArray, written);
    // The save dialog and the export read their form from the default locale, which cleanup sets
    // back.
    QLocale::setDefault(locale);
    const QString path = QDir(m_home->root()).filePath(QStringLiteral("out.csv"));
    QStringList offered;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Once filters are recorded, later ticks return at once, so the dialog is answered only
        // once.
        if (!dialog || !offered.isEmpty())
            return;
        offered = dialog->nameFilters();
        if (choose >= 0)
            dialog->selectNameFilter(offered.value(choose));
        // The file name is typed into Qt's own file dialog, found by its object name, instead of
        // going through the hook.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        // The click is queued so the slot returns before the dialog's loop ends and exportDishList
        // goes on.
        QMetaObject::invokeMethod(
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save),
            &QAbstractButton::click, Qt::QueuedConnection);
    });
    // Polls every 20 ms until the save dialog is the active modal widget.
    timer.start(20);
    exportDishList(*m_list, nullptr);
    QCOMPARE(offered, types);
    QCOMPARE(m_home->messages, QStringList());
    QCOMPARE(readAll(path), written);
}

// QTEST_MAIN creates the QApplication that the dialogs and QApplication::activeModalWidget need.
QTEST_MAIN(TestDishCsvWindow)
#include "tst_dishcsvwindow.moc"
