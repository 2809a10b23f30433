/*
 * Qt Test suite for the planner window's menu bar, run against a fresh planner that init builds
 * through PlannerFixture before every test function. That planner's breakfast holds Eggs and
 * Yoghurt and meal 4 holds Steak, its list is named Mine.dat, and the clipboard starts empty.
 * Tests find actions by object name through item(), fire them by trigger() or by key clicks on a
 * focused widget, then check the window, the dish editor, the clipboard, the prefs file or the
 * exported CSV. Data-driven tests pair a _data slot that adds rows with a slot that reads them
 * through QFETCH; several use the row's tag as the action's object name. cleanup hides the splash
 * and tears the fixture down.
 */
#include "planner/frmMain.h"

#include "PlannerFixture.h"
#include "days/DaysDialogs.h"
#include "days/frmDays.h"
#include "editor/frmEditDish.h"
#include "model/day/DiaryReport.h"
#include "model/files/NumberText.h"
#include "splash/frmSplash.h"
#include "widgets/SaveDialog.h"
#include "widgets/myLib.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPointer>
#include <QTableWidget>

#include <memory>

// The menu bar: its items, the Edit commands on the focused text field, and
// the commands that reach the planner.
class TestMenus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void menuBarLayout();
    void items_data();
    void items();
    void everyItemHasItsOwnAccessLetter();
    void shortcutsClashWithNone();
    void dishesItemsEnabledWithoutDishes();

    void quitShortcutClosesWindow_data();
    void quitShortcutClosesWindow();
    void quitClosesOtherWindows();
    void quitShortcutFromEditor_data();
    void quitShortcutFromEditor();
    void aboutShowsSplash();
    void exportDiaryWithoutTheDaysWindow();

    void editItemsEnabling_data();
    void editItemsEnabling();
    void editCommandsOnTargetField_data();
    void editCommandsOnTargetField();
    void shortcutsInTargetField();
    void editCommandsReachCellEditor();

    void dishesCommands_data();
    void dishesCommands();
    void commandReusesOpenEditor();

private:
    // Returns the action under the menu bar with this object name; when there is none, it records
    // a failure naming it and returns null.
    QAction *item(const char *name) const;
    // Shows the planner and waits until it is the active window, which key shortcuts and focus
    // checks rely on.
    void showActive();
    // Gives the widget keyboard focus and waits until the application reports it as the focus
    // widget.
    void focus(QWidget *widget);

    PlannerFixture m_fixture;
    // A reference to the fixture's planner pointer, not a copy of it, so it follows each
    // newPlanner() call, including the one in dishesItemsEnabledWithoutDishes.
    std::unique_ptr<frmMain> &m_window = m_fixture.planner;
};

void TestMenus::init()
{
    m_fixture.setUp();
    m_fixture.newPlanner();
    DishLists lists;
    // Breakfast is list 0. Its popup's row 1 is Eggs with 5 g carbohydrate, which the over/under
    // checks below rely on: with the default target of 20, row 1 gives an over/under of 5 − 20.
    lists[0] = {{"Eggs", 5.0f, 20.0f}, {"Yoghurt", 8.0f, 9.0f}};
    lists[4] = {{"Steak", 0.0f, 50.0f}};
    m_window->list().append(lists);
    // The list's file name, which the quit tests expect on the third line of the prefs file.
    m_window->list().startWith(QStringLiteral("Mine.dat"));
    // An empty clipboard keeps Paste disabled unless a test puts text there itself.
    QApplication::clipboard()->clear();
}

void TestMenus::cleanup()
{
    // The splash comes from frmSplash::instance() and is not torn down with the planner, so a
    // splash shown by About would otherwise stay visible into the next test.
    frmSplash::instance()->hide();
    m_fixture.tearDown();
}

QAction *TestMenus::item(const char *name) const
{
    // findChild searches recursively, so actions inside the File, Edit and Dishes menus are found
    // from the menu bar.
    auto *action = m_window->menuBar()->findChild<QAction *>(QLatin1StringView(name));
    if (!action)
        QTest::qFail(name, __FILE__, __LINE__);
    return action;
}

void TestMenus::showActive()
{
    // QVERIFY in a helper ends only the helper when it fails, recording the failure for the
    // running test.
    QVERIFY(m_fixture.showActive());
}

