/*
 * Drives the dish-list editor's OK through the planner's Dishes commands, then checks the files
 * written byte for byte, the chooser, dietfile and the meal popups. Each test starts from
 * Other.dat and Diet.dat, with Diet.dat loaded and then given a stale last line so that any
 * rewrite shows. Questions are answered by hooks. Name dialogs are answered by zero-delay timers
 * queued before OK is pressed, so they run inside the dialog's own event loop.
 */
#include "PlannerFixture.h"
#include "editor/frmEditDish.h"
#include "lists/frmSaveName.h"
#include "model/files/ListFolder.h"
#include "model/list/DishListFile.h"
#include "planner/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

// OK in the dish-list editor: which file is written, byte for byte, and what
// the chooser, dietfile and the meal popups hold afterwards. The editor is
// opened by the Dishes commands and answered as a user would.
class TestCommit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nameDialogWindow();
    void nameDialogAnswers_data();
    void nameDialogAnswers();

    void commitKinds_data();
    void commitKinds();
    void okAgainRewrites();
    void offeredNames_data();
    void offeredNames();
    void enteredNames_data();
    void enteredNames();
    void existingNameIsReplacedOnlyWhenAgreed_data();
    void existingNameIsReplacedOnlyWhenAgreed();
    void nameOutsideDataFolderIsRefused_data();
    void nameOutsideDataFolderIsRefused();
    void unusualNamesArePassedOn_data();
    void unusualNamesArePassedOn();
    void failedWriteKeepsEverything_data();
    void failedWriteKeepsEverything();
    void commandSequences_data();
    void commandSequences();
    void abandonedVisitWithoutItsFile();
    void quitWithChangedEditor_data();
    void quitWithChangedEditor();
    void exactAmountsAreWrittenBack();
    void seventyFiveDishesAreSaved();

private:
    void loadPlanner(const QString &fileName, const QByteArray &content);
    void runCommand(const QString &command);
    void addDish(int m, const QString &name, const QString &carb, const QString &prot);
    void answerNameDialog(const QString &answer);
    void refuseAnyDialog();
    void pressOK();
    QStringList dataFiles() const;
    QList<QStringList> popupNames() const;

    PlannerFixture m_fixture;
    std::unique_ptr<TestHome> &m_home = m_fixture.home;
    std::unique_ptr<frmMain> &m_planner = m_fixture.planner;
    // The editor the last command opened; runCommand sets it, cleanup clears it, and it is never
    // owned here.
    frmEditDish *m_editor = nullptr;
    // The name the last answered name dialog offered in its field, read before anything is typed.
    QString m_offered;
    // Set when refuseAnyDialog had to close a modal window; a test that expects no dialog fails on
    // it.
    bool m_unexpectedDialog = false;
};

namespace {

// Not a name the tests type; it makes answerNameDialog press Escape instead.
const QString Cancel = QStringLiteral("<Escape>");

using Sections = QList<QByteArrayList>;

// The body lines of Diet.dat per meal in header order, each a tab-separated name, carbohydrate and
// protein; Snack2, index 3, is empty.
const Sections DietSections{{"Eggs\t2.5\t13", "Porridge\t20\t5"}, {"Nuts\t3\t6"},
                            {"Salad\t4\t2", "Chicken\t0\t30"},    {},
                            {"Steak\t0\t50", "Fish\t1\t40"},      {"Greens\t2\t1"}};
// The six empty sections of a brand-new list.
const Sections EmptySections{{}, {}, {}, {}, {}, {}};

// Builds a list file as the program writes it: each header followed by its lines, then "end" and
// the file's own name. listFile(EmptySections, "A.dat") is the six headers, "end" and "A.dat",
// each on its own line.
QByteArray listFile(const Sections &sections, const QByteArray &dietfile)
{
    static const char *const headers[] = {"Breakfast", "Snack1", "Lunch",
                                          "Snack2",    "Supper", "Side dish"};
    QByteArray bytes;
    for (int m = 0; m < MealCount; ++m) {
        bytes += headers[m] + QByteArray("\n");
        for (const QByteArray &line : sections[m])
            bytes += line + "\n";
    }
    return bytes + "end\n" + dietfile + "\n";
}

// Takes the sections by value, so the shared constants stay as they are.
Sections withDish(Sections sections, int m, const QByteArray &line)
{
    sections[m].append(line);
    return sections;
}

// The dish names a list file gives each meal, as the popups should show them.
QList<QStringList> namesIn(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Reads through the program's own reader, so the expected names follow its parsing and not the
    // test's.
    const DishLists lists = ReadDishList(buffer);
    QList<QStringList> names;
    for (const QList<FoodItem> &dishes : lists) {
        QStringList meal;
        for (const FoodItem &dish : dishes)
            meal << dish.Name;
        names << meal;
    }
    return names;
}

// Appended to a list file after loading: a file still ending in it was not rewritten.
const QByteArray Stale = "Stale\n";

} // namespace

void TestCommit::init()
{
    // A question nobody answers would block: Cancel, unless a test answers.
    setQuestionHook([](const QString &, const QString &) { return false; });
    m_fixture.setUp();
    m_unexpectedDialog = false;
    m_offered.clear();
    // Other.dat stands beside Diet.dat, so a test can show that only the intended file changes and
    // can enter an existing name.
    QVERIFY(m_fixture.writeList(QStringLiteral("Other.dat"), listFile(DietSections, "Other.dat")));
    loadPlanner(QStringLiteral("Diet.dat"), listFile(DietSections, "Diet.dat"));
}

