#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Writes a file through QSaveFile: either the whole new content replaces the
// file, or the old file stays as it was and `error` says why.
bool saveFile(const QString &path, const std::function<void(QIODevice &)> &write, QString *error);
