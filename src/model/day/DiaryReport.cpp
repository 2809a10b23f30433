/*
 * Turns kept diary days into figures and into reports to read or take out of the program. A day's
 * figures are its dishes' summed amounts and its two targets; a figure is judged against its
 * target by the target's kind, with the difference rounded as the over/under field shows it. The
 * week report is first built as a table of named rows and seven date columns, then rendered as
 * monospaced text or HTML. The trend averages the days kept over whole weeks ending at a date and
 * puts them into words. KindsOfDay, when given, picks each day's kinds; without it both targets
 * count as "about".
 */
#include "model/day/DiaryReport.h"

#include "model/day/DayPlan.h"
#include "model/day/MeterGeometry.h"
#include "model/files/NumberText.h"
#include "model/food/CsvText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace {

// Heads both the text and the HTML, and begins the week's PDF file name.
constexpr QLatin1StringView WeekTitle("Plendrix week");

// A dish name in the week's text wraps in a narrower column than in the
// day's: seven columns of them must still fit a page.
constexpr int WeekTextNameColumns = 20;

// The difference as the over/under field shows it, to one decimal, so that a
// day reads "within" exactly when its field says at most the tolerance.
double shownDifference(double total, double target)
{
    // Rounding first and reading back makes 20.04 against 20 a difference of 0, as the field would
    // show it.
    return readNumber(signedOneDecimal(total - target));
}

// Within falls through to the final return, so any value the switch does not name also reads
// "within".
QString standingWord(Standing standing)
{
    switch (standing) {
    case Standing::Over:
        return QStringLiteral("over");
    case Standing::Under:
        return QStringLiteral("under");
    case Standing::Within:
        break;
    }
    return QStringLiteral("within");
}

QString weekDayText(const QDate &date)
{
    // The C locale's short day name, so the heading reads the same in every locale.
    return QLocale::c().dayName(date.dayOfWeek(), QLocale::ShortFormat) + u' ' + dayDateText(date);
}

bool isFigureRow(int row)
{
    // The figure rows run from WeekCarbRow up to, not including, WeekStandingRow; only these are
    // right-aligned and lined up on decimal points.
    return row >= WeekCarbRow && row < WeekStandingRow;
}

TargetKinds kindsFor(const KindsOfDay &kindsOf, const KeptDay &day)
{
    // Without a KindsOfDay function every day is judged with both targets "about".
    return kindsOf ? kindsOf(day) : AboutBoth;
}

// The smallest and the largest of the targets `target` gives the points.
std::pair<double, double> targetRange(const std::vector<TrendPoint> &points,
                                      double KeptFigures::*target)
{
    // Needs at least one point: trendSummary returns before calling this when no day was kept.
    const auto [least, most] =
        std::minmax_element(points.cbegin(), points.cend(), [&](const auto &a, const auto &b) {
            return a.figures.*target < b.figures.*target;
        });
    return {least->figures.*target, most->figures.*target};
}

} // namespace

// Only meals with a dish count, even when an empty meal still holds amounts; the two targets are
// read from the day itself.
KeptFigures figuresOf(const KeptDay &day)
{
    // Read as amounts are kept, and summed in single precision, as the
    // planner sums the day: an amount beyond that range counts as 0.
    float carbs = 0.0f;
    float protein = 0.0f;
    for (const KeptMeal &meal : day.meals) {
        if (meal.dish.isEmpty())
            continue;
        // Each step adds in double and rounds back to float, so the running sum matches a float
        // sum step by step.
        carbs = float(double(carbs) + double(readAmount(meal.carb)));
        protein = float(double(protein) + double(readAmount(meal.prot)));
    }
    return {double(carbs), double(protein), double(readAmount(day.carbTarget)),
            double(readAmount(day.protTarget))};
}

// AtMost ignores the tolerance: anything above the target is over, however little, and anything
// below is within. With About and a tolerance of 6, a total of 86.04 against 80 shows +6.0, which
// is not above 6, so it is within; 86.06 shows +6.1 and is over.
Standing figureStanding(double total, double target, TargetKind kind, double tolerance)
{
    // How far the figure may be above and below its target and still meet it.
    constexpr double Unlimited = std::numeric_limits<double>::infinity();
    double above = tolerance;
    double below = tolerance;
    switch (kind) {
    case TargetKind::AtMost:
        above = 0.0;
        below = Unlimited;
        break;
    case TargetKind::AtLeast:
        above = Unlimited;
        below = 0.0;
        break;
    case TargetKind::About:
        break;
    }
    // Judging the shown difference keeps the standing consistent with the over/under field next to
    // it.
    const double off = shownDifference(total, target);
    if (off > above)
        return Standing::Over;
    if (off < -below)
        return Standing::Under;
    return Standing::Within;
}