// Loads the list as start-up does; its file then gets a stale last line, so
// a rewrite shows in the bytes.
void TestCommit::loadPlanner(const QString &fileName, const QByteArray &content)
{
    QVERIFY(m_fixture.writeList(fileName, content));
    m_fixture.newPlanner();
    QVERIFY(m_fixture.openList(fileName));
    // Written after openList, so the planner holds the clean content while the file on disk
    // differs.
    QVERIFY(m_fixture.writeList(fileName, content + Stale));
}

void TestCommit::cleanup()
{
    // Removes this test's hook; some hooks capture the test's locals by reference.
    setQuestionHook({});
    // The editor is reached through its static accessor, so it is deleted here before the planner
    // goes.
    delete frmEditDish::existing();
    m_editor = nullptr;
    m_fixture.tearDown();
}

void TestCommit::runCommand(const QString &command)
{
    // Any command other than "edit" and "new" runs Duplicate; each must report success and leave
    // an editor open.
    if (command == u"edit")
        QVERIFY(m_planner->DishesEditdishlist_Action());
    else if (command == u"new")
        QVERIFY(m_planner->DishesNewdishlist_Action());
    else
        QVERIFY(m_planner->DishesDuplicatelist_Action());
    m_editor = frmEditDish::existing();
    QVERIFY(m_editor);
}

// Adds a dish on meal m's page the way a user does: Add, type the name, Tab,
// the carbohydrate, Tab, the protein. The protein cell is left open.
void TestCommit::addDish(int m, const QString &name, const QString &carb, const QString &prot)
{
    // pmMeal's index is one more than the meal: seventyFiveDishesAreSaved chooses index 3, and its
    // dishes land in meal 2, Lunch.
    m_editor->pmMeal->setCurrentIndex(m + 1);
    m_editor->pbAdd->click();
    QTableWidget *table = m_editor->lbDishes;
    // The added row is expected last, with a line editor in each of its three cells.
    const int row = table->rowCount() - 1;
    const QStringList texts{name, carb, prot};
    for (int column = 0; column < 3; ++column) {
        auto *editor =
            qobject_cast<QLineEdit *>(table->indexWidget(table->model()->index(row, column)));
        QVERIFY(editor);
        QTest::keyClicks(editor, texts[column]);
        // No Tab after the protein, so OK itself must take the 4 from the open cell for
        // commitKinds to find "Toast\t3\t4" in the file.
        if (column < 2)
            QTest::keyClick(editor, Qt::Key_Tab);
    }
}

