/*
 * Times three QtTest benchmarks: painting the main window's canvas into an offscreen image after
 * one dish is chosen, ranking 60 dinners against a fixed day balance, and the suggest action on a
 * window whose dinner list holds the same 60. The ranking checks that every dinner comes back, and
 * the button benchmark checks for 60 rows in the result tree after its timed rounds.
 */
#include "model/ranking/SupperRanking.h"
#include "planner/frmMain.h"
#include "widgets/Canvas.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>
#include <QtTest>

namespace {
QList<FoodItem> sixtyDinners()
{
    QList<FoodItem> dinners;
    for (int k = 1; k <= 60; ++k)
        dinners.append({QStringLiteral("Dinner dish number %1").arg(k), float(k % 17) / 2.0f,
                        float(k % 23) * 1.5f});
    return dinners;
}
} // namespace

// One meter paint (every row of the scale, the marker and the frame) and one
// ranking of a full dinner list, alone and as the button does it.
class BenchMetersSuggest : public QObject
{
    Q_OBJECT
private slots:
    void meterPaint();
    void rankSixty();
    void suggestButtonSixty();
};

void BenchMetersSuggest::meterPaint()
{
    frmMain window;
    DishLists lists;
    lists[0] = {{QStringLiteral("Eggs"), 25.0f, 21.0f}};
    window.list().append(lists);
    window.selectRow(window.pm(0), 1);
    // The image is made once at the canvas's size; each round paints onto it with a new QPainter,
    // which ends as it leaves the block.
    QImage image(window.Canvas1->size(), QImage::Format_ARGB32_Premultiplied);
    QBENCHMARK
    {
        QPainter g(&image);
        window.Canvas1_Paint(g);
    }
}

void BenchMetersSuggest::rankSixty()
{
    const QList<FoodItem> dinners = sixtyDinners();
    const DayBalance day{-3.5, -23.5, 0.0, 0.0};
    QBENCHMARK
    {
        const QList<Suggestion> ranked = rankSuppers(day, dinners);
        QCOMPARE(ranked.size(), 60);
    }
}

void BenchMetersSuggest::suggestButtonSixty()
{
    frmMain window;
    DishLists lists;
    lists[4] = sixtyDinners();
    window.list().append(lists);
    QBENCHMARK
    {
        window.BevelButton1_Action();
    }
    QCOMPARE(window.lbSuggest->topLevelItemCount(), 60);
}

QTEST_MAIN(BenchMetersSuggest)
#include "bench_meters_suggest.moc"
