/*
 * Window tests that query the accessibility interfaces of the planner's controls directly and
 * drive them by keyboard. Each test starts from a shown, active planner with a small list file
 * loaded. Cleanup closes every window a test may have opened before the fixture drops the planner
 * and its home.
 */
#include "editor/frmEditDish.h"
#include "planner/frmMain.h"

#include "PlannerFixture.h"
#include "days/frmDays.h"
#include "lists/frmSaveName.h"
#include "model/day/MeterGeometry.h"
#include "restofday/frmRestOfDay.h"
#include "splash/frmSplash.h"
#include "targets/frmTargets.h"
#include "widgets/Accessibility.h"
#include "widgets/Canvas.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

// What a screen reader and a keyboard get from the planner and its windows:
// names that say what each control is, readings of the meters, events that
// carry a change to the reader, and a key for every command.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void popupsNamedAfterWhatTheyChoose_data();
    void popupsNamedAfterWhatTheyChoose();
    void metersReadOut_data();
    void metersReadOut();
    void dishChoiceReachesTheReader();
    void windowsAreWindows();
    void badgeIsAButton();
    void suggestionColumnsNamed();
    void everyKeyboardStopNamed();
    void namesMatchVisibleLabels();
    void suggestSupperByKey();
    void altLetterLeavesPopupAlone_data();
    void altLetterLeavesPopupAlone();

private:
    // The planner, the editor, the name dialog and the plan window.
    QList<QWidget *> openEveryWindow();
    // Qt creates and owns the returned interface, so callers never delete it.
    static QAccessibleInterface *of(QObject *object)
    {
        return QAccessible::queryAccessibleInterface(object);
    }

    PlannerFixture m_fixture;
    std::unique_ptr<frmMain> &m_planner = m_fixture.planner;
    // Owns the name dialog openEveryWindow makes, so cleanup deletes it.
    std::unique_ptr<frmSaveName> m_nameDialog;
};

namespace {

// Six sections in file order: Snack2 is empty, Supper has two dishes, and the list ends with "end"
// and its own file name.
const QByteArray List = "Breakfast\nEggs\t2.5\t13\nSnack1\nNuts\t3\t6\nLunch\nSalad\t4\t2\n"
                        "Snack2\nSupper\nSteak\t0\t50\nFish\t1\t40\nSide dish\nGreens\t2\t1\n"
                        "end\nDiet.dat\n";

} // namespace

void TestAccessibility::initTestCase()
{
    // The events that carry changes to a reader need the desktop's
    // accessibility bus, which the real-window test has; here the controls
    // are asked directly.
    installAccessibility();
}

void TestAccessibility::init()
{
    // Writing the file into a set-up data folder and then opening it leaves the planner as
    // start-up would, with Diet.dat chosen; showActive gives it the keyboard for the key tests.
    m_fixture.setUp();
    QVERIFY(m_fixture.writeList(QStringLiteral("Diet.dat"), List));
    m_fixture.newPlanner();
    QVERIFY(m_fixture.openList(QStringLiteral("Diet.dat")));
    QVERIFY(m_fixture.showActive());
}

void TestAccessibility::cleanup()
{
    // The editor and the splash are reached through static accessors rather than the fixture, so
    // they are deleted or hidden here before the planner goes.
    m_nameDialog.reset();
    delete frmEditDish::existing();
    frmSplash::instance()->hide();
    m_fixture.tearDown();
}

void TestAccessibility::popupsNamedAfterWhatTheyChoose_data()
{
    // Meal 3, the second snack, is left out because its section has no dish to choose.
    QTest::addColumn<int>("meal");
    QTest::addColumn<QString>("unchosen");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("breakfast") << 0 << "Breakfast"
                               << "Breakfast: Eggs";
    QTest::newRow("first snack") << 1 << "Snack 1"
                                 << "Snack 1: Nuts";
    QTest::newRow("lunch") << 2 << "Lunch"
                           << "Lunch: Salad";
    QTest::newRow("dinner") << 4 << "Dinner"
                            << "Dinner: Steak";
    QTest::newRow("side dish") << 5 << "Side dish"
                               << "Side dish: Greens";
}

void TestAccessibility::popupsNamedAfterWhatTheyChoose()
{
    QFETCH(int, meal);
    QFETCH(QString, unchosen);
    QFETCH(QString, chosen);
    QComboBox *popup = m_planner->pm(meal);
    QAccessibleInterface *reader = of(popup);
    QCOMPARE(reader->role(), QAccessible::ComboBox);
    QCOMPARE(reader->text(QAccessible::Name), unchosen);

    // Row 0 holds the meal's own name and row 1 its first dish, here the only one.
    m_planner->selectRow(popup, 1);
    QCOMPARE(reader->text(QAccessible::Name), chosen);
    QCOMPARE(reader->text(QAccessible::Value), popup->currentText());
    // The rows are there to be read, as in any popup.
    QCOMPARE(reader->childCount(), 1);
    QCOMPARE(reader->child(0)->object(), popup->view());
}