// Answers the next name dialog: Escape for Cancel, else the answer typed in
// place of the offered name and Return.
void TestCommit::answerNameDialog(const QString &answer)
{
    // The zero delay makes this run once OK has opened the modal dialog and entered its loop;
    // QTRY_VERIFY waits further if the dialog is not there yet.
    QTimer::singleShot(0, this, [this, answer] {
        QTRY_VERIFY(qobject_cast<frmSaveName *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<frmSaveName *>(QApplication::activeModalWidget());
        m_offered = dialog->TextField1->text();
        if (answer == Cancel) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        QLineEdit *field = dialog->TextField1;
        // Select-all and Backspace clear the offered name as a user would, so an empty answer
        // leaves the field empty.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        if (std::any_of(answer.begin(), answer.end(), [](QChar c) { return c < u' ' || c > u'~'; }))
            field->insert(answer); // as pasted: no key types these
        else
            QTest::keyClicks(field, answer);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

void TestCommit::refuseAnyDialog()
{
    // Fires once at zero delay: any modal window open then is recorded and closed, so an
    // unexpected question cannot block the test.
    QTimer::singleShot(0, this, [this] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            m_unexpectedDialog = true;
            dialog->close();
        }
    });
}

void TestCommit::pressOK()
{
    m_editor->pbOK->click();
}

QStringList TestCommit::dataFiles() const
{
    // AllEntries lists folders too, so a folder standing where a file would go counts as an entry.
    QStringList files =
        QDir(m_home->dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    files.sort();
    return files;
}

QList<QStringList> TestCommit::popupNames() const
{
    QList<QStringList> names;
    for (int m = 0; m < MealCount; ++m) {
        QStringList meal;
        // Row 0 is the meal's name, so only the dishes from row 1 on are collected.
        for (int r = 1; r < m_planner->pm(m)->count(); ++r)
            meal << m_planner->pm(m)->itemText(r);
        names << meal;
    }
    return names;
}

void TestCommit::nameDialogWindow()
{
    runCommand(QStringLiteral("edit"));
    frmSaveName *dialog = frmSaveName::instance(m_editor);
    // A second instance() call must return the same dialog, and deleting it must leave existing()
    // null.
    QCOMPARE(frmSaveName::instance(m_editor), dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Name for new list of dishes"));
    QCOMPARE(dialog->size(), QSize(607, 96));
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QCOMPARE(dialog->TextField1->geometry(), QRect(23, 17, 565, 22));
    QCOMPARE(dialog->PushButton1->geometry(), QRect(508, 56, 80, 20));
    QCOMPARE(dialog->PushButton2->geometry(), QRect(410, 57, 80, 20));
    QCOMPARE(dialog->PushButton1->text(), QStringLiteral("OK"));
    QCOMPARE(dialog->PushButton2->text(), QStringLiteral("Cancel"));
    QVERIFY(dialog->PushButton1->isDefault());
    QVERIFY(dialog->TextField1->text().isEmpty());
    QCOMPARE(dialog->focusWidget(), static_cast<QWidget *>(dialog->TextField1));
    QCOMPARE(dialog->TextField1->nextInFocusChain(), static_cast<QWidget *>(dialog->PushButton1));
    delete dialog;
    QCOMPARE(frmSaveName::existing(), nullptr);
}

void TestCommit::nameDialogAnswers_data()
{
    // saveName is what ask returns: the text exactly as typed, spaces kept, for OK or Return, and
    // an empty string for Escape or Cancel.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("saveName");

    QTest::newRow("Return is OK, text exactly as typed") << " Lunch ideas "
                                                         << "Return"
                                                         << " Lunch ideas ";
    QTest::newRow("OK button") << "Lunch ideas"
                               << "OK"
                               << "Lunch ideas";
    QTest::newRow("OK with the field emptied") << ""
                                               << "OK"
                                               << "";
    QTest::newRow("Escape is Cancel") << "Lunch ideas"
                                      << "Escape"
                                      << "";
    QTest::newRow("Cancel button") << "Lunch ideas"
                                   << "Cancel"
                                   << "";
}

void TestCommit::nameDialogAnswers()
{
    QFETCH(QString, typed);
    QFETCH(QString, press);
    QFETCH(QString, saveName);

    runCommand(QStringLiteral("edit"));
    // Runs inside ask's modal loop, with the offered name in the field.
    QTimer::singleShot(0, this, [typed, press] {
        frmSaveName *dialog = frmSaveName::existing();
        QVERIFY(dialog);
        QLineEdit *field = dialog->TextField1;
        QCOMPARE(field->text(), QStringLiteral("Offered.dat"));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        if (press == u"Return")
            QTest::keyClick(field, Qt::Key_Return);
        else if (press == u"Escape")
            QTest::keyClick(field, Qt::Key_Escape);
        else
            QTest::mouseClick(press == u"OK" ? dialog->PushButton1 : dialog->PushButton2,
                              Qt::LeftButton);
    });
    // ask returns only once the dialog has closed, and the dialog is then gone.
    QCOMPARE(frmSaveName::ask(m_editor, QStringLiteral("Offered.dat")), saveName);
    QCOMPARE(frmSaveName::existing(), nullptr);
}

void TestCommit::commitKinds_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("changedEarlier");
    QTest::addColumn<int>("editedMeal");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("dietfile");
    QTest::addColumn<bool>("marked"); // DietFileChanged afterwards

    const QByteArray diet = listFile(DietSections, "Diet.dat");
    const QByteArray toast = "Toast\t3\t4";
    const QString none;

    // Nothing changed: OK writes nothing, so Diet.dat keeps its stale line.
    QTest::newRow("edit, nothing changed")
        << "edit" << false << -1 << none << none << QByteArray() << "Diet"
        << "Diet.dat" << false;
    QTest::newRow("edit, Lunch changed")
        << "edit" << false << 2 << none << "Diet.dat"
        << listFile(withDish(DietSections, 2, toast), "Diet.dat") << "Diet"
        << "Diet.dat" << true;
    // An earlier change is enough to rewrite Diet.dat on an unchanged edit, and the file then
    // equals `diet` without the stale line.
    QTest::newRow("edit, nothing changed after an earlier change")
        << "edit" << true << -1 << none << "Diet.dat" << diet << "Diet"
        << "Diet.dat" << true;
    QTest::newRow("new, Breakfast only, named Morning")
        << "new" << false << 0 << "Morning"
        << "Morning.dat" << listFile(withDish(EmptySections, 0, toast), "Morning.dat") << "Morning"
        << "Morning.dat" << true;
    QTest::newRow("new, cancelled")
        << "new" << false << 0 << Cancel << none << QByteArray() << "Diet"
        << "Diet.dat" << false;
    // An empty name acts like Cancel: no file is written and the list stays Diet.
    QTest::newRow("new, empty name") << "new" << false << 0 << "" << none << QByteArray() << "Diet"
                                     << "Diet.dat" << false;
    QTest::newRow("new, cancelled after an earlier change")
        << "new" << true << 0 << Cancel << none << QByteArray() << "Diet"
        << "Diet.dat" << true;
    // The copy is written under the offered name, its last line names the copy, and the planner
    // switches to it; nothing marks it changed.
    QTest::newRow("duplicate, nothing changed, offered name kept")
        << "duplicate" << false << -1 << "Diet copy.dat"
        << "Diet copy.dat" << listFile(DietSections, "Diet copy.dat") << "Diet copy"
        << "Diet copy.dat" << false;
    QTest::newRow("duplicate, nothing changed, cancelled")
        << "duplicate" << false << -1 << Cancel << none << QByteArray() << "Diet"
        << "Diet.dat" << false;
    QTest::newRow("duplicate, Lunch changed, offered name kept")
        << "duplicate" << false << 2 << "Diet copy.dat"
        << "Diet copy.dat" << listFile(withDish(DietSections, 2, toast), "Diet copy.dat")
        << "Diet copy"
        << "Diet copy.dat" << true;
    QTest::newRow("duplicate, Lunch changed, cancelled")
        << "duplicate" << false << 2 << Cancel << none << QByteArray() << "Diet"
        << "Diet.dat" << false;
    // A name typed without an extension gets ".dat", so Spare becomes Spare.dat.
    QTest::newRow("duplicate, nothing changed after an earlier change")
        << "duplicate" << true << -1 << "Spare"
        << "Spare.dat" << listFile(DietSections, "Spare.dat") << "Spare"
        << "Spare.dat" << true;
}

void TestCommit::commitKinds()
{
    QFETCH(QString, command);
    QFETCH(bool, changedEarlier);
    QFETCH(int, editedMeal);
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, chooser);
    QFETCH(QString, dietfile);
    QFETCH(bool, marked);

    // The expected entries are the current ones plus the written file, if it is new.
    QStringList filesAfter = dataFiles();
    if (!written.isEmpty() && !filesAfter.contains(written)) {
        filesAfter << written;
        filesAfter.sort();
    }
    // Kept, stale line included, to show that Diet.dat is untouched unless it is the file written.
    const QByteArray dietBefore = readAll(m_home->dataFile(QStringLiteral("Diet.dat")));

    QVERIFY(!m_planner->list().DietFileChanged());
    if (changedEarlier)
        m_planner->list().markChanged();
    runCommand(command);
    if (editedMeal >= 0)
        addDish(editedMeal, QStringLiteral("Toast"), QStringLiteral("3"), QStringLiteral("4"));
    // A null answer means no name dialog is expected, so any modal window is refused and flagged;
    // an empty answer still answers one.
    if (answer.isNull())
        refuseAnyDialog();
    else
        answerNameDialog(answer);
    pressOK();

    // The editor closes only after the queued dialog work, hence the retrying compare.
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
    QVERIFY(!m_unexpectedDialog);
    QCOMPARE(m_home->messages, QStringList());
    QCOMPARE(dataFiles(), filesAfter);
    if (!written.isEmpty())
        QCOMPARE(readAll(m_home->dataFile(written)), bytes);
    if (written != u"Diet.dat")
        QCOMPARE(readAll(m_home->dataFile(QStringLiteral("Diet.dat"))), dietBefore);
    QCOMPARE(m_planner->pmBook->currentText(), chooser);
    QCOMPARE(m_planner->list().dietfile(), dietfile);
    QVERIFY(m_planner->AfterStart);

    // The planner mirrors the list it now names: freshly loaded after a
    // switch, as the write-backs left it after a plain save, and reloaded from
    // its file after an abandoned visit.
    const QByteArray mirrored =
        written.isEmpty() ? listFile(DietSections, "Diet.dat") : readAll(m_home->dataFile(written));
    QCOMPARE(popupNames(), namesIn(mirrored));
    // After a switch, or after an abandoned visit, every popup is back on its meal-name row.
    if (written != u"Diet.dat") {
        for (int m = 0; m < MealCount; ++m)
            QCOMPARE(m_planner->pm(m)->currentIndex(), 0);
    }
    QCOMPARE(m_planner->list().DietFileChanged(), marked);
}

// The first OK saves Diet.dat and marks the list changed, so a second OK with no edit writes it
// again; overwriting the file with Stale in between shows that rewrite.
void TestCommit::okAgainRewrites()
{
    runCommand(QStringLiteral("edit"));
    addDish(2, QStringLiteral("Toast"), QStringLiteral("3"), QStringLiteral("4"));
    pressOK();
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
    const QByteArray saved = readAll(m_home->dataFile(QStringLiteral("Diet.dat")));
    QVERIFY(writeAll(m_home->dataFile(QStringLiteral("Diet.dat")), Stale));

    runCommand(QStringLiteral("edit"));
    pressOK();
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
    QCOMPARE(readAll(m_home->dataFile(QStringLiteral("Diet.dat"))), saved);
}

void TestCommit::offeredNames_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dietfile");
    QTest::addColumn<QString>("offered");

    // A new list offers the current file's name before ".dat" plus " dish list.dat". A copy offers
    // the part before the first dot plus " copy.dat", so "Vol. 2 lunches.dat" offers "Vol
    // copy.dat".
    QTest::newRow("new list") << "new"
                              << "Diet.dat"
                              << "Diet dish list.dat";
    QTest::newRow("copy") << "duplicate"
                          << "Diet dish list.dat"
                          << "Diet dish list copy.dat";
    QTest::newRow("copy stops at the first dot") << "duplicate"
                                                 << "Vol. 2 lunches.dat"
                                                 << "Vol copy.dat";
}

void TestCommit::offeredNames()
{
    QFETCH(QString, command);
    QFETCH(QString, dietfile);
    QFETCH(QString, offered);

    loadPlanner(dietfile, listFile(DietSections, dietfile.toUtf8()));
    m_planner->list().markChanged();
    runCommand(command);
    // Cancelled, because only the offered name is compared.
    answerNameDialog(Cancel);
    pressOK();
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
    QCOMPARE(m_offered, offered);
}

void TestCommit::enteredNames_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("chooser");

    // The file gets ".dat" unless the name already ends in it, in any case. The chooser shows the
    // name with its first ".dat" removed, wherever it stands: "Low.dat carb.dat" shows as "Low
    // carb.dat", and "Low carb.txt.dat" as "Low carb.txt".
    QTest::newRow("no extension") << "Low carb"
                                  << "Low carb.dat"
                                  << "Low carb";
    QTest::newRow("extension") << "Low carb.dat"
                               << "Low carb.dat"
                               << "Low carb";
    QTest::newRow("extension in capitals") << "Low carb.DAT"
                                           << "Low carb.DAT"
                                           << "Low carb";
    QTest::newRow("other extension") << "Low carb.txt"
                                     << "Low carb.txt.dat"
                                     << "Low carb.txt";
    QTest::newRow(".dat inside the name") << "Low.dat carb"
                                          << "Low.dat carb.dat"
                                          << "Low carb.dat";
}

