#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// A picture file read on first use and kept once it has loaded. While no file
// loads every call tries again, so a picture that appears later is still
// picked up. With several files the first that loads is taken; with a size,
// a picture of another size is shrunk to it once and only the result is kept.
class PictureSlot
{
public:
    explicit PictureSlot(QString path, QSize size = {}) : PictureSlot(QStringList{path}, size) {}
    PictureSlot(QStringList paths, QSize size) : m_paths(std::move(paths)), m_size(size) {}

    // The picture, or null when it cannot be loaded (yet).
    const QPixmap *picture();
    // How many times a file was read from disk.
    int reads() const { return m_reads; }

private:
    QStringList m_paths;
    QSize m_size;
    QPixmap m_picture;
    int m_reads = 0;
};

// The program's icon picture: "Plenny_icon_1024.png" in the resources folder.
QString iconPicturePath();
// The copy of it made for one size ("Plenny_icon_<w>x<h>.png" beside it).
QString iconPicturePath(QSize size);

// The icon picture at a size it is drawn at, read from disk at most once per
// size and successful load: the shipped copy of that size, or else the
// 1024-pixel picture shrunk to it. Null when neither loads; the next call then
// tries again.
const QPixmap *iconPicture(QSize size);

// The window icon from the icon theme's files installed with the program, in
// the sizes window systems ask for; empty when they are missing.
QIcon applicationIcon();
