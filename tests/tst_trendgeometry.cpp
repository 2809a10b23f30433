/*
 * Checks the trend chart's arithmetic through its free functions, one data table each. trendScale
 * picks a top and a step for one nutrient's values and targets, and outsideScale says which values
 * lie beyond that scale. trendRuns splits dated points into runs of indices. trendX places a date
 * across a width inside an inset, and trendTargetRuns turns kept days' targets into horizontal
 * runs. trendDateMarks picks labelled dates and says where the year is shown. Each test computes
 * its result from a row's inputs and compares it with the row's expected values.
 */
#include "model/day/TrendGeometry.h"

#include <QtTest>

// The trend chart's arithmetic without pixels: a readable scale for each
// nutrient that no single feast sets, lines broken at gaps, the first and
// last days inside the edges, and dates along the foot with their years.
class TestTrendGeometry : public QObject
{
    Q_OBJECT
private slots:
    void scale_data();
    void scale();
    void runs_data();
    void runs();
    void dayPositions_data();
    void dayPositions();
    void targetRuns_data();
    void targetRuns();
    void dateMarks_data();
    void dateMarks();
};

using Values = std::vector<double>;
using Runs = std::vector<std::pair<size_t, size_t>>;
// Registering the vector types lets them serve as QTest data columns.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(Runs)

void TestTrendGeometry::scale_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("targets");
    QTest::addColumn<int>("maxSteps");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("step");
    QTest::addColumn<Values>("outside");

    // 267 against a target of 20 falls outside the scale, so the top stays 30 in steps of 10, the
    // same as without it.
    QTest::newRow("one 267 g day among days near the target")
        << Values{18, 22, 25, 19, 267} << Values{20} << 4 << 30.0 << 10.0 << Values{267};
    QTest::newRow("the same days without it")
        << Values{18, 22, 25, 19} << Values{20} << 4 << 30.0 << 10.0 << Values{};
    // The values 2 and 3 need little room, but the target of 20 must lie below the top, so the top
    // is 30.
    QTest::newRow("days below the target: the target sets it")
        << Values{2, 3} << Values{20} << 4 << 30.0 << 10.0 << Values{};
    // With 5 steps, 20 falls on a step of 5 but may not be the top, so the top is 25.
    QTest::newRow("the target on a step is not the top")
        << Values{20} << Values{20} << 5 << 25.0 << 5.0 << Values{};
    // When every day is far over, none of them is an outlier: the top is 100 in 4 steps of 25.
    QTest::newRow("many days far over are no outliers")
        << Values{70, 75, 80} << Values{20} << 4 << 100.0 << 25.0 << Values{};
    // 60, three times the target of 20, stays inside the scale: the top is 80 in steps of 20.
    QTest::newRow("a day three times the target stays")
        << Values{20, 20, 60} << Values{20} << 4 << 80.0 << 20.0 << Values{};
    QTest::newRow("protein's own scale")
        << Values{85, 120, 95} << Values{80, 100} << 4 << 150.0 << 50.0 << Values{};
    QTest::newRow("fewer steps where there is little room")
        << Values{85, 120, 95} << Values{80} << 2 << 200.0 << 100.0 << Values{};
    // -5 lies below zero and is listed as outside the scale.
    QTest::newRow("a negative day lies below the scale")
        << Values{-5, 10} << Values{20} << 4 << 30.0 << 10.0 << Values{-5};
    // With nothing above zero, the scale falls back to a top of 1.5 in steps of 0.5, and so does
    // an empty day list.
    QTest::newRow("nothing but zeros") << Values{0, 0} << Values{0} << 4 << 1.5 << 0.5 << Values{};
    QTest::newRow("no day") << Values{} << Values{} << 4 << 1.5 << 0.5 << Values{};
    QTest::newRow("small amounts")
        << Values{0.4, 0.6} << Values{0.5} << 4 << 0.8 << 0.2 << Values{};
}

void TestTrendGeometry::scale()
{
    QFETCH(Values, values);
    QFETCH(Values, targets);
    QFETCH(int, maxSteps);
    QFETCH(double, top);
    QFETCH(double, step);
    QFETCH(Values, outside);
    const TrendScale scale = trendScale(values, targets, maxSteps);
    QCOMPARE(scale.top, top);
    QCOMPARE(scale.step, step);
    // The number of steps may not exceed maxSteps; 1e-9 allows for rounding in the division, as in
    // 30 / 10 = 3, which is at most 4.
    QVERIFY(scale.top / scale.step <= maxSteps + 1e-9);
    Values beyond;
    for (const double value : values) {
        if (outsideScale(value, scale))
            beyond.push_back(value);
    }
    QCOMPARE(beyond, outside);
    // Every target lies strictly below the top, so no target line is drawn on the top edge.
    for (const double target : targets)
        QVERIFY(target < scale.top);
}

