/*
 * Turns a nutrient's kept days into the trend chart's figures, without painting and without
 * keeping state between calls. The scale comes from values and targets, with outliers judged
 * against a median. Points and the target line share one horizontal placement, and the line's
 * stretches meet halfway between kept days. The foot's marks come from ever coarser day steps,
 * then month steps, until few enough fit.
 */
#include "model/day/TrendGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Sorts only enough of its copy to find the middle. For an even count the lower middle is the
// largest element nth_element left before `middle`, so {1, 4, 6, 9} gives 5. No values give 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2.0;
}

// The marks every `days` days from `first`, or on the first of every
// `months` months (those a whole number of such steps from January).
std::vector<QDate> markDates(const QDate &first, const QDate &last, int days, int months)
{
    std::vector<QDate> dates;
    if (days > 0) {
        for (QDate date = first; date <= last; date = date.addDays(days))
            dates.push_back(date);
        return dates;
    }
    // With months = 3 and `first` on 10 Feb: 1 Feb lies before it, so 1 Mar, then on to 1 Apr, a
    // whole number of steps from January; then 1 Jul and 1 Oct.
    QDate date(first.year(), first.month(), 1);
    if (date < first)
        date = date.addMonths(1);
    while ((date.month() - 1) % months != 0)
        date = date.addMonths(1);
    for (; date <= last; date = date.addMonths(months))
        dates.push_back(date);
    return dates;
}

} // namespace

TrendScale trendScale(const std::vector<double> &values, const std::vector<double> &targets,
                      int maxSteps)
{
    double largestTarget = 0.0;
    for (const double target : targets) {
        if (std::isfinite(target))
            largestTarget = std::max(largestTarget, target);
    }
    const double base = std::max(largestTarget, median(values));
    // A target of 140 and a median of 100 give a limit of 420, so a day of 500 sets no reach; with
    // no positive base every finite value counts.
    const double limit =
        base > 0.0 ? OutlierFactor * base : std::numeric_limits<double>::infinity();
    double reach = largestTarget;
    for (const double value : values) {
        if (std::isfinite(value) && value <= limit)
            reach = std::max(reach, value);
    }
    if (!(reach > 0.0))
        reach = 1.0;

    // The top lies above the reach, so that the largest point and target
    // never sit on the frame.
    maxSteps = std::max(maxSteps, 1);
    // Steps are tried smallest first and the first that fits wins: a reach of 118 in 5 steps tries
    // 10 (12 steps) and 20 (6), then takes 25, for a top of 125.
    const double magnitude = std::pow(10.0, std::floor(std::log10(reach / maxSteps)));
    for (double power = magnitude;; power *= 10.0) {
        for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
            const double step = factor * power;
            // A reach on a step counts as on it, whatever the rounding.
            const double steps = std::floor(reach / step + 1e-9) + 1.0;
            if (steps <= maxSteps)
                return {steps * step, step};
        }
    }
}

bool outsideScale(double value, const TrendScale &scale)
{
    return value > scale.top || value < 0.0;
}

std::vector<std::pair<size_t, size_t>> trendRuns(const std::vector<TrendPoint> &points)
{
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < points.size(); ++i) {
        // The first point always opens a run, so points[i - 1] is never read at 0.
        if (runs.empty() || points[i - 1].date.daysTo(points[i].date) > MaxJoinedDays)
            runs.push_back({i, i});
        else
            runs.back().second = i;
    }
    return runs;
}

double trendX(const QDate &first, const QDate &last, const QDate &date, double width, double inset)
{
    const qint64 days = first.daysTo(last) + 1;
    if (days <= 1)
        return width / 2.0;
    // Ten days across 500 with an inset of 8 give a pad of max(8, 25) = 25, putting the first day
    // at 25 and the last at 475.
    const double pad = std::min(width / 2.0, std::max(inset, width / double(2 * days)));
    return pad + (width - 2.0 * pad) * double(first.daysTo(date)) / double(days - 1);
}

std::vector<TargetRun> trendTargetRuns(const Trend &trend, const std::vector<double> &targets,
                                       double width, double inset)
{
    std::vector<TargetRun> runs;
    const size_t count = std::min(trend.points.size(), targets.size());
    const auto x = [&](size_t i) {
        return trendX(trend.first, trend.last, trend.points[i].date, width, inset);
    };
    for (size_t i = 0; i < count; ++i) {
        const double right = i + 1 < count ? (x(i) + x(i + 1)) / 2.0 : width;
        // Equal targets in a row stretch one run. Each new run starts where the last one ended, so
        // the runs cover 0 to width without gaps.
        if (!runs.empty() && runs.back().target == targets[i])
            runs.back().right = right;
        else
            runs.push_back({runs.empty() ? 0.0 : runs.back().right, right, targets[i]});
    }
    return runs;
}

std::vector<DateMark> trendDateMarks(const QDate &first, const QDate &last, int maxMarks,
                                     const QLocale &locale)
{
    if (!first.isValid() || !last.isValid() || last < first)
        return {};
    // Days first, then months; the last, yearly, is taken whatever it holds.
    static constexpr std::pair<int, int> Steps[] = {{1, 0}, {2, 0}, {7, 0}, {14, 0}, {0, 1},
                                                    {0, 2}, {0, 3}, {0, 6}, {0, 12}};
    std::vector<QDate> dates;
    bool monthly = false;
    for (const auto &[days, months] : Steps) {
        dates = markDates(first, last, days, months);
        monthly = months > 0;
        if (qsizetype(dates.size()) <= std::max(maxMarks, 1))
            break;
    }
    // Fewer marks asked for than a short span's weeks, and no first of a
    // month in it: its first day.
    if (dates.empty())
        dates.push_back(first);

    std::vector<DateMark> marks;
    int shownYear = 0;
    for (const QDate &date : dates) {
        // Only a first of a month under monthly steps drops its day, so the fallback first day
        // keeps it. shownYear starts at 0, which puts a year on the first mark.
        DateMark mark{date,
                      locale.toString(date, monthly && date.day() == 1 ? QStringLiteral("MMM")
                                                                       : QStringLiteral("d MMM")),
                      {}};
        if (date.year() != shownYear)
            mark.year = locale.toString(date, QStringLiteral("yyyy"));
        shownYear = date.year();
        marks.push_back(mark);
    }
    return marks;
}
