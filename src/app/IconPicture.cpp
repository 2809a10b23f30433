#include "IconPicture.h"

#include "myLib.h"

#include <QDir>

const QPixmap *PictureSlot::picture()
{
    if (m_picture.isNull()) {
        ++m_reads;
        m_picture.load(m_path, "PNG");
    }
    return m_picture.isNull() ? nullptr : &m_picture;
}

QString iconPicturePath()
{
    const QString folder = myLib::resourcesFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("Plenny_icon_1024.png"));
}

const QPixmap *iconPicture()
{
    static PictureSlot slot(iconPicturePath());
    return slot.picture();
}

QIcon applicationIcon()
{
    QIcon icon;
    const QPixmap *picture = iconPicture();
    if (!picture)
        return icon;
    // Handing the window system only the 1024-pixel picture would send it
    // megabytes per window; these sizes cover title bars, task bars and docks.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(
            picture->scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return icon;
}