void TestTrendGeometry::runs_data()
{
    QTest::addColumn<QList<QDate>>("dates");
    QTest::addColumn<Runs>("runs");
    const QDate monday(2026, 12, 14);
    // Each run is a first and last index into the points.
    QTest::newRow("every day") << QList<QDate>{monday, monday.addDays(1), monday.addDays(2)}
                               << Runs{{0, 2}};
    // From Friday 11 December to Monday is three days apart and still one run, while four days
    // apart, as in the next row, breaks it.
    QTest::newRow("a weekend not planned")
        << QList<QDate>{monday.addDays(-3), monday, monday.addDays(1)} << Runs{{0, 2}};
    QTest::newRow("four days apart")
        << QList<QDate>{monday, monday.addDays(4), monday.addDays(5)} << Runs{{0, 0}, {1, 2}};
    QTest::newRow("ten months without days") << QList<QDate>{QDate(2026, 1, 5), QDate(2026, 1, 6),
                                                             QDate(2026, 11, 2), QDate(2026, 11, 3)}
                                             << Runs{{0, 1}, {2, 3}};
    QTest::newRow("days alone") << QList<QDate>{monday, monday.addDays(10), monday.addDays(20)}
                                << Runs{{0, 0}, {1, 1}, {2, 2}};
    // With no point there is no run.
    QTest::newRow("no day") << QList<QDate>{} << Runs{};
}

void TestTrendGeometry::runs()
{
    QFETCH(QList<QDate>, dates);
    QFETCH(Runs, runs);
    std::vector<TrendPoint> points;
    for (const QDate &date : dates)
        points.push_back({date, {}});
    QCOMPARE(trendRuns(points), runs);
}

void TestTrendGeometry::dayPositions_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("firstX");
    QTest::addColumn<double>("lastX");
    // Each day's share is width / days: a week in 700 gives 100, half of it 50; 52 weeks give
    // about 1.9, half of which is under the inset of 5, so the ends are 5 and 695.
    const QDate first(2026, 12, 10);
    // Half a day's share inside each edge.
    QTest::newRow("a week") << first << 7 << 700.0 << 50.0 << 650.0;
    // Half a share is less than a point's radius: the inset holds.
    QTest::newRow("52 weeks") << first << 364 << 700.0 << 5.0 << 695.0;
    // A single day sits in the middle, 700 / 2 = 350.
    QTest::newRow("one day") << first << 1 << 700.0 << 350.0 << 350.0;
    // A width of 6 is narrower than two insets of 5, and both ends land on 3, half the width.
    QTest::newRow("narrower than the insets") << first << 364 << 6.0 << 3.0 << 3.0;
}

void TestTrendGeometry::dayPositions()
{
    QFETCH(QDate, first);
    QFETCH(int, days);
    QFETCH(double, width);
    QFETCH(double, firstX);
    QFETCH(double, lastX);
    const QDate last = first.addDays(days - 1);
    QCOMPARE(trendX(first, last, first, width, 5.0), firstX);
    QCOMPARE(trendX(first, last, last, width, 5.0), lastX);
    // Days in between are spread evenly.
    if (days == 7)
        QCOMPARE(trendX(first, last, first.addDays(3), width, 5.0), width / 2.0);
}

void TestTrendGeometry::targetRuns_data()
{
    QTest::addColumn<QList<int>>("days"); // kept, as days after the first of a week
    QTest::addColumn<Values>("targets");
    QTest::addColumn<QList<double>>("runs"); // left, right and target of each

    // A week 700 wide: the days lie at 50, 150, ..., 650.
    QTest::newRow("one target throughout")
        << QList<int>{0, 1, 2, 3, 4, 5, 6} << Values(7, 20.0) << QList<double>{0, 700, 20};
    // The refeed day's target stands over its own point, at 250.
    QTest::newRow("a refeed day among days in a row")
        << QList<int>{0, 1, 2, 3} << Values{20, 20, 100, 20}
        << QList<double>{0, 200, 20, 200, 300, 100, 300, 700, 20};
    // Days 0 and 4 lie at 50 and 450, so the target changes at 250, halfway between them.
    QTest::newRow("another target after days not kept")
        << QList<int>{0, 4} << Values{20, 30} << QList<double>{0, 250, 20, 250, 700, 30};
    // Days 1 and 5 share the target 20, so they join in one run from 0 to 700.
    QTest::newRow("the same target again after days not kept")
        << QList<int>{1, 5} << Values{20, 20} << QList<double>{0, 700, 20};
    QTest::newRow("one day kept") << QList<int>{3} << Values{50} << QList<double>{0, 700, 50};
    QTest::newRow("no day kept") << QList<int>{} << Values{} << QList<double>{};
}

