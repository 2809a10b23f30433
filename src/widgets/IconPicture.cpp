#include "widgets/IconPicture.h"

#include "widgets/myLib.h"

#include <QDir>
#include <QImageReader>

#include <map>
#include <utility>

namespace {

// The pictures are PNG files of the program's own, which Qt reads by itself.
// A reader left to guess the format first asks every image plugin installed,
// loading each of them and the libraries behind them into the program.
QPixmap readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

const QPixmap *PictureSlot::picture()
{
    for (qsizetype i = 0; m_picture.isNull() && i < m_paths.size(); ++i) {
        ++m_reads;
        m_picture = readPng(m_paths[i]);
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
    for (int size : {16, 24, 32, 48, 64}) {
        const QPixmap picture = readPng(
            hicolor.filePath(QStringLiteral("%1x%1/apps/org.plendrix.Plendrix.png").arg(size)));
        if (!picture.isNull())
            icon.addPixmap(picture);
    }
    return icon;
}
