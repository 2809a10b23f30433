#pragma once

#include <QString>

class QIODevice;

// What the preferences file remembers between runs.
struct Prefs
{
    QString carbTarget = QStringLiteral("20");
    QString protTarget = QStringLiteral("80");
    int left = 20;
    int top = 50;
    QString dietfile = QStringLiteral("Varnholt New Diet Revolution.dat");
};

inline constexpr QLatin1StringView PrefsFileSuffix("Prefs");

// Three lines: "carb,protein" target texts, "left,top", the current list's file
// name. Missing lines and fields read as empty; positions are rounded to whole
// pixels.
Prefs readPrefs(QIODevice &device);
void writePrefs(QIODevice &device, const Prefs &prefs);
bool savePrefs(const QString &path, const Prefs &prefs, QString *error);
