#pragma once

// What the programs that draw the pictures in docs/ share: a home of their
// own, any "Sorry, " message failing the picture, and the window grabbed once
// it is drawn.

#include "widgets/Messages.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// Points the data and home folders at `home`: the pictures show a first run.
inline void useFreshHome(const QTemporaryDir &home)
{
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("HOME", home.path().toUtf8());
}

// Prints any "Sorry, " message and sets `failed`: a picture drawn over one is
// not the picture meant.
inline void failOnSorry(bool &failed)
{
    setSorryHook([&failed](const QString &message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        failed = true;
    });
}

// Runs the event loop until `window` has been drawn for a moment, saves it to
// `path` and ends: the program's exit code, 1 when it could not be saved or
// `failed` was set meanwhile.
inline int grabWhenDrawn(QApplication &app, QWidget *window, const char *path, const bool &failed)
{
    QTimer::singleShot(500, &app, [&app, window, path, &failed] {
        const bool saved = window->grab().save(QString::fromLocal8Bit(path));
        app.exit(saved && !failed ? 0 : 1);
    });
    return app.exec();
}
