#include "model/ranking/PlanGrid.h"

#include <QList>
#include <QPointF>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The grid of sums that the day plan ranking searches: every sum lands in the
// cell its u and v name, a lookup of a square brings every sum within it,
// and the bitmap of finer cells never says "nothing here" where a sum is.
// The ranking compares its plans with the score, so a sum a lookup missed
// would be a better plan silently lost.
class TestPlanGrid : public QObject
{
    Q_OBJECT
private slots:
    void everySumInItsCell_data() { addCases(); }
    void everySumInItsCell();
    void lookupFindsEverySumWithinReach_data() { addCases(); }
    void lookupFindsEverySumWithinReach();
    void fineBitmapMissesNoSum_data() { addCases(FineOnly); }
    void fineBitmapMissesNoSum();
    void ringHoldsWhatIsWanted_data() { addCases(); }
    void ringHoldsWhatIsWanted();
    void fineBitmapTellsEmptySpace();
    void stoppedFillSaysSo();

private:
    enum Rows
    {
        AllRows,
        FineOnly
    }; // the bitmap is built by fine fills only
    static void addCases(Rows rows = AllRows);
    // One grid for every row, as the ranking keeps one per thread: each row
    // fills the memory the row before left behind.
    PlanGrid m_grid;
};

namespace {

struct GridCase
{
    QList<QPointF> sums; // u, v; stored in single precision
    PlanGrid::Box box;
    bool fine = false;
};

} // namespace

Q_DECLARE_METATYPE(GridCase)

namespace {

// The box of the sums as the grid stores them.
PlanGrid::Box boxAround(const QList<QPointF> &sums)
{
    PlanGrid::Box box;
    if (sums.isEmpty())
        return box;
    box.uLow = box.vLow = std::numeric_limits<double>::infinity();
    box.uHigh = box.vHigh = -std::numeric_limits<double>::infinity();
    for (const QPointF &s : sums) {
        const double u = double(float(s.x())), v = double(float(s.y()));
        box.uLow = std::min(box.uLow, u);
        box.uHigh = std::max(box.uHigh, u);
        box.vLow = std::min(box.vLow, v);
        box.vHigh = std::max(box.vHigh, v);
    }
    return box;
}

GridCase caseOf(const QList<QPointF> &sums, bool fine = false)
{
    return {sums, boxAround(sums), fine};
}

QList<QPointF> randomSums(quint32 seed, int count, double uLow, double uHigh, double vLow,
                          double vHigh)
{
    QRandomGenerator random(seed);
    QList<QPointF> sums;
    for (int i = 0; i < count; ++i)
        sums.append({uLow + random.generateDouble() * (uHigh - uLow),
                     vLow + random.generateDouble() * (vHigh - vLow)});
    return sums;
}

bool fill(PlanGrid &grid, const GridCase &c)
{
    return grid.fill(
        size_t(c.sums.size()), c.box,
        [&](auto use) {
            for (qsizetype i = 0; i < c.sums.size(); ++i)
                use(uint32_t(i), float(c.sums[i].x()), float(c.sums[i].y()));
            return true;
        },
        c.fine);
}

// A length the case's sums are measured in: lookups reach a fraction of it,
// or well past all of them.
double scaleOf(const GridCase &c)
{
    const PlanGrid::Box &b = c.box;
    const double span = std::max(b.uHigh - b.uLow, b.vHigh - b.vLow);
    if (span > 0.0)
        return span;
    const double at = std::max(std::abs(b.uLow), std::abs(b.vLow));
    return at > 0.0 ? at : 1.0;
}

// Points to look around: at the sums, at the box's corners and middle, in
// and around the box, and far outside it. Fewer for large grids, which each
// lookup compares with every sum.
QList<QPointF> probesOf(const GridCase &c)
{
    const PlanGrid::Box &b = c.box;
    const double scale = scaleOf(c);
    const bool large = c.sums.size() > 10000;
    QList<QPointF> probes;
    const qsizetype step = std::max<qsizetype>(1, c.sums.size() / (large ? 10 : 100));
    for (qsizetype i = 0; i < c.sums.size(); i += step)
        probes.append({double(float(c.sums[i].x())), double(float(c.sums[i].y()))});
    for (const double u : {b.uLow, b.uHigh, (b.uLow + b.uHigh) / 2.0})
        for (const double v : {b.vLow, b.vHigh, (b.vLow + b.vHigh) / 2.0})
            probes.append({u, v});
    probes.append({b.uLow - 5.0 * scale, b.vHigh + 5.0 * scale});
    probes.append({b.uHigh + 5.0 * scale, b.vLow});
    QRandomGenerator random(7);
    for (int i = 0; i < (large ? 10 : 40); ++i)
        probes.append({b.uLow - 0.2 * scale + random.generateDouble() * 1.4 * scale,
                       b.vLow - 0.2 * scale + random.generateDouble() * 1.4 * scale});
    return probes;
}

QList<double> reachesOf(const GridCase &c)
{
    const double scale = scaleOf(c);
    return {0.0, scale * 1e-6, scale / 37.0, scale / 5.0, scale * 10.0};
}

bool within(const PlanGrid::Sum &s, double u, double v, double reach)
{
    return std::abs(double(s.u) - u) <= reach && std::abs(double(s.v) - v) <= reach;
}

} // namespace

