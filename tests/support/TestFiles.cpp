/*
 * Plain file helpers the model tests build on: whole-file reads and writes, a text form of dish
 * lists for comparisons, and the odd filesystem objects a list path may lead to instead of a list.
 */
#include "TestFiles.h"
#include "model/files/NumberText.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

QStringList describe(const DishLists &lists)
{
    QStringList meals;
    for (const QList<FoodItem> &meal : lists) {
        QStringList dishes;
        for (const FoodItem &dish : meal)
            dishes << dish.Name + u' ' + numberText(dish.Carb) + u' ' + numberText(dish.Prot);
        meals << dishes.join(QStringLiteral(" | "));
    }
    return meals;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    // Missing parent folders are made first; the result is true only when every byte was written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray replaced(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    return bytes.replace(from, to);
}

bool makeNonList(const QString &kind, const QString &path)
{
    if (kind.startsWith(u"link to ")) {
        const QString target = path + QStringLiteral(" target");
        // The part after "link to " (8 characters) is made recursively as the target, and `path`
        // then becomes a link to it.
        return makeNonList(kind.sliced(8), target) && QFile::link(target, path);
    }
    if (kind == u"device")
        return mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (kind == u"fifo")
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == u"zero")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == u"folder")
        return QDir().mkpath(path);
    QFile file(path);
    return kind == u"huge" && file.open(QIODevice::ReadWrite) && file.resize(DishListByteLimit + 1);
}
