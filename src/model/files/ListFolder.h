#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The dish lists of the data folder as the list chooser shows them.

inline constexpr QLatin1StringView DishListExtension(".dat");

// The chooser row for a folder item, or an empty string when the item is not a
// dish list: its name with the first ".dat" (any case) removed.
QString chooserRowText(const QString &fileName);
// A name with ".dat" (any case) in it, and never one of the program's own
// files (model/ProgramFiles.h).
bool isListedAsDishList(const QString &fileName);

// File names of the data folder in the platform's order (no sorting), regular
// files only (links followed).
QStringList dataFolderFiles(const QString &folder);

// The names among `fileNames` that the chooser lists, in the same order.
QStringList listedDishFiles(const QStringList &fileNames);

// The chooser rows for those files, in the same order.
QStringList chooserRows(const QStringList &fileNames);

// The first row whose text occurs within `dietfile` (letter case ignored), or
// -1 when there is none.
int chooserRowFor(const QStringList &rows, const QString &dietfile);

// True when `name` can only name a file directly inside the data folder: not
// empty, not "." or "..", and with no path separator or NUL.
bool isPlainFileName(const QString &name);

// `name` with ".dat" appended unless it already ends so (letter case ignored).
QString withDishListExtension(const QString &name);

// Default name for a copy: the part of `dietfile` before its first "." and
// " copy.dat".
QString duplicateDefaultName(const QString &dietfile);

// Copies each shipped list that is not yet in the data folder. Failures are
// passed over: callers check whether the file they need is there afterwards.
void installShippedLists(const QString &resourcesFolder, const QString &dataFolder);

inline constexpr std::array<QLatin1StringView, 2> ShippedLists{
    QLatin1StringView("Varnholt New Diet Revolution.dat"),
    QLatin1StringView("Penwarden Vegetarian.dat")};
