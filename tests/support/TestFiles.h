#pragma once

#include "model/list/DishListFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

// What the tests of the model need, and nothing that draws: a temporary home
// and plain file reads and writes. Window tests include TestSupport.h.

// Points the user's data and home folders at a fresh temporary folder, so no
// test touches the real home.
class TempHome
{
public:
    TempHome()
    {
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("HOME", m_dir.path().toUtf8());
    }
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString root() const { return m_dir.path(); }
    // The program's data folder inside the temporary home.
    QString dataFolder() const
    {
        return m_dir.filePath(QStringLiteral("data/org.plendrix.Plendrix"));
    }
    QString dataFile(const QString &name) const { return QDir(dataFolder()).filePath(name); }

private:
    QTemporaryDir m_dir;
};

// One text per meal: "name carb prot" for each dish, dishes joined by " | ".
QStringList describe(const DishLists &lists);

QByteArray readAll(const QString &path);

// What `read` makes of `bytes` given to it as a device, as the readers take
// a file.
template <typename Read> auto readBytes(const QByteArray &bytes, Read read)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer);
}

// `bytes` with every `from` in it replaced by `to`: a sample file spoilt.
QByteArray replaced(QByteArray bytes, const QByteArray &from, const QByteArray &to);
bool writeAll(const QString &path, const QByteArray &bytes);

// Puts at `path` something a list file name may lead to that is no list:
// "fifo", "zero" (a link to /dev/zero), "folder", or "huge" (the regular file
// at `path` grown one byte past the size limit, sparse so it takes no room).
// For saves, which must never replace what they find there: "device" (a null
// device node of the test's own, never the system's, so that a faulty save
// replaces nothing that matters), and "link to fifo", "link to folder",
// "link to device" (the thing beside `path`, named "<path> target").
bool makeNonList(const QString &kind, const QString &path);