// The trend counts a day's carbohydrate as met only when it is Within, not merely not over.
bool carbWithin(const KeptFigures &figures, TargetKind kind)
{
    return figureStanding(figures.carb, figures.carbTarget, kind, CarbTolerance) ==
           Standing::Within;
}

bool protWithin(const KeptFigures &figures, TargetKind kind)
{
    return figureStanding(figures.prot, figures.protTarget, kind, ProtTolerance) ==
           Standing::Within;
}

// Over outranks Under: a day over on carbohydrate and under on protein stands over. Only a day off
// its targets gets both nutrients named in its message.
DayStanding standingOf(const KeptDay &day, const TargetKinds &kinds)
{
    const KeptFigures f = figuresOf(day);
    const Standing carb = figureStanding(f.carb, f.carbTarget, kinds.carb, CarbTolerance);
    const Standing prot = figureStanding(f.prot, f.protTarget, kinds.prot, ProtTolerance);
    Standing standing = Standing::Within;
    if (carb == Standing::Over || prot == Standing::Over)
        standing = Standing::Over;
    else if (carb == Standing::Under || prot == Standing::Under)
        standing = Standing::Under;
    if (standing == Standing::Within)
        return {standing, QStringLiteral("within the targets")};
    return {standing, standingWord(standing) + QStringLiteral(": ") +
                          meterStanding(u"carbohydrate", f.carb, f.carbTarget) +
                          QStringLiteral(", ") + meterStanding(u"protein", f.prot, f.protTarget)};
}

// Row names are filled in first, so even a table for no day has its labels.
WeekTable weekTable(const KeptDays &days, const QDate &day, Qt::DayOfWeek firstDay,
                    const KindsOfDay &kindsOf)
{
    WeekTable week;
    // Each meal row is named by its meal's initialRow0 text.
    for (int m = 0; m < MealCount; ++m)
        week.rowNames[size_t(WeekMealRow0 + m)] = Meals[size_t(m)].initialRow0;
    week.rowNames[WeekCarbRow] = QStringLiteral("Carbohydrate");
    week.rowNames[WeekProtRow] = QStringLiteral("Protein");
    week.rowNames[WeekCarbTargetRow] = QStringLiteral("Carbohydrate target");
    week.rowNames[WeekProtTargetRow] = QStringLiteral("Protein target");
    week.rowNames[WeekCarbOverUnderRow] = QStringLiteral("Carbohydrate over/under");
    week.rowNames[WeekProtOverUnderRow] = QStringLiteral("Protein over/under");
    week.rowNames[WeekStandingRow] = QStringLiteral("Standing");
    // An invalid day leaves every date invalid, so the text and HTML print no week line and no
    // column headings.
    if (!day.isValid())
        return week;

    // Days with nothing kept keep empty cells and a false kept flag.
    const QDate start = weekStart(day, firstDay);
    for (size_t d = 0; d < 7; ++d) {
        const QDate date = start.addDays(qint64(d));
        week.dates[d] = date;
        const auto kept = days.constFind(date);
        if (kept == days.cend())
            continue;
        week.kept[d] = true;
        for (int m = 0; m < MealCount; ++m)
            week.cells[size_t(WeekMealRow0 + m)][d] = kept->meals[size_t(m)].dish;
        const KeptFigures f = figuresOf(*kept);
        week.cells[WeekCarbRow][d] = oneDecimal(f.carb);
        week.cells[WeekProtRow][d] = oneDecimal(f.prot);
        week.cells[WeekCarbTargetRow][d] = oneDecimal(f.carbTarget);
        week.cells[WeekProtTargetRow][d] = oneDecimal(f.protTarget);
        // The over/under cells use the unrounded difference, formatted as shownDifference rounds
        // it, so each cell says what figureStanding judged.
        week.cells[WeekCarbOverUnderRow][d] = signedOneDecimal(f.carb - f.carbTarget);
        week.cells[WeekProtOverUnderRow][d] = signedOneDecimal(f.prot - f.protTarget);
        week.cells[WeekStandingRow][d] =
            standingWord(standingOf(*kept, kindsFor(kindsOf, *kept)).standing);
    }
    return week;
}

