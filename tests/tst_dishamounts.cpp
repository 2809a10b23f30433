#include "planner/DishAmountDelegate.h"
#include "planner/frmMain.h"

#include "PlannerFixture.h"

#include <QAbstractItemView>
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

private:
    DishAmountDelegate *delegateOf(int meal) const;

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
    m_planner->appendDishes(lists);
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
    QTest::newRow("whole amounts") << 1 << QStringLiteral("6 \u00b7 35");
    QTest::newRow("fractions") << 2 << QStringLiteral("8.5 \u00b7 12.25");
    QTest::newRow("beyond the dishes") << 3 << QString();
}

void TestDishAmounts::amountsText()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    QCOMPARE(delegateOf(2)->amountsText(row), text);
}

void TestDishAmounts::amountsAreDrawnAtTheRight_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("heading") << 0 << false;
    QTest::newRow("dish") << 1 << true;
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
    option.rect = QRect(0, 0, 393, 20);
    option.palette.setColor(QPalette::Text, Qt::black);
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        delegateOf(2)->paint(&painter, option, index);
    }
    // The names are short; the right third holds nothing but the amounts.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = image.width() * 2 / 3; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    QCOMPARE(dark > 0, drawn);
    QVERIFY(delegateOf(2)->sizeHint(option, index).width() >=
            option.fontMetrics.horizontalAdvance(view->model()->data(index).toString()));
}

QTEST_MAIN(TestDishAmounts)
#include "tst_dishamounts.moc"
