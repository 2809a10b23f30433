#include "days/TrendChart.h"

#include <QImage>
#include <QtTest>

// The trend chart's drawing, as its arithmetic (model/TrendGeometry.h) is
// wired to it: each nutrient in a panel of its own, so that neither its line
// nor its dashed target ever lies over the other's.
class TestTrendChart : public QObject
{
    Q_OBJECT
private slots:
    void eachNutrientInItsOwnPanel_data();
    void eachNutrientInItsOwnPanel();
};

namespace {

// A week of days: carbohydrate around its target of 20 g with one feast day,
// protein around its target of 100 g, or both on one amount.
Trend weekOf(const QList<double> &carbs, const QList<double> &proteins)
{
    Trend trend;
    trend.last = QDate(2026, 12, 16);
    trend.first = trend.last.addDays(-6);
    for (qsizetype i = 0; i < carbs.size(); ++i)
        trend.points.push_back({trend.first.addDays(i), {carbs[i], proteins[i], 20.0, 100.0}});
    return trend;
}

// The rows, top to bottom, holding a pixel of exactly `colour`.
QList<int> rowsOf(const QImage &image, const QColor &colour)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

} // namespace

void TestTrendChart::eachNutrientInItsOwnPanel_data()
{
    QTest::addColumn<Trend>("trend");
    QTest::addColumn<QSize>("size");
    QTest::newRow("a feast day") << weekOf({10, 30, 20, 267, 15, 25, 18},
                                           {80, 120, 100, 90, 110, 95, 105})
                                 << QSize(420, 280);
    // Once drawn on one scale each, carbohydrate and protein at 100 g and
    // targets of 20 and 100 g put one line over the other.
    QTest::newRow("the same amounts")
        << weekOf({100, 100, 100}, {100, 100, 100}) << QSize(420, 280);
    QTest::newRow("small") << weekOf({10, 30}, {80, 120}) << QSize(280, 200);
}

void TestTrendChart::eachNutrientInItsOwnPanel()
{
    QFETCH(Trend, trend);
    QFETCH(QSize, size);
    TrendChart chart;
    chart.resize(size);
    chart.setTrend(trend);
    const QImage image = chart.grab().toImage();
    const QList<int> carb = rowsOf(image, TrendChart::CarbColour);
    const QList<int> prot = rowsOf(image, TrendChart::ProtColour);
    QVERIFY(!carb.isEmpty());
    QVERIFY(!prot.isEmpty());
    // Carbohydrate above, protein below, never in the same rows.
    QVERIFY2(carb.last() < prot.first(),
             qPrintable(QStringLiteral("carbohydrate down to %1, protein from %2")
                            .arg(carb.last())
                            .arg(prot.first())));
    QVERIFY(carb.last() < image.height() / 2 + 4);
    QVERIFY(prot.first() > image.height() / 2 - 16);
}

QTEST_MAIN(TestTrendChart)
#include "tst_trendchart.moc"
