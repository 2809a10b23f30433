#pragma once

#include <QString>

#include <functional>

// Runs in frmMain::Event_Open once the data folder is known (empty when there
// is none), before the planner shows or anything is written there. Returning
// false ends the start quietly: the guard has told the user what there was to
// tell. None by default.
using StartupGuard = std::function<bool(const QString &dataFolder)>;
void setStartupGuard(StartupGuard guard);
