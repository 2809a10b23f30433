/*
 * Routes the day's PDF path question to the shared save dialog and its printer question to a print
 * dialog, unless a printer hook is set.
 */
#include "daysheet/DayDialogs.h"

#include "widgets/SaveDialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {
PrinterHook printerHook;
} // namespace

void setPrinterHook(PrinterHook hook)
{
    printerHook = std::move(hook);
}

QString askPdfPath(const QString &suggested, QWidget *parent, const QString &title)
{
    return askSavePath(title, suggested, QStringLiteral("PDF files (*.pdf)"),
                       QLatin1StringView("pdf"), parent);
}

bool askPrinter(QPrinter &printer, QWidget *parent)
{
    // A set hook answers alone; no dialog is shown.
    if (printerHook)
        return printerHook(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Day"));
    return dialog.exec() == QDialog::Accepted;
}