void TestMenus::focus(QWidget *widget)
{
    widget->setFocus();
    // Focus changes arrive through the event loop, so the comparison is retried until it holds or
    // times out.
    QTRY_COMPARE(QApplication::focusWidget(), widget);
}

void TestMenus::menuBarLayout()
{
    QMenuBar *bar = m_window->menuBar();
    QCOMPARE(bar->objectName(), QStringLiteral("MenuBar1"));
    // One entry per top-level menu in menu-bar order: the menu's object name, then its actions'
    // object names in order. Separators appear here under their UntitledMenu names.
    const QList<std::pair<QString, QStringList>> expected{
        {"FileMenu",
         {"About", "UntitledMenu2", "FileReopenLastDay", "FilePrintDay", "FileSaveDayasPDF",
          "UntitledMenu3", "FileDays", "FileKeepDayAs", "FileExportDiaryasCSV", "UntitledMenu5",
          "FileQuit"}},
        {"EditMenu",
         {"EditUndo", "UntitledMenu1", "EditCut", "EditCopy", "EditPaste", "EditClear",
          "UntitledMenu0", "EditSelectAll", "UntitledMenu4", "EditCopyDay", "UntitledMenu7",
          "EditTargets", "EditTargetsForWeekday"}},
        {"DishesMenu",
         {"DishesEditdishlist", "DishesDuplicatelist", "DishesNewdishlist",
          "DishesPlantherestoftheday", "UntitledMenu6", "DishesNewDishfromFoodTable",
          "DishesImportDishes", "DishesExportDishList"}},
    };
    // The menu bar's own actions are the menu titles; each one must carry a QMenu for the
    // comparison below.
    const QList<QAction *> menus = bar->actions();
    QCOMPARE(menus.size(), expected.size());
    for (qsizetype i = 0; i < menus.size(); ++i) {
        QMenu *menu = menus[i]->menu();
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), expected[i].first);
        QStringList items;
        for (QAction *action : menu->actions())
            items << action->objectName();
        QCOMPARE(items, expected[i].second);
    }
    // Only these two entries are also checked to be real separators; the list above checks the
    // rest by name alone.
    for (const char *separator : {"UntitledMenu0", "UntitledMenu1"})
        QVERIFY(item(separator)->isSeparator());
    // These menu roles let Qt move About and Quit into the application menu on platforms that have
    // one.
    QCOMPARE(item("About")->menuRole(), QAction::AboutRole);
    QCOMPARE(item("FileQuit")->menuRole(), QAction::QuitRole);
}

void TestMenus::items_data()
{
    // A row's tag is the object name. An empty menu column marks a top-level menu, which is looked
    // up as a QMenu and checked through its title action.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    const auto row = [](const char *name, const char *menu, const char *text,
                        const char *shortcut) {
        QTest::newRow(name) << QString::fromLatin1(menu) << QString::fromLatin1(text)
                            << QString::fromLatin1(shortcut);
    };
    // Shortcuts are written in portable text, so "Ctrl+Q" is parsed the same way on every
    // platform; an empty shortcut means the item must have none.
    row("FileMenu", "", "&File", "");
    row("About", "FileMenu", "&About ...", "");
    row("FileExportDiaryasCSV", "FileMenu", "&Export Diary as CSV...", "");
    row("FileQuit", "FileMenu", "&Quit", "Ctrl+Q");
    row("EditMenu", "", "&Edit", "");
    row("EditUndo", "EditMenu", "&Undo", "Ctrl+Z");
    row("EditCut", "EditMenu", "Cu&t", "Ctrl+X");
    row("EditCopy", "EditMenu", "&Copy", "Ctrl+C");
    row("EditPaste", "EditMenu", "&Paste", "Ctrl+V");
    row("EditClear", "EditMenu", "C&lear", "");
    row("EditSelectAll", "EditMenu", "Select &All", "Ctrl+A");
    row("EditTargets", "EditMenu", "Tar&gets...", "Ctrl+Shift+T");
    row("EditTargetsForWeekday", "EditMenu", "Make Targets the &Weekday's", "");
    row("DishesMenu", "", "&Dishes", "");
    row("DishesEditdishlist", "DishesMenu", "&Edit dish list", "");
    row("DishesDuplicatelist", "DishesMenu", "&Duplicate list", "");
    row("DishesNewdishlist", "DishesMenu", "&New dish list", "");
    row("DishesPlantherestoftheday", "DishesMenu", "&Plan the rest of the day...", "Ctrl+Shift+D");
    row("DishesNewDishfromFoodTable", "DishesMenu", "New Dish from &Food Table...", "");
    row("DishesImportDishes", "DishesMenu", "&Import Dishes...", "");
    row("DishesExportDishList", "DishesMenu", "E&xport Dish List...", "");
}

