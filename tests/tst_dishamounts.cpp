#include "planner/DishAmountDelegate.h"
#include "planner/frmMain.h"

#include "PlannerFixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QImage>
#include <QPainter>

// The meal popups' open lists show each dish's amounts beside its name; the
// rows themselves stay the dish names.
class TestDishAmounts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowTextsStayNames();
    void amountsText_data();
    void amountsText();
    void amountsAreDrawnAtTheRight_data();
    void amountsAreDrawnAtTheRight();
    void figuresLineUpUnderTheirHeadings();

private:
    DishAmountDelegate *delegateOf(int meal) const;
    // Row `row` of the lunch popup's open list, drawn as wide as the popup.
    QImage drawnRow(int row) const;

    PlannerFixture m_fixture;
    std::unique_ptr<frmMain> &m_planner = m_fixture.planner;
};

void TestDishAmounts::initTestCase()
{
    m_fixture.setUp();
}

void TestDishAmounts::init()
{
    m_fixture.newPlanner();
    DishLists lists;
    lists[2] = {{"Cobb salad", 6.0f, 35.0f}, {"Soup of the day", 8.5f, 12.25f}};
    m_planner->list().append(lists);
}

void TestDishAmounts::cleanup()
{
    m_fixture.planner.reset();
}

DishAmountDelegate *TestDishAmounts::delegateOf(int meal) const
{
    return qobject_cast<DishAmountDelegate *>(m_planner->pm(meal)->view()->itemDelegate());
}

void TestDishAmounts::rowTextsStayNames()
{
    QComboBox *lunch = m_planner->pm(2);
    for (int m = 0; m < MealCount; ++m)
        QVERIFY2(delegateOf(m), qPrintable(m_planner->pm(m)->objectName()));
    QCOMPARE(lunch->count(), 3);
    QCOMPARE(lunch->itemText(0), QStringLiteral("Lunch"));
    QCOMPARE(lunch->itemText(1), QStringLiteral("Cobb salad"));
    QCOMPARE(lunch->itemText(2), QStringLiteral("Soup of the day"));
    m_planner->selectRow(lunch, 1);
    QCOMPARE(lunch->currentText(), QStringLiteral("Cobb salad"));
}

void TestDishAmounts::amountsText_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    QTest::newRow("heading") << 0 << QString();
    QTest::newRow("whole amounts") << 1 << QStringLiteral("6 g carbohydrate, 35 g protein");
    QTest::newRow("fractions") << 2 << QStringLiteral("8.5 g carbohydrate, 12.25 g protein");
    QTest::newRow("beyond the dishes") << 3 << QString();
}

void TestDishAmounts::amountsText()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    QCOMPARE(delegateOf(2)->amountsText(row), text);
    // A screen reader hears each dish with its amounts, named; the row's
    // text stays the dish's name.
    QComboBox *lunch = m_planner->pm(2);
    if (row >= lunch->count())
        return;
    const QString said = lunch->itemData(row, Qt::AccessibleTextRole).toString();
    QCOMPARE(said, text.isEmpty() ? QString() : lunch->itemText(row) + QStringLiteral(", ") + text);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(lunch->view());
    QVERIFY(list);
    QAccessibleInterface *item = list->child(row);
    QVERIFY(item);
    QCOMPARE(item->text(QAccessible::Name), said.isEmpty() ? lunch->itemText(row) : said);
}

void TestDishAmounts::amountsAreDrawnAtTheRight_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("drawn");

    // The meal's own row heads the two columns.
    QTest::newRow("heading") << 0 << true;
    QTest::newRow("dish") << 1 << true;
}

QImage TestDishAmounts::drawnRow(int row) const
{
    QAbstractItemView *view = m_planner->pm(2)->view();
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = QRect(0, 0, 393, 20);
    option.palette.setColor(QPalette::Text, Qt::black);
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegateOf(2)->paint(&painter, option, view->model()->index(row, 0));
    return image;
}

void TestDishAmounts::amountsAreDrawnAtTheRight()
{
    QFETCH(int, row);
    QFETCH(bool, drawn);

    // One row of the open list, as wide as the popup, on white.
    QAbstractItemView *view = m_planner->pm(2)->view();
    const QModelIndex index = view->model()->index(row, 0);
    QStyleOptionViewItem option;
    option.initFrom(view);
    const QImage image = drawnRow(row);
    // The names are short; the right third holds nothing but the amounts or
    // their headings.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = image.width() * 2 / 3; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    QCOMPARE(dark > 0, drawn);
    QVERIFY(delegateOf(2)->sizeHint(option, index).width() >=
            option.fontMetrics.horizontalAdvance(view->model()->data(index).toString()));
}

void TestDishAmounts::figuresLineUpUnderTheirHeadings()
{
    // From the right: the protein column, a gap, the carbohydrate column.
    // Each column's right edge is the same on the heading row ("Carbs",
    // "Protein") and the dishes' rows ("6", "35"; "8.5", "12.25").
    QList<std::pair<int, int>> edges;
    for (int row = 0; row <= 2; ++row) {
        const QImage image = drawnRow(row);
        const auto dark = [&](int x) {
            for (int y = 0; y < image.height(); ++y) {
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
            }
            return false;
        };
        int x = image.width() - 1;
        while (x > 0 && !dark(x))
            --x;
        const int protEnd = x;
        // Past the protein figure to a gap of blank columns.
        for (int blank = 0; x > 0 && blank < 6; --x)
            blank = dark(x) ? 0 : blank + 1;
        while (x > 0 && !dark(x))
            --x;
        edges << std::pair{protEnd, x};
    }
    for (const auto &[protEnd, carbEnd] : edges) {
        QVERIFY2(std::abs(protEnd - edges[0].first) <= 2, qPrintable(QString::number(protEnd)));
        QVERIFY2(std::abs(carbEnd - edges[0].second) <= 2, qPrintable(QString::number(carbEnd)));
        QVERIFY(carbEnd < protEnd - 20);
    }
}

QTEST_MAIN(TestDishAmounts)
#include "tst_dishamounts.moc"
