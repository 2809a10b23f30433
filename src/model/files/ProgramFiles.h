#pragma once

#include <QLatin1StringView>
#include <QStringView>

// The names of the files and folders the program keeps in its data folder
// beside the dish lists. None of them is ever a dish list, whatever its letter
// case, so that no list can overwrite one of them or be overwritten by it.
inline constexpr QLatin1StringView PrefsFileName("PlendrixPrefs");
inline constexpr QLatin1StringView LastDayFileName("PlendrixLastDay");
// Held while a Plendrix runs on this data folder.
inline constexpr QLatin1StringView LockFileName("PlendrixLock");
// The plan window's own size.
inline constexpr QLatin1StringView PlanWindowFileName("PlendrixPlanWindow");
// The diary of kept days (a folder) and the food table's own settings.
inline constexpr QLatin1StringView DaysFolderName("PlendrixDays");
inline constexpr QLatin1StringView FoodTableFileName("PlendrixFoodTable");
// The target sets, the weekdays' sets through time and the dates' own targets.
inline constexpr QLatin1StringView TargetsFileName("PlendrixTargets");

inline constexpr QLatin1StringView ProgramFileNames[] = {
    PrefsFileName,  LastDayFileName,   LockFileName,    PlanWindowFileName,
    DaysFolderName, FoodTableFileName, TargetsFileName,
};

// True when `name` is one of them in any letter case: on a file system that
// ignores case, any spelling is that file.
inline bool isProgramFileName(QStringView name)
{
    for (QLatin1StringView own : ProgramFileNames) {
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