void TestMenus::items()
{
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    // The data tag doubles as the object name being checked.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QAction *action = nullptr;
    if (menu.isEmpty()) {
        auto *found = m_window->menuBar()->findChild<QMenu *>(name);
        QVERIFY(found);
        action = found->menuAction();
    } else {
        action = item(qPrintable(name));
        QVERIFY(action);
        // An item's parent must be the QMenu named in the row, so an item moved to another menu
        // fails here.
        QCOMPARE(action->parent()->objectName(), menu);
    }
    QCOMPARE(action->text(), text);
    // An empty string makes an empty QKeySequence, so rows without a shortcut also prove that none
    // was set.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut, QKeySequence::PortableText));
}

void TestMenus::shortcutsClashWithNone()
{
    // The items that stand for one of Qt's standard commands use its keys;
    // every other key belongs to one item and to no standard command, so that
    // a field or a dialog never takes it first.
    const QHash<QString, QKeySequence::StandardKey> standard{
        {"EditUndo", QKeySequence::Undo},           {"EditCut", QKeySequence::Cut},
        {"EditCopy", QKeySequence::Copy},           {"EditPaste", QKeySequence::Paste},
        {"EditSelectAll", QKeySequence::SelectAll}, {"FileQuit", QKeySequence::Quit},
        {"FilePrintDay", QKeySequence::Print},      {"FileSaveDayasPDF", QKeySequence::SaveAs},
    };
    // Every StandardKey value is walked, and keyBindings() gives that key's bindings on the
    // running platform, so the check follows the platform's own key map.
    const QMetaEnum keys = QMetaEnum::fromType<QKeySequence::StandardKey>();
    QHash<QKeySequence, QString> owners;
    // Top-level menu actions are included too; an empty shortcut is skipped, and the owners hash
    // catches two items that share a non-empty one.
    for (QAction *action : m_window->menuBar()->findChildren<QAction *>()) {
        const QKeySequence shortcut = action->shortcut();
        if (shortcut.isEmpty())
            continue;
        const QString name = action->objectName();
        QVERIFY2(!owners.contains(shortcut),
                 qPrintable(name + QStringLiteral(" shares its keys with ") + owners[shortcut]));
        owners.insert(shortcut, name);
        for (int k = 0; k < keys.keyCount(); ++k) {
            const auto key = QKeySequence::StandardKey(keys.value(k));
            // An item is allowed the bindings of its own standard command only; every other
            // standard key must not produce its shortcut.
            if (standard.value(name, QKeySequence::UnknownKey) == key)
                continue;
            QVERIFY2(!QKeySequence::keyBindings(key).contains(shortcut),
                     qPrintable(name + QStringLiteral(" has the keys of ") + keys.key(k)));
        }
    }
    // Ctrl+Shift+Y must belong to some menu-bar item even though no row of items_data names it.
    QVERIFY(owners.contains(QKeySequence(QStringLiteral("Ctrl+Shift+Y"))));
}

void TestMenus::everyItemHasItsOwnAccessLetter()
{
    // The menu bar's titles, then every menu's items: one letter each, marked
    // once, and none twice in the same list.
    QList<std::pair<QString, QList<QAction *>>> lists{
        {QStringLiteral("menu bar"), m_window->menuBar()->actions()}};
    // The three menus found here plus the menu bar's titles give the four lists counted below, so
    // a menu added or removed changes the count.
    for (QMenu *menu : m_window->menuBar()->findChildren<QMenu *>())
        lists.append({menu->objectName(), menu->actions()});
    QCOMPARE(lists.size(), 4);
    for (const auto &[list, actions] : lists) {
        QHash<QString, QString> letters;
        for (QAction *action : actions) {
            if (action->isSeparator())
                continue;
            const QString text = action->text();
            const QString where = list + QStringLiteral(": ") + text;
            // "&&" stands for a literal ampersand, so it is removed before counting. Exactly one
            // marker must remain: "Cu&t" counts 1, "&&Cu&t" also counts 1.
            QCOMPARE(QString(text).remove(QStringLiteral("&&")).count(u'&'), 1);
            // The letters are compared as the shortcut Qt derives from the text, in portable form,
            // so two items clash when Qt would give them the same access key.
            const QKeySequence mnemonic = QKeySequence::mnemonic(text);
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(where));
            const QString letter = mnemonic.toString(QKeySequence::PortableText);
            QVERIFY2(!letters.contains(letter),
                     qPrintable(where + QStringLiteral(" shares its letter with ") +
                                letters.value(letter)));
            letters.insert(letter, text);
        }
    }
}