QDate weekStart(const QDate &day, Qt::DayOfWeek firstDay)
{
    // Counts back from `day` to the week's first day. With Monday first, a Wednesday goes back (3
    // - 1 + 7) % 7 = 2 days; with Sunday first, (3 - 7 + 7) % 7 = 3. The + 7 keeps the remainder
    // from going negative, as % keeps the dividend's sign.
    return day.addDays(-((day.dayOfWeek() - int(firstDay) + 7) % 7));
}

// Stays on `shown` unless its week has no kept day; then it opens at the last day kept before that
// week, provided it lies within the seven days before it. With the week starting on day 10, a last
// kept day 7 is taken, while day 1 is before day 3 and `shown` stays.
QDate openingDate(const KeptDays &days, const QDate &shown, Qt::DayOfWeek firstDay)
{
    if (!shown.isValid())
        return shown;
    const QDate start = weekStart(shown, firstDay);
    // The first day kept from the week's start on; the one before it is the
    // last kept before the week.
    const auto next = days.lowerBound(start);
    // next == cbegin means no day is kept before the week, so std::prev below would step before
    // the first entry.
    if ((next != days.cend() && next.key() < start.addDays(7)) || next == days.cbegin())
        return shown;
    const QDate last = std::prev(next).key();
    return last >= start.addDays(-7) ? last : shown;
}

QString weekText(const WeekTable &week)
{
    // Column 0 holds the row names, columns 1 to 7 the days. A dish name
    // wider than its column goes on over the lines below its row's first.
    struct Line
    {
        std::array<QString, 8> cells;
        int row;
        bool first;
    };
    // A row takes as many lines as its tallest cell needs; `first` marks the line that carries the
    // row's name and may get a rule above it.
    std::vector<Line> lines;
    for (int r = 0; r < WeekRowCount; ++r) {
        std::array<QStringList, 7> parts;
        qsizetype count = 1;
        for (size_t d = 0; d < 7; ++d) {
            const QString &cell = week.cells[size_t(r)][d];
            // Only meal rows wrap; figures and the standing always take one line.
            parts[d] =
                r < WeekCarbRow ? wrapToColumns(cell, WeekTextNameColumns) : QStringList{cell};
            count = std::max(count, parts[d].size());
        }
        for (qsizetype k = 0; k < count; ++k) {
            Line line{{}, r, k == 0};
            line.cells[0] = k == 0 ? week.rowNames[size_t(r)] : QString();
            for (size_t d = 0; d < 7; ++d)
                line.cells[d + 1] = parts[d].value(k);
            lines.push_back(line);
        }
    }
    std::array<QString, 8> heading;
    for (size_t d = 0; d < 7; ++d)
        heading[d + 1] = week.dates[d].isValid() ? weekDayText(week.dates[d]) : QString();

    // Each day's figures line up on their decimal points, right-aligned in
    // the day's column; names and the standing are left-aligned.
    std::array<int, 8> widths{};
    // For figure columns: the widest part before the decimal point and the widest rest.
    std::array<int, 8> wholeWidths{};
    std::array<int, 8> restWidths{};
    for (size_t c = 0; c < 8; ++c) {
        widths[c] = textColumns(heading[c]);
        for (const Line &line : lines) {
            const QString &cell = line.cells[c];
            widths[c] = std::max(widths[c], textColumns(cell));
            if (c > 0 && isFigureRow(line.row)) {
                const auto [whole, rest] = splitFigure(cell);
                wholeWidths[c] = std::max(wholeWidths[c], textColumns(whole));
                restWidths[c] = std::max(restWidths[c], textColumns(rest));
            }
        }
        // Aligned figures can be wider than any one cell: "112" and "20.5" give a whole part of 3
        // and a rest of 2, 5 columns, though neither cell is wider than 4.
        widths[c] = std::max(widths[c], wholeWidths[c] + restWidths[c]);
    }

    const auto line = [&](const std::array<QString, 8> &row, bool figures) {
        QString text;
        for (size_t c = 0; c < 8; ++c) {
            if (c > 0)
                text += QStringLiteral("  ");
            if (figures && c > 0) {
                const auto [whole, rest] = splitFigure(row[c]);
                // The whole part is right-aligned and the rest filled on the right, so "112"
                // becomes "112  " and "20.5" becomes " 20.5", and the decimal points meet; the
                // whole is then right-aligned in the column.
                text += paddedToColumns(paddedToColumns(whole, wholeWidths[c], true) +
                                            paddedToColumns(rest, restWidths[c], false),
                                        widths[c], true);
            } else {
                text += paddedToColumns(row[c], widths[c], false);
            }
        }
        // Trailing blanks only make pasted text look ragged.
        while (text.endsWith(u' '))
            text.chop(1);
        return text + u'\n';
    };

    QString text = WeekTitle + u'\n';
    if (week.dates.front().isValid())
        text += QStringLiteral("Week: ") + dayDateText(week.dates.front()) +
                QStringLiteral(" to ") + dayDateText(week.dates.back()) + u'\n';
    text += u'\n' + line(heading, false);
    // Seven two-blank gaps between the eight columns, plus every column's width.
    int rule = 2 * 7;
    for (const int width : widths)
        rule += width;
    for (const Line &l : lines) {
        // A dashed rule before the carbohydrate row and before the standing row separates meals,
        // figures and standing; continuation lines never get one.
        if (l.first && (l.row == WeekCarbRow || l.row == WeekStandingRow))
            text += QString(rule, u'-') + u'\n';
        text += line(l.cells, isFigureRow(l.row));
    }
    // weekTable leaves the budget empty; it is printed only when set.
    if (!week.budget.isEmpty())
        text += u'\n' + week.budget + u'\n';
    return text;
}