void TestCommit::enteredNames()
{
    QFETCH(QString, entered);
    QFETCH(QString, file);
    QFETCH(QString, chooser);

    // Cleared so that the check below shows the commit itself sets FileChanged.
    m_planner->FileChanged = false;
    runCommand(QStringLiteral("new"));
    answerNameDialog(entered);
    pressOK();
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
    QCOMPARE(readAll(m_home->dataFile(file)), listFile(EmptySections, file.toUtf8()));
    QVERIFY(m_planner->FileChanged);
    // Diet.dat, Other.dat and the new file.
    QCOMPARE(dataFiles().size(), 3);
    QCOMPARE(m_planner->pmBook->currentText(), chooser);
    // The new list is the one loaded, whatever its extension looks like.
    QCOMPARE(m_home->messages, QStringList());
    QVERIFY(m_planner->list().dietfile().compare(file, Qt::CaseInsensitive) == 0);
    QVERIFY(QFileInfo::exists(m_home->dataFile(m_planner->list().dietfile())));
    for (int m = 0; m < MealCount; ++m) {
        // The new list has no dishes, so each popup holds only its meal-name row.
        QCOMPARE(m_planner->pm(m)->count(), 1);
        QCOMPARE(m_planner->pm(m)->currentIndex(), 0);
    }
}