void TestMenus::dishesItemsEnabledWithoutDishes()
{
    // A planner whose list has no dishes at all.
    m_fixture.newPlanner();
    auto *dishes = m_window->menuBar()->findChild<QMenu *>(QStringLiteral("DishesMenu"));
    const QList<QAction *> commands{dishes->menuAction(), item("DishesEditdishlist"),
                                    item("DishesDuplicatelist"), item("DishesNewdishlist")};
    // Disabling the commands first means only showing the menu can leave them enabled.
    for (QAction *command : commands)
        command->setEnabled(false);

    showActive();
    // Opening the menu is the step under test: afterwards the menu title and its three list
    // commands must be enabled even though the list holds no dishes.
    dishes->popup(QPoint(0, 0));
    QTRY_VERIFY(dishes->isVisible());
    dishes->hide();

    for (QAction *command : commands)
        QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
}

void TestMenus::quitShortcutClosesWindow_data()
{
    QTest::addColumn<bool>("fileChanged");
    QTest::newRow("preferences changed") << true;
    QTest::newRow("nothing changed") << false;
}

void TestMenus::quitShortcutClosesWindow()
{
    QFETCH(bool, fileChanged);
    showActive();
    // Ctrl+Q goes to the focused target field, so the quit shortcut must not be taken by the line
    // edit.
    focus(m_window->efC(0));
    // FileChanged decides whether quitting writes the prefs file: with it set the file has
    // content, otherwise it stays empty.
    m_window->FileChanged = fileChanged;

    QTest::keyClick(m_window->efC(0), Qt::Key_Q, Qt::ControlModifier);

    QTRY_VERIFY(!m_window->isVisible());
    const QByteArray prefs = readAll(myLib::PrefsFile());
    QCOMPARE(prefs.isEmpty(), !fileChanged);
    if (fileChanged) {
        const QList<QByteArray> lines = prefs.split('\n');
        QCOMPARE(lines.value(0), QByteArray("20,80"));
        QCOMPARE(lines.value(2), QByteArray("Mine.dat"));
    }
}

void TestMenus::quitClosesOtherWindows()
{
    showActive();
    // Opens the dish editor, and About shows the splash, so quitting has two other windows to
    // close.
    QVERIFY(m_window->DishesEditdishlist_Action());
    QPointer<frmEditDish> editor = frmEditDish::existing();
    QVERIFY(editor && editor->isVisible());
    QVERIFY(m_window->About_Action());

    item("FileQuit")->trigger();

    // The planner hides as soon as the action returns. The editor may close later, or be deleted,
    // which turns the QPointer null, so it is polled.
    QVERIFY(!m_window->isVisible());
    QTRY_VERIFY(!editor || !editor->isVisible());
    QVERIFY(!frmSplash::instance()->isVisible());
}

void TestMenus::quitShortcutFromEditor_data()
{
    QTest::addColumn<bool>("cellOpen");
    // Ctrl+Q must quit from the editor's window too, whether focus is on its meal popup or in a
    // table cell being edited.
    QTest::newRow("meal popup focused") << false;
    QTest::newRow("cell being edited") << true;
}

