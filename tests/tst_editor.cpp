/*
 * Runs the dish-list editor against a real planner and checks how meal pages, cell edits, Add and
 * Delete reach the planner's list and meal popups. Each test starts from init, which opens the
 * editor on DietList through the planner's edit action, and cleanup removes the shared editor and
 * any question hook. The helpers drive the editor as a user would: showMeal turns pages through
 * pmMeal, clickCell and the key helpers open cells, and openCell, cellEditor and pageRow read back
 * what is open and shown. A typed edit stays on its page, marking DishesChanged, until the page is
 * turned; only then do the planner's list and popups change, while Delete marks the list changed
 * at once. Closing with changes pending asks before discarding, and Discard restores the list as
 * its file holds it.
 */
#include "PlannerFixture.h"
#include "editor/frmEditDish.h"
#include "planner/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

// The dish-list editor's meal pages and cell editing, on a real planner
// loaded from a list file in a temporary data folder.
class TestEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Clears any question hook so no answer set by one test carries into the next, then deletes
    // the editor so the next init starts with no existing instance.
    void cleanup();

    void window();
    void layout_data();
    void layout();
    void tabOrder();
    void returnPressesOK();
    void sharedInstanceEndsOnClose();

    void page_data();
    void page();
    void turningWithoutChangeWritesNothing();
    void editThenTurnWritesBack();
    void loadedNumbers_data();
    void loadedNumbers();
    void typedNumbers_data();
    void typedNumbers();
    void typingMarksPage_data();
    void typingMarksPage();
    void clickOpensExactlyThatCell();
    void tabWalk();
    void tabInLastCellWithoutTyping();
    void keyOpensCurrentCell_data();
    void keyOpensCurrentCell();
    void deleteKey_data();
    void deleteKey();
    void exactAmounts_data();
    void exactAmounts();
    void openEditIsKeptOnTurn();
    void addTwiceThenWriteBack();
    void deleteSelectedRow();
    void deleteWithoutSelectionChangesNothing();
    void addOrDeleteThenCloseLeavesPlanner_data();
    void addOrDeleteThenCloseLeavesPlanner();
    void closeAsksBeforeDiscarding();
    void shorterPageLeavesOldPositionsUnread();
    void newListPagesStartEmpty();
    void leavingNewListShowsCurrentListAgain_data();
    void leavingNewListShowsCurrentListAgain();
    void seventyFiveRows();

private:
    void loadPlanner(const QByteArray &listFile);
    void showMeal(int m);
    // Row 0 of each popup is the meal's heading, so dish k of a meal appears at row k.
    QStringList popupRows(int m) const;
    QStringList pageRow(int row) const;
    QPoint openCell() const;
    QLineEdit *cellEditor() const;
    void clickCell(int row, int column);
    // Gives the table the keyboard focus with its first cell current.
    QTableWidget *focusTable();
    void type(const QString &text);
    void append(const QString &text);

    // m_planner refers to the fixture's own pointer, so it keeps following the planner after
    // newPlanner replaces it.
    PlannerFixture m_fixture;
    std::unique_ptr<frmMain> &m_planner = m_fixture.planner;
    // Points at the editor that frmEditDish::existing() returns; cleanup deletes that instance,
    // not this pointer.
    frmEditDish *m_editor = nullptr;
};

namespace {

// Lunch's Soup holds amounts that show rounded to one decimal, Snack2 is empty, and the file's
// Supper section is the editor's Dinner page with five dishes.
const QByteArray DietList = "Breakfast\n"
                            "Eggs\t2.5\t13\n"
                            "Porridge\t20\t5\n"
                            "Snack1\n"
                            "Nuts\t3\t6\n"
                            "Lunch\n"
                            "Salad\t4\t2\n"
                            "Soup\t12.34\t2.96\n"
                            "Chicken\t0\t7\n"
                            "Snack2\n"
                            "Supper\n"
                            "Steak\t0\t50\n"
                            "Fish\t1\t40\n"
                            "Tofu\t2\t20\n"
                            "Beans\t9\t8\n"
                            "Omelette\t1.5\t18\n"
                            "Side dish\n"
                            "Greens\t2\t1\n"
                            "end\n"
                            "Diet.dat\n";

// Amounts that one decimal would change.
const QByteArray ExactList = "Breakfast\n"
                             "Eggs\t0.25\t12.345\n"
                             "Ham\t0.04\t1.96\n"
                             "Snack1\nLunch\nSnack2\nSupper\nSide dish\nend\nDiet.dat\n";

// Meal indices counted from 0; showMeal adds 1 to reach the matching pmMeal row.
constexpr int BreakfastMeal = 0;
constexpr int LunchMeal = 2;
constexpr int Snack2Meal = 3;
constexpr int DinnerMeal = 4;

} // namespace

void TestEditor::init()
{
    m_fixture.setUp();
    loadPlanner(DietList);
}

void TestEditor::loadPlanner(const QByteArray &listFile)
{
    // Cleared first so that, if a check below fails, m_editor no longer points at an editor from
    // the previous planner.
    m_editor = nullptr;
    QVERIFY(m_fixture.writeList(QStringLiteral("Diet.dat"), listFile));
    m_fixture.newPlanner();
    QVERIFY(m_fixture.openList(QStringLiteral("Diet.dat")));
    QVERIFY(m_planner->DishesEditdishlist_Action());
    m_editor = frmEditDish::existing();
    QVERIFY(m_editor);
    QVERIFY(QTest::qWaitForWindowExposed(m_editor));
}

void TestEditor::cleanup()
{
    // An empty hook lets close questions reach the user again, as in closeAsksBeforeDiscarding.
    setQuestionHook({});
    delete frmEditDish::existing();
    m_editor = nullptr;
    m_fixture.tearDown();
}