void TestCommit::existingNameIsReplacedOnlyWhenAgreed_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("agree");

    // Every row enters a name whose file already exists. Only the last row needs its file made
    // here; Other.dat and Diet.dat come from init.
    QTest::newRow("another list, No") << "new"
                                      << "Other"
                                      << "Other.dat" << false;
    QTest::newRow("another list, Yes") << "new"
                                       << "Other"
                                       << "Other.dat" << true;
    QTest::newRow("the current list, No") << "duplicate"
                                          << "Diet.dat"
                                          << "Diet.dat" << false;
    QTest::newRow("the offered new name, No") << "new"
                                              << "Diet dish list.dat"
                                              << "Diet dish list.dat" << false;
}

void TestCommit::existingNameIsReplacedOnlyWhenAgreed()
{
    QFETCH(QString, command);
    QFETCH(QString, entered);
    QFETCH(QString, file);
    QFETCH(bool, agree);

    if (file == u"Diet dish list.dat")
        QVERIFY(writeAll(m_home->dataFile(file), "Breakfast\nend\n"));
    const QByteArray before = readAll(m_home->dataFile(file));
    // Refills the chooser so it has a row for each file now present, then selects Diet's row with
    // AfterStart cleared so that the selection loads nothing.
    const QStringList rowsBefore = m_planner->refillChooserRows();
    m_planner->AfterStart = false;
    m_planner->pmBook->setCurrentIndex(chooserRowFor(rowsBefore, m_planner->list().dietfile()));
    m_planner->AfterStart = true;
    QStringList questions;
    setQuestionHook([&](const QString &question, const QString &) {
        questions << question;
        return agree;
    });

    m_planner->list().markChanged();
    runCommand(command);
    answerNameDialog(entered);
    pressOK();

    // Exactly one question, naming the file by its chooser text.
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.first().contains(chooserRowText(file)), qPrintable(questions.first()));
    // Yes replaces the file with the new, empty list named after itself. No leaves the file, the
    // editor and the current list as they were, with no message.
    if (agree) {
        QTRY_COMPARE(frmEditDish::existing(), nullptr);
        QCOMPARE(readAll(m_home->dataFile(file)), listFile(EmptySections, file.toUtf8()));
        QCOMPARE(m_planner->list().dietfile(), file);
        return;
    }
    QCOMPARE(readAll(m_home->dataFile(file)), before);
    QCOMPARE(frmEditDish::existing(), m_editor);
    QVERIFY(m_editor->isVisible());
    QCOMPARE(m_planner->list().dietfile(), QStringLiteral("Diet.dat"));
    QCOMPARE(m_planner->pmBook->currentText(), QStringLiteral("Diet"));
    QCOMPARE(m_home->messages, QStringList());
}

void TestCommit::nameOutsideDataFolderIsRefused_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("rule");
    // Each row gives a name and the reason the refusal message must contain.
    const QString separator = QStringLiteral("it contains a path separator");
    QTest::newRow("slash") << "../Diet" << separator;
    QTest::newRow("folder and name") << "sub/Morning" << separator;
    QTest::newRow("backslash") << "a\\b" << separator;
    QTest::newRow("dot") << "."
                         << "\".\" is the folder itself";
    QTest::newRow("dot dot") << ".."
                             << "\"..\" is the folder above";
    // Built with QChar(0), since a string literal would end at the NUL.
    QTest::newRow("NUL") << QStringLiteral("Morn") + QChar(0) + QStringLiteral("ing")
                         << "it contains a NUL character";
    const QString control = QStringLiteral("it contains a line break or another control character");
    QTest::newRow("line feed, as pasted") << "Morning\n" << control;
    QTest::newRow("carriage return") << "Morn\ring" << control;
    QTest::newRow("TAB") << "Morn\ting" << control;
    QTest::newRow("line separator") << QStringLiteral("Morn") + QChar(0x2028) << control;
}

void TestCommit::nameOutsideDataFolderIsRefused()
{
    QFETCH(QString, entered);
    QFETCH(QString, rule);
    const QStringList filesBefore = dataFiles();
    // The home's root is listed too, so a name such as "../Diet" cannot have written beside the
    // data folder unnoticed.
    const QStringList homeBefore = QDir(m_home->root()).entryList(QDir::AllEntries);

    runCommand(QStringLiteral("new"));
    answerNameDialog(entered);
    pressOK();

    // One "Sorry, " message, no file anywhere, and the editor stays open for another try.
    QCOMPARE(m_home->messages.size(), 1);
    const QString &message = m_home->messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("Sorry, ")), qPrintable(message));
    QVERIFY2(message.contains(rule), qPrintable(message));
    QCOMPARE(dataFiles(), filesBefore);
    QCOMPARE(QDir(m_home->root()).entryList(QDir::AllEntries), homeBefore);
    QCOMPARE(frmEditDish::existing(), m_editor);
    QCOMPARE(m_planner->list().dietfile(), QStringLiteral("Diet.dat"));
    QCOMPARE(m_planner->pmBook->currentText(), QStringLiteral("Diet"));
}

