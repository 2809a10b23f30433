// New Dish from Food Table on a planner: its controls and keyboard path, a
// dish made and added to a meal (the list file byte for byte, the meal's
// popup), the refusals while the editor is open, a failed save, and a table
// that is missing or damaged.

#include "PlannerFixture.h"
#include "editor/frmEditDish.h"
#include "foodtable/FoodTableCommands.h"
#include "foodtable/frmFoodTable.h"
#include "model/DataFolder.h"
#include "model/DishListFile.h"
#include "model/ProgramFiles.h"
#include "planner/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

const QString ListName = QStringLiteral("Diet.dat");
// As the editor writes a list: each meal's header, its dishes, "end" and the
// file's own name.
const QByteArray DietBytes = "Breakfast\n"
                             "Eggs and bacon\t1\t25\n"
                             "Snack1\n"
                             "Lunch\n"
                             "Salad\t6\t32.5\n"
                             "Snack2\n"
                             "Supper\n"
                             "Steak\t0\t60\n"
                             "Side dish\n"
                             "end\n"
                             "Diet.dat\n";

// DietBytes with `line` at the end of the meal whose header is `header`.
QByteArray withDish(const QByteArray &header, const QByteArray &line)
{
    QByteArrayList lines = DietBytes.split('\n');
    qsizetype at = lines.indexOf(header) + 1;
    while (at < lines.size() && lines[at].contains('\t'))
        ++at;
    lines.insert(at, line);
    return lines.join('\n');
}

} // namespace

class TestFoodTableWindow : public QObject
{
    Q_OBJECT

private:
    PlannerFixture m_fixture;
    std::unique_ptr<TestHome> &m_home = m_fixture.home;
    std::unique_ptr<frmMain> &m_planner = m_fixture.planner;

    frmFoodTable *open()
    {
        newDishFromFoodTable(m_planner->list(), m_planner.get());
        return frmFoodTable::existing();
    }
    QString listPath() const { return m_home->dataFile(ListName); }

    // Searches as a user types, takes the best match with Return and sets
    // its amount: grams when `unit` is 0, else a count of measure `unit`.
    void addFood(frmFoodTable *w, const QString &query, double amount, int unit = 0)
    {
        w->efSearch->clear();
        QTest::keyClicks(w->efSearch, query);
        QTest::keyClick(w->efSearch, Qt::Key_Return);
        w->cbUnit->setCurrentIndex(unit);
        w->sbAmount->setValue(amount);
    }

private slots:
    void init()
    {
        m_fixture.setUp();
        frmFoodTable::setTablePath({});
        QVERIFY(m_fixture.writeList(ListName, DietBytes));
        m_fixture.newPlanner();
        QVERIFY(m_fixture.openList(ListName));
    }
    void cleanup()
    {
        if (frmFoodTable *w = frmFoodTable::existing())
            delete w;
        if (frmEditDish *editor = frmEditDish::existing())
            delete editor;
        frmFoodTable::setTablePath({});
        m_fixture.tearDown();
    }