void TestEditor::showMeal(int m)
{
    // As the user chooses: page rows are the meal rows 1..6 of pmMeal.
    m_editor->pmMeal->setCurrentIndex(m + 1);
}

// Reads the planner's popup for meal m, heading first, as the planner would offer it.
QStringList TestEditor::popupRows(int m) const
{
    QStringList rows;
    for (int r = 0; r < m_planner->pm(m)->count(); ++r)
        rows << m_planner->pm(m)->itemText(r);
    return rows;
}

QStringList TestEditor::pageRow(int row) const
{
    QStringList cells;
    for (int column = 0; column < 3; ++column) {
        const QTableWidgetItem *cell = m_editor->lbDishes->item(row, column);
        cells << (cell ? cell->text() : QStringLiteral("<none>"));
    }
    return cells;
}

// The open cell is the one holding an index widget; the QPoint holds the column in x and the row
// in y, and (-1, -1) means no cell is open.
QPoint TestEditor::openCell() const
{
    QTableWidget *table = m_editor->lbDishes;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (table->indexWidget(table->model()->index(row, column)))
                return {column, row};
        }
    }
    return {-1, -1};
}

QLineEdit *TestEditor::cellEditor() const
{
    const QPoint cell = openCell();
    if (cell.x() < 0)
        return nullptr;
    QTableWidget *table = m_editor->lbDishes;
    // Yields null as well when the open widget is not a QLineEdit, so type and append then fail
    // with their message.
    return qobject_cast<QLineEdit *>(table->indexWidget(table->model()->index(cell.y(), cell.x())));
}

// The click lands in the middle of the item's rectangle in viewport coordinates, as a mouse would;
// the cell must already hold an item.
void TestEditor::clickCell(int row, int column)
{
    QTableWidget *table = m_editor->lbDishes;
    const QRect rect = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}

QTableWidget *TestEditor::focusTable()
{
    QTableWidget *table = m_editor->lbDishes;
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentCell(0, 0);
    return table;
}

// The keys go to the open cell, so the typed text replaces the selected text that the cell opens
// with.
void TestEditor::type(const QString &text)
{
    QLineEdit *editor = cellEditor();
    QVERIFY2(editor, "no cell is open for typing");
    QTest::keyClicks(editor, text);
}

// Opening a cell selects its text, as any edit field does; this adds to it.
void TestEditor::append(const QString &text)
{
    QLineEdit *editor = cellEditor();
    QVERIFY2(editor, "no cell is open for typing");
    // End removes the selection and moves the caret after the offered text, so the new keys are
    // added instead of replacing it.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, text);
}

// The window keeps one fixed size, with close and minimise buttons but no maximise button, and
// starts with no meal chosen, so Add and Delete stay disabled until one is.
void TestEditor::window()
{
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("Edit dish list"));
    QCOMPARE(m_editor->size(), QSize(796, 367));
    QCOMPARE(m_editor->minimumSize(), m_editor->maximumSize());
    const Qt::WindowFlags flags = m_editor->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    QStringList meals;
    for (int r = 0; r < m_editor->pmMeal->count(); ++r)
        meals << m_editor->pmMeal->itemText(r);
    QCOMPARE(meals, QStringList({"Select a meal ...", "Breakfast", "Snack 1", "Lunch", "Snack 2",
                                 "Dinner", "Side Dish"}));
    QCOMPARE(m_editor->pmMeal->currentIndex(), 0);
    QVERIFY(m_editor->pbOK->isEnabled());
    QVERIFY(!m_editor->pbAdd->isEnabled());
    QVERIFY(!m_editor->pbDelete->isEnabled());

    QTableWidget *table = m_editor->lbDishes;
    QCOMPARE(table->columnCount(), 4);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Dish"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("Carb"));
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Protein"));
    QVERIFY(table->isColumnHidden(3));
    QCOMPARE(table->columnWidth(1), table->columnWidth(2));
    // The name column is about eight times as wide as an amount column, within 8 pixels.
    QVERIFY(qAbs(table->columnWidth(0) - 8 * table->columnWidth(1)) < 8);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(m_editor->StaticText1->font().pixelSize(), 11);
}

void TestEditor::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    QTest::newRow("pmMeal") << "pmMeal" << QRect(43, 24, 710, 20) << "Select a meal ...";
    // The table is none of the three control kinds checked below, so its empty text is never
    // compared.
    QTest::newRow("lbDishes") << "lbDishes" << QRect(43, 60, 710, 256) << "";
    QTest::newRow("pbOK") << "pbOK" << QRect(680, 328, 80, 20) << "OK";
    QTest::newRow("pbDelete") << "pbDelete" << QRect(554, 328, 97, 20) << "Delete dish";
    QTest::newRow("pbAdd") << "pbAdd" << QRect(447, 330, 80, 20) << "Add dish";
    QTest::newRow("StaticText1")
        << "StaticText1" << QRect(45, 328, 384, 20)
        << "Select a meal and then click on a dish to edit it or its numbers";
}

void TestEditor::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    auto *control = m_editor->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // Every control except the label must have an accessible name.
    QVERIFY(!control->accessibleName().isEmpty() || qobject_cast<QLabel *>(control));
    if (auto *button = qobject_cast<QPushButton *>(control))
        QCOMPARE(button->text(), text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), text);
    else if (auto *popup = qobject_cast<QComboBox *>(control))
        QCOMPARE(popup->currentText(), text);
}