void TestPlanGrid::addCases(Rows rows)
{
    QTest::addColumn<GridCase>("grid");
    const auto add = [rows](const char *name, const GridCase &c) {
        if (rows == AllRows || c.fine)
            QTest::newRow(name) << c;
    };

    add("empty", GridCase{{}, {0.0, 1.0, 0.0, 1.0}, false});
    add("empty, fine", GridCase{{}, {0.0, 1.0, 0.0, 1.0}, true});
    add("one sum", caseOf({{0.5, -0.25}}));
    add("one sum, fine", caseOf({{0.5, -0.25}}, true));
    add("sums all equal", caseOf(QList<QPointF>(100, {3.0, -1.0})));
    add("sums all equal, fine", caseOf(QList<QPointF>(100, {3.0, -1.0}), true));
    {
        QList<QPointF> line;
        for (int i = 0; i < 200; ++i)
            line.append({double(i) / 7.0, 2.0});
        add("v all equal", caseOf(line));
    }
    add("random", caseOf(randomSums(1, 1000, -50.0, 50.0, -30.0, 70.0)));
    add("random, fine", caseOf(randomSums(2, 1000, -50.0, 50.0, -30.0, 70.0), true));
    // Long and thin: the cells stay about square.
    add("narrow box", caseOf(randomSums(3, 2000, 0.0, 1000.0, 0.0, 0.01)));
    {
        // Amounts of one decimal put many sums right on the cell borders.
        QList<QPointF> onBorders;
        for (int u = 0; u <= 40; ++u)
            for (int v = -20; v <= 20; ++v)
                onBorders.append({double(u) / 10.0, double(v) / 10.0});
        add("sums on cell borders", caseOf(onBorders));
        add("sums on cell borders, fine", caseOf(onBorders, true));
    }
    // More sums than a grid sorts from a copy: they are passed twice.
    add("large", caseOf(randomSums(4, int(PlanGrid::KeptSums) + 1000, 0.0, 1.0, -1.0, 1.0)));
    add("huge magnitudes", caseOf(randomSums(5, 500, -3e38, 3e38, 1e37, 3.3e38), true));
    add("tiny magnitudes", caseOf(randomSums(6, 500, 0.0, 1e-40, -1e-42, 1e-42)));
    add("tiny magnitudes, fine", caseOf(randomSums(7, 500, 0.0, 1e-40, -1e-42, 1e-42), true));
    {
        // A box over the bulk of the sums; a few far-out ones lie past it
        // and sit in its edge cells.
        QList<QPointF> sums = randomSums(8, 1000, 0.0, 10.0, 0.0, 10.0);
        GridCase c = caseOf(sums);
        c.box.bulk = true;
        c.sums.append({9999.0, 5.0});
        c.sums.append({-500.0, -99999.0});
        c.sums.append({5.0, 1e6});
        add("far-out sums past a bulk box", c);
    }
}

