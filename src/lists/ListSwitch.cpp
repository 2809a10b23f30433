#include "frmMain.h"

void frmMain::pmBook_Change() {}
