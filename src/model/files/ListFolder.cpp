/*
 * Decides from file names alone which items of the data folder are dish lists and what the chooser
 * shows for them. The folder's regular files are filtered by the ".dat" rule, and each listed name
 * loses its first ".dat" to make its row. A current file is matched back to a row by containment.
 */
#include "model/files/ListFolder.h"

#include "model/files/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool isListedAsDishList(const QString &fileName)
{
    // ".dat" may stand anywhere in the name, so "Mine.dat.bak" is listed, with the row "Mine.bak".
    return fileName.contains(DishListExtension, Qt::CaseInsensitive) &&
           !isProgramFileName(fileName);
}

QString chooserRowText(const QString &fileName)
{
    const qsizetype at = fileName.indexOf(DishListExtension, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    QString row = fileName;
    row.remove(at, DishListExtension.size());
    return row;
}

QStringList dataFolderFiles(const QString &folder)
{
    // QDir lets a link to a device or FIFO through QDir::Files; only what is,
    // or leads to, a regular file can be a list.
    QStringList names;
    const QFileInfoList items =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo &item : items) {
        if (item.isFile())
            names.append(item.fileName());
    }
    return names;
}

QStringList listedDishFiles(const QStringList &fileNames)
{
    QStringList listed;
    for (const QString &name : fileNames) {
        if (isListedAsDishList(name))
            listed.append(name);
    }
    return listed;
}

QStringList chooserRows(const QStringList &fileNames)
{
    QStringList rows;
    for (const QString &name : listedDishFiles(fileNames))
        rows.append(chooserRowText(name));
    return rows;
}

int chooserRowFor(const QStringList &rows, const QString &dietfile)
{
    for (int r = 0; r < rows.size(); ++r) {
        // Rows are tried in order and containment is enough. An earlier row that is part of a
        // later file's name wins, and an empty row matches any file.
        if (dietfile.contains(rows[r], Qt::CaseInsensitive))
            return r;
    }
    return -1;
}

bool isPlainFileName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == u"." || trimmed == u"..")
        return false;
    // "." and ".." are compared trimmed, while separators and NUL are looked for in the whole
    // name.
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

QString withDishListExtension(const QString &name)
{
    if (name.endsWith(DishListExtension, Qt::CaseInsensitive))
        return name;
    return name + DishListExtension;
}

QString duplicateDefaultName(const QString &dietfile)
{
    // "Penwarden Vegetarian.dat" gives "Penwarden Vegetarian copy.dat"; a name with no dot is kept
    // whole.
    return dietfile.section(u'.', 0, 0) + QLatin1StringView(" copy.dat");
}

void installShippedLists(const QString &resourcesFolder, const QString &dataFolder)
{
    for (QLatin1StringView name : ShippedLists) {
        const QString target = QDir(dataFolder).filePath(name);
        // An existing file is never replaced, so a copy the user has edited survives.
        if (QFileInfo::exists(target))
            continue;
        // An installed copy may be read-only; the user's own copy must be editable.
        if (QFile::copy(QDir(resourcesFolder).filePath(name), target))
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner |
                                              QFile::ReadOwner);
    }
}
