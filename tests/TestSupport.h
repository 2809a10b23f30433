#pragma once

#include "DishListFile.h"
#include "Messages.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Points the user's data and home folders at a fresh temporary folder, so no
// test touches the real home, and collects every "Sorry, " message instead of
// showing it. Restores message boxes on destruction.
class TestHome
{
public:
    TestHome()
    {
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("HOME", m_dir.path().toUtf8());
        setSorryHook([this](const QString &message) { messages.append(message); });
    }
    ~TestHome() { setSorryHook({}); }
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    QString root() const { return m_dir.path(); }
    // The program's data folder inside the temporary home.
    QString dataFolder() const
    {
        return m_dir.filePath(QStringLiteral("data/org.plendrix.Plendrix"));
    }
    QString dataFile(const QString &name) const { return QDir(dataFolder()).filePath(name); }

    QStringList messages;

private:
    QTemporaryDir m_dir;
};

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Puts at `path` something a list file name may lead to that is no list:
// "fifo", "zero" (a link to /dev/zero), "folder", or "huge" (the regular file
// at `path` grown one byte past the size limit, sparse so it takes no room).
inline bool makeNonList(const QString &kind, const QString &path)
{
    if (kind == u"fifo")
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == u"zero")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == u"folder")
        return QDir().mkpath(path);
    QFile file(path);
    return kind == u"huge" && file.open(QIODevice::ReadWrite) && file.resize(DishListByteLimit + 1);
}
