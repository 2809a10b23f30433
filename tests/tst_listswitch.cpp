/*
 * Checks what happens when a row of the list chooser `pmBook` makes another dish file the current
 * list. `init` writes two lists, "Ten.dat" and "Three.dat", through the fixture, builds a new
 * planner, opens "Ten.dat" and clears `FileChanged`; `cleanup` deletes any dish editor a test left
 * open before tearing the fixture down. Each test drives the chooser as a user does, with
 * `setCurrentIndex`, or directly through `selectRow`. It then reads the meal popups, the amount
 * fields, the list's file name and the messages the test home collected. Where a switch must be
 * refused, `plannerState` snapshots taken before and after are compared whole.
 */
#include "planner/frmMain.h"

#include "PlannerFixture.h"
#include "editor/frmEditDish.h"
#include "model/list/DishListFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <memory>

namespace {

// A list whose meal m holds counts[m] dishes named "<tag> <m>.<k>", with
// carbohydrate k and protein 10 k, so every dish is told apart by its name.
DishLists makeList(const QString &tag, const std::array<int, MealCount> &counts)
{
    DishLists lists;
    for (int m = 0; m < MealCount; ++m) {
        // A count of 0 leaves that meal empty, as in Three's lunch; for counts[0] = 10 breakfast
        // gets "Ten 0.1" to "Ten 0.10" with carbohydrate 1 to 10.
        for (int k = 1; k <= counts[size_t(m)]; ++k)
            lists[size_t(m)].append(
                {QStringLiteral("%1 %2.%3").arg(tag).arg(m).arg(k), float(k), float(10 * k)});
    }
    return lists;
}

// Dish names in list order, in the shape `popupRows` returns, so dish lists and popup rows can be
// compared directly.
QStringList names(const QList<FoodItem> &dishes)
{
    QStringList result;
    for (const FoodItem &dish : dishes)
        result << dish.Name;
    return result;
}

// Every row text of the popup in order, the heading row 0 included.
QStringList popupRows(const QComboBox *popup)
{
    QStringList rows;
    for (int r = 0; r < popup->count(); ++r)
        rows << popup->itemText(r);
    return rows;
}

// What the planner shows of the day and the current list, to compare before
// and after something that must change nothing.
QStringList plannerState(frmMain &w)
{
    // File name, then the planner's and the list's changed flags as "0" or "1".
    QStringList state{w.list().dietfile(), QString::number(w.FileChanged),
                      QString::number(w.list().DietFileChanged())};
    for (int m = 0; m < MealCount; ++m) {
        // Each meal adds its rows joined by '|' and its current index, so both a refilled popup
        // and a moved selection show up.
        state << popupRows(w.pm(m)).join(u'|') << QString::number(w.pm(m)->currentIndex());
    }
    // Fields 0 to 8 are the targets, the six meals, the totals and the over/under amounts,
    // carbohydrate and protein for each.
    for (int i = 0; i <= 8; ++i)
        state << w.efC(i)->text() << w.efP(i)->text();
    return state;
}

} // namespace

// Switching the current dish list with the chooser.
class TestListSwitch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void switchResetsTheDay_data();
    void switchResetsTheDay();
    void shorterMealHidesOldDishes();
    void nothingLoadsBeforeStartUpEnds();
    void reselectingTheSelectedRowReloads();
    void refusedWhileEditorIsOpen();
    void commitSwitchAllowedWhileEditorIsOpen();
    void unreadableListKeepsCurrentList_data();
    void unreadableListKeepsCurrentList();
    void rowOpensTheFileItWasListedFrom_data();
    void rowOpensTheFileItWasListedFrom();

private:
    void writeList(const QString &fileName, const DishLists &lists);
    // The planner as start-up leaves it, with `fileName` current.
    void startOn(const QString &fileName);
    int row(const QString &text) const;
    void chooseDishes();

    PlannerFixture m_fixture;
    // Bound to the fixture's own pointers, so they see the home and planner that each `init`
    // creates; `m_fixture` is declared first, so it exists when these are bound.
    std::unique_ptr<TestHome> &m_home = m_fixture.home;
    std::unique_ptr<frmMain> &m_window = m_fixture.planner;
};

void TestListSwitch::init()
{
    m_fixture.setUp();
    // Ten's breakfast has ten dishes against Three's three, which gives
    // `shorterMealHidesOldDishes` stale slots; Three's lunch is empty.
    writeList(QStringLiteral("Ten.dat"), makeList(QStringLiteral("Ten"), {10, 2, 3, 1, 4, 2}));
    writeList(QStringLiteral("Three.dat"), makeList(QStringLiteral("Three"), {3, 1, 0, 2, 2, 1}));
    m_fixture.newPlanner();
    startOn(QStringLiteral("Ten.dat"));
}

