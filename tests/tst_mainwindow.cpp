/*
 * Checks the planner window's fixed layout, field styles and tab order, and the arithmetic behind
 * its amount fields, driven through its controls. `init` sets up the fixture, makes a planner,
 * appends dishes to breakfast, lunch and dinner (meals 0, 2 and 4) and shows the window; `cleanup`
 * tears it down. Amount fields are read by object name through `text`: index 0 holds the targets,
 * 1 to 6 the meals, 7 the totals and 8 over/under. Popups are changed through their current index
 * by `choose`, or through `selectRow`, and targets are typed with key clicks, so the planner's own
 * handlers do the work. Data-driven tests list the expected texts of each case.
 */
#include "planner/frmMain.h"

#include "PlannerFixture.h"
#include "widgets/Canvas.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest>

// The planner window's controls and its arithmetic, driven as a user would.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void window();
    void layout_data();
    void layout();
    void fieldStyles();
    void tabOrder();
    void controlArraysCarryTheirIndex();

    void workedExample();
    void mealTotals_data();
    void mealTotals();
    void longAmountsShowLeadingDigits_data();
    void longAmountsShowLeadingDigits();
    void targetEdits_data();
    void targetEdits();
    void programSetTargetRunsHandler();
    void programSelectionRunsHandler();
    void popupWithoutSelectionChangesNothing();
    void pointerMovementMarksPreferences();
    void wheelOverClosedPopupChangesNothing_data();
    void wheelOverClosedPopupChangesNothing();

private:
    void giveDinners(const QList<FoodItem> &dishes);
    void choose(int m, int row);
    QString text(const char *name) const;

    PlannerFixture m_fixture;
    // The fixture's planner.
    frmMain *m_window = nullptr;
};

void TestMainWindow::init()
{
    m_fixture.setUp();
    m_window = &m_fixture.newPlanner();
    DishLists lists;
    // "Third" has carbohydrate 1/3, which does not end in decimals; "Tiny" is 0.04, which vanishes
    // when shown to one decimal.
    lists[0] = {{"Scrambled eggs", 6.5f, 21.0f}, {"Third", 1.0f / 3.0f, 0.0f}};
    lists[2] = {{"Chicken salad", 10.0f, 35.5f}};
    lists[4] = {{"Exact", 3.5f, 23.5f}, {"Tiny", 0.04f, 0.0f}};
    // Meals 1, 3 and 5 stay empty, so each of their popups holds only its heading.
    m_window->list().append(lists);
    QVERIFY(m_fixture.show());
}

void TestMainWindow::cleanup()
{
    m_fixture.tearDown();
    m_window = nullptr;
}

void TestMainWindow::choose(int m, int row)
{
    // As a user does: through the popup's own current index.
    m_window->pm(m)->setCurrentIndex(row);
}

QString TestMainWindow::text(const char *name) const
{
    // An absent field gives "<missing>", so the comparison fails instead of dereferencing null.
    auto *field = m_window->findChild<QLineEdit *>(QLatin1StringView(name));
    return field ? field->text() : QStringLiteral("<missing>");
}

void TestMainWindow::window()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Plendrix - low carb meal planner"));
    QCOMPARE(m_window->centralWidget()->size(), QSize(622, 522));
    // Equal minimum and maximum sizes fix the window's size, and the maximise button is left off
    // to match.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(m_window->windowFlags() & Qt::WindowCloseButtonHint);
}

void TestMainWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("toolTip");

    // Adds one data row named after the control's object name; text is an empty string where there
    // is none.
    const auto row = [](const char *name, QRect geometry, const char *text, bool readOnly,
                        const char *toolTip) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry << QString::fromUtf8(text)
                            << readOnly << QString::fromUtf8(toolTip);
    };
    row("efC_0", {443, 23, 54, 22}, "20", false, "Daily limit for carbs - you can change this");
    row("efP_0", {532, 23, 54, 22}, "80", false, "Daily limit for protein - you can change this");
    row("StaticText1", {294, 24, 137, 20}, "Your current targets:", false, "");
    row("StaticText2", {443, 0, 54, 20}, "Carbs", false, "");
    // The six meal rows sit 40 pixels apart, each with its carb field, protein field and popup on
    // the same top.
    const int tops[] = {70, 110, 150, 190, 230, 270};
    const char *carbNames[] = {"efC_1", "efC_2", "efC_3", "efC_4", "efC_5", "efC_6"};
    const char *protNames[] = {"efP_1", "efP_2", "efP_3", "efP_4", "efP_5", "efP_6"};
    const char *popupNames[] = {"pm_0", "pm_1", "pm_2", "pm_3", "pm_4", "pm_5"};
    // The headings the popups show at start-up, each as row 0.
    const char *row0[] = {"Breakfast", "Snack 1", "Lunch", "Snack 2", "Dinner", "Side dish"};
    for (int m = 0; m < 6; ++m) {
        row(carbNames[m], {443, tops[m], 54, 22}, "", true, "");
        row(protNames[m], {532, tops[m], 54, 22}, "", true, "");
        row(popupNames[m], {20, tops[m], 393, 20}, row0[m], false,
            "Select from the current set of dishes");
    }
    row("efC_7", {443, 314, 54, 22}, "", true, "");
    row("efP_7", {532, 314, 54, 22}, "", true, "");
    row("efC_8", {443, 355, 54, 22}, "", true, "");
    row("efP_8", {532, 355, 54, 22}, "", true, "");
    row("StaticText3", {386, 314, 45, 20}, "Total", false, "");
    row("StaticText5", {358, 355, 79, 20}, "Over/under", false, "");
    row("Canvas1", {502, 23, 21, 354}, "", false,
        "Carb meter - aim for the middle with your meal plan");
    row("Canvas2", {591, 23, 21, 354}, "", false,
        "Protein meter - aim for the middle with your meal plan");
    row("BevelButton1", {20, 364, 116, 22}, "Suggest Supper", false,
        "Click here to see a list of supper dishes which will get you close to perfect scores "
        "for the day");
    row("lbSuggest", {20, 391, 581, 79}, "", false,
        "Press 'Suggest Supper' to get a list of dishes and double-click on a dish to select it");
    row("StaticText6", {532, 0, 54, 20}, "Protein", false, "");
    row("pmBook", {139, 483, 462, 20}, "", false, "Select a different set of dishes");
    row("StaticText7", {21, 482, 115, 20}, "Current dish list:", false, "");
    row("Canvas4", {268, 303, 81, 81}, "", false, "");
}

void TestMainWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, readOnly);
    QFETCH(QString, toolTip);

    // Searched among the central widget's descendants, so the geometry is relative to their
    // parents there.
    auto *control = m_window->centralWidget()->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->toolTip(), toolTip);
    // Every listed control must carry an accessible name.
    QVERIFY(!control->accessibleName().isEmpty());
    if (auto *field = qobject_cast<QLineEdit *>(control)) {
        QCOMPARE(field->text(), text);
        QCOMPARE(field->isReadOnly(), readOnly);
        QCOMPARE(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    } else if (auto *popup = qobject_cast<QComboBox *>(control)) {
        QCOMPARE(popup->currentText(), text);
        // A popup that shows no text here, the chooser, holds no rows at all.
        if (text.isEmpty())
            QCOMPARE(popup->count(), 0);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        QCOMPARE(label->text(), text);
    } else if (auto *button = qobject_cast<QPushButton *>(control)) {
        // The '&' that marks a keyboard shortcut is not part of the shown text.
        QCOMPARE(QString(button->text()).remove(u'&'), text);
    }
    // The button and the badge are reached by Tab; a click on them leaves the
    // focus where it was.
    if (qobject_cast<QPushButton *>(control) || qobject_cast<Canvas *>(control)) {
        const bool reachable = name == u"BevelButton1" || name == u"Canvas4";
        QCOMPARE(control->focusPolicy(), reachable ? Qt::TabFocus : Qt::NoFocus);
    }
}

