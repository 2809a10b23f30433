#include "planner/frmMain.h"

#include "app/frmSplash.h"

// The About window is the splash window of the application shell; the planner
// only asks for it, from its menu and its icon badge.
bool frmMain::About_Action()
{
    frmSplash::instance()->showAbout();
    return true;
}
