#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// The two dialogs of the day commands; tests answer the file dialog through
// setFileDialogHook and the printer's through setPrinterHook instead of
// blocking on a modal window.

// The file to save the day's PDF in, starting from `suggested`; its name ends
// in ".pdf" whatever the user typed. Empty when the user cancels. `title` is
// the dialog's (the week's PDF has its own).
QString askPdfPath(const QString &suggested, QWidget *parent,
                   const QString &title = QStringLiteral("Save Day as PDF"));

// Lets the user choose a printer and its settings; false when cancelled.
bool askPrinter(QPrinter &printer, QWidget *parent);

using PrinterHook = std::function<bool(QPrinter &printer)>;

// Replaces the printer dialog (tests); pass an empty function to restore it.
void setPrinterHook(PrinterHook hook);
