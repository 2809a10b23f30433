#include "frmMain.h"

// Meters and icon badge: to be written.
void frmMain::Canvas1_Paint(QPainter &) {}
void frmMain::Canvas2_Paint(QPainter &) {}
void frmMain::Canvas4_Paint(QPainter &) {}
bool frmMain::Canvas4_MouseDown(int, int) { return false; }
void frmMain::paintMeter(QPainter &, const QWidget *, QLineEdit *, QLineEdit *, double) {}