// The Tab order is pmMeal, OK, the table, Delete, Add; the walk counts only widgets that take Tab
// focus inside the editor window.
void TestEditor::tabOrder()
{
    const QList<QWidget *> expected{m_editor->pmMeal, m_editor->pbOK, m_editor->lbDishes,
                                    m_editor->pbDelete, m_editor->pbAdd};
    QList<QWidget *> walked;
    QWidget *widget = m_editor->pmMeal;
    do {
        // The table's own children, such as its viewport and cell editors, sit in the focus chain
        // too and are left out of the order.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->window() == m_editor &&
            (widget == m_editor->lbDishes || !m_editor->lbDishes->isAncestorOf(widget)))
            walked << widget;
        widget = widget->nextInFocusChain();
    } while (widget != m_editor->pmMeal && walked.size() < 100);
    QCOMPARE(walked, expected);
    // Tab leaves the table; inside it the arrows move.
    QVERIFY(!m_editor->lbDishes->tabKeyNavigation());
    // As the default button, OK is what Return presses anywhere in the window outside the table.
    QVERIFY(m_editor->pbOK->isDefault());
}

void TestEditor::returnPressesOK()
{
    showMeal(LunchMeal);
    // The popup does not handle Return, so the key reaches the default OK button, which closes the
    // editor.
    QTest::keyClick(m_editor->pmMeal, Qt::Key_Return);
    // The editor may go away later than the key press, so the check retries until existing() is
    // null.
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
}

void TestEditor::sharedInstanceEndsOnClose()
{
    // While an editor exists, instance() returns it rather than building another.
    QCOMPARE(frmEditDish::instance(m_planner->list(), m_planner.get()), m_editor);
    m_editor->close();
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
    // After a close, instance() builds a new editor with every mode cleared and no meal chosen.
    frmEditDish *fresh = frmEditDish::instance(m_planner->list(), m_planner.get());
    QVERIFY(fresh);
    QVERIFY(!fresh->MakingNewList);
    QVERIFY(!fresh->Duplicating);
    QVERIFY(fresh->SaveName.isEmpty());
    QCOMPARE(fresh->pmMeal->currentIndex(), 0);
}

// pmMealRow is the row in pmMeal, where 0 is the "Select a meal ..." prompt; shown amounts always
// carry one decimal, so 13 shows as "13.0".
void TestEditor::page_data()
{
    QTest::addColumn<int>("pmMealRow");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<bool>("buttons");

    QTest::newRow("breakfast") << 1
                               << QList<QStringList>{{"Eggs", "2.5", "13.0"},
                                                     {"Porridge", "20.0", "5.0"}}
                               << true;
    QTest::newRow("snack 1") << 2 << QList<QStringList>{{"Nuts", "3.0", "6.0"}} << true;
    // Add and Delete are enabled for any chosen meal, even one with no dishes.
    QTest::newRow("empty snack 2") << 4 << QList<QStringList>{} << true;
    QTest::newRow("side dish") << 6 << QList<QStringList>{{"Greens", "2.0", "1.0"}} << true;
    QTest::newRow("no meal") << 0 << QList<QStringList>{} << false;
}

void TestEditor::page()
{
    QFETCH(int, pmMealRow);
    QFETCH(QList<QStringList>, rows);
    QFETCH(bool, buttons);

    // Come from another page so every row, "Select a meal ..." too, is a change.
    m_editor->pmMeal->setCurrentIndex(pmMealRow == 3 ? 5 : 3);
    m_editor->pmMeal->setCurrentIndex(pmMealRow);
    QCOMPARE(m_editor->lbDishes->rowCount(), rows.size());
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(pageRow(r), rows[r]);
    QCOMPARE(m_editor->pbAdd->isEnabled(), buttons);
    QCOMPARE(m_editor->pbDelete->isEnabled(), buttons);
    // Only showing a page never counts as a change.
    QVERIFY(!m_editor->DishesChanged);
}

void TestEditor::turningWithoutChangeWritesNothing()
{
    showMeal(LunchMeal);
    // Row 2 of the breakfast popup is Porridge; the check at the end shows no popup was rebuilt.
    m_planner->pm(BreakfastMeal)->setCurrentIndex(2);
    showMeal(BreakfastMeal);
    showMeal(DinnerMeal);
    QVERIFY(!m_planner->list().DietFileChanged());
    QVERIFY(!m_editor->DishesChanged);
    // The planner's choice survives: no popup was rebuilt.
    QCOMPARE(m_planner->pm(BreakfastMeal)->currentIndex(), 2);
}

// Trace: the Porridge name becomes "Porridge oats" and Eggs' carbohydrate opens as "2.5" and
// becomes "2.51"; nothing reaches the planner until the page is turned.
void TestEditor::editThenTurnWritesBack()
{
    m_planner->pm(BreakfastMeal)->setCurrentIndex(2);
    // efC(1) shows the carbohydrate of the breakfast choice, Porridge at 20, so the later "0"
    // shows the popup was rebuilt and its choice reset.
    QCOMPARE(m_planner->efC(1)->text(), QStringLiteral("20"));
    showMeal(BreakfastMeal);
    clickCell(1, 0);
    append(QStringLiteral(" oats"));
    // Clicking a second cell closes the first with its typed text and opens the new one.
    clickCell(0, 1);
    append(QStringLiteral("1"));
    QVERIFY(!m_planner->list().DietFileChanged());

    showMeal(LunchMeal);
    QCOMPARE(popupRows(BreakfastMeal), QStringList({"Breakfast", "Eggs", "Porridge oats"}));
    // Writing the page back rebuilds the popup, which resets its choice to the heading.
    QCOMPARE(m_planner->pm(BreakfastMeal)->currentIndex(), 0);
    QCOMPARE(m_planner->efC(1)->text(), QStringLiteral("0"));
    // The list's meal is indexed like its popup, heading at 0, so at(1) is Eggs and at(2) is
    // Porridge.
    QCOMPARE(m_planner->list().meal(0).at(1).Name, QStringLiteral("Eggs"));
    QCOMPARE(m_planner->list().meal(0).at(1).Carb, 2.51f);
    QCOMPARE(m_planner->list().meal(0).at(1).Prot, 13.0f);
    QCOMPARE(m_planner->list().meal(0).at(2).Name, QStringLiteral("Porridge oats"));
    QVERIFY(m_planner->list().DietFileChanged());
    QVERIFY(!m_editor->DishesChanged);
    QCOMPARE(pageRow(0), QStringList({"Salad", "4.0", "2.0"}));
    // Lunch was not touched.
    QCOMPARE(popupRows(LunchMeal), QStringList({"Lunch", "Salad", "Soup", "Chicken"}));
}