QString weekHtml(const WeekTable &week)
{
    // Every row name and cell below goes through toHtmlEscaped, so a dish name cannot add markup.
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"/><title>") + WeekTitle +
                   QStringLiteral("</title></head><body>\n<h2>") + WeekTitle +
                   QStringLiteral("</h2>\n");
    if (week.dates.front().isValid())
        html += QStringLiteral("<p>Week: ") + dayDateText(week.dates.front()) +
                QStringLiteral(" to ") + dayDateText(week.dates.back()) + QStringLiteral("</p>\n");
    html +=
        QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n<tr><th></th>");
    // One heading per date, empty for an invalid one, keeping the table's eight columns.
    for (const QDate &date : week.dates)
        html += QStringLiteral("<th align=\"left\">") +
                (date.isValid() ? weekDayText(date) : QString()) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (int r = 0; r < WeekRowCount; ++r) {
        html += QStringLiteral("<tr><th align=\"left\">") +
                week.rowNames[size_t(r)].toHtmlEscaped() + QStringLiteral("</th>");
        // Figure rows are right-aligned so pasted numbers line up; names and the standing stay
        // left.
        const QString align = isFigureRow(r) ? QStringLiteral("right") : QStringLiteral("left");
        for (const QString &cell : week.cells[size_t(r)])
            html += QStringLiteral("<td align=\"") + align + QStringLiteral("\">") +
                    cell.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n");
    if (!week.budget.isEmpty())
        html += QStringLiteral("<p>") + week.budget.toHtmlEscaped() + QStringLiteral("</p>\n");
    return html + QStringLiteral("</body></html>\n");
}

QString weekFileName(const WeekTable &week)
{
    // Named after the week's first day: the title, a blank, that date and ".pdf".
    return WeekTitle + u' ' + dayDateText(week.dates.front()) + QStringLiteral(".pdf");
}

Trend trendOf(const KeptDays &days, const QDate &last, int weeks, const KindsOfDay &kindsOf)
{
    Trend trend;
    trend.last = last;
    // The span is weeks × 7 days, both ends counted: two weeks ending on day 14 begin on day 1 (14
    // − 13).
    trend.first = last.addDays(-(qint64(std::max(weeks, 0)) * 7 - 1));
    // Fewer than one week or no valid last day returns no points, though first and last are still
    // set.
    if (weeks < 1 || !last.isValid())
        return trend;
    double carbs = 0.0;
    double protein = 0.0;
    double carbTargets = 0.0;
    double protTargets = 0.0;
    // From the first day on, up to and including `last`; the map's date order puts the points in
    // date order.
    for (auto it = days.lowerBound(trend.first); it != days.cend() && it.key() <= last; ++it) {
        const KeptFigures f = figuresOf(*it);
        trend.points.push_back({it.key(), f});
        carbs += f.carb;
        protein += f.prot;
        carbTargets += f.carbTarget;
        protTargets += f.protTarget;
        const TargetKinds kinds = kindsFor(kindsOf, *it);
        // Each nutrient is counted separately, with each day's own kinds, so one day can count for
        // one and not the other.
        trend.carbWithinDays += carbWithin(f, kinds.carb) ? 1 : 0;
        trend.protWithinDays += protWithin(f, kinds.prot) ? 1 : 0;
    }
    // Averages are set only when some day was kept, which keeps n from being zero.
    if (!trend.points.empty()) {
        const double n = double(trend.points.size());
        trend.carbAverage = carbs / n;
        trend.protAverage = protein / n;
        trend.carbTargetAverage = carbTargets / n;
        trend.protTargetAverage = protTargets / n;
    }
    return trend;
}