void TestMenus::quitShortcutFromEditor()
{
    QFETCH(bool, cellOpen);
    showActive();
    m_window->FileChanged = true;
    QVERIFY(m_window->DishesEditdishlist_Action());
    QPointer<frmEditDish> editor = frmEditDish::existing();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    // Index 1 of the editor's meal popup shows the breakfast list, so the table has Eggs in cell
    // (0, 0).
    editor->pmMeal->setCurrentIndex(1);
    QWidget *focused = editor->pmMeal;
    if (cellOpen) {
        editor->lbDishes->setCurrentCell(0, 0);
        editor->lbDishes->editItem(editor->lbDishes->item(0, 0));
        // While a cell is being edited, the focus widget is a QLineEdit inside the editor's
        // window; anything else counts as not open yet.
        const auto cellEditor = [&editor] {
            auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            return field && field->window() == editor ? field : nullptr;
        };
        QTRY_VERIFY(cellEditor());
        focused = cellEditor();
    } else {
        focus(focused);
    }
    // The keys must go to the editor's window, not to the planner, for the test to cover the
    // editor.
    QCOMPARE(QApplication::activeWindow(), editor.data());

    QTest::keyClick(focused, Qt::Key_Q, Qt::ControlModifier);

    QTRY_VERIFY(!editor || !editor->isVisible());
    QVERIFY(!m_window->isVisible());
    // FileChanged was set, so quitting wrote the prefs file; its third line must still name the
    // list.
    QCOMPARE(readAll(myLib::PrefsFile()).split('\n').value(2), QByteArray("Mine.dat"));
}

void TestMenus::aboutShowsSplash()
{
    showActive();
    // Row 2 of breakfast is Yoghurt. The carbohydrate total is taken so the About item can be
    // shown to leave the day's figures alone.
    m_window->selectRow(m_window->pm(0), 2);
    const QString total = m_window->efC(7)->text();

    item("About")->trigger();

    QVERIFY(frmSplash::instance()->isVisible());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->pm(0)->currentIndex(), 2);
    QCOMPARE(m_window->efC(7)->text(), total);
    // Calling About again while the splash is open still succeeds and leaves the splash shown.
    QVERIFY(m_window->About_Action());
    QVERIFY(frmSplash::instance()->isVisible());
}

void TestMenus::exportDiaryWithoutTheDaysWindow()
{
    // A kept day, and one the planner shows that is not kept yet.
    const QDate kept = QDate::currentDate().addDays(-1);
    KeptDay day;
    day.date = kept;
    day.listFile = QStringLiteral("Mine.dat");
    day.carbTarget = QStringLiteral("20");
    day.protTarget = QStringLiteral("80");
    day.meals[4] = {QStringLiteral("Roast lamb"), QStringLiteral("0"), QStringLiteral("45")};
    QString error;
    // Writes yesterday's day to the diary folder as a kept day whose meal 4 is Roast lamb.
    QVERIFY2(writeKeptDay(diaryFolder(), day, &error), qPrintable(error));
    // A one-hour delay keeps the shown day's save pending, so only the export itself can write it.
    m_window->day().keeper().setDelay(3600 * 1000);
    // Choosing Yoghurt changes today's day, which queues its save.
    frmMain::selectRow(m_window->pm(0), 2);
    QVERIFY(m_window->day().keeper().hasPending());

    QString suggested;
    const QString chosen = m_fixture.home->root() + QStringLiteral("/diary");
    // Replaces the file dialog: it records the path the export suggests and answers with a path
    // that has no extension.
    setFileDialogHook([&](const QString &path) {
        suggested = path;
        return chosen;
    });
    item("FileExportDiaryasCSV")->trigger();
    // The hook is removed at once so no later dialog gets this answer.
    setFileDialogHook({});
    QVERIFY(!frmDays::existing());
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Plendrix diary.csv"));
    // The day shown was kept first, and leaves with the rest.
    QVERIFY(!m_window->day().keeper().hasPending());
    // The export added ".csv" to the chosen path.
    const QByteArray csv = readAll(chosen + QStringLiteral(".csv"));
    // The file must equal the CSV built from the diary as read back from disk, so it holds both
    // yesterday's day and today's, which was written first.
    QCOMPARE(csv, diaryCsv(readDiary(diaryFolder()).days));
    QVERIFY(csv.contains("Roast lamb"));
    QVERIFY(csv.contains("Yoghurt"));
    // No message was shown to the user during the export.
    QCOMPARE(m_fixture.home->messages, QStringList());
}

