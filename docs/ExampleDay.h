#pragma once

// The README's example day, shared by the programs that draw the pictures in
// docs/.

#include "planner/frmMain.h"
#include "splash/frmSplash.h"

#include <QComboBox>
#include <QTemporaryDir>

// Points the data and home folders at `home`: the pictures show a first run.
inline void useFreshHome(const QTemporaryDir &home)
{
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("HOME", home.path().toUtf8());
}

// Opens the planner as start-up does, with the splash cut short, and chooses
// breakfast, a snack, lunch and a side dish; dinner is left to the
// suggestions. False when start-up gave up.
inline bool openExampleDay(frmMain &window)
{
    frmSplash::setStartupInterval(1);
    window.Event_Open();
    if (window.quitRequested())
        return false;
    const int choices[][2] = {{0, 1}, {1, 2}, {2, 4}, {5, 1}};
    for (const auto &choice : choices)
        window.pm(choice[0])->setCurrentIndex(choice[1]);
    return true;
}
