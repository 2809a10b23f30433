// New Dish from Food Table on a planner: its controls and keyboard path, the
// foods found with their figures, amounts read as typed in any locale, a
// dish made and added to a meal (the list file byte for byte, the meal's
// popup), a food without a fibre figure, a selection readable without the
// focus, the refusals while the editor is open or an amount is missing, a
// failed save, and a table that is missing or damaged.

#include "Contrast.h"
#include "PlannerFixture.h"
#include "editor/frmEditDish.h"
#include "foodtable/FoodTableCommands.h"
#include "foodtable/frmFoodTable.h"
#include "model/files/DataFolder.h"
#include "model/files/ProgramFiles.h"
#include "model/list/DishListFile.h"
#include "planner/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>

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
    const QLocale m_locale;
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
        QLocale::setDefault(m_locale);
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
        QLocale::setDefault(m_locale);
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
        const QList<QWidget *> chain = {w->cbMeal,   w->efSearch, w->twFoods, w->pbAddRow,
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
                             m_planner->list().dishes(), ListName, &error));
        QCOMPARE(readAll(m_home->dataFile(QStringLiteral("editor.dat"))), expected);
        // The popup offers it at once, the day's choice left as it was.
        QCOMPARE(appended.size(), 1);
        QCOMPARE(m_planner->pm(meal)->count(), popupRows + 1);
        const QString name = QString::fromUtf8(line.split('\t').first());
        QCOMPARE(m_planner->pm(meal)->itemText(popupRows), name);
        QVERIFY(!m_planner->list().DietFileChanged());
        // The window stays for the next dish, with an empty one.
        QCOMPARE(frmFoodTable::existing(), w);
        QVERIFY(w->rows().isEmpty());
        QVERIFY(w->efName->text().isEmpty());
        QVERIFY(!w->pbAddToList->isEnabled());
        QVERIFY(w->stStatus->text().contains(name));
    }

    // Eggs, butter and spinach make one dish, named after them unless the
    // user names it; a removed row no longer counts.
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
        QCOMPARE(w->efName->text(), QStringLiteral("Egg, butter and spinach"));
        // 0.72 × 1.12 + 0.06 × 0.142 + 3.63 × 0.6: rows 0.8, 0.0 and 2.2;
        // 12.56 × 1.12 + 0.85 × 0.142 + 2.86 × 0.6: rows 14.1, 0.1 and 1.7.
        QCOMPARE(w->stFigures->text(), QStringLiteral("Total carbohydrate 3.0 g, protein 15.9 g"));
        QCOMPARE(columnSum(w->twRecipe, 2), 3.0);
        QCOMPARE(columnSum(w->twRecipe, 3), 15.9);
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

    // Each food found shows its carbohydrate, fibre and protein per 100 g,
    // to be compared before one is added; a screen reader hears what each
    // column is, and that a fibre figure is missing.
    void foundFoodsShowTheirFigures()
    {
        frmFoodTable *w = open();
        QVERIFY(w);
        const QStringList spoken = {
            QStringLiteral("Food"), QStringLiteral("Carbohydrate, grams per 100 g"),
            QStringLiteral("Fibre, grams per 100 g"), QStringLiteral("Protein, grams per 100 g")};
        QCOMPARE(w->twFoods->columnCount(), spoken.size());
        for (int column = 0; column < spoken.size(); ++column) {
            QCOMPARE(w->twFoods->model()
                         ->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole)
                         .toString(),
                     spoken[column]);
        }
        QTest::keyClicks(w->efSearch, QStringLiteral("almond"));
        const QTreeWidgetItem *almonds = w->twFoods->topLevelItem(0);
        QVERIFY(almonds);
        QCOMPARE(w->twFoods->currentItem(), almonds);
        // 21.67, 12.2 and 21.22 g in 100 g.
        QCOMPARE(
            QStringList({almonds->text(0), almonds->text(1), almonds->text(2), almonds->text(3)}),
            QStringList({"Nuts, almonds", "21.7", "12.2", "21.2"}));
        w->efSearch->clear();
        QTest::keyClicks(w->efSearch, QStringLiteral("vinegar balsamic"));
        const QTreeWidgetItem *vinegar = w->twFoods->topLevelItem(0);
        QCOMPARE(vinegar->text(0), QStringLiteral("Vinegar, balsamic"));
        QCOMPARE(vinegar->text(1), QStringLiteral("17.0"));
        QCOMPARE(vinegar->text(2), QStringLiteral("\u2013"));
        QCOMPARE(vinegar->data(2, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("No fibre figure in the table"));
        // Return still takes the best match.
        QTest::keyClick(w->efSearch, Qt::Key_Return);
        QCOMPARE(w->rows().size(), 1);
        QCOMPARE(w->table().food(w->rows().first().food).name, QStringLiteral("Vinegar, balsamic"));
    }

    // A food without a fibre figure counts its total carbohydrate under net,
    // and its row and the dish's figures say so.
    void netWithoutFibreSaysSo()
    {
        frmFoodTable *w = open();
        QVERIFY(w);
        w->rbNet->setChecked(true);
        addFood(w, QStringLiteral("vinegar balsamic"), 10.0);
        addFood(w, QStringLiteral("spinach"), 100.0);
        const QTreeWidgetItem *vinegar = w->twRecipe->topLevelItem(0);
        QCOMPARE(vinegar->text(2), QStringLiteral("1.7 total"));
        QVERIFY(vinegar->data(2, Qt::AccessibleTextRole).toString().contains(u"no fibre figure"));
        QVERIFY(vinegar->toolTip(2).contains(u"no fibre figure"));
        // The spinach has its fibre: 3.63 − 2.2.
        QCOMPARE(w->twRecipe->topLevelItem(1)->text(2), QStringLiteral("1.4"));
        QVERIFY2(w->stFigures->text().startsWith(
                     QStringLiteral("Net carbohydrate 3.1 g, protein 2.9 g. A food marked "
                                    "\"total\" has no fibre figure")),
                 qPrintable(w->stFigures->text()));
        w->rbTotal->setChecked(true);
        QCOMPARE(vinegar->text(2), QStringLiteral("1.7"));
        QVERIFY(vinegar->toolTip(2).isEmpty());
        QCOMPARE(w->stFigures->text(), QStringLiteral("Total carbohydrate 5.3 g, protein 2.9 g"));
    }

    // Either decimal mark is one in every locale, never a group separator;
    // the box, the dish's row and the proposed name show the same amount.
    void amountAsTyped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("grams");
        QTest::newRow("comma, English") << "en_US"
                                        << "1,5"
                                        << "1.5"
                                        << "1.5";
        QTest::newRow("point, English") << "en_US"
                                        << "1.5"
                                        << "1.5"
                                        << "1.5";
        QTest::newRow("point, German") << "de_DE"
                                       << "1.5"
                                       << "1.5"
                                       << "1.5";
        QTest::newRow("comma, German") << "de_DE"
                                       << "1,5"
                                       << "1.5"
                                       << "1.5";
        QTest::newRow("comma, British") << "en_GB"
                                        << "12,25"
                                        << "12.25"
                                        << "12.25";
        // The digit that would make a thousand is one decimal too many.
        QTest::newRow("thousands, English") << "en_US"
                                            << "1,000"
                                            << "1.00"
                                            << "1";
        QTest::newRow("thousands, German") << "de_DE"
                                           << "1.000"
                                           << "1.00"
                                           << "1";
        QTest::newRow("a second mark") << "de_DE"
                                       << "1,2,5"
                                       << "1.25"
                                       << "1.25";
        QTest::newRow("letters") << "en_US"
                                 << "2x"
                                 << "2"
                                 << "2";
        QTest::newRow("whole grams, German") << "de_DE"
                                             << "250"
                                             << "250"
                                             << "250";
    }
    void amountAsTyped()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, grams);
        QLocale::setDefault(QLocale(locale));
        frmFoodTable *w = open();
        QVERIFY(w);
        addFood(w, QStringLiteral("almond"), 30.0);
        w->sbAmount->selectAll();
        QTest::keyClicks(w->sbAmount, typed);
        QTEST(w->sbAmount->text(), "shown");
        QCOMPARE(w->rows().first().count, grams.toDouble());
        QCOMPARE(w->twRecipe->topLevelItem(0)->text(1), grams + QStringLiteral(" g"));
        QCOMPARE(w->efName->text(), QStringLiteral("Nuts, almonds (%1 g)").arg(grams));
        // Left, the box shows the amount as everything else does.
        QTest::keyClick(w->sbAmount, Qt::Key_Return);
        QCOMPARE(w->sbAmount->text(), grams);
        QCOMPARE(w->rows().first().count, grams.toDouble());
    }

    // An amount of 0, or none at all, adds nothing, and the window says why;
    // an emptied box gets back its amount when it is left.
    void noAmountAddsNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("zero") << "0"
                              << "0";
        QTest::newRow("zero grams and a point") << "0.0"
                                                << "0";
        QTest::newRow("emptied") << ""
                                 << "30";
        QTest::newRow("a mark alone") << ","
                                      << "30";
    }
    void noAmountAddsNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        frmFoodTable *w = open();
        QVERIFY(w);
        addFood(w, QStringLiteral("egg raw"), 1.0, 2); // one extra large, 56 g
        addFood(w, QStringLiteral("almond"), 30.0);
        QVERIFY(w->pbAddToList->isEnabled());
        w->sbAmount->selectAll();
        QTest::keyClick(w->sbAmount, Qt::Key_Backspace);
        QTest::keyClicks(w->sbAmount, typed);
        QVERIFY(!w->pbAddToList->isEnabled());
        QCOMPARE(w->stFigures->text(),
                 QStringLiteral("\"Nuts, almonds\" has no amount yet: type one, or remove the "
                                "food."));
        w->pbAddToList->click();
        w->pbAddToList_Action();
        QCOMPARE(m_home->messages,
                 QStringList(QStringLiteral("Sorry, the dish can't be added: \"Nuts, almonds\" "
                                            "has no amount.")));
        QCOMPARE(readAll(listPath()), DietBytes);
        QCOMPARE(m_planner->list().dishCount(0), 1);

        QTest::keyClick(w->sbAmount, Qt::Key_Return);
        QTEST(w->sbAmount->text(), "left");
        const bool amount = left != u"0";
        QCOMPARE(w->pbAddToList->isEnabled(), amount);
        if (amount) {
            w->pbAddToList->click();
            QCOMPARE(m_home->messages.size(), 1);
            QCOMPARE(readAll(listPath()), withDish("Breakfast", "Egg and almonds\t3.2\t13.4"));
        }
    }

    // A selected row of a list without the focus stays readable: the
    // selection of the foods found and of the dish, the focus in the name.
    void unfocusedSelectionIsReadable()
    {
        QVERIFY(m_fixture.show());
        frmFoodTable *w = open();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The search stays, its best match selected.
        addFood(w, QStringLiteral("spinach"), 60.0);
        w->efName->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w->efName);
        for (QTreeWidget *view : {w->twFoods, w->twRecipe}) {
            QTreeWidgetItem *item = view->currentItem();
            QVERIFY2(item && item->isSelected(), qPrintable(view->objectName()));
            const QImage shown = view->viewport()->grab().toImage();
            const double ratio = textContrast(shown, view->visualItemRect(item));
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QStringLiteral("%1: %2").arg(view->objectName()).arg(ratio)));
        }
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
        QCOMPARE(m_planner->list().dishCount(0), 1);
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
        QCOMPARE(m_planner->list().dishCount(0), 1);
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
    // The sum of a column's figures as shown.
    static double columnSum(const QTreeWidget *view, int column)
    {
        double sum = 0.0;
        for (int k = 0; k < view->topLevelItemCount(); ++k)
            sum += view->topLevelItem(k)->text(column).toDouble();
        return std::round(sum * 10.0) / 10.0;
    }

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
