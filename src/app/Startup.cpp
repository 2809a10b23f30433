/*
 * Opening sets up myLib under the program's name, then shows the window.
 */
#include "frmMain.h"

#include "myLib.h"

void frmMain::Event_Open()
{
    myLib::InitMyLib(QStringLiteral("Plendrix"));
    show();
}

void frmMain::Event_Close() {}
