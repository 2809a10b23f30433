#include "frmMain.h"

void frmMain::createMenus() {}
void frmMain::Event_EnableMenuItems() {}
bool frmMain::About_Action() { return true; }
