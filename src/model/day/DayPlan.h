#pragma once

#include "model/list/MealTable.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

// One planned day as the planner shows it, for taking it out of the program
// (clipboard, print, PDF). Every figure is the text of its field, so a copy
// says exactly what the window said.
struct DayMeal
{
    QString meal; // the meal's name, as its popup's first row reads
    QString dish; // empty when no dish is chosen
    QString carb;
    QString prot;
};

struct DayFigures
{
    QString carb;
    QString prot;
};

struct DayPlan
{
    QString listName;
    QString listFile; // the list's file in the data folder
    QDate date;
    std::array<DayMeal, MealCount> meals;
    DayFigures total;
    DayFigures target;
    DayFigures overUnder;
};

inline constexpr QLatin1StringView DayTitle("Plendrix day plan");
inline constexpr QLatin1StringView NoDish("(no dish)");

// The date as every rendering writes it: sortable and the same in every locale.
QString dayDateText(const QDate &date);

// A small table aligned with spaces for a monospaced font: heading, list and
// date, the six meals, then total, target and over/under. A dish name longer
// than DayTextNameColumns goes on over the lines below its meal's, whole;
// the figures line up on their decimal points.
QString dayPlanText(const DayPlan &day);

inline constexpr int DayTextNameColumns = 30;

// The columns a monospaced font gives `text`: two for each East Asian wide or
// fullwidth character, none for combining marks and invisible format
// characters, one for every other.
int textColumns(QStringView text);

// `text` in lines of at most `columns`, broken where a line may break
// (between words, after a hyphen), and a word wider than that between whole
// characters as a reader sees them (a letter with its accents, a pair of
// surrogates). Line breaks and TABs in it are blanks; one line at least.
QStringList wrapToColumns(const QString &text, int columns);

// `text` filled with blanks to `columns`, on the left when `right`.
QString paddedToColumns(const QString &text, int columns, bool right);

// Where a figure lines up with the others: the part before its decimal point
// (or before the end of its whole number) and the rest. "20 g" is "20" and
// " g"; text that is no number at all counts as a whole number.
std::pair<QString, QString> splitFigure(const QString &figure);

// The same as an HTML table, so that word processors and spreadsheets paste
// real cells.
QString dayPlanHtml(const DayPlan &day);

// "<list name> <date>.pdf". Characters a file name cannot hold here or on a
// memory stick, and invisible ones, become "-"; double quotes become single
// ones, as a file dialog would take a quoted part for a name of its own.
QString dayPlanFileName(const DayPlan &day);

// `path` ending in ".pdf" (in any case), which is added when it does not:
// "Plan 13.12.2026" and "notes.txt" are no PDF names yet.
QString withPdfSuffix(const QString &path);