void TestCommit::unusualNamesArePassedOn_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("file");
    // Odd names that stay inside the data folder are used as typed, spaces kept, with ".dat"
    // appended.
    QTest::newRow("spaces only") << "   "
                                 << "   .dat";
    QTest::newRow("dot dot between spaces") << " .. "
                                            << " .. .dat";
    QTest::newRow("dots inside") << "a..b"
                                 << "a..b.dat";
    QTest::newRow("leading dot") << ".hidden"
                                 << ".hidden.dat";
}

void TestCommit::unusualNamesArePassedOn()
{
    QFETCH(QString, entered);
    QFETCH(QString, file);

    runCommand(QStringLiteral("new"));
    answerNameDialog(entered);
    pressOK();
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
    QCOMPARE(m_home->messages, QStringList());
    QCOMPARE(readAll(m_home->dataFile(file)), listFile(EmptySections, file.toUtf8()));
    QCOMPARE(m_planner->list().dietfile(), file);
}

void TestCommit::failedWriteKeepsEverything_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("blocked");

    // Folders stand where the file would go: no write can replace them, even
    // for a user who may write anywhere.
    QTest::newRow("new list onto a folder") << "new"
                                            << "Taken"
                                            << "Taken.dat";
    // An empty entry, since edit asks for no name.
    QTest::newRow("current list turned into a folder") << "edit"
                                                       << ""
                                                       << "Diet.dat";
    // 252 x's plus ".dat" make 256 characters, one past the 255-byte name limit of common Linux
    // file systems.
    QTest::newRow("name too long for the file system") << "new" << QString(252, u'x') << "";
}

void TestCommit::failedWriteKeepsEverything()
{
    QFETCH(QString, command);
    QFETCH(QString, entered);
    QFETCH(QString, blocked);

    // The blocked name becomes a folder holding a file, so the write meets a folder that is not
    // empty.
    if (!blocked.isEmpty()) {
        const QString folder = m_home->dataFile(blocked);
        QFile::remove(folder);
        QVERIFY(writeAll(folder + QStringLiteral("/keep"), "kept"));
    }
    const QStringList filesBefore = dataFiles();
    // Init leaves two chooser rows; they must survive the failed commit unchanged.
    const QStringList rowsBefore{m_planner->pmBook->itemText(0), m_planner->pmBook->itemText(1)};
    // Every question is answered Yes, so only the failing write can stop the commit.
    setQuestionHook([](const QString &, const QString &) { return true; });

    runCommand(command);
    addDish(1, QStringLiteral("Toast"), QStringLiteral("3"), QStringLiteral("4"));
    if (command == u"new")
        answerNameDialog(entered);
    pressOK();

    QCOMPARE(m_home->messages.size(), 1);
    const QString &message = m_home->messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("Sorry, ")), qPrintable(message));
    // The message must give a reason after ": ".
    QVERIFY2(message.contains(QStringLiteral(": ")) && !message.endsWith(QStringLiteral(": ")),
             qPrintable(message));
    QCOMPARE(dataFiles(), filesBefore);
    if (!blocked.isEmpty())
        QCOMPARE(readAll(m_home->dataFile(blocked) + QStringLiteral("/keep")), QByteArray("kept"));
    QCOMPARE(frmEditDish::existing(), m_editor);
    QCOMPARE(m_planner->pmBook->count(), 2);
    QCOMPARE((QStringList{m_planner->pmBook->itemText(0), m_planner->pmBook->itemText(1)}),
             rowsBefore);
    QCOMPARE(m_planner->pmBook->currentText(), QStringLiteral("Diet"));
    QCOMPARE(m_planner->list().dietfile(), QStringLiteral("Diet.dat"));
}