void TestEditor::loadedNumbers_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("whole numbers get one decimal") << 2 << QStringList{"Chicken", "0.0", "7.0"};
    // Soup's 12.34 shows as "12.3" and 2.96 as "3.0", while the stored amounts stay as read.
    QTest::newRow("rounded to one decimal") << 1 << QStringList{"Soup", "12.3", "3.0"};
}

void TestEditor::loadedNumbers()
{
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    showMeal(LunchMeal);
    QCOMPARE(pageRow(row), cells);
}

void TestEditor::typedNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("stored");
    QTest::addColumn<QString>("shownAgain");
    // Only the leading number counts: "12.5g" stores 12.5, text with no number, or no text, stores
    // 0, and the stored value keeps its full precision while the page shows one decimal.
    QTest::newRow("trailing unit") << "12.5g" << 12.5f << "12.5";
    QTest::newRow("not a number") << "abc" << 0.0f << "0.0";
    QTest::newRow("empty") << "" << 0.0f << "0.0";
    QTest::newRow("two decimals") << "12.34" << 12.34f << "12.3";
    QTest::newRow("negative") << "-3" << -3.0f << "-3.0";
}

void TestEditor::typedNumbers()
{
    QFETCH(QString, typed);
    QFETCH(float, stored);
    QFETCH(QString, shownAgain);

    showMeal(Snack2Meal);
    // Adding a row opens its name cell, so Tab moves the edit to the carbohydrate cell.
    m_editor->pbAdd_Action();
    QTest::keyClick(cellEditor(), Qt::Key_Tab);
    type(typed);
    showMeal(LunchMeal);
    // Index 1 of Snack2's list is the added dish, since the heading is at 0; its untouched protein
    // stores 0.
    QCOMPARE(m_planner->list().meal(3).at(1).Carb, stored);
    QCOMPARE(m_planner->list().meal(3).at(1).Prot, 0.0f);
    showMeal(Snack2Meal);
    // Its name was never typed, so it stays empty after the trip.
    QCOMPARE(pageRow(0), QStringList({"", shownAgain, "0.0"}));
}

void TestEditor::typingMarksPage_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("name") << 0;
    QTest::newRow("carbohydrate") << 1;
    QTest::newRow("protein") << 2;
}

void TestEditor::typingMarksPage()
{
    QFETCH(int, column);
    showMeal(DinnerMeal);
    // Row 3 of the Dinner page is Beans.
    clickCell(3, column);
    QVERIFY(!m_editor->DishesChanged);
    const QString before = cellEditor()->text();
    // One keystroke marks the page changed and records its name in DishChangedMeal, while the
    // planner's list stays unmarked until the page is turned.
    append(QStringLiteral("7"));
    QVERIFY(m_editor->DishesChanged);
    QCOMPARE(m_editor->DishChangedMeal, QStringLiteral("Dinner"));
    QVERIFY(!m_planner->list().DietFileChanged());

    // Typing back the old text is a change too.
    m_editor->DishesChanged = false;
    QTest::keyClick(cellEditor(), Qt::Key_Backspace);
    QCOMPARE(cellEditor()->text(), before);
    QVERIFY(m_editor->DishesChanged);
}

void TestEditor::clickOpensExactlyThatCell()
{
    showMeal(DinnerMeal);
    clickCell(3, 1);
    // Only the clicked cell opens, and its row becomes the single selected row.
    QCOMPARE(openCell(), QPoint(1, 3));
    const QModelIndexList selected = m_editor->lbDishes->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), 3);
    // Open, the cell offers the amount itself, not its rounded look.
    QCOMPARE(cellEditor()->text(), QStringLiteral("9"));
    QVERIFY(!m_editor->DishesChanged);

    // Return is the table's own business: it ends the edit, nothing more.
    QTest::keyClick(cellEditor(), Qt::Key_Return);
    QTRY_COMPARE(openCell(), QPoint(-1, -1));
    QVERIFY(frmEditDish::existing());
    QVERIFY(!m_editor->DishesChanged);
    QCOMPARE(pageRow(3), QStringList({"Beans", "9.0", "8.0"}));
}

