/*
 * Turns a painting function into a one-sheet PDF held in memory, and writes such bytes to a file,
 * telling the user when that fails.
 */
#include "daysheet/SheetPdf.h"

#include "model/files/SafeWrite.h"
#include "widgets/Messages.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPdfWriter>

QByteArray sheetPdf(const SheetLayout &layout, const std::function<bool(QPdfWriter &)> &paint)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    // The writer writes into `pdf` through this buffer.
    buffer.open(QIODevice::WriteOnly);
    // The writer finishes the document when it goes, before the bytes are
    // handed on.
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(layout.resolution);
        writer.setCreator(QStringLiteral("Plendrix"));
        writer.setTitle(layout.title);
        const double margin = layout.marginMillimetres;
        writer.setPageLayout(QPageLayout(layout.pageSize, layout.orientation,
                                         QMarginsF(margin, margin, margin, margin),
                                         QPageLayout::Millimeter));
        // On failure the writer is still destroyed on return, but the partial bytes are dropped
        // for an empty result.
        if (!paint(writer))
            return {};
    }
    return pdf;
}

void saveSheetPdf(const QString &path, const QByteArray &pdf, const QString &what, QWidget *parent)
{
    QString error;
    // An empty pdf is reported as a drawing failure without touching the file. Otherwise
    // saveFile's error, if there is one, goes into the same message.
    if (pdf.isEmpty())
        error = QStringLiteral("the page could not be drawn.");
    else if (saveFile(
                 path, [&](QIODevice &device) { device.write(pdf); }, &error))
        return;
    sorry(QStringLiteral("Sorry, I can't seem to save %1 as PDF: ").arg(what) + error, parent);
}
