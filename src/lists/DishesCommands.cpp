#include "frmMain.h"

bool frmMain::DishesEditdishlist_Action() { return true; }
bool frmMain::DishesNewdishlist_Action() { return true; }
bool frmMain::DishesDuplicatelist_Action() { return true; }