// Each opened cell offers its amount as text and append adds "9", so Salad's 4 and 2 become 49 and
// 29, Soup's 2.96 becomes 2.969 and Chicken's 7 becomes 79.
void TestEditor::tabWalk()
{
    showMeal(LunchMeal);
    clickCell(0, 0);
    // Name -> carbohydrate -> protein, then down the protein column.
    const QList<QPoint> walk{{1, 0}, {2, 0}, {2, 1}, {2, 2}};
    for (const QPoint &next : walk) {
        // Tab from a protein cell moves down the protein column rather than to the next row's
        // name.
        append(QStringLiteral("9"));
        QTest::keyClick(cellEditor(), Qt::Key_Tab);
        QCOMPARE(openCell(), next);
    }
    // The last row's protein cell closes with its text, and the focus goes
    // on to the next control, as from any table.
    append(QStringLiteral("9"));
    QTest::keyClick(cellEditor(), Qt::Key_Tab);
    QTRY_COMPARE(openCell(), QPoint(-1, -1));
    // Delete is the next control after the table in the Tab order.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_editor->pbDelete));

    // Each cell left by Tab kept what was typed, onto the amount it offered.
    QCOMPARE(pageRow(0), QStringList({"Salad9", "49", "29"}));
    // Soup's carbohydrate was never opened, so it still shows the rounded "12.3".
    QCOMPARE(pageRow(1), QStringList({"Soup", "12.3", "2.969"}));
    QCOMPARE(pageRow(2), QStringList({"Chicken", "0.0", "79"}));
    showMeal(BreakfastMeal);
    QCOMPARE(m_planner->list().meal(2).at(2).Prot, 2.969f);
    QCOMPARE(m_planner->list().meal(2).at(3).Prot, 79.0f);
}

void TestEditor::tabInLastCellWithoutTyping()
{
    showMeal(Snack2Meal);
    // The new row's cells hold empty text, not the "0.0" of a loaded amount.
    m_editor->pbAdd->click();
    QTest::keyClick(cellEditor(), Qt::Key_Tab);
    QTest::keyClick(cellEditor(), Qt::Key_Tab);
    // Two Tabs from the name cell reach the protein cell of row 0.
    QCOMPARE(openCell(), QPoint(2, 0));
    QTest::keyClick(cellEditor(), Qt::Key_Tab);
    QTRY_COMPARE(openCell(), QPoint(-1, -1));
    // The last cell closes on Tab even with nothing typed, and its row keeps its empty texts.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_editor->pbDelete));
    QCOMPARE(pageRow(0), QStringList({"", "", ""}));
    // Shift+Tab is the table's: the edit is not closed by this rule.
    clickCell(0, 2);
    QTest::keyClick(cellEditor(), Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(frmEditDish::existing());
}

void TestEditor::keyOpensCurrentCell_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("F2") << int(Qt::Key_F2);
}

void TestEditor::keyOpensCurrentCell()
{
    QFETCH(int, key);
    showMeal(DinnerMeal);
    // The table has the focus with cell (0, 0) current and nothing open.
    QTableWidget *table = focusTable();
    QTRY_VERIFY(table->hasFocus());
    // Down, Down, Right makes row 2 column 1 current, Tofu's carbohydrate, whose amount 2 is
    // offered as "2".
    for (Qt::Key move : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right})
        QTest::keyClick(table, move);
    QTest::keyClick(table, Qt::Key(key));
    QCOMPARE(openCell(), QPoint(1, 2));
    // The same key must not also reach the default OK button and close the editor.
    QCOMPARE(cellEditor()->text(), QStringLiteral("2"));
    QVERIFY2(frmEditDish::existing(), "the key pressed OK as well");

    // Escape closes the cell without what was typed; the table keeps the focus.
    type(QStringLiteral("99"));
    QTest::keyClick(cellEditor(), Qt::Key_Escape);
    QTRY_COMPARE(openCell(), QPoint(-1, -1));
    QCOMPARE(pageRow(2), QStringList({"Tofu", "2.0", "20.0"}));
    QTRY_VERIFY(table->hasFocus());
}

void TestEditor::deleteKey_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("row selected") << true;
    QTest::newRow("nothing selected") << false;
}

void TestEditor::deleteKey()
{
    QFETCH(bool, selected);
    showMeal(DinnerMeal);
    QTableWidget *table = focusTable();
    QTRY_VERIFY(table->hasFocus());
    // Down makes row 1, Fish, current, and the check after Delete shows it was selected too.
    QTest::keyClick(table, Qt::Key_Down);
    if (!selected)
        table->clearSelection();
    QTest::keyClick(table, Qt::Key_Delete);
    // Delete removes the selected row only; with the selection cleared, all five rows stay and the
    // list stays unmarked.
    QCOMPARE(table->rowCount(), selected ? 4 : 5);
    QCOMPARE(pageRow(1).first(), selected ? QStringLiteral("Tofu") : QStringLiteral("Fish"));
    // A deletion marks the planner's list changed at once, before any page turn.
    QCOMPARE(m_planner->list().DietFileChanged(), selected);
    QVERIFY(frmEditDish::existing());
}

// ExactList's Eggs holds 0.25 and 12.345 and Ham holds 0.04 and 1.96; shown is the cell text
// afterwards and stored the amount expected after write-back.
void TestEditor::exactAmounts_data()
{
    QTest::addColumn<QPoint>("cell"); // column, row
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<float>("stored");

    // Untouched cells show one decimal, so 0.25 shows "0.3", yet the exact amount is what gets
    // stored.
    QTest::newRow("untouched, rounds up") << QPoint(1, 0) << ""
                                          << ""
                                          << "0.3" << 0.25f;
    QTest::newRow("untouched, three decimals") << QPoint(2, 0) << ""
                                               << ""
                                               << "12.3" << 12.345f;
    QTest::newRow("untouched, rounds to zero") << QPoint(1, 1) << ""
                                               << ""
                                               << "0.0" << 0.04f;
    QTest::newRow("untouched, rounds to whole") << QPoint(2, 1) << ""
                                                << ""
                                                << "2.0" << 1.96f;
    // Opening a cell offers the exact amount, and closing it without typing keeps that amount,
    // whether by Return, another click or Tab.
    QTest::newRow("opened, closed with Return") << QPoint(2, 0) << "<Return>"
                                                << "12.345"
                                                << "12.3" << 12.345f;
    QTest::newRow("opened, left for another cell") << QPoint(1, 1) << "<elsewhere>"
                                                   << "0.04"
                                                   << "0.0" << 0.04f;
    QTest::newRow("opened, left by Tab") << QPoint(1, 0) << "<Tab>"
                                         << "0.25"
                                         << "0.3" << 0.25f;
    // Adding "5" and erasing it leaves the typed text "1.96" on show, not the rounded "2.0", and
    // stores 1.96.
    QTest::newRow("typed and typed back") << QPoint(2, 1) << "<retype>"
                                          << "1.96"
                                          << "1.96" << 1.96f;
    // Typed text replaces the amount: "0.3" typed over 0.25 stores 0.3.
    QTest::newRow("typed over") << QPoint(1, 0) << "0.3"
                                << "0.25"
                                << "0.3" << 0.3f;
    QTest::newRow("typed over, more decimals") << QPoint(2, 1) << "1.955"
                                               << "1.96"
                                               << "1.955" << 1.955f;
}