void TestCommit::commandSequences_data()
{
    // A space-separated script. new, edit and duplicate run commands; addN adds Toast to meal N;
    // meal0 turns the editor to page 0; ok presses OK, with "=name" answering the name dialog;
    // close=discard and close=cancel answer the close question.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("questions");   // "Discard your changes ..." asked
    QTest::addColumn<QByteArray>("diet"); // Diet.dat afterwards; empty: untouched
    QTest::addColumn<QString>("made");    // the one other file written, if any
    QTest::addColumn<QByteArray>("madeBytes");
    QTest::addColumn<QString>("dietfile");

    const QByteArray untouched;
    const QByteArray lunchToast = listFile(withDish(DietSections, 2, "Toast\t3\t4"), "Diet.dat");
    const QByteArray freshSnack = listFile(withDish(EmptySections, 1, "Toast\t3\t4"), "Fresh.dat");
    const QString none;
    const QString diet = QStringLiteral("Diet.dat");

    // A new list given up for another command, or by its close button or a
    // cancelled name, never reaches a file.
    QTest::newRow("new, edit while open, OK")
        << "new add0 edit ok" << 0 << untouched << none << QByteArray() << diet;
    QTest::newRow("new, duplicate while open, named")
        << "new add0 duplicate ok=Copy" << 0 << untouched << "Copy.dat"
        << listFile(DietSections, "Copy.dat") << "Copy.dat";
    QTest::newRow("new, edit while open, Lunch changed, OK")
        << "new add0 edit add2 ok" << 0 << lunchToast << none << QByteArray() << diet;
    QTest::newRow("new, duplicate while open, Lunch changed, named")
        << "new add0 duplicate add2 ok=Copy" << 0 << untouched << "Copy.dat"
        << listFile(withDish(DietSections, 2, "Toast\t3\t4"), "Copy.dat") << "Copy.dat";
    QTest::newRow("new, closed, later edit and OK")
        << "new add0 close=discard edit ok" << 1 << untouched << none << QByteArray() << diet;
    // The page written back is still dropped on discard; only the later Lunch change reaches
    // Diet.dat.
    QTest::newRow("new, page written back, closed, later Lunch changed")
        << "new add0 meal0 close=discard edit add2 ok" << 1 << lunchToast << none << QByteArray()
        << diet;
    QTest::newRow("new without typing, closed: nothing to ask")
        << "new close edit ok" << 0 << untouched << none << QByteArray() << diet;
    QTest::newRow("new, cancelled name, another new list")
        << "new add0 ok=<Escape> new add1 ok=Fresh" << 0 << untouched << "Fresh.dat" << freshSnack
        << "Fresh.dat";
    QTest::newRow("new, edit, new again while open")
        << "new add0 edit new add1 ok=Fresh" << 0 << untouched << "Fresh.dat" << freshSnack
        << "Fresh.dat";
    QTest::newRow("edit, new while open, cancelled name, later edit and OK")
        << "edit add2 new ok=<Escape> edit ok" << 0 << untouched << none << QByteArray() << diet;
    QTest::newRow("saved, then a new list cancelled, then OK again")
        << "edit add2 ok new add0 ok=<Escape> edit ok" << 0 << lunchToast << none << QByteArray()
        << diet;

    // A copy that is not made leaves nothing for the current list.
    QTest::newRow("duplicate, cancelled name, later edit and OK")
        << "duplicate add2 ok=<Escape> edit ok" << 0 << untouched << none << QByteArray() << diet;
    QTest::newRow("duplicate, empty name, later edit and OK")
        << "duplicate add2 ok= edit ok" << 0 << untouched << none << QByteArray() << diet;
    QTest::newRow("duplicate, closed, later edit and OK")
        << "duplicate add2 meal0 close=discard edit ok" << 1 << untouched << none << QByteArray()
        << diet;
    // Edit while a copy is open takes the copy's edits as the current list's, so OK saves Lunch's
    // Toast to Diet.dat.
    QTest::newRow("duplicate, then edit while open: the edits are the list's")
        << "duplicate add2 edit ok" << 0 << lunchToast << none << QByteArray() << diet;

    // The close button's question.
    QTest::newRow("edit, close cancelled, OK saves")
        << "edit add2 close=cancel ok" << 1 << lunchToast << none << QByteArray() << diet;
    // Two close questions: the first cancelled, the second discarded.
    QTest::newRow("edit, close cancelled, then discarded")
        << "edit add2 close=cancel close=discard edit ok" << 2 << untouched << none << QByteArray()
        << diet;
    QTest::newRow("edit without change, closed: nothing to ask")
        << "edit close edit ok" << 0 << untouched << none << QByteArray() << diet;
}