void TestMenus::editItemsEnabling_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selected");
    // typed is entered with key clicks after the text is set, so only it can be undone; clipboard
    // is what Paste would insert; enabled lists the Edit items expected on, in menu order.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("enabled");

    // clang-format off
    QTest::newRow("empty target, empty clipboard")
        << "efC_0" << "" << false << "" << "" << QStringList{};
    QTest::newRow("target with text") << "efC_0" << "20" << false << "" << ""
                                      << QStringList{"EditSelectAll"};
    QTest::newRow("clipboard holds text")
        << "efC_0" << "20" << false << "" << "7" << QStringList{"EditPaste", "EditSelectAll"};
    QTest::newRow("text selected")
        << "efC_0" << "20" << true << "" << ""
        << QStringList{"EditCut", "EditCopy", "EditClear", "EditSelectAll"};
    // Typing "5" after "20" makes Undo available. There is no selection, so Cut, Copy and Clear
    // stay off, and the empty clipboard keeps Paste off.
    QTest::newRow("after typing") << "efC_0" << "20" << false << "5" << ""
                                  << QStringList{"EditUndo", "EditSelectAll"};
    // The total field is read-only, so with text selected and "7" on the clipboard only Copy and
    // Select All are on.
    QTest::newRow("read-only total selected")
        << "efC_7" << "6.0" << true << "" << "7" << QStringList{"EditCopy", "EditSelectAll"};
    // The meal popup is not a line edit, so no Edit item is on, even with text on the clipboard.
    QTest::newRow("focus on a meal popup") << "pm_0" << "" << false << "" << "7" << QStringList{};
    // clang-format on
}

void TestMenus::editItemsEnabling()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, selected);
    QFETCH(QString, typed);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, enabled);
    showActive();
    QApplication::clipboard()->setText(clipboard);
    auto *widget = m_window->findChild<QWidget *>(field);
    QVERIFY(widget);
    focus(widget);
    // Only line edits get text, a selection and typing; for other widgets the check rests on focus
    // alone.
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        edit->setText(text);
        if (selected)
            edit->selectAll();
        QTest::keyClicks(edit, typed);
    }

    // No menu is shown: the items must already be right for their shortcuts.
    QStringList actual;
    // The names are walked in menu order, so the result can be compared with the expected list as
    // it stands.
    for (const char *name :
         {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
        if (item(name)->isEnabled())
            actual << QString::fromLatin1(name);
    }
    QCOMPARE(actual, enabled);
}

void TestMenus::editCommandsOnTargetField_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedClipboard");
    QTest::addColumn<QString>("expectedSelection");

    // clang-format off
    QTest::newRow("select all") << "EditSelectAll" << "25" << "" << false << "x" << "25" << "x"
                                << "25";
    QTest::newRow("copy") << "EditCopy" << "25" << "" << true << "x" << "25" << "25" << "25";
    QTest::newRow("cut") << "EditCut" << "25" << "" << true << "x" << "" << "25" << "";
    QTest::newRow("paste over the selection")
        << "EditPaste" << "25" << "" << true << "30" << "30" << "30" << "";
    QTest::newRow("clear") << "EditClear" << "25" << "" << true << "x" << "" << "x" << "";
    // Undo after "2" then a typed "5" removes only the typing, since QLineEdit::setText clears the
    // undo history; the field goes back to "2".
    QTest::newRow("undo") << "EditUndo" << "2" << "5" << false << "x" << "2" << "x" << "";
    // clang-format on
}

void TestMenus::editCommandsOnTargetField()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, selected);
    QFETCH(QString, clipboard);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedClipboard);
    QFETCH(QString, expectedSelection);
    showActive();
    // Breakfast row 1 is Eggs with 5 g carbohydrate, the figure the last check subtracts from.
    m_window->selectRow(m_window->pm(0), 1);
    QLineEdit *target = m_window->efC(0);
    focus(target);
    QApplication::clipboard()->setText(clipboard);
    // setText comes before typing and selecting, so the typed part alone is undoable and the
    // selection covers the whole result.
    target->setText(text);
    QTest::keyClicks(target, typed);
    if (selected)
        target->selectAll();

    item(qPrintable(command))->trigger();

    QCOMPARE(target->text(), expectedText);
    QCOMPARE(QApplication::clipboard()->text(), expectedClipboard);
    QCOMPARE(target->selectedText(), expectedSelection);
    // The breakfast's 5 against whatever target the command left.
    QCOMPARE(m_window->efC(8)->text(), signedOneDecimal(5.0 - readNumber(expectedText)));
}

