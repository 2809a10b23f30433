#pragma once

// The README's example day, shared by the programs that draw the pictures in
// docs/.

#include "PictureSupport.h"
#include "planner/frmMain.h"
#include "splash/frmSplash.h"

#include <QComboBox>
#include <QTemporaryDir>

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