// Any order of the Dishes commands, OK, the name dialog's answers and the
// close button: the planner holds either the current list's file or the open
// visit's edits, and only a visit that writes its file leaves anything.
void TestCommit::commandSequences()
{
    QFETCH(QString, steps);
    QFETCH(int, questions);
    QFETCH(QByteArray, diet);
    QFETCH(QString, made);
    QFETCH(QByteArray, madeBytes);
    QFETCH(QString, dietfile);

    const QString dietPath = m_home->dataFile(QStringLiteral("Diet.dat"));
    const QByteArray dietBefore = readAll(dietPath);
    const QByteArray otherBefore = readAll(m_home->dataFile(QStringLiteral("Other.dat")));
    // The expected entries are the current ones plus the one made, if any.
    QStringList filesAfter = dataFiles();
    if (!made.isEmpty())
        filesAfter << made;
    filesAfter.sort();
    int asked = 0;
    bool discard = false;
    // Counts only the discard question; every question gets the answer of the latest close step,
    // No until one says discard.
    setQuestionHook([&](const QString &question, const QString &) {
        if (question == u"Discard your changes to this dish list?")
            ++asked;
        return discard;
    });

    for (const QString &step : steps.split(u' ')) {
        // The text after '=' is the answer, empty both for "ok" and for "ok="; the '=' itself
        // tells them apart below.
        const QString answer = step.section(u'=', 1);
        if (step == u"new" || step == u"edit" || step == u"duplicate") {
            runCommand(step == u"duplicate" ? QStringLiteral("dup") : step);
        } else if (step.startsWith(u"add")) {
            addDish(step.mid(3).toInt(), QStringLiteral("Toast"), QStringLiteral("3"),
                    QStringLiteral("4"));
        } else if (step == u"meal0") {
            m_editor->pmMeal->setCurrentIndex(0);
        } else if (step.startsWith(u"ok")) {
            if (step.contains(u'='))
                answerNameDialog(answer);
            else
                refuseAnyDialog();
            pressOK();
            QTRY_COMPARE(frmEditDish::existing(), nullptr);
        } else if (step.startsWith(u"close")) {
            // Set before closing, so the question the close asks gets this answer.
            discard = answer == u"discard";
            m_editor->close();
            // Cancel keeps the editor open and visible; discard, or a close with nothing to ask,
            // lets it close.
            if (answer == u"cancel") {
                QCOMPARE(frmEditDish::existing(), m_editor);
                QVERIFY(m_editor->isVisible());
            } else {
                QTRY_COMPARE(frmEditDish::existing(), nullptr);
            }
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    QVERIFY(!m_unexpectedDialog);
    QCOMPARE(asked, questions);
    QCOMPARE(m_home->messages, QStringList());
    QCOMPARE(dataFiles(), filesAfter);
    QCOMPARE(readAll(dietPath), diet.isEmpty() ? dietBefore : diet);
    QCOMPARE(readAll(m_home->dataFile(QStringLiteral("Other.dat"))), otherBefore);
    if (!made.isEmpty())
        QCOMPARE(readAll(m_home->dataFile(made)), madeBytes);
    QCOMPARE(m_planner->list().dietfile(), dietfile);
    QCOMPARE(m_planner->pmBook->currentText(), chooserRowText(dietfile));
    // Whatever the steps, the popups show the dishes of the file now current.
    QCOMPARE(popupNames(), namesIn(readAll(m_home->dataFile(dietfile))));
}

// The list's file gone during the visit: the planner still gets back what it
// held when the visit began, not the abandoned list.
void TestCommit::abandonedVisitWithoutItsFile()
{
    // Yes to every question, so closing the changed new list discards it.
    setQuestionHook([](const QString &, const QString &) { return true; });
    runCommand(QStringLiteral("new"));
    addDish(0, QStringLiteral("Toast"), QStringLiteral("3"), QStringLiteral("4"));
    // Removed while the editor is open, so the planner cannot reload Diet from its file.
    QVERIFY(QFile::remove(m_home->dataFile(QStringLiteral("Diet.dat"))));
    m_editor->close();
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
    QCOMPARE(popupNames(), namesIn(listFile(DietSections, "Diet.dat")));
    // Row 0 of each popup is the meal's label as the planner shows it.
    const QStringList rows0{"Breakfast", "Snack 1", "Lunch", "Snack 2", "Dinner", "Side Dish"};
    for (int m = 0; m < MealCount; ++m)
        QCOMPARE(m_planner->pm(m)->itemText(0), rows0[m]);
    QVERIFY(!m_planner->list().DietFileChanged());

    runCommand(QStringLiteral("edit"));
    refuseAnyDialog();
    pressOK();
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
    // OK on an unchanged edit must not bring the removed file back.
    QVERIFY(!QFileInfo::exists(m_home->dataFile(QStringLiteral("Diet.dat"))));
}

// Quitting closes the editor after the planner: nothing is asked then, and
// nothing of the visit is written.
void TestCommit::quitWithChangedEditor_data()
{
    QTest::addColumn<bool>("discard");
    QTest::newRow("discard quits") << true;
    QTest::newRow("cancel keeps every window") << false;
}

// Quitting is a way of closing the editor, so unsaved edits are asked about
// first; either answer leaves the list's file as it was.
void TestCommit::quitWithChangedEditor()
{
    QFETCH(bool, discard);
    QStringList questions;
    setQuestionHook([&](const QString &question, const QString &) {
        questions << question;
        return discard;
    });
    const QByteArray dietBefore = readAll(m_home->dataFile(QStringLiteral("Diet.dat")));
    // Shown so that quitting has a visible planner to hide.
    m_planner->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_planner.get()));
    runCommand(QStringLiteral("edit"));
    addDish(2, QStringLiteral("Toast"), QStringLiteral("3"), QStringLiteral("4"));
    m_editor->pmMeal->setCurrentIndex(0);
    auto *quit = m_planner->findChild<QAction *>(QStringLiteral("FileQuit"));
    QVERIFY(quit);
    // Quit through the File menu's action, as a user would.
    quit->trigger();
    QCOMPARE(questions, QStringList{QStringLiteral("Discard your changes to this dish list?")});
    if (discard) {
        QTRY_COMPARE(frmEditDish::existing(), nullptr);
        QVERIFY(!m_planner->isVisible());
    } else {
        QVERIFY(frmEditDish::existing());
        QVERIFY(frmEditDish::existing()->isVisible());
        QVERIFY(m_planner->isVisible());
    }
    // Neither answer writes the Lunch edit to Diet.dat.
    QCOMPARE(readAll(m_home->dataFile(QStringLiteral("Diet.dat"))), dietBefore);
}

void TestCommit::exactAmountsAreWrittenBack()
{
    // Amounts such as 12.345 and 0.04 must come back exactly as read, not as rounded numbers.
    const QByteArray exact = "Breakfast\n"
                             "Eggs\t0.25\t12.345\n"
                             "Ham\t0.04\t1.96\n"
                             "Snack1\nLunch\nSnack2\nSupper\nSide dish\nend\nDiet.dat\n";
    loadPlanner(QStringLiteral("Diet.dat"), exact);
    runCommand(QStringLiteral("edit"));
    m_editor->pmMeal->setCurrentIndex(1);
    // Index 1 is Breakfast; the empty dish added is written as "\t0\t0" after Ham, and the change
    // makes OK rewrite the file.
    m_editor->pbAdd->click();
    refuseAnyDialog();
    pressOK();
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
    QCOMPARE(readAll(m_home->dataFile(QStringLiteral("Diet.dat"))),
             QByteArray("Breakfast\n"
                        "Eggs\t0.25\t12.345\n"
                        "Ham\t0.04\t1.96\n"
                        "\t0\t0\n"
                        "Snack1\nLunch\nSnack2\nSupper\nSide dish\nend\nDiet.dat\n"));
}

void TestCommit::seventyFiveDishesAreSaved()
{
    runCommand(QStringLiteral("new"));
    // Index 3 is Lunch, meal 2.
    m_editor->pmMeal->setCurrentIndex(3);
    for (int k = 0; k < 75; ++k)
        m_editor->pbAdd->click();
    answerNameDialog(QStringLiteral("Big"));
    pressOK();
    QTRY_COMPARE(frmEditDish::existing(), nullptr);

    Sections sections = EmptySections;
    // Each of the 75 empty dishes is written as "\t0\t0".
    for (int k = 0; k < 75; ++k)
        sections[2].append("\t0\t0");
    QCOMPARE(readAll(m_home->dataFile(QStringLiteral("Big.dat"))), listFile(sections, "Big.dat"));
    // The planner's list holds all 75 after the save as well.
    QCOMPARE(m_planner->list().dishCount(2), 75);
}

QTEST_MAIN(TestCommit)
#include "tst_commit.moc"