void TestTrendGeometry::targetRuns()
{
    QFETCH(QList<int>, days);
    QFETCH(Values, targets);
    QFETCH(QList<double>, runs);
    Trend trend;
    // Monday 14 December to Sunday the 20th, one week.
    trend.first = QDate(2026, 12, 14);
    trend.last = trend.first.addDays(6);
    for (const int day : days)
        trend.points.push_back({trend.first.addDays(day), {}});
    QList<double> got;
    // Each run is flattened into left, right and target, so one list comparison checks them all.
    for (const TargetRun &run : trendTargetRuns(trend, targets, 700.0, 5.0))
        got << run.left << run.right << run.target;
    QCOMPARE(got, runs);
}

void TestTrendGeometry::dateMarks_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("maxMarks");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("years");

    // The year is given on the first mark and wherever a new year begins; the other marks give an
    // empty string.
    QTest::newRow("a week, each day")
        << QDate(2026, 12, 10) << QDate(2026, 12, 16) << 8
        << QStringList{"10 Dec", "11 Dec", "12 Dec", "13 Dec", "14 Dec", "15 Dec", "16 Dec"}
        << QStringList{"2026", "", "", "", "", "", ""};
    // With room for 4 marks, a week is marked every other day: 10, 12, 14 and 16 December.
    QTest::newRow("a week, narrow")
        << QDate(2026, 12, 10) << QDate(2026, 12, 16) << 4
        << QStringList{"10 Dec", "12 Dec", "14 Dec", "16 Dec"} << QStringList{"2026", "", "", ""};
    QTest::newRow("4 weeks, weekly")
        << QDate(2026, 11, 19) << QDate(2026, 12, 16) << 8
        << QStringList{"19 Nov", "26 Nov", "3 Dec", "10 Dec"} << QStringList{"2026", "", "", ""};
    // 3 Jan is the first mark in 2027, so it carries that year.
    QTest::newRow("4 weeks across the new year")
        << QDate(2026, 12, 20) << QDate(2027, 1, 16) << 8
        << QStringList{"20 Dec", "27 Dec", "3 Jan", "10 Jan"}
        << QStringList{"2026", "", "2027", ""};
    QTest::newRow("12 weeks, fortnightly")
        << QDate(2026, 9, 24) << QDate(2026, 12, 16) << 8
        << QStringList{"24 Sep", "8 Oct", "22 Oct", "5 Nov", "19 Nov", "3 Dec"}
        << QStringList{"2026", "", "", "", "", ""};
    // Over 52 weeks the marks become whole months, here every other month from January.
    QTest::newRow("52 weeks, every other month")
        << QDate(2025, 12, 18) << QDate(2026, 12, 16) << 8
        << QStringList{"Jan", "Mar", "May", "Jul", "Sep", "Nov"}
        << QStringList{"2026", "", "", "", "", ""};
    QTest::newRow("52 weeks, monthly, two years")
        << QDate(2026, 3, 5) << QDate(2027, 3, 3) << 12
        << QStringList{"Apr", "May", "Jun", "Jul", "Aug", "Sep",
                       "Oct", "Nov", "Dec", "Jan", "Feb", "Mar"}
        << QStringList{"2026", "", "", "", "", "", "", "", "", "2027", "", ""};
    // With room for one mark in a range that runs into 2027, the mark is January, shown with 2027.
    QTest::newRow("52 weeks, one mark")
        << QDate(2026, 3, 5) << QDate(2027, 3, 3) << 1 << QStringList{"Jan"} << QStringList{"2027"};
    // 2 to 31 January holds no first of a month, so the one mark is the range's first day.
    QTest::newRow("a month with no first in it, one mark")
        << QDate(2026, 1, 2) << QDate(2026, 1, 31) << 1 << QStringList{"2 Jan"}
        << QStringList{"2026"};
}

void TestTrendGeometry::dateMarks()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, maxMarks);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, years);
    QStringList gotLabels;
    QStringList gotYears;
    // QLocale::c() keeps the month names fixed whatever the default locale is.
    for (const DateMark &mark : trendDateMarks(first, last, maxMarks, QLocale::c())) {
        // Every mark falls within the range, both ends included.
        QVERIFY(mark.date >= first && mark.date <= last);
        gotLabels << mark.label;
        gotYears << mark.year;
    }
    QCOMPARE(gotLabels, labels);
    QCOMPARE(gotYears, years);
}

QTEST_MAIN(TestTrendGeometry)
#include "tst_trendgeometry.moc"