    void controlsAreNamedAndReachedByTab()
    {
        QVERIFY(m_fixture.show());
        frmFoodTable *w = open();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->windowTitle(), QStringLiteral("New Dish from Food Table"));
        // A row of the dish, so that every control takes the keyboard.
        addFood(w, QStringLiteral("almond"), 30);
        const QList<QWidget *> chain = {w->cbMeal,   w->efSearch, w->lbFoods, w->pbAddRow,
                                        w->twRecipe, w->sbAmount, w->cbUnit,  w->pbRemoveRow,
                                        w->rbNet,    w->rbTotal,  w->efName,  w->pbAddToList,
                                        w->pbClose};
        for (QWidget *control : chain) {
            QVERIFY2(!control->objectName().isEmpty(), control->metaObject()->className());
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
        for (QLabel *label : {w->stFound, w->stFigures, w->stStatus})
            QVERIFY(!label->accessibleName().isEmpty());
        w->cbMeal->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w->cbMeal);
        for (qsizetype k = 1; k < chain.size(); ++k) {
            // A radio group is one stop of the chain: the checked button.
            if (chain[k] == w->rbTotal)
                continue;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *expected =
                chain[k] == w->rbNet ? (w->rbNet->isChecked() ? w->rbNet : w->rbTotal) : chain[k];
            QWidget *now = QApplication::focusWidget();
            // The spin box's own line edit holds the focus for it.
            if (now && now->parentWidget() == w->sbAmount)
                now = w->sbAmount;
            QCOMPARE(now, expected);
        }
        // Escape closes it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!frmFoodTable::existing());
        QVERIFY(m_home->messages.isEmpty());
    }

    void addsDishToMeal_data()
    {
        QTest::addColumn<int>("meal");
        QTest::addColumn<QString>("query");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("net");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("line");
        // (21.67 − 12.2) × 0.3 = 2.841; 21.67 × 0.3 = 6.501; 21.22 × 0.3 = 6.366.
        QTest::newRow("net, grams, lunch")
            << 2 << "almond" << 30.0 << 0 << true << QByteArray("Lunch")
            << QByteArray("Nuts, almonds (30 g)\t2.8\t6.4");
        QTest::newRow("total, grams, breakfast")
            << 0 << "almond" << 30.0 << 0 << false << QByteArray("Breakfast")
            << QByteArray("Nuts, almonds (30 g)\t6.5\t6.4");
        // Two extra large eggs, 112 g: 0.72 × 1.12, 12.56 × 1.12.
        QTest::newRow("measure, empty snack")
            << 1 << "egg raw" << 2.0 << 2 << true << QByteArray("Snack1")
            << QByteArray("Egg, whole, raw, fresh (2 \xc3\x97 extra large)\t0.8\t14.1");
        QTest::newRow("last meal")
            << 5 << "spinach" << 100.0 << 0 << true << QByteArray("Side dish")
            << QByteArray("Spinach, raw (100 g)\t1.4\t2.9");
    }
    void addsDishToMeal()
    {
        QFETCH(int, meal);
        QFETCH(QString, query);
        QFETCH(double, amount);
        QFETCH(int, unit);
        QFETCH(bool, net);
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, line);

        const int popupRows = m_planner->pm(meal)->count();
        frmFoodTable *w = open();
        QVERIFY(w);
        w->cbMeal->setCurrentIndex(meal);
        (net ? w->rbNet : w->rbTotal)->setChecked(true);
        addFood(w, query, amount, unit);
        QSignalSpy appended(&m_planner->list(), &CurrentList::appended);
        w->pbAddToList->click();

        QVERIFY2(m_home->messages.isEmpty(), qPrintable(m_home->messages.join(u'\n')));
        const QByteArray expected = withDish(header, line);
        QCOMPARE(readAll(listPath()), expected);
        // What the editor's OK writes for the same list.
        QString error;
        QVERIFY(saveDishList(m_home->dataFile(QStringLiteral("editor.dat")),
                             m_planner->currentDishes(), ListName, &error));
        QCOMPARE(readAll(m_home->dataFile(QStringLiteral("editor.dat"))), expected);
        // The popup offers it at once, the day's choice left as it was.
        QCOMPARE(appended.size(), 1);
        QCOMPARE(m_planner->pm(meal)->count(), popupRows + 1);
        const QString name = QString::fromUtf8(line.split('\t').first());
        QCOMPARE(m_planner->pm(meal)->itemText(popupRows), name);
        QVERIFY(!m_planner->DietFileChanged);
        // The window stays for the next dish, with an empty one.
        QCOMPARE(frmFoodTable::existing(), w);
        QVERIFY(w->rows().isEmpty());
        QVERIFY(w->efName->text().isEmpty());
        QVERIFY(!w->pbAddToList->isEnabled());
        QVERIFY(w->stStatus->text().contains(name));
    }

    // Eggs, butter and spinach make one dish, named after the eggs unless
    // the user names it; a removed row no longer counts.
    void recipeOfSeveralFoods()
    {
        frmFoodTable *w = open();
        QVERIFY(w);
        w->rbTotal->setChecked(true);
        addFood(w, QStringLiteral("egg raw"), 2.0, 2); // 112 g
        addFood(w, QStringLiteral("butter"), 1.0, 2);  // a tbsp, 14.2 g
        addFood(w, QStringLiteral("almond"), 30.0);
        addFood(w, QStringLiteral("spinach"), 60.0);
        QCOMPARE(w->twRecipe->topLevelItemCount(), 4);
        QCOMPARE(w->twRecipe->topLevelItem(0)->text(1), QStringLiteral("2 × extra large (112 g)"));
        w->twRecipe->setCurrentItem(w->twRecipe->topLevelItem(2));
        w->pbRemoveRow->click();
        QCOMPARE(w->rows().size(), 3);
        QCOMPARE(w->efName->text(), QStringLiteral("Egg, whole, raw, fresh"));
        // 0.72 × 1.12 + 0.06 × 0.142 + 3.63 × 0.6 = 2.99892;
        // 12.56 × 1.12 + 0.85 × 0.142 + 2.86 × 0.6 = 15.89390.
        QCOMPARE(w->stFigures->text(), QStringLiteral("Total carbohydrate 3.0 g, protein 15.9 g"));
        w->efName->clear();
        QTest::keyClicks(w->efName, QStringLiteral("Spinach omelette"));
        // A change of a row no longer replaces the user's name.
        w->sbAmount->setValue(50.0);
        QCOMPARE(w->sbAmount->text(), QStringLiteral("50"));
        QCOMPARE(w->efName->text(), QStringLiteral("Spinach omelette"));
        w->cbMeal->setCurrentIndex(MealDinner);
        w->pbAddToList->click();
        QVERIFY(m_home->messages.isEmpty());
        // 0.72 × 1.12 + 0.06 × 0.142 + 3.63 × 0.5 = 2.63592 ...
        QCOMPARE(readAll(listPath()), withDish("Supper", "Spinach omelette\t2.6\t15.6"));
        QCOMPARE(m_planner->pm(MealDinner)->itemText(m_planner->pm(MealDinner)->count() - 1),
                 QStringLiteral("Spinach omelette"));
    }

    // Net or total is remembered in the window's own file, and read when it
    // next opens; the preferences file is not touched.
    void netOrTotalIsRemembered()
    {
        frmFoodTable *w = open();
        QVERIFY(w);
        QVERIFY(w->rbNet->isChecked());
        const QByteArray prefs = readAll(myLib::PrefsFile());
        w->rbTotal->setChecked(true);
        QCOMPARE(readAll(m_home->dataFile(FoodTableFileName)),
                 QByteArray("Plendrix food table settings\ncarbohydrate\ttotal\n"));
        w->close();
        QTRY_VERIFY(!frmFoodTable::existing());
        w = open();
        QVERIFY(w->rbTotal->isChecked());
        QCOMPARE(readAll(myLib::PrefsFile()), prefs);
        QVERIFY(m_home->messages.isEmpty());
    }

    void refusedWhileEditorIsOpen()
    {
        frmFoodTable *w = open();
        QVERIFY(w);
        addFood(w, QStringLiteral("almond"), 30);
        frmEditDish::instance(m_planner->list(), m_planner.get());
        const QList<QStringList> popups = popupTexts();
        w->pbAddToList->click();
        QCOMPARE(m_home->messages.size(), 1);
        QVERIFY2(m_home->messages.first().startsWith(
                     QStringLiteral("Sorry, close the dish list editor before adding")),
                 qPrintable(m_home->messages.first()));
        QCOMPARE(readAll(listPath()), DietBytes);
        QCOMPARE(popupTexts(), popups);
        // The dish is still there for when the editor has closed.
        QCOMPARE(w->rows().size(), 1);
        delete frmEditDish::existing();
        w->pbAddToList->click();
        QCOMPARE(m_home->messages.size(), 1);
        QCOMPARE(readAll(listPath()), withDish("Breakfast", "Nuts, almonds (30 g)\t2.8\t6.4"));
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   ";
        QTest::newRow("TAB") << "Nuts\tand more";
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        frmFoodTable *w = open();
        addFood(w, QStringLiteral("almond"), 30);
        w->efName->setText(name);
        w->pbAddToList->click();
        QCOMPARE(m_home->messages.size(), 1);
        QVERIFY(m_home->messages.first().startsWith(
            QStringLiteral("Sorry, the dish can't be added: ")));
        QCOMPARE(readAll(listPath()), DietBytes);
        QCOMPARE(m_planner->dishCount(0), 1);
    }

    void failedSaveKeepsFileAndList_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::newRow("file-size limit") << "limit";
        QTest::newRow("list file turned into a folder") << "folder";
    }
    void failedSaveKeepsFileAndList()
    {
        QFETCH(QString, blocker);
        frmFoodTable *w = open();
        QVERIFY(w);
        addFood(w, QStringLiteral("almond"), 30);
        const QList<QStringList> popups = popupTexts();
        const QStringList filesBefore = QDir(m_home->dataFolder()).entryList(QDir::Files);
        if (blocker == u"folder") {
            QVERIFY(QFile::remove(listPath()));
            QVERIFY(writeAll(listPath() + QStringLiteral("/keep"), "kept"));
            w->pbAddToList->click();
            QCOMPARE(readAll(listPath() + QStringLiteral("/keep")), QByteArray("kept"));
        } else {
#ifdef Q_OS_UNIX
            // A write past a few bytes fails, even for root.
            rlimit saved{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit tight = saved;
            tight.rlim_cur = 8;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
            w->pbAddToList->click();
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
            QCOMPARE(readAll(listPath()), DietBytes);
            // No half-written file is left beside it.
            QCOMPARE(QDir(m_home->dataFolder()).entryList(QDir::Files), filesBefore);
#else
            QSKIP("needs a file-size limit to make the write fail");
#endif
        }
        QCOMPARE(m_home->messages.size(), 1);
        const QString &message = m_home->messages.first();
        QVERIFY2(message.startsWith(QStringLiteral("Sorry, the dish list \"Diet.dat\" could not be "
                                                   "saved, so the dish was not added: ")),
                 qPrintable(message));
        QVERIFY(!message.endsWith(QStringLiteral(": ")));
        QCOMPARE(popupTexts(), popups);
        QCOMPARE(m_planner->dishCount(0), 1);
        // The dish stays in the window, to add when the list can be saved.
        QCOMPARE(w->rows().size(), 1);
    }

    void unreadableTable_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << "is missing";
        QTest::newRow("damaged") << QByteArray("# Plendrix food table 1\nEgg\t1\t0\n")
                                 << "line 2 is damaged";
        QTest::newRow("not a table") << QByteArray("<html></html>\n") << "does not begin as";
    }
    void unreadableTable()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = QDir(m_home->root()).filePath(QStringLiteral("table.tsv"));
        if (!bytes.isEmpty())
            QVERIFY(writeAll(path, bytes));
        frmFoodTable::setTablePath(path);
        QVERIFY(!open());
        QCOMPARE(m_home->messages.size(), 1);
        const QString &message = m_home->messages.first();
        QVERIFY2(message.startsWith(QStringLiteral("Sorry, the food table can't be opened: ")),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QCOMPARE(readAll(listPath()), DietBytes);
        // The rest of the program goes on, and the table is read again next
        // time: mended, it opens.
        frmFoodTable::setTablePath({});
        QVERIFY(open());
        QCOMPARE(m_home->messages.size(), 1);
    }

    // Read when the window first opens, and kept when it closes.
    void tableIsReadOnceAndKept()
    {
        frmFoodTable *w = open();
        QVERIFY(w);
        const Food *first = &w->table().food(0);
        QVERIFY(w->table().size() > 8800);
        w->close();
        QTRY_VERIFY(!frmFoodTable::existing());
        w = open();
        QCOMPARE(&w->table().food(0), first);
        QVERIFY(w->table().size() > 8800);
        // Opening again brings the one window forward.
        QCOMPARE(open(), w);
    }

private:
    QList<QStringList> popupTexts() const
    {
        QList<QStringList> texts;
        for (int m = 0; m < MealCount; ++m) {
            QStringList rows;
            for (int r = 0; r < m_planner->pm(m)->count(); ++r)
                rows << m_planner->pm(m)->itemText(r);
            texts << rows;
        }
        return texts;
    }
};

QTEST_MAIN(TestFoodTableWindow)
#include "tst_foodtablewindow.moc"