// What the user did not type is written back as it was read, whatever the
// cells show; a cell opened for typing starts from the amount itself.
void TestEditor::exactAmounts()
{
    QFETCH(QPoint, cell);
    QFETCH(QString, action);
    QFETCH(QString, offered);
    QFETCH(QString, shown);
    QFETCH(float, stored);

    // Replaces the planner that init loaded with one opened from ExactList.
    loadPlanner(ExactList);
    showMeal(BreakfastMeal);
    QCOMPARE(pageRow(0), QStringList({"Eggs", "0.3", "12.3"}));
    QCOMPARE(pageRow(1), QStringList({"Ham", "0.0", "2.0"}));
    if (!action.isEmpty()) {
        clickCell(cell.y(), cell.x());
        QCOMPARE(cellEditor()->text(), offered);
        // Clicking the name cell of the other row is what "<elsewhere>" means here.
        if (action == u"<elsewhere>") {
            clickCell(cell.y() == 0 ? 1 : 0, 0);
        } else if (action == u"<Tab>") {
            QTest::keyClick(cellEditor(), Qt::Key_Tab);
        } else {
            // "<retype>" leaves the text as offered but counts as typed, which the shown "1.96"
            // proves.
            if (action == u"<retype>") {
                append(QStringLiteral("5"));
                QTest::keyClick(cellEditor(), Qt::Key_Backspace);
            } else if (action != u"<Return>") {
                type(action);
            }
            QTest::keyClick(cellEditor(), Qt::Key_Return);
            QTRY_COMPARE(openCell(), QPoint(-1, -1));
        }
    }
    // An edited cell shows its typed text, while a cell only opened and closed shows the rounded
    // amount again.
    QCOMPARE(pageRow(cell.y()).at(cell.x()), shown);

    // A page written back for another reason: a dish added below.
    m_editor->pbAdd->click();
    showMeal(LunchMeal);
    // Holds the four amounts as read, with the tested cell's entry replaced; column cell.x() - 1
    // skips the name column, so typing 0.3 into (1, 0) sets amounts[0][0].
    float amounts[2][2] = {{0.25f, 12.345f}, {0.04f, 1.96f}};
    amounts[cell.y()][cell.x() - 1] = stored;
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(m_planner->list().meal(0).at(row + 1).Carb, amounts[row][0]);
        QCOMPARE(m_planner->list().meal(0).at(row + 1).Prot, amounts[row][1]);
    }
    // dishCount counts dishes without the heading: Eggs, Ham and the added row.
    QCOMPARE(m_planner->list().dishCount(BreakfastMeal), 3);
}

void TestEditor::openEditIsKeptOnTurn()
{
    showMeal(BreakfastMeal);
    clickCell(0, 2);
    // The protein cell offers "13", so appending makes "135"; the cell is still open when the page
    // turns.
    append(QStringLiteral("5"));
    QCOMPARE(openCell(), QPoint(2, 0));
    showMeal(DinnerMeal);
    // The open cell's text is written back with the rest of the page.
    QCOMPARE(m_planner->list().meal(0).at(1).Prot, 135.0f);
}

void TestEditor::addTwiceThenWriteBack()
{
    showMeal(LunchMeal);
    // With row 0 selected, Add still appends after the last row.
    m_editor->lbDishes->selectRow(0);
    m_editor->pbAdd->click();
    QCOMPARE(m_editor->lbDishes->rowCount(), 4);
    // The new row is row 3 and its name cell opens at once; the page is marked changed but the
    // planner's list is not.
    QCOMPARE(openCell(), QPoint(0, 3));
    QCOMPARE(pageRow(3), QStringList({"", "", ""}));
    QVERIFY(m_editor->DishesChanged);
    QCOMPARE(m_editor->DishChangedMeal, QStringLiteral("Lunch"));
    QVERIFY(!m_planner->list().DietFileChanged());
    m_editor->pbAdd->click();
    QCOMPARE(openCell(), QPoint(0, 4));

    showMeal(BreakfastMeal);
    // Both added rows reach the popup as empty names after Salad, Soup and Chicken.
    QCOMPARE(popupRows(LunchMeal), QStringList({"Lunch", "Salad", "Soup", "Chicken", "", ""}));
    for (int k : {4, 5}) {
        // Indices 4 and 5 follow the heading and the three loaded dishes.
        QCOMPARE(m_planner->list().meal(2).at(k).Name, QString());
        QCOMPARE(m_planner->list().meal(2).at(k).Carb, 0.0f);
        QCOMPARE(m_planner->list().meal(2).at(k).Prot, 0.0f);
    }
    // An added dish can be edited like any other once its page is shown again.
    showMeal(LunchMeal);
    clickCell(4, 1);
    QCOMPARE(openCell(), QPoint(1, 4));
}