void TestPlanGrid::everySumInItsCell()
{
    QFETCH(GridCase, grid);
    QVERIFY(fill(m_grid, grid));

    std::vector<int> seen(size_t(grid.sums.size()), 0);
    size_t total = 0;
    for (int cu = 0; cu < m_grid.uCells(); ++cu) {
        for (int cv = 0; cv < m_grid.vCells(); ++cv) {
            const std::span<const PlanGrid::Sum> sums = m_grid.cell(cu, cv);
            QCOMPARE(m_grid.sumsIn(cu, cv), sums.size());
            total += sums.size();
            for (const PlanGrid::Sum &s : sums) {
                QCOMPARE(m_grid.cellU(double(s.u)), cu);
                QCOMPARE(m_grid.cellV(double(s.v)), cv);
                QVERIFY(s.index < seen.size());
                ++seen[s.index];
                const QPointF &put = grid.sums[qsizetype(s.index)];
                QCOMPARE(s.u, float(put.x()));
                QCOMPARE(s.v, float(put.y()));
            }
        }
    }
    QCOMPARE(total, size_t(grid.sums.size()));
    QVERIFY(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
    // Past the grid's edges there are no cells and no sums.
    QCOMPARE(m_grid.sumsIn(-1, 0), size_t(0));
    QCOMPARE(m_grid.sumsIn(0, m_grid.vCells()), size_t(0));
    QCOMPARE(m_grid.sumsIn(m_grid.uCells(), 0), size_t(0));
}

void TestPlanGrid::lookupFindsEverySumWithinReach()
{
    QFETCH(GridCase, grid);
    QVERIFY(fill(m_grid, grid));

    const std::vector<PlanGrid::Sum> all = [&] {
        std::vector<PlanGrid::Sum> sums;
        for (qsizetype i = 0; i < grid.sums.size(); ++i)
            sums.push_back({float(grid.sums[i].x()), float(grid.sums[i].y()), uint32_t(i)});
        return sums;
    }();
    for (const QPointF &p : probesOf(grid)) {
        for (const double reach : reachesOf(grid)) {
            std::vector<bool> found(all.size(), false);
            PlanGrid::Cells cells;
            if (m_grid.cellsWithin(p.x(), p.y(), reach, cells)) {
                QVERIFY(0 <= cells.u0 && cells.u0 <= cells.u1 && cells.u1 < m_grid.uCells());
                QVERIFY(0 <= cells.v0 && cells.v0 <= cells.v1 && cells.v1 < m_grid.vCells());
                for (int cu = cells.u0; cu <= cells.u1; ++cu)
                    for (const PlanGrid::Sum &s : m_grid.row(cu, cells.v0, cells.v1))
                        found[s.index] = true;
            }
            for (const PlanGrid::Sum &s : all) {
                if (within(s, p.x(), p.y(), reach) && !found[s.index])
                    QFAIL(qPrintable(QStringLiteral("sum %1 at (%2, %3) missed around (%4, %5), "
                                                    "reach %6")
                                         .arg(s.index)
                                         .arg(double(s.u), 0, 'g', 9)
                                         .arg(double(s.v), 0, 'g', 9)
                                         .arg(p.x(), 0, 'g', 17)
                                         .arg(p.y(), 0, 'g', 17)
                                         .arg(reach, 0, 'g', 17)));
            }
        }
    }
}

void TestPlanGrid::fineBitmapMissesNoSum()
{
    QFETCH(GridCase, grid);
    QVERIFY(fill(m_grid, grid));

    for (const QPointF &p : probesOf(grid)) {
        for (const double reach : reachesOf(grid)) {
            const bool any = std::any_of(grid.sums.begin(), grid.sums.end(), [&](const QPointF &s) {
                return within({float(s.x()), float(s.y()), 0}, p.x(), p.y(), reach);
            });
            uint64_t looked = 0;
            const bool may = m_grid.mayMeet(p.x(), p.y(), reach, looked);
            QVERIFY(looked >= 1);
            if (any && !may)
                QFAIL(qPrintable(QStringLiteral("no sum said around (%1, %2), reach %3")
                                     .arg(p.x(), 0, 'g', 17)
                                     .arg(p.y(), 0, 'g', 17)
                                     .arg(reach, 0, 'g', 17)));
        }
    }
}

void TestPlanGrid::ringHoldsWhatIsWanted()
{
    QFETCH(GridCase, grid);
    QVERIFY(fill(m_grid, grid));

    // The sums in the square of cells `ring` around (cu, cv), and whether
    // that square covers the grid.
    const auto square = [&](int cu, int cv, int ring, bool &covers) {
        size_t n = 0;
        for (int u = std::max(cu - ring, 0); u <= std::min(cu + ring, m_grid.uCells() - 1); ++u)
            for (int v = std::max(cv - ring, 0); v <= std::min(cv + ring, m_grid.vCells() - 1); ++v)
                n += m_grid.sumsIn(u, v);
        covers = cu - ring <= 0 && cv - ring <= 0 && cu + ring >= m_grid.uCells() - 1 &&
                 cv + ring >= m_grid.vCells() - 1;
        return n;
    };
    const size_t count = size_t(grid.sums.size());
    for (const QPointF &p : probesOf(grid)) {
        const int cu = m_grid.cellU(p.x()), cv = m_grid.cellV(p.y());
        for (const size_t wanted : {size_t(1), size_t(7), count, count + 1}) {
            const int ring = m_grid.ringHolding(cu, cv, wanted);
            bool covers = false;
            const size_t held = square(cu, cv, ring, covers);
            QVERIFY(held >= wanted || covers);
            if (ring > 0) {
                bool smallerCovers = false;
                QVERIFY(square(cu, cv, ring - 1, smallerCovers) < wanted);
            }
        }
    }
}

void TestPlanGrid::fineBitmapTellsEmptySpace()
{
    // Sums in two far corners leave the middle empty: the bitmap says so,
    // which is what spares the search a look at the cells.
    QList<QPointF> sums;
    for (int i = 0; i < 50; ++i) {
        sums.append({double(i) / 1000.0, double(i) / 1000.0});
        sums.append({100.0 - double(i) / 1000.0, 100.0 - double(i) / 1000.0});
    }
    PlanGrid grid;
    QVERIFY(fill(grid, caseOf(sums, true)));
    uint64_t looked = 0;
    QVERIFY(!grid.mayMeet(50.0, 50.0, 1.0, looked));
    QVERIFY(grid.mayMeet(50.0, 50.0, 50.0, looked));
    QVERIFY(grid.mayMeet(0.0, 0.0, 0.0, looked));
}

void TestPlanGrid::stoppedFillSaysSo()
{
    for (const bool fine : {false, true}) {
        PlanGrid grid;
        const bool filled = grid.fill(
            10, {0.0, 1.0, 0.0, 1.0},
            [](auto use) {
                use(0u, 0.5f, 0.5f);
                return false;
            },
            fine);
        QVERIFY(!filled);
    }
}

QTEST_GUILESS_MAIN(TestPlanGrid)
#include "tst_plangrid.moc"