QString trendSummary(const Trend &trend)
{
    const auto count = [](qint64 n, const char *one, const char *many) {
        return QString::number(n) + u' ' + QLatin1StringView(n == 1 ? one : many);
    };
    // Weeks come back from the span: days 1 to 14 give (13 + 1) / 7 = 2.
    const qint64 weeks = trend.first.isValid() ? (trend.first.daysTo(trend.last) + 1) / 7 : 0;
    QString text = count(weeks, "week", "weeks") + QStringLiteral(" to ") +
                   dayDateText(trend.last) + QStringLiteral(": ");
    if (trend.points.empty())
        return text + QStringLiteral("no day kept.");
    text += count(qint64(trend.points.size()), "day", "days") + QStringLiteral(" kept.");
    const auto nutrient = [&](const char *name, double average, double KeptFigures::*target,
                              double targetAverage, int withinDays) {
        // Targets that differ as shown, to one decimal: a reader hears that
        // the line steps, and between which figures.
        const auto [least, most] = targetRange(trend.points, target);
        // Targets are compared as shown: 20.04 and 20.0 both read "20.0", so the line is worded as
        // one target.
        const QString targets =
            oneDecimal(least) == oneDecimal(most)
                ? QStringLiteral("target ") + oneDecimal(targetAverage) + QStringLiteral(" g")
                : QStringLiteral("targets from ") + oneDecimal(least) + QStringLiteral(" to ") +
                      oneDecimal(most) + QStringLiteral(" g, ") + oneDecimal(targetAverage) +
                      QStringLiteral(" g on average");
        return u' ' + QLatin1StringView(name) + u' ' + oneDecimal(average) +
               QStringLiteral(" g a day on average (") + targets +
               QStringLiteral("), within its target on ") + count(withinDays, "day", "days") + u'.';
    };
    return text +
           nutrient("Carbohydrate", trend.carbAverage, &KeptFigures::carbTarget,
                    trend.carbTargetAverage, trend.carbWithinDays) +
           nutrient("Protein", trend.protAverage, &KeptFigures::protTarget, trend.protTargetAverage,
                    trend.protWithinDays);
}

// Each kept day in date order gives one row for each of its MealCount meals, each row repeating
// the date and the day's two targets.
QByteArray diaryCsv(const KeptDays &days, const CsvForm &form)
{
    // An amount as a spreadsheet reads a number, whatever the file held.
    const auto amount = [&](const QString &text) { return csvNumber(readAmount(text), form); };
    QByteArray csv =
        csvStart({QStringLiteral("date"), QStringLiteral("meal"), QStringLiteral("dish"),
                  QStringLiteral("carbohydrate"), QStringLiteral("protein"),
                  QStringLiteral("carbohydrate target"), QStringLiteral("protein target")},
                 form);
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        const QByteArray date = csvField(dayDateText(it.key()), form);
        // The targets are read once per day and repeated on each of its meal rows.
        const QByteArray carbTarget = amount(it->carbTarget);
        const QByteArray protTarget = amount(it->protTarget);
        for (int m = 0; m < MealCount; ++m) {
            const KeptMeal &meal = it->meals[size_t(m)];
            // The meal column names each meal by its initialRow0 text, as the week's rows do.
            const QByteArray mealName = csvField(Meals[size_t(m)].initialRow0, form);
            // A meal without a dish keeps its row, with the dish and amounts empty.
            if (meal.dish.isEmpty())
                csv += csvRow({date, mealName, {}, {}, {}, carbTarget, protTarget}, form);
            else
                csv += csvRow({date, mealName, csvField(meal.dish, form), amount(meal.carb),
                               amount(meal.prot), carbTarget, protTarget},
                              form);
        }
    }
    return csv;
}