void TestMainWindow::fieldStyles()
{
    const auto colour = [this](const char *name) {
        return m_window->findChild<QLineEdit *>(QLatin1StringView(name))
            ->palette()
            .color(QPalette::Text);
    };
    // The two target fields have their own text colours, and a meal field stays black.
    QCOMPARE(colour("efC_0"), QColor(255, 3, 9));
    QCOMPARE(colour("efP_0"), QColor(255, 3, 6));
    QCOMPARE(colour("efC_3"), QColor(Qt::black));
    // Totals are bold, over/under italic, and meal fields neither.
    QVERIFY(m_window->efC(7)->font().bold());
    QVERIFY(m_window->efP(7)->font().bold());
    QVERIFY(m_window->efC(8)->font().italic());
    QVERIFY(m_window->efP(8)->font().italic());
    QVERIFY(!m_window->efC(1)->font().bold() && !m_window->efC(1)->font().italic());

    // The rule is a 2-pixel frame filled with black.
    auto *rule = m_window->findChild<QFrame *>(QStringLiteral("Line1"));
    QVERIFY(rule);
    QCOMPARE(rule->height(), 2);
    QCOMPARE(rule->palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(m_window->lbSuggest->columnCount(), 4);
    QVERIFY(m_window->lbSuggest->isHeaderHidden());
    QCOMPARE(m_window->lbSuggest->selectionMode(), QAbstractItemView::SingleSelection);
}

void TestMainWindow::tabOrder()
{
    const QStringList expected{"efC_0",        "efP_0",     "efC_1",  "efP_1",  "efC_2", "efP_2",
                               "efC_3",        "efP_3",     "efC_4",  "efP_4",  "efC_5", "efP_5",
                               "efC_6",        "efP_6",     "pm_0",   "pm_1",   "pm_2",  "pm_3",
                               "pm_4",         "pm_5",      "efC_7",  "efP_7",  "efC_8", "efP_8",
                               "BevelButton1", "lbSuggest", "pmBook", "Canvas4"};
    QStringList walked;
    QWidget *widget = m_window->efC(0);
    // Follows the focus chain from the carb target. It keeps only visible, named, Tab-focusable
    // widgets of this window and skips Qt's internal "qt_" children. The cap of 100 ends the walk
    // if the chain never comes back.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
            widget->window() == m_window && !widget->objectName().isEmpty() &&
            !widget->objectName().startsWith(u"qt_"))
            walked << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != m_window->efC(0) && walked.size() < 100);
    QCOMPARE(walked, expected);
}

void TestMainWindow::controlArraysCarryTheirIndex()
{
    for (int i = 0; i < 9; ++i) {
        // Index i of each array is the control named with suffix i.
        QCOMPARE(m_window->efC(i)->objectName(), QStringLiteral("efC_%1").arg(i));
        QCOMPARE(m_window->efP(i)->objectName(), QStringLiteral("efP_%1").arg(i));
    }
    for (int m = 0; m < MealCount; ++m)
        QCOMPARE(m_window->pm(m)->objectName(), QStringLiteral("pm_%1").arg(m));
}

void TestMainWindow::workedExample()
{
    // Scrambled eggs (6.5, 21) and chicken salad (10, 35.5): the totals are 16.5 and 56.5, the
    // over/under amounts 16.5 − 20 = −3.5 and 56.5 − 80 = −23.5.
    choose(0, 1);
    choose(2, 1);
    QCOMPARE(text("efC_1"), QStringLiteral("6.5"));
    QCOMPARE(text("efP_1"), QStringLiteral("21"));
    QCOMPARE(text("efC_3"), QStringLiteral("10"));
    QCOMPARE(text("efP_3"), QStringLiteral("35.5"));
    // Snack 1 was never chosen, so its field stays empty.
    QCOMPARE(text("efC_2"), QString());
    QCOMPARE(text("efC_7"), QStringLiteral("16.5"));
    QCOMPARE(text("efP_7"), QStringLiteral("56.5"));
    QCOMPARE(text("efC_8"), QStringLiteral("-3.5"));
    QCOMPARE(text("efP_8"), QStringLiteral("-23.5"));

    // Lowering the carbohydrate target, typed key by key.
    m_window->efC(0)->selectAll();
    // With a target of 15, over/under becomes 16.5 − 15 = +1.5, signed with a plus; protein is
    // untouched.
    QTest::keyClicks(m_window->efC(0), "15");
    QCOMPARE(text("efC_8"), QStringLiteral("+1.5"));
    QCOMPARE(text("efP_8"), QStringLiteral("-23.5"));
}

void TestMainWindow::mealTotals_data()
{
    // Each point is (meal, row), and the choices are applied in order.
    QTest::addColumn<QList<QPoint>>("choices"); // (meal, row)
    QTest::addColumn<QStringList>("fields");    // efC_m+1 of the last choice, totals, over/under
    // Choosing the heading after a dish puts "0" back and removes the dish from the totals.
    QTest::newRow("heading row gives zero")
        << QList<QPoint>{{0, 1}, {0, 0}} << QStringList{"0", "0", "0.0", "0.0", "-20.0", "-80.0"};
    // The meal field shows 0.3333333, while the total and the difference use the full value: 0.333
    // − 20 = −19.67, shown as −19.7.
    QTest::newRow("one third counts fully")
        << QList<QPoint>{{0, 2}} << QStringList{"0.3333333", "0", "0.3", "0.0", "-19.7", "-80.0"};
    // 6.5 + 10 + 3.5 = 20 and 21 + 35.5 + 23.5 = 80, so both differences are zero, shown as
    // "+0.0".
    QTest::newRow("on target") << QList<QPoint>{{0, 1}, {2, 1}, {4, 1}}
                               << QStringList{"3.5", "23.5", "20.0", "80.0", "+0.0", "+0.0"};
    // Tiny replaces Exact at dinner: 6.5 + 10 + 0.04 = 16.54 shows as 16.5, and 16.54 − 20 = −3.46
    // as −3.5.
    QTest::newRow("rounding to zero shows plus")
        << QList<QPoint>{{0, 1}, {2, 1}, {4, 1}, {4, 2}}
        << QStringList{"0.04", "0", "16.5", "56.5", "-3.5", "-23.5"};
}