void TestAccessibility::metersReadOut_data()
{
    QTest::addColumn<QString>("meter");
    QTest::addColumn<double>("span");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Eggs: 2.5 g carbohydrate, 13 g protein, against 20 and 80.
    QTest::newRow("carbohydrate") << "Canvas1" << CarbMeterSpan
                                  << "carbohydrate 20.0 g under target"
                                  << "carbohydrate 17.5 g under target";
    QTest::newRow("protein") << "Canvas2" << ProtMeterSpan << "protein 80.0 g under target"
                             << "protein 67.0 g under target";
}

void TestAccessibility::metersReadOut()
{
    QFETCH(QString, meter);
    QFETCH(double, span);
    QFETCH(QString, before);
    QFETCH(QString, after);
    auto *canvas = m_planner->findChild<Canvas *>(meter);
    QAccessibleInterface *reader = of(canvas);
    QCOMPARE(reader->role(), QAccessible::ProgressBar);
    QAccessibleValueInterface *value = reader->valueInterface();
    QVERIFY(value);
    // The range is symmetric about the target, one span either way.
    QCOMPARE(value->minimumValue().toDouble(), -span);
    QCOMPARE(value->maximumValue().toDouble(), span);
    QCOMPARE(reader->text(QAccessible::Description), before);
    const double reading = value->currentValue().toDouble();

    m_planner->selectRow(m_planner->pm(0), 1);
    // 17.5 g under is nearer the target than 20 g under, so the reading rises.
    QVERIFY(value->currentValue().toDouble() > reading);
    QCOMPARE(reader->text(QAccessible::Description), after);
    QCOMPARE(reader->text(QAccessible::Value), after);

    // Far from the target the marker stays at the meter's end, but the
    // reading goes on, its scale widened to hold it.
    const double far = value->currentValue().toDouble() - 2 * span;
    // These fields held the 20 and 80 the readings are taken against; raising each by 2·span
    // deepens both shortfalls by exactly 2·span, the `far` computed above.
    m_planner->setFieldText(m_planner->efC(0), QString::number(2 * CarbMeterSpan + 20));
    m_planner->setFieldText(m_planner->efP(0), QString::number(2 * ProtMeterSpan + 80));
    // The minimum follows the reading past −span, while the maximum stays at the span.
    QCOMPARE(value->currentValue().toDouble(), far);
    QCOMPARE(value->minimumValue().toDouble(), far);
    QCOMPARE(value->maximumValue().toDouble(), span);
}

void TestAccessibility::dishChoiceReachesTheReader()
{
    QComboBox *popup = m_planner->pm(0);
    popup->setFocus();
    m_planner->selectRow(popup, 1);
    // A reader speaks a new description of the focused control: the day as
    // it now stands comes with the choice.
    QCOMPARE(popup->accessibleDescription(),
             QStringLiteral("Select from the current set of dishes. The day: carbohydrate 17.5 g "
                            "under target, protein 67.0 g under target."));
}

void TestAccessibility::windowsAreWindows()
{
    QVERIFY(m_planner->DishesEditdishlist_Action());
    QCOMPARE(of(frmEditDish::existing())->role(), QAccessible::Window);
    frmSplash::instance()->showAbout();
    QCOMPARE(of(frmSplash::instance())->role(), QAccessible::Window);
    QCOMPARE(of(frmSplash::instance())->text(QAccessible::Name), QStringLiteral("About Plendrix"));
    QCOMPARE(of(m_planner.get())->role(), QAccessible::Window);
    // Qt's own windows keep Qt's descriptions: a menu lists its commands.
    auto *menu = m_planner->menuBar()->findChild<QMenu *>(QStringLiteral("DishesMenu"));
    QCOMPARE(of(menu)->role(), QAccessible::PopupMenu);
    QCOMPARE(of(menu)->childCount(), menu->actions().size());
    // This dialog is not m_nameDialog, so the test deletes it itself.
    frmSaveName *dialog = frmSaveName::instance(m_planner.get());
    QCOMPARE(of(dialog)->role(), QAccessible::Dialog);
    delete dialog;
}

