#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// A picture file read on first use and kept once it has loaded. While the file
// is missing or unreadable every call tries again, so a picture that appears
// later is still picked up.
class PictureSlot
{
public:
    explicit PictureSlot(QString path) : m_path(std::move(path)) {}

    // The picture, or null when it cannot be loaded (yet).
    const QPixmap *picture();
    // How many times the file was read from disk.
    int reads() const { return m_reads; }

private:
    QString m_path;
    QPixmap m_picture;
    int m_reads = 0;
};

// The program's icon picture ("Plenny_icon_1024.png" in the resources folder),
// read from disk at most once per successful load. Null when it cannot be
// loaded; the next call then tries again.
const QPixmap *iconPicture();

// The file iconPicture() reads.
QString iconPicturePath();

// The icon picture in the sizes window systems ask for, or an empty icon.
QIcon applicationIcon();