void TestMainWindow::mealTotals()
{
    QFETCH(QList<QPoint>, choices);
    QFETCH(QStringList, fields);
    for (const QPoint &choice : choices)
        choose(choice.x(), choice.y());
    // The meal fields checked belong to the last choice's meal, one field index past the meal
    // index.
    const int m = choices.last().x();
    const QStringList shown{m_window->efC(m + 1)->text(),
                            m_window->efP(m + 1)->text(),
                            text("efC_7"),
                            text("efP_7"),
                            text("efC_8"),
                            text("efP_8")};
    QCOMPARE(shown, fields);
}

void TestMainWindow::longAmountsShowLeadingDigits_data()
{
    QTest::addColumn<float>("carb");
    QTest::addColumn<float>("prot");
    QTest::addColumn<QStringList>("fields"); // snack 1, totals, over/under: carb, protein
    // The meal fields keep up to seven significant digits; 10.96687 − 20 = −9.03 shows as −9.0,
    // and 123.4567 − 80 = 43.46 as +43.5.
    QTest::newRow("tens with five decimals")
        << 10.96687f << 123.4567f
        << QStringList{"10.96687", "123.4567", "11.0", "123.5", "-9.0", "+43.5"};
    // 1234567 − 20 = 1234547 and 7654321 − 80 = 7654241, each shown with one decimal.
    QTest::newRow("millions") << 1234567.0f << 7654321.0f
                              << QStringList{"1234567",   "7654321",    "1234567.0",
                                             "7654321.0", "+1234547.0", "+7654241.0"};
    // −12345.67 − 20 = −12365.67 shows as −12365.7, and −0.333 − 80 as −80.3.
    QTest::newRow("negative") << -12345.67f << -0.3333333f
                              << QStringList{"-12345.67", "-0.3333333", "-12345.7",
                                             "-0.3",      "-12365.7",   "-80.3"};
}

void TestMainWindow::longAmountsShowLeadingDigits()
{
    QFETCH(float, carb);
    QFETCH(float, prot);
    QFETCH(QStringList, fields);
    DishLists lists;
    lists[1] = {{"Long amounts", carb, prot}};
    m_window->list().append(lists);
    // Snack 1 is empty after `init`, so row 1 is this dish alone.
    choose(1, 1);
    const QList<QLineEdit *> shown{m_window->efC(2), m_window->efP(2), m_window->efC(7),
                                   m_window->efP(7), m_window->efC(8), m_window->efP(8)};
    for (qsizetype k = 0; k < shown.size(); ++k) {
        QLineEdit *field = shown[k];
        QCOMPARE(field->text(), fields[k]);
        // The tooltip repeats the full text, for when the field is too narrow to show it.
        QCOMPARE(field->toolTip(), field->text());
        // The text's first character is in sight, however long the text.
        QCOMPARE(field->cursorPosition(), 0);
        // The cursor's rectangle must lie inside the visible contents, and with it the first
        // character.
        QVERIFY2(field->contentsRect().contains(
                     field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center()),
                 qPrintable(field->objectName()));
    }
    // Another amount replaces the whole: the field does not keep the old
    // text's place.
    choose(1, 0);
    // The heading row resets the field to "0", with the cursor back at the start.
    QCOMPARE(m_window->efC(2)->text(), QStringLiteral("0"));
    QCOMPARE(m_window->efC(2)->toolTip(), QStringLiteral("0"));
    QCOMPARE(m_window->efC(2)->cursorPosition(), 0);
}

void TestMainWindow::targetEdits_data()
{
    QTest::addColumn<QString>("carbTarget");
    QTest::addColumn<QString>("carbOverUnder");
    // After eggs and salad the carbohydrate total is 16.5. An empty or non-numeric target counts
    // as 0, giving +16.5; "20g" counts as 20, giving −3.5; a target of −1 gives 16.5 + 1 = +17.5.
    QTest::newRow("empty target") << ""
                                  << "+16.5";
    QTest::newRow("not a number") << "lots"
                                  << "+16.5";
    QTest::newRow("trailing unit") << "20g"
                                   << "-3.5";
    QTest::newRow("decimal") << "16.5"
                             << "+0.0";
    QTest::newRow("negative") << "-1"
                              << "+17.5";
}

