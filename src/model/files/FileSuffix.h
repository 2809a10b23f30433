#pragma once

#include <QLatin1StringView>
#include <QString>

// `path` ending in ".<suffix>" (in any case), which is added when it does
// not: "Plan 13.12.2026" and "notes.txt" are no PDF names yet. An empty path
// stays empty.
inline QString withSuffix(const QString &path, QLatin1StringView suffix)
{
    const QString ending = u'.' + suffix;
    if (path.isEmpty() || path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    return path + ending;
}