void TestEditor::deleteSelectedRow()
{
    showMeal(DinnerMeal);
    // Row 2 of the Dinner page is Tofu, so Beans and Omelette move up a row.
    clickCell(2, 0);
    m_editor->pbDelete->click();
    QCOMPARE(m_editor->lbDishes->rowCount(), 4);
    QCOMPARE(pageRow(2), QStringList({"Beans", "9.0", "8.0"}));
    QCOMPARE(pageRow(3), QStringList({"Omelette", "1.5", "18.0"}));
    // Deletion marks both the planner's list and the page, and names the page in DishChangedMeal.
    QVERIFY(m_planner->list().DietFileChanged());
    QVERIFY(m_editor->DishesChanged);
    QCOMPARE(m_editor->DishChangedMeal, QStringLiteral("Dinner"));

    showMeal(LunchMeal);
    QCOMPARE(popupRows(DinnerMeal), QStringList({"Dinner", "Steak", "Fish", "Beans", "Omelette"}));
    // Index 3 after the heading is now Beans, with protein 8.
    QCOMPARE(m_planner->list().meal(MealDinner).at(3).Prot, 8.0f);
}

void TestEditor::deleteWithoutSelectionChangesNothing()
{
    showMeal(DinnerMeal);
    QVERIFY(m_editor->lbDishes->selectionModel()->selectedRows().isEmpty());
    // Delete stays enabled without a selection, yet a click then removes nothing and marks
    // nothing, on a full page and on an empty one.
    QVERIFY(m_editor->pbDelete->isEnabled());
    m_editor->pbDelete->click();
    QCOMPARE(m_editor->lbDishes->rowCount(), 5);
    QVERIFY(!m_editor->DishesChanged);
    QVERIFY(!m_planner->list().DietFileChanged());

    showMeal(Snack2Meal);
    m_editor->pbDelete->click();
    QCOMPARE(m_editor->lbDishes->rowCount(), 0);
    QVERIFY(!m_editor->DishesChanged);
}

void TestEditor::addOrDeleteThenCloseLeavesPlanner_data()
{
    QTest::addColumn<bool>("add");
    QTest::newRow("add") << true;
    QTest::newRow("delete") << false;
}

void TestEditor::addOrDeleteThenCloseLeavesPlanner()
{
    QFETCH(bool, add);
    // Every question the editor asks is answered with true, which here discards and lets the close
    // go ahead.
    setQuestionHook([](const QString &, const QString &) { return true; });
    showMeal(DinnerMeal);
    if (add) {
        m_editor->pbAdd->click();
        type(QStringLiteral("Stew"));
    } else {
        clickCell(0, 0);
        m_editor->pbDelete->click();
    }
    m_editor->close();
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
    QCOMPARE(popupRows(DinnerMeal),
             QStringList({"Dinner", "Steak", "Fish", "Tofu", "Beans", "Omelette"}));
    // Discarded: nothing of the visit is left, the mark for saving neither.
    QVERIFY(!m_planner->list().DietFileChanged());
}