void TestListSwitch::cleanup()
{
    // Removes an editor left open by a test; when there is none, deleting a null pointer does
    // nothing.
    delete frmEditDish::existing();
    m_fixture.tearDown();
}

void TestListSwitch::writeList(const QString &fileName, const DishLists &lists)
{
    QString error;
    // A failed save fails the test with the fixture's error text, and returns from this helper
    // only.
    QVERIFY2(m_fixture.saveList(fileName, lists, &error), qPrintable(error));
}

void TestListSwitch::startOn(const QString &fileName)
{
    QVERIFY(m_fixture.openList(fileName));
    // Cleared so that a test can see a later switch set it again.
    m_window->FileChanged = false;
}

int TestListSwitch::row(const QString &text) const
{
    // `findText` matches the whole text and respects case; when nothing matches, the test is
    // failed and -1 is still returned.
    const int r = m_window->pmBook->findText(text);
    if (r < 0)
        QTest::qFail(qPrintable(QStringLiteral("no chooser row ") + text), __FILE__, __LINE__);
    return r;
}

void TestListSwitch::chooseDishes()
{
    // Picks row 1, the first dish, in every non-empty meal; with Ten's lists that is carbohydrate
    // 1 in each of six meals, hence a total of "6.0".
    for (int m = 0; m < MealCount; ++m) {
        if (m_window->list().dishCount(m) > 0)
            m_window->selectRow(m_window->pm(m), 1);
    }
    QCOMPARE(m_window->efC(7)->text(), QStringLiteral("6.0"));
}

void TestListSwitch::switchResetsTheDay_data()
{
    // The switch must carry the list's own changed flag over as it found it, set or not.
    QTest::addColumn<bool>("dietFileChanged");
    QTest::newRow("list unchanged") << false;
    QTest::newRow("list edited earlier") << true;
}

void TestListSwitch::switchResetsTheDay()
{
    QFETCH(bool, dietFileChanged);
    frmMain &w = *m_window;
    chooseDishes();
    // A suggestion row whose survival is checked after the switch.
    w.lbSuggest->addTopLevelItem(new QTreeWidgetItem(QStringList{"Ten 4.1", "+1.0", "+10.0", "1"}));
    QVERIFY(!w.list().DietFileChanged());
    if (dietFileChanged)
        w.list().markChanged();
    // Kept to show that the switch does not refill the chooser.
    const int chooserRows = w.pmBook->count();

    w.pmBook->setCurrentIndex(row(QStringLiteral("Three")));

    const DishLists three = makeList(QStringLiteral("Three"), {3, 1, 0, 2, 2, 1});
    for (int m = 0; m < MealCount; ++m) {
        // Each popup goes back to its heading, lists Three's dishes after it, and its meal fields
        // read "0".
        QCOMPARE(w.pm(m)->currentIndex(), 0);
        QCOMPARE(popupRows(w.pm(m)),
                 QStringList{QString(Meals[size_t(m)].rebuiltRow0)} + names(three[size_t(m)]));
        QCOMPARE(w.efC(m + 1)->text(), QStringLiteral("0"));
        QCOMPARE(w.efP(m + 1)->text(), QStringLiteral("0"));
    }
    // The rebuilt heading of the sixth popup reads "Side Dish", while at start-up it reads "Side
    // dish".
    QCOMPARE(w.pm(5)->itemText(0), QStringLiteral("Side Dish"));
    QCOMPARE(w.efC(7)->text(), QStringLiteral("0.0"));
    QCOMPARE(w.efP(7)->text(), QStringLiteral("0.0"));
    // Over/under is total minus target: 0 − 20 = −20.0 and 0 − 80 = −80.0; the targets themselves
    // stay at 20 and 80.
    QCOMPARE(w.efC(8)->text(), QStringLiteral("-20.0"));
    QCOMPARE(w.efP(8)->text(), QStringLiteral("-80.0"));
    QCOMPARE(w.efC(0)->text(), QStringLiteral("20"));
    QCOMPARE(w.efP(0)->text(), QStringLiteral("80"));

    QCOMPARE(w.list().dietfile(), QStringLiteral("Three.dat"));
    // The switch marks the planner's preferences as changed, since they name the current file.
    QVERIFY(w.FileChanged);
    QCOMPARE(w.list().DietFileChanged(), dietFileChanged);
    QCOMPARE(w.lbSuggest->topLevelItemCount(), 1);
    QCOMPARE(w.pmBook->count(), chooserRows);
    QCOMPARE(w.pmBook->currentText(), QStringLiteral("Three"));
    QVERIFY(m_home->messages.isEmpty());
}