void TestMenus::shortcutsInTargetField()
{
    showActive();
    m_window->selectRow(m_window->pm(0), 1);
    QLineEdit *target = m_window->efC(0);
    focus(target);
    QApplication::clipboard()->setText(QStringLiteral("35"));

    // Real key presses this time: Ctrl+A selects the default target "20" and Ctrl+V replaces it
    // with "35".
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(target->selectedText(), QStringLiteral("20"));
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(target->text(), QStringLiteral("35"));
    // The total stays at Eggs' 5.0, and the over/under becomes 5 − 35 = −30.0.
    QCOMPARE(m_window->efC(7)->text(), QStringLiteral("5.0"));
    QCOMPARE(m_window->efC(8)->text(), QStringLiteral("-30.0"));
}

void TestMenus::editCommandsReachCellEditor()
{
    showActive();
    QVERIFY(m_window->DishesEditdishlist_Action());
    frmEditDish *editor = frmEditDish::existing();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    editor->pmMeal->setCurrentIndex(1);
    // Index 1 of the meal popup is breakfast, with its two dishes, Eggs first.
    QCOMPARE(editor->lbDishes->rowCount(), 2);
    editor->lbDishes->setCurrentCell(0, 0);
    editor->lbDishes->editItem(editor->lbDishes->item(0, 0));
    const auto cellEditor = [editor] {
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return field && field->window() == editor ? field : nullptr;
    };
    QTRY_VERIFY(cellEditor());
    QLineEdit *cell = cellEditor();
    // Clearing the selection the cell editor opens with means only Select All can select "Eggs"
    // again.
    cell->deselect();

    // The menu command must act on the focused cell editor in the dish editor window, not on the
    // planner's fields.
    item("EditSelectAll")->trigger();

    QCOMPARE(cell->selectedText(), QStringLiteral("Eggs"));
}

void TestMenus::dishesCommands_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("makingNewList");
    QTest::addColumn<bool>("duplicating");

    // The row tag is the action's object name. Duplicate list uses the same title as Edit dish
    // list and is told apart by the Duplicating flag.
    QTest::newRow("DishesEditdishlist") << "Edit dish list" << false << false;
    QTest::newRow("DishesNewdishlist") << "Create new dish list" << true << false;
    QTest::newRow("DishesDuplicatelist") << "Edit dish list" << false << true;
}

void TestMenus::dishesCommands()
{
    QFETCH(QString, title);
    QFETCH(bool, makingNewList);
    QFETCH(bool, duplicating);
    showActive();
    // Selections in two meals give the day non-zero totals, so a command that disturbed them would
    // show in the comparisons below.
    m_window->selectRow(m_window->pm(0), 2);
    m_window->selectRow(m_window->pm(4), 1);
    const QString carbTotal = m_window->efC(7)->text();
    const QString protTotal = m_window->efP(7)->text();
    QList<int> rows;
    // Each meal popup's row count, kept to check whether the command emptied the meals.
    for (int m = 0; m < MealCount; ++m)
        rows << m_window->pm(m)->count();

    item(QTest::currentDataTag())->trigger();

    frmEditDish *editor = frmEditDish::existing();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->windowTitle(), title);
    QCOMPARE(editor->MakingNewList, makingNewList);
    QCOMPARE(editor->Duplicating, duplicating);
    // Only a new list empties the planner's meals, and it always counts as a
    // change to save; the day's figures stay as they were either way.
    QCOMPARE(m_window->list().DietFileChanged(), makingNewList);
    for (int m = 0; m < MealCount; ++m)
        QCOMPARE(m_window->pm(m)->count(), makingNewList ? 0 : rows[m]);
    QCOMPARE(m_window->efC(7)->text(), carbTotal);
    QCOMPARE(m_window->efP(7)->text(), protTotal);
}

void TestMenus::commandReusesOpenEditor()
{
    showActive();
    // The first command creates the editor; the later ones must reconfigure that same window
    // instead of opening another.
    QVERIFY(m_window->DishesEditdishlist_Action());
    frmEditDish *editor = frmEditDish::existing();

    QVERIFY(m_window->DishesNewdishlist_Action());
    QCOMPARE(frmEditDish::existing(), editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Create new dish list"));
    // New dish list sets MakingNewList and the matching title.
    QVERIFY(editor->MakingNewList);

    QVERIFY(m_window->DishesDuplicatelist_Action());
    QCOMPARE(frmEditDish::existing(), editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Edit dish list"));
    // Duplicate list turns MakingNewList off again and sets Duplicating, while the title reverts
    // to the edit one.
    QVERIFY(!editor->MakingNewList);
    QVERIFY(editor->Duplicating);
}

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
