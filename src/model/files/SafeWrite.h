#pragma once

#include <QString>

#include <functional>

class QFile;
class QIODevice;

// The program's own way to the files it keeps: every write goes through
// saveFile, and every file it reads in whole is opened by openRegularFile.
// The reasons both give are worded for a person ("it is a folder, not a
// file"), to follow "Sorry, I can't ...: ".

// Writes a file through QSaveFile: either the whole new content replaces the
// file, or the old file stays as it was and `error` says why. The target must
// be a regular file, a link to one, or nothing at all: a save would put a
// regular file in place of a folder, a device or a FIFO (or of what a link
// leads to), so those are refused before anything is written.
bool saveFile(const QString &path, const std::function<void(QIODevice &)> &write, QString *error);

// Why a save may not replace what is at `path`, or an empty text when it may.
QString unsafeSaveTarget(const QString &path);

// Opens `file` (its name set) for reading when it is a regular file, or a
// link to one, of at most `byteLimit` bytes. Anything else is never opened: a
// FIFO would wait for a writer forever and a device may never end. Otherwise
// returns false with the reason in `reason`. The size is looked at before
// opening; a reader that must not go past the limit as the file grows reads
// with the limit as well.
bool openRegularFile(QFile &file, qint64 byteLimit, QString *reason);

// The reason an operation on the file at `path` failed, for a person:
// `errorNumber` is the system's error number taken right after the failure
// (0 when unknown), `systemText` the system's own words, used only when
// nothing better is known.
QString fileErrorReason(const QString &path, int errorNumber, const QString &systemText);

// Makes the folder at `path`, with any missing folders above it, and returns
// whether it is a folder then. The folder itself is made readable by the user
// alone (0700): it holds a diary of their health. One that is there already
// keeps the mode the user gave it; the folders above are made as any
// program makes them.
bool makePrivateFolder(const QString &path);
