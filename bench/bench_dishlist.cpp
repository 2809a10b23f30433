/*
 * Times QtTest benchmarks on one list of six meals with 60 dishes each: writing it to a memory
 * buffer, reading it back, and recomputing the window's totals after choices are set. Each
 * benchmark builds its input before QBENCHMARK, so only the repeated step is timed.
 */
#include "model/list/DishListFile.h"
#include "planner/frmMain.h"

#include <QBuffer>
#include <QComboBox>
#include <QtTest>

namespace {
DishLists fullList()
{
    DishLists lists;
    for (int m = 0; m < MealCount; ++m) {
        // k starts at 1, so no dish has zero figures; dish 3 gets 1 and 3.75.
        for (int k = 1; k <= 60; ++k)
            lists[size_t(m)].append(
                {QStringLiteral("Meal %1 dish number %2 with a longish name").arg(m).arg(k),
                 float(k) / 3.0f, float(k) * 1.25f});
    }
    return lists;
}
} // namespace

// Reading and writing a list of six meals of 60 dishes, and one recomputation
// of the day's totals.
class BenchDishList : public QObject
{
    Q_OBJECT
private slots:
    void writeList();
    void readList();
    void doTotal();
};

void BenchDishList::writeList()
{
    const DishLists lists = fullList();
    QBENCHMARK
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteDishList(buffer, lists, QStringLiteral("Bench.dat"));
    }
}

void BenchDishList::readList()
{
    QBuffer source;
    source.open(QIODevice::WriteOnly);
    // The bytes are written once, outside the timed block, so each round times only reading a
    // fresh buffer over the same bytes.
    WriteDishList(source, fullList(), QStringLiteral("Bench.dat"));
    const QByteArray bytes = source.data();
    QBENCHMARK
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        const DishLists lists = ReadDishList(buffer);
        QCOMPARE(lists[5].size(), 60);
    }
}

void BenchDishList::doTotal()
{
    frmMain window;
    window.list().append(fullList());
    // Meal m gets index m + 7, so 7 for meal 0 up to 12 for meal 5.
    for (int m = 0; m < MealCount; ++m)
        window.pm(m)->setCurrentIndex(m + 7);
    QBENCHMARK
    {
        window.DoTotal();
    }
}

QTEST_MAIN(BenchDishList)
#include "bench_dishlist.moc"
