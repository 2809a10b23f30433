#pragma once

#include "model/day/DiaryReport.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <utility>
#include <vector>

// The arithmetic of the Days window's trend chart, kept apart from painting
// so that it can be checked without pixels: each nutrient's scale, which
// days a line joins, where a day lies across the chart, and the dates along
// its foot.

// A nutrient's scale, from 0 to `top` in steps of `step`.
struct TrendScale
{
    double top = 1.0;
    double step = 1.0;
};

// A day more than this many times the larger of its nutrient's largest
// target and the middle of its days (the median) does not set the scale: one
// feast would flatten every other day. It is drawn at the scale's edge with
// its figure beside it.
inline constexpr double OutlierFactor = 3.0;

// The scale for a nutrient's daily `values` and their `targets`, in at most
// `maxSteps` steps of 1, 2, 2.5 or 5 times a power of ten: the smallest that
// reaches above every target and every value that is not an outlier.
TrendScale trendScale(const std::vector<double> &values, const std::vector<double> &targets,
                      int maxSteps);

// Whether `value` lies beyond the scale (above its top, or below 0) and is
// drawn at its edge.
bool outsideScale(double value, const TrendScale &scale);

// A line joins two kept days at most this many days apart, so a weekend not
// planned leaves the line whole; a longer gap breaks it, for nothing is
// known of the days between.
inline constexpr qint64 MaxJoinedDays = 3;

// The runs of points a line joins, as the indexes of each run's first and
// last point; a run of one point is a point alone.
std::vector<std::pair<size_t, size_t>> trendRuns(const std::vector<TrendPoint> &points);

// Where the middle of `date` lies across a chart `width` wide showing the
// days `first` to `last`: each day has an equal share, so the first and the
// last lie half a share inside the edges, and at least `inset` inside, so
// that their points are drawn whole.
double trendX(const QDate &first, const QDate &last, const QDate &date, double width, double inset);

// A stretch of a nutrient's dashed target line, from `left` to `right`
// across the chart, at `target`.
struct TargetRun
{
    double left = 0.0;
    double right = 0.0;
    double target = 0.0;

    bool operator==(const TargetRun &) const = default;
};

// Where the target line runs for `targets`, one for each of the trend's
// kept days in order, across a chart `width` wide (trendX places the days):
// each day's target from halfway to the kept day before to halfway to the
// one after, the first from the left edge, the last to the right. So a day
// with a target of its own has it over its own point, and days kept in a
// row with one target make one run.
std::vector<TargetRun> trendTargetRuns(const Trend &trend, const std::vector<double> &targets,
                                       double width, double inset);

// A date named along the chart's foot: its label ("14 Dec", or "Dec" where
// the marks fall on the first of months) and, under it, its year where the
// year is not the mark before's ("2026" on the first mark).
struct DateMark
{
    QDate date;
    QString label;
    QString year;
};

// At most `maxMarks` marks (one at least) from `first` to `last`: each day,
// every other, each week or every two weeks from `first`, or the first of
// every one, two, three, six or twelve months, whichever is the finest that
// fits.
std::vector<DateMark> trendDateMarks(const QDate &first, const QDate &last, int maxMarks,
                                     const QLocale &locale);