void TestListSwitch::shorterMealHidesOldDishes()
{
    frmMain &w = *m_window;
    w.pmBook->setCurrentIndex(row(QStringLiteral("Three")));

    // The three new breakfasts sit in front of seven stale ones at positions
    // 4..10, which nothing may show, count or save.
    QCOMPARE(w.list().dishCount(0), 3);
    QCOMPARE(names(w.list().dishesOf(0)), (QStringList{"Three 0.1", "Three 0.2", "Three 0.3"}));
    // Slot 4 of the stored meal still holds Ten's fourth breakfast, yet `dishCount`, `dishesOf`
    // and `dishes()` leave it out.
    QCOMPARE(w.list().meal(0).at(4).Name, QStringLiteral("Ten 0.4"));
    const DishLists three = makeList(QStringLiteral("Three"), {3, 1, 0, 2, 2, 1});
    // `dishes()` gives exactly Three's dishes, meal by meal.
    const DishLists saved = w.list().dishes();
    for (int m = 0; m < MealCount; ++m)
        QCOMPARE(names(saved[size_t(m)]), names(three[size_t(m)]));
}

void TestListSwitch::nothingLoadsBeforeStartUpEnds()
{
    frmMain &w = *m_window;
    chooseDishes();
    // The planner behaves as if start-up were still running.
    w.AfterStart = false;
    const QStringList before = plannerState(w);

    // Both ways of choosing a row are tried, and neither may load, change or message anything.
    w.pmBook->setCurrentIndex(row(QStringLiteral("Three")));
    w.selectRow(w.pmBook, row(QStringLiteral("Three")));

    QCOMPARE(plannerState(w), before);
    QVERIFY(m_home->messages.isEmpty());
}

void TestListSwitch::reselectingTheSelectedRowReloads()
{
    frmMain &w = *m_window;
    chooseDishes();
    // The file changed behind the planner's back: the reload must show it.
    writeList(QStringLiteral("Ten.dat"), makeList(QStringLiteral("New"), {1, 1, 1, 1, 1, 1}));

    // Selecting the row that is already current reads the file again and resets the day, so the
    // total drops to "0.0".
    w.selectRow(w.pmBook, w.pmBook->currentIndex());

    QVERIFY(w.FileChanged);
    QCOMPARE(w.list().dietfile(), QStringLiteral("Ten.dat"));
    QCOMPARE(w.efC(7)->text(), QStringLiteral("0.0"));
    for (int m = 0; m < MealCount; ++m) {
        QCOMPARE(w.pm(m)->currentIndex(), 0);
        QCOMPARE(w.list().dishCount(m), 1);
    }
    // Row 1 of breakfast, the first after the heading, now shows the rewritten file's dish.
    QCOMPARE(w.pm(0)->itemText(1), QStringLiteral("New 0.1"));
}

void TestListSwitch::refusedWhileEditorIsOpen()
{
    frmMain &w = *m_window;
    chooseDishes();
    // Opens the dish list editor; the switch below must be refused while it exists.
    QVERIFY(w.DishesEditdishlist_Action());
    const int tenRow = w.pmBook->currentIndex();
    const QStringList before = plannerState(w);

    w.pmBook->setCurrentIndex(row(QStringLiteral("Three")));

    // Exactly one "Sorry, " message; the chooser returns to Ten's row, and nothing else moves.
    QCOMPARE(m_home->messages.size(), 1);
    QVERIFY(m_home->messages.first().startsWith(QStringLiteral("Sorry, ")));
    QCOMPARE(w.pmBook->currentIndex(), tenRow);
    QCOMPARE(plannerState(w), before);

    // Once the editor is gone the same choice goes through.
    frmEditDish::existing()->close();
    // Polls, processing events, until the editor has gone or the timeout passes.
    QTRY_VERIFY(!frmEditDish::existing());
    w.pmBook->setCurrentIndex(row(QStringLiteral("Three")));
    QCOMPARE(w.list().dietfile(), QStringLiteral("Three.dat"));
    // No further message is added for the accepted switch.
    QCOMPARE(m_home->messages.size(), 1);
}

