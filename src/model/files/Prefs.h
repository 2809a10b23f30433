#pragma once

#include <QString>

#include <optional>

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

// Three lines: "carb,protein" target texts, "left,top", the current list's file
// name. Missing lines and fields read as empty; positions are rounded to whole
// pixels.
Prefs readPrefs(QIODevice &device);

// Three short lines; a file far larger is no preferences file.
inline constexpr qint64 PrefsByteLimit = 64 * 1024;

// Reads the preferences file at `path`, or gives nothing, with the reason in
// `error`, when it is missing, not a regular file (a FIFO, a device, a
// folder), larger than PrefsByteLimit or unreadable.
std::optional<Prefs> loadPrefsFile(const QString &path, QString *error);
void writePrefs(QIODevice &device, const Prefs &prefs);
bool savePrefs(const QString &path, const Prefs &prefs, QString *error);