void TestMainWindow::targetEdits()
{
    QFETCH(QString, carbTarget);
    QFETCH(QString, carbOverUnder);
    choose(0, 1);
    choose(2, 1);
    m_window->FileChanged = false;
    m_window->efC(0)->selectAll();
    // Clearing the target with Delete alone already marks the preferences as changed.
    QTest::keyClick(m_window->efC(0), Qt::Key_Delete);
    QVERIFY(m_window->FileChanged);
    QTest::keyClicks(m_window->efC(0), carbTarget);
    QCOMPARE(text("efC_8"), carbOverUnder);
    // Editing the target moves over/under only, never the total.
    QCOMPARE(text("efC_7"), QStringLiteral("16.5"));
}

void TestMainWindow::programSetTargetRunsHandler()
{
    // Start-up puts the saved targets in; with the same text as before, the
    // totals must still be computed for the first time.
    QCOMPARE(text("efC_7"), QString());
    m_window->FileChanged = false;
    // Setting the same text from code still runs the field's handler; with nothing chosen the
    // totals appear as "0.0" and the differences as −20.0 and −80.0.
    m_window->setFieldText(m_window->efC(0), QStringLiteral("20"));
    QVERIFY(m_window->FileChanged);
    QCOMPARE(text("efC_7"), QStringLiteral("0.0"));
    QCOMPARE(text("efC_8"), QStringLiteral("-20.0"));
    QCOMPARE(text("efP_8"), QStringLiteral("-80.0"));
}

void TestMainWindow::programSelectionRunsHandler()
{
    // Selecting the row that is already selected still refreshes the meal.
    QCOMPARE(m_window->pm(3)->currentIndex(), 0);
    // Meal 3's fields belong to index 4; selecting its heading again fills them with "0" and
    // computes the totals.
    m_window->selectRow(m_window->pm(3), 0);
    QCOMPARE(text("efC_4"), QStringLiteral("0"));
    QCOMPARE(text("efP_4"), QStringLiteral("0"));
    QCOMPARE(text("efP_7"), QStringLiteral("0.0"));
}

void TestMainWindow::popupWithoutSelectionChangesNothing()
{
    choose(0, 1);
    // A new list being made empties the popups.
    m_window->list().startNew();
    QCOMPARE(m_window->pm(0)->currentIndex(), -1);
    QCOMPARE(text("efC_1"), QStringLiteral("6.5"));
    QCOMPARE(text("efC_7"), QStringLiteral("6.5"));
    QCOMPARE(m_window->list().dishCount(0), 0);
}

void TestMainWindow::pointerMovementMarksPreferences()
{
    m_window->FileChanged = false;
    QTest::mouseMove(m_window->efC(3));
    // Polls while processing events until the pointer movement has been handled.
    QTRY_VERIFY(m_window->FileChanged);
}

void TestMainWindow::wheelOverClosedPopupChangesNothing_data()
{
    QTest::addColumn<QString>("popup");
    QTest::addColumn<int>("delta");

    // A delta of ±120 is one notch of a common mouse wheel.
    QTest::newRow("breakfast, down") << "pm_0" << -120;
    QTest::newRow("dinner, up") << "pm_4" << 120;
    QTest::newRow("dinner, down") << "pm_4" << -120;
    QTest::newRow("list chooser, down") << "pmBook" << -120;
}

void TestMainWindow::wheelOverClosedPopupChangesNothing()
{
    QFETCH(QString, popup);
    QFETCH(int, delta);
    // Gives the chooser two rows, so that a wheel step would have somewhere to move it.
    m_window->pmBook->addItems({QStringLiteral("One"), QStringLiteral("Two")});
    // Dinner sits on row 1 of three, so both an upward and a downward step would find a row.
    m_window->selectRow(m_window->pm(4), 1);
    auto *box = m_window->findChild<QComboBox *>(popup);
    QVERIFY(box);
    const int row = box->currentIndex();
    const QString total = text("efC_7");
    QSignalSpy changes(box, &QComboBox::currentIndexChanged);

    const QPoint at = box->rect().center();
    // Only the angle delta is set: no pixel delta, no buttons or modifiers, and no inverted
    // direction.
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered straight to the popup, so its handling is done when this returns.
    QApplication::sendEvent(box, &wheel);

    // Index, change signals and total all stay as they were.
    QCOMPARE(box->currentIndex(), row);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(text("efC_7"), total);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