void TestListSwitch::commitSwitchAllowedWhileEditorIsOpen()
{
    // The commit of a new list rebuilds the chooser quietly, lands on the new
    // list's row and selects it again while its editor is still open.
    frmMain &w = *m_window;
    QVERIFY(w.DishesEditdishlist_Action());
    // With start-up flagged as running, the refill and the index change below load nothing.
    w.AfterStart = false;
    const QStringList rows = w.refillChooserRows();
    w.pmBook->setCurrentIndex(int(rows.indexOf(QStringLiteral("Three"))));
    w.AfterStart = true;

    // The explicit selection after start-up loads Three even though the editor is open, and brings
    // no refusal.
    w.selectRow(w.pmBook, w.pmBook->currentIndex());

    QVERIFY(m_home->messages.isEmpty());
    QCOMPARE(w.list().dietfile(), QStringLiteral("Three.dat"));
    QCOMPARE(w.list().dishCount(0), 3);
}

void TestListSwitch::unreadableListKeepsCurrentList_data()
{
    // What becomes of the listed file "Odd.dat" after the chooser was filled.
    QTest::addColumn<QString>("change");
    QTest::newRow("deleted") << "delete";
    // Opening a FIFO would wait forever, /dev/zero never ends: neither is read.
    QTest::newRow("replaced by a FIFO") << "fifo";
    QTest::newRow("replaced by a link to /dev/zero") << "zero";
    QTest::newRow("replaced by a folder") << "folder";
    // The file is kept and grown past the size limit instead of being replaced.
    QTest::newRow("grown past the size limit") << "huge";
}

void TestListSwitch::unreadableListKeepsCurrentList()
{
    QFETCH(QString, change);
    frmMain &w = *m_window;
    const QString listed = QStringLiteral("Odd.dat");
    const QString path = m_home->dataFile(listed);
    writeList(listed, makeList(QStringLiteral("X"), {1, 1, 1, 1, 1, 1}));
    startOn(QStringLiteral("Ten.dat"));
    chooseDishes();
    // Each case except "huge" removes the file first, and each case except "delete" puts something
    // in its place.
    if (change != u"huge")
        QVERIFY(QFile::remove(path));
    if (change != u"delete")
        QVERIFY(makeNonList(change, path));
    const int tenRow = w.pmBook->currentIndex();
    const QStringList before = plannerState(w);

    w.pmBook->setCurrentIndex(row(QStringLiteral("Odd")));

    QCOMPARE(m_home->messages.size(), 1);
    const QString message = m_home->messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("Sorry, ")), qPrintable(message));
    // The refusal names the listed file, and the chooser and planner go back to exactly how they
    // were.
    QVERIFY2(message.contains(listed), qPrintable(message));
    QCOMPARE(w.pmBook->currentIndex(), tenRow);
    QCOMPARE(plannerState(w), before);

    // The chooser still knows where the current list is: a later switch works.
    w.pmBook->setCurrentIndex(row(QStringLiteral("Three")));
    QCOMPARE(w.list().dietfile(), QStringLiteral("Three.dat"));
    QCOMPARE(m_home->messages.size(), 1);
}

void TestListSwitch::rowOpensTheFileItWasListedFrom_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("rowText");
    // A row shows the file name without its ".dat", whatever its case and wherever it sits;
    // "a.dat.bak" becomes "a.bak".
    QTest::newRow("extension in capitals") << "Low carb.DAT"
                                           << "Low carb";
    QTest::newRow("extension in mixed case") << "Lunch.Dat"
                                             << "Lunch";
    QTest::newRow(".dat inside the name") << "a.dat.bak"
                                          << "a.bak";
}

void TestListSwitch::rowOpensTheFileItWasListedFrom()
{
    QFETCH(QString, fileName);
    QFETCH(QString, rowText);
    frmMain &w = *m_window;
    writeList(fileName, makeList(QStringLiteral("X"), {2, 1, 1, 1, 1, 1}));
    startOn(QStringLiteral("Ten.dat"));

    w.pmBook->setCurrentIndex(row(rowText));

    QCOMPARE(m_home->messages, QStringList());
    // The heading followed by X's two breakfasts shows that the file itself was read, not a name
    // rebuilt from the row text.
    QCOMPARE(popupRows(w.pm(0)), (QStringList{"Breakfast", "X 0.1", "X 0.2"}));
    // The preferences remember the file itself, so the next start finds it.
    QCOMPARE(w.list().dietfile(), fileName);
    QVERIFY(w.FileChanged);

    // Away and back again: the row still opens its own file.
    w.pmBook->setCurrentIndex(row(QStringLiteral("Three")));
    w.pmBook->setCurrentIndex(row(rowText));
    QCOMPARE(w.list().dietfile(), fileName);
    QCOMPARE(w.list().dishCount(0), 2);
}

QTEST_MAIN(TestListSwitch)
#include "tst_listswitch.moc"
