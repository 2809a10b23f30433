#include "daysheet/DayDialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
PdfPathHook pdfPathHook;
PrinterHook printerHook;
} // namespace

void setPdfPathHook(PdfPathHook hook)
{
    pdfPathHook = std::move(hook);
}

void setPrinterHook(PrinterHook hook)
{
    printerHook = std::move(hook);
}

QString askPdfPath(const QString &suggested, QWidget *parent)
{
    if (pdfPathHook)
        return pdfPathHook(suggested);
    QFileDialog dialog(parent, QStringLiteral("Save Day as PDF"), suggested,
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool askPrinter(QPrinter &printer, QWidget *parent)
{
    if (printerHook)
        return printerHook(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Day"));
    return dialog.exec() == QDialog::Accepted;
}
