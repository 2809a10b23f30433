#include "widgets/IconPicture.h"

#include "widgets/myLib.h"

#include <QDir>

#include <map>
#include <utility>

const QPixmap *PictureSlot::picture()
{
    for (qsizetype i = 0; m_picture.isNull() && i < m_paths.size(); ++i) {
        ++m_reads;
        m_picture.load(m_paths[i], "PNG");
    }
    if (!m_picture.isNull() && m_size.isValid() && m_picture.size() != m_size)
        m_picture = m_picture.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_picture.isNull() ? nullptr : &m_picture;
}

QString iconPicturePath()
{
    const QString folder = myLib::resourcesFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("Plenny_icon_1024.png"));
}

QString iconPicturePath(QSize size)
{
    const QString folder = myLib::resourcesFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(
        QStringLiteral("Plenny_icon_%1x%2.png").arg(size.width()).arg(size.height()));
}

const QPixmap *iconPicture(QSize size)
{
    // Decoding the 1024-pixel picture costs tens of milliseconds and four
    // megabytes; the shipped copies spare every start both.
    static std::map<std::pair<int, int>, PictureSlot> pictures;
    auto slot = pictures.find({size.width(), size.height()});
    if (slot == pictures.end())
        slot = pictures
                   .try_emplace({size.width(), size.height()},
                                QStringList{iconPicturePath(size), iconPicturePath()}, size)
                   .first;
    return slot->second.picture();
}

QIcon applicationIcon()
{
    QIcon icon;
    const QString folder = myLib::resourcesFolder();
    if (folder.isEmpty())
        return icon;
    // The icon theme's folder beside the program's own, in an installation
    // and in the build tree alike. Every size is copied into a property of
    // every window at its creation, pixel by pixel, so only the sizes of title
    // bars and task switchers are given; docks and menus take the larger ones
    // from the icon theme through the desktop entry.
    const QDir hicolor(QDir(folder).filePath(QStringLiteral("../icons/hicolor")));
    // A missing file adds nothing.
    for (int size : {16, 24, 32, 48, 64})
        icon.addFile(
            hicolor.filePath(QStringLiteral("%1x%1/apps/org.plendrix.Plendrix.png").arg(size)),
            QSize(size, size));
    return icon;
}
