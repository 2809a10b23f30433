#pragma once

#include "model/day/DayTargets.h"
#include "model/day/Diary.h"
#include "model/day/KeptDay.h"
#include "model/food/CsvText.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// What the Days window shows of the diary, worked out without a widget.

// A kept day's figures: the totals of its meals and its own two targets.
struct KeptFigures
{
    double carb = 0.0;
    double prot = 0.0;
    double carbTarget = 0.0;
    double protTarget = 0.0;
};
KeptFigures figuresOf(const KeptDay &day);

// A nutrient is within an "about" target while its total stays in the green
// half of its meter: this far from the target either way.
inline constexpr double CarbTolerance = 5.0;
inline constexpr double ProtTolerance = 20.0;

// Where a figure stands against its target: within it (the target is met),
// over or under it.
enum class Standing
{
    Within,
    Over,
    Under
};
// Under `kind`, judged by the difference the over/under field shows (one
// decimal): "at most" is met at or under the target, "at least" at or over
// it, "about" within `tolerance` either way.
Standing figureStanding(double total, double target, TargetKind kind, double tolerance);

// Whether a nutrient meets its target, as the trend counts the days.
bool carbWithin(const KeptFigures &figures, TargetKind kind = TargetKind::About);
bool protWithin(const KeptFigures &figures, TargetKind kind = TargetKind::About);

// Where a day stands against its own targets under their kinds: within both,
// over (a nutrient fails by being above its target, carbohydrate looked at
// first), or under (a nutrient fails below it, none above).
struct DayStanding
{
    Standing standing = Standing::Within;
    // For a person and a screen reader: "within the targets",
    // "over: carbohydrate 7.0 g over target, protein on target".
    QString text;
};
DayStanding standingOf(const KeptDay &day, const TargetKinds &kinds = AboutBoth);

// The kinds of the targets a kept day is held against, which the targets plan
// gives its date. Where none is given, both are "about".
using KindsOfDay = std::function<TargetKinds(const KeptDay &)>;

// The week of `day`, in the order that starts on `firstDay` (the locale's).
// One column a day; rows: the six meals' dishes, then the day's figures.
enum WeekRow
{
    WeekMealRow0 = 0, // + meal index
    WeekCarbRow = MealCount,
    WeekProtRow,
    WeekCarbTargetRow,
    WeekProtTargetRow,
    WeekCarbOverUnderRow,
    WeekProtOverUnderRow,
    WeekStandingRow,
    WeekRowCount
};
struct WeekTable
{
    std::array<QDate, 7> dates;
    std::array<bool, 7> kept{};
    // "Breakfast", ..., "Carbohydrate", "Protein", "Carbohydrate target",
    // "Protein target", "Carbohydrate over/under", "Protein over/under",
    // "Standing".
    std::array<QString, WeekRowCount> rowNames;
    // By row, then by day; empty for a day not kept and a meal without dish.
    // Figures as the planner shows them ("18.5", over/under "+3.5").
    std::array<std::array<QString, 7>, WeekRowCount> cells;
    // The week against its budget, a line of its own under the table ("This
    // week: ..."); none when empty. It belongs to no one day's column.
    QString budget;
};
// Each day's standing under the kinds `kindsOf` gives it.
WeekTable weekTable(const KeptDays &days, const QDate &day, Qt::DayOfWeek firstDay,
                    const KindsOfDay &kindsOf = {});

// The first day of the week of `day`, in the order that starts on `firstDay`.
QDate weekStart(const QDate &day, Qt::DayOfWeek firstDay);

// The day the Days window opens on: the planner's day, or, while nothing is
// kept in its week, the last day kept in the week before it. On the first
// day of a week nothing is planned yet, and the week just planned is the one
// a person means to look at; a diary left for longer opens on the day shown.
QDate openingDate(const KeptDays &days, const QDate &shown, Qt::DayOfWeek firstDay);

// The week for the clipboard, as Copy Day gives the day: a text table aligned
// for a monospaced font, where a dish name wider than its column goes on
// over the lines below, and an HTML table, where it stays whole in its cell.
// Dates are written as dayDateText writes them, with the weekday's English
// short name.
QString weekText(const WeekTable &week);
QString weekHtml(const WeekTable &week);
// "Plendrix week 2026-12-14.pdf" for the week holding that date.
QString weekFileName(const WeekTable &week);

// The kept days of the `weeks` weeks that end with `last` (inclusive).
struct TrendPoint
{
    QDate date;
    KeptFigures figures;
};
struct Trend
{
    QDate first;
    QDate last;
    std::vector<TrendPoint> points; // by date; only the days kept
    double carbAverage = 0.0;       // 0 when no day is kept
    double protAverage = 0.0;
    double carbTargetAverage = 0.0;
    double protTargetAverage = 0.0;
    int carbWithinDays = 0;
    int protWithinDays = 0;
};
// A day counts as within a target under the kinds `kindsOf` gives it.
Trend trendOf(const KeptDays &days, const QDate &last, int weeks, const KindsOfDay &kindsOf = {});
// The trend in words, for beside the chart and for a screen reader:
// "4 weeks to 2026-12-14: 20 days kept. Carbohydrate 21.3 g a day on average
// (target 20.0 g), within its target on 15 days. Protein ...". Where the
// days' targets differ it says so: "(targets from 20.0 to 50.0 g, 24.3 g on
// average)".
QString trendSummary(const Trend &trend);

// The whole diary for a spreadsheet: a header row, then one row per meal of
// every kept day, oldest first: date, meal, dish, carbohydrate, protein,
// carbohydrate target, protein target, in `form`. Fields are written as every
// CSV of the program writes them (csvField), so a dish name a spreadsheet
// would take for a formula starts with "'".
QByteArray diaryCsv(const KeptDays &days, const CsvForm &form = PortableCsv);
