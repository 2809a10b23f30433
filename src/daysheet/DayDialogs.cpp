#include "daysheet/DayDialogs.h"

#include "model/DayPlan.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace {
PdfPathHook pdfPathHook;
PrinterHook printerHook;

// The dialog adds its default suffix only to a name without a dot, so "Plan
// 13.12.2026" and "notes.txt" would be saved as they are. This one makes the
// name a PDF's before it goes on, so that the question whether to replace an
// existing file is asked about the file that will really be written.
class PdfFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        // Quotes are the dialog's way of naming several files; a folder's
        // name opens the folder.
        if (!typed.isEmpty() && !typed.contains(u'"') &&
            !QFileInfo(directory().absoluteFilePath(typed)).isDir() &&
            withPdfSuffix(typed) != typed) {
            // A file chosen in the list would be taken before the typed name.
            for (QAbstractItemView *view : findChildren<QAbstractItemView *>()) {
                if (view->selectionModel())
                    view->selectionModel()->clearSelection();
            }
            edit->setText(withPdfSuffix(typed));
        }
        QFileDialog::accept();
    }
};

} // namespace

void setPdfPathHook(PdfPathHook hook)
{
    pdfPathHook = std::move(hook);
}

void setPrinterHook(PrinterHook hook)
{
    printerHook = std::move(hook);
}

QString askPdfPath(const QString &suggested, QWidget *parent, const QString &title)
{
    if (pdfPathHook)
        return pdfPathHook(suggested);
    PdfFileDialog dialog(parent, title, suggested, QStringLiteral("PDF files (*.pdf)"));
    // A dialog of the desktop's own would not let the name be completed
    // before it asks about replacing a file.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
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