void TestAccessibility::badgeIsAButton()
{
    // Canvas4 must show the About window both through the accessible press action and from the
    // keyboard.
    QAccessibleInterface *badge = of(m_planner->Canvas4);
    QCOMPARE(badge->role(), QAccessible::Button);
    QVERIFY(badge->state().focusable);
    QCOMPARE(badge->text(QAccessible::Name), QStringLiteral("About Plendrix"));
    QAccessibleActionInterface *actions = badge->actionInterface();
    QVERIFY(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(frmSplash::instance()->isVisible());
    // Hidden between the two ways, so the second must show the window afresh.
    frmSplash::instance()->hide();

    // From the keyboard: the last stop of the Tab chain, pressed by Space.
    QVERIFY(m_planner->Canvas4->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(m_planner->Canvas4, Qt::Key_Space);
    QVERIFY(frmSplash::instance()->isVisible());
}

void TestAccessibility::suggestionColumnsNamed()
{
    QAccessibleInterface *list = of(m_planner->lbSuggest);
    QAccessibleTableInterface *table = list->tableInterface();
    QVERIFY(table);
    const QStringList named{"Dish", "Carbohydrate over/under", "Protein over/under"};
    for (int column = 0; column < named.size(); ++column)
        QCOMPARE(table->columnDescription(column), named[column]);
    // The hidden column gives a reader nothing to say.
    m_planner->BevelButton1_Action();
    QCOMPARE(m_planner->lbSuggest->topLevelItemCount(), 2);
    QTRY_COMPARE(table->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            QAccessibleInterface *cell = table->cellAt(row, column);
            QVERIFY(cell);
            // Only column 3, the hidden fourth column, may read empty; every other cell needs a
            // name.
            QCOMPARE(cell->text(QAccessible::Name).isEmpty(), column == 3);
        }
    }
}

QList<QWidget *> TestAccessibility::openEveryWindow()
{
    // The editor comes from the Dishes command and the name dialog is owned by m_nameDialog; the
    // other three windows are made from the planner's list and day and are handed the planner.
    m_planner->DishesEditdishlist_Action();
    m_nameDialog.reset(frmSaveName::instance(m_planner.get()));
    return {m_planner.get(),
            frmEditDish::existing(),
            m_nameDialog.get(),
            frmRestOfDay::instance(m_planner->list(), m_planner->day(), m_planner.get()),
            frmDays::instance(m_planner->list(), m_planner->day(), m_planner.get()),
            frmTargets::instance(m_planner->day(), m_planner.get())};
}

void TestAccessibility::everyKeyboardStopNamed()
{
    for (QWidget *window : openEveryWindow()) {
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // Only named controls that Tab reaches are checked; names starting with qt_ are Qt's
            // own internal widgets.
            if (!(control->focusPolicy() & Qt::TabFocus) || control->objectName().isEmpty() ||
                control->objectName().startsWith(u"qt_"))
                continue;
            QVERIFY2(!of(control)->text(QAccessible::Name).isEmpty(),
                     qPrintable(window->objectName() + u'.' + control->objectName()));
        }
    }
}

void TestAccessibility::namesMatchVisibleLabels()
{
    for (QWidget *window : openEveryWindow()) {
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (button->objectName().isEmpty())
                continue;
            // The accessible name is the visible text with its mnemonic ampersands dropped: "&OK"
            // must read "OK".
            QCOMPARE(of(button)->text(QAccessible::Name), QString(button->text()).remove(u'&'));
            QVERIFY2(!of(button)->text(QAccessible::Description).isEmpty(),
                     qPrintable(button->objectName()));
        }
    }
}

void TestAccessibility::suggestSupperByKey()
{
    // Alt+S from a meal popup must ask for suggestions and move the keyboard to them.
    m_planner->pm(0)->setFocus();
    QTRY_VERIFY(m_planner->pm(0)->hasFocus());
    QTest::keyClick(m_planner->pm(0), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(m_planner->lbSuggest->topLevelItemCount(), 2);
    // The keyboard goes on to the suggestions it asked for: a row, and
    // Return makes it the dinner.
    QCOMPARE(QApplication::focusWidget(), m_planner->lbSuggest);
    // Down makes a row current, so its text can be compared after Return picks it.
    QTest::keyClick(m_planner->lbSuggest, Qt::Key_Down);
    const QString first = m_planner->lbSuggest->currentItem()->text(0);
    QTest::keyClick(m_planner->lbSuggest, Qt::Key_Return);
    QCOMPARE(m_planner->pm(MealDinner)->currentText(), first);
}

void TestAccessibility::altLetterLeavesPopupAlone_data()
{
    // Each row gives an Alt letter and the object name of the menu it must open, or empty when
    // none should. E is also the first letter of Eggs, which the breakfast popup must not pick.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("a letter of a dish") << int(Qt::Key_E) << "EditMenu";
    QTest::newRow("the Dishes menu") << int(Qt::Key_D) << "DishesMenu";
    QTest::newRow("the File menu") << int(Qt::Key_F) << "FileMenu";
    QTest::newRow("no menu's letter") << int(Qt::Key_G) << "";
}

void TestAccessibility::altLetterLeavesPopupAlone()
{
    QFETCH(int, key);
    QFETCH(QString, menu);
    QComboBox *popup = m_planner->pm(MealBreakfast);
    popup->setFocus();
    QTRY_VERIFY(popup->hasFocus());
    QTest::keyClick(popup, Qt::Key(key), Qt::AltModifier);
    // Still on the meal-name row: the Alt key chose no dish.
    QCOMPARE(popup->currentIndex(), 0);
    if (!menu.isEmpty()) {
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), menu);
        // Closed so the open menu does not take the next test's keys.
        QApplication::activePopupWidget()->close();
    }
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