// The question itself, as the user meets it: Cancel is the default and keeps
// the editor with its page; Discard closes it and the planner has the list of
// its file again.
void TestEditor::closeAsksBeforeDiscarding()
{
    showMeal(DinnerMeal);
    clickCell(0, 0);
    m_editor->pbDelete->click();
    // Dinner's Steak, deleted above, reaches the planner with this turn, while " bowl" added to
    // Salad stays on the Lunch page.
    showMeal(LunchMeal); // the Dinner page goes into the planner
    clickCell(0, 0);
    append(QStringLiteral(" bowl"));

    QStringList seen;
    // Schedules the answer on a zero timer, which fires only once the question box's own loop
    // runs, since close() blocks until the box is answered.
    const auto answer = [&seen](bool discard) {
        QTimer::singleShot(0, [&seen, discard] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen << box->text();
            QStringList buttons;
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            buttons.sort();
            // Discard is reached by Alt+D as well.
            QCOMPARE(buttons, QStringList({"&Discard", "Cancel"}));
            QCOMPARE(box->defaultButton()->text(), QStringLiteral("Cancel"));
            if (discard) {
                for (QAbstractButton *button : box->buttons()) {
                    if (button->text() == u"&Discard")
                        button->click();
                }
            } else {
                // Return presses the default button, which is Cancel.
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
    };

    answer(false);
    // A cancelled close returns false and leaves the editor, its open page and the planner as they
    // were.
    QVERIFY(!m_editor->close());
    QCOMPARE(seen, QStringList({"Discard your changes to this dish list?"}));
    QCOMPARE(frmEditDish::existing(), m_editor);
    QVERIFY(m_editor->isVisible());
    QCOMPARE(pageRow(0).at(0), QStringLiteral("Salad bowl"));
    // Steak is still missing from Dinner, since Cancel undoes nothing.
    QCOMPARE(popupRows(DinnerMeal), QStringList({"Dinner", "Fish", "Tofu", "Beans", "Omelette"}));

    // The second question is answered with Discard.
    answer(true);
    QVERIFY(m_editor->close());
    QCOMPARE(seen.size(), 2);
    QTRY_COMPARE(frmEditDish::existing(), nullptr);
    QCOMPARE(popupRows(DinnerMeal),
             QStringList({"Dinner", "Steak", "Fish", "Tofu", "Beans", "Omelette"}));
    QCOMPARE(popupRows(LunchMeal), QStringList({"Lunch", "Salad", "Soup", "Chicken"}));
    QVERIFY(!m_planner->list().DietFileChanged());
}

void TestEditor::shorterPageLeavesOldPositionsUnread()
{
    showMeal(DinnerMeal);
    // Deleting row 0 three times removes Steak, Fish and Tofu, leaving Beans and Omelette.
    for (int i = 0; i < 3; ++i) {
        clickCell(0, 0);
        m_editor->pbDelete->click();
    }
    showMeal(LunchMeal);
    QCOMPARE(popupRows(DinnerMeal), QStringList({"Dinner", "Beans", "Omelette"}));
    // Both counts show that only the two remaining dishes are written back, and none of the five
    // old positions are read.
    QCOMPARE(m_planner->list().dishCount(DinnerMeal), 2);
    QCOMPARE(m_planner->list().dishesOf(DinnerMeal).size(), 2);
    showMeal(DinnerMeal);
    QCOMPARE(m_editor->lbDishes->rowCount(), 2);
}

void TestEditor::newListPagesStartEmpty()
{
    showMeal(BreakfastMeal);
    // Switches the open editor into making a new list; its title changes at once.
    QVERIFY(m_planner->DishesNewdishlist_Action());
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("Create new dish list"));
    // The page already shown keeps its rows until the next turn.
    QCOMPARE(m_editor->lbDishes->rowCount(), 2);
    // Going from the last meal down to the first makes every step a real change of page, because
    // Breakfast is showing when the loop starts.
    for (int m = MealCount - 1; m >= 0; --m) {
        showMeal(m);
        QCOMPARE(m_editor->lbDishes->rowCount(), 0);
        QVERIFY(m_editor->pbAdd->isEnabled());
        QVERIFY(m_editor->pbDelete->isEnabled());
    }
    // With the prompt chosen again, Add is disabled as at the start.
    m_editor->pmMeal->setCurrentIndex(0);
    QVERIFY(!m_editor->pbAdd->isEnabled());

    // A page written back earlier starts empty again and replaces the meal.
    showMeal(LunchMeal);
    m_editor->pbAdd->click();
    type(QStringLiteral("First"));
    showMeal(BreakfastMeal);
    // Back on Lunch the page starts empty once more, so the second write-back replaces "First"
    // with "Second".
    showMeal(LunchMeal);
    QCOMPARE(m_editor->lbDishes->rowCount(), 0);
    m_editor->pbAdd->click();
    type(QStringLiteral("Second"));
    showMeal(BreakfastMeal);
    QCOMPARE(popupRows(LunchMeal), QStringList({"Lunch", "Second"}));
}

void TestEditor::leavingNewListShowsCurrentListAgain_data()
{
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("edit") << false;
    QTest::newRow("duplicate") << true;
}

void TestEditor::leavingNewListShowsCurrentListAgain()
{
    QFETCH(bool, duplicate);
    QVERIFY(m_planner->DishesNewdishlist_Action());
    showMeal(LunchMeal);
    m_editor->pbAdd->click();
    type(QStringLiteral("Stew"));
    // Turning to Breakfast writes Stew into Lunch, while Toast stays on the open Breakfast page.
    showMeal(BreakfastMeal);
    m_editor->pbAdd->click();
    type(QStringLiteral("Toast"));
    QCOMPARE(popupRows(LunchMeal), QStringList({"Lunch", "Stew"}));

    // Either action leaves the new list: the editor returns to edit mode and reloads the page on
    // show from the planner's current list.
    QVERIFY(duplicate ? m_planner->DishesDuplicatelist_Action()
                      : m_planner->DishesEditdishlist_Action());
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("Edit dish list"));
    QVERIFY(!m_editor->MakingNewList);
    QCOMPARE(m_editor->Duplicating, duplicate);
    QCOMPARE(openCell(), QPoint(-1, -1));
    QVERIFY(!m_editor->DishesChanged);
    QCOMPARE(m_editor->lbDishes->rowCount(), 2);
    // The Breakfast page shows the list's Eggs and Porridge again, and the planner's popups hold
    // the file's dishes, not Stew.
    QCOMPARE(pageRow(0), QStringList({"Eggs", "2.5", "13.0"}));
    QCOMPARE(popupRows(LunchMeal), QStringList({"Lunch", "Salad", "Soup", "Chicken"}));
    QCOMPARE(popupRows(BreakfastMeal), QStringList({"Breakfast", "Eggs", "Porridge"}));
    QVERIFY(!m_planner->list().DietFileChanged());
    // Turning the page now writes back the reloaded rows, so the discarded Toast never reaches
    // Breakfast.
    showMeal(LunchMeal);
    QCOMPARE(popupRows(BreakfastMeal), QStringList({"Breakfast", "Eggs", "Porridge"}));
}

void TestEditor::seventyFiveRows()
{
    QByteArray list = "Breakfast\n";
    for (int k = 1; k <= 75; ++k)
        list += "Dish " + QByteArray::number(k) + "\t" + QByteArray::number(k) + "\t1\n";
    list += "Snack1\nLunch\nSnack2\nSupper\nSide dish\nend\nDiet.dat\n";
    loadPlanner(list);

    showMeal(BreakfastMeal);
    QCOMPARE(m_editor->lbDishes->rowCount(), 75);
    QCOMPARE(pageRow(74), QStringList({"Dish 75", "75.0", "1.0"}));
    m_editor->pbAdd->click();
    type(QStringLiteral("Dish 76"));
    showMeal(LunchMeal);
    QCOMPARE(m_planner->list().dishCount(BreakfastMeal), 76);
    // Popup row 76 is the 76th dish, since row 0 holds the heading.
    QCOMPARE(m_planner->pm(BreakfastMeal)->itemText(76), QStringLiteral("Dish 76"));
    QCOMPARE(m_planner->list().meal(0).at(75).Carb, 75.0f);
    QCOMPARE(m_planner->list().meal(0).at(76).Name, QStringLiteral("Dish 76"));
}

// Creates a full application object, which the planner and the editor's widgets need.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
