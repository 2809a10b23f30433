#include "frmMain.h"

void frmMain::BevelButton1_Action() {}
void frmMain::lbSuggest_DoubleClick() {}
