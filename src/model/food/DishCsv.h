#pragma once

#include "model/food/CsvText.h"
#include "model/list/DishListFile.h"
#include "model/list/FoodItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Dishes to and from a spreadsheet: a CSV file of the columns meal, name,
// carbohydrate and protein. Reading takes what spreadsheets write: a header
// row or none, a comma, a semicolon or a TAB between fields (whichever the
// file uses), quoted fields, a decimal comma or point, UTF-8 with or without
// a byte-order mark (UTF-16 with one, as "Unicode text" exports are), line
// ends of any system, and the meal names of the list files or of the planner
// in any letter case. A file that is not UTF-8 is read as Windows-1252, as
// older spreadsheets save "CSV".
//
// What the export writes, in either form, the import reads back as the same
// list: every list a list file gives, with any amount and any name,
// including an empty one and one holding a NUL.

// No dish list comes near this; a larger file is not read at all.
inline constexpr qint64 DishCsvByteLimit = 16 * 1024 * 1024;

// No person reads more refusals than this; the rest are only counted.
inline constexpr qsizetype MaxRefusedKept = 1000;

// A line of the file that gives a dish for a meal.
struct ImportedDish
{
    int line = 0; // the line of the file the dish begins on, counted from 1
    int meal = 0;
    FoodItem dish;
    // The meal of the current list already holds a dish of this name.
    bool duplicate = false;
};

// A line that gives no dish, and why, worded for the person who wrote it.
struct RefusedLine
{
    int line = 0;
    QString reason;
};

struct DishCsv
{
    // Why the file as a whole gives nothing (not text, too large, no line
    // that gives a dish); empty when it was read.
    QString refusal;
    QList<ImportedDish> dishes; // in the order of the file
    // The first MaxRefusedKept refused lines in the order of the file, and
    // how many lines were refused in all.
    QList<RefusedLine> refused;
    qsizetype refusedCount = 0;
    QChar separator = u',';
    // The file was not UTF-8 and was read as Windows-1252.
    bool windows1252 = false;
    // The line taken for the column headings, or 0 when there is none.
    int headerLine = 0;
};

// Reads the bytes of a CSV file. Blank lines are passed over silently; every
// other line gives a dish, is refused, or is the column headings (only the
// first, and only when it gives no dish with any separator).
DishCsv readDishCsv(const QByteArray &bytes);
// Reads the file at `path`, looking at its size before reading any of it.
DishCsv readDishCsvFile(const QString &path);

// Marks the dishes whose meal in `current` already holds a dish of the same
// name (letter case counts, as it does in the planner).
void markDuplicates(DishCsv &csv, const DishLists &current);

enum class DuplicateChoice
{
    Skip,          // the dish of the list stays as it is
    ReplaceAmounts // the dish of the list takes the file's amounts
};

// `current` with the dishes of `csv` put in: new ones after each meal's own
// dishes in the order of the file; a duplicate as `choice` says (with
// ReplaceAmounts every dish of that name in the meal takes the amounts of the
// file's last line for it).
DishLists importedLists(const DishLists &current, const DishCsv &csv, DuplicateChoice choice);

// The list as CSV in `form`: a header row, then one row per dish in popup
// order, the meal as the list files write it and the amounts as they do.
// Reading it into an empty list gives the list its saved file gives. A name
// a spreadsheet would take for a formula is written with a "'" before it
// (see needsFormulaGuard), which reading takes away again.
QByteArray dishListCsv(const DishLists &dishes, const CsvForm &form = PortableCsv);

// The meal a person or a file names: the list files' headers ("Snack1",
// "Supper", "Side dish") and the planner's names ("Snack 1", "Dinner",
// "Side Dish"), letter case and spaces ignored; -1 for anything else.
int mealForCsvName(QStringView name);
