#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <functional>

class QPdfWriter;
class QWidget;

// How a sheet of the program lies on the page of its PDF document.
struct SheetLayout
{
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginMillimetres = 18.0;
    // Dots per inch; what the writer has of its own unless a sheet says.
    int resolution = 1200;
    // The document's title, as a PDF reader shows it.
    QString title;
};

// A one-sheet PDF document: a writer set up as `layout` says, with the
// program as its creator, painted on by `paint`. Empty when `paint` fails.
QByteArray sheetPdf(const SheetLayout &layout, const std::function<bool(QPdfWriter &)> &paint);

// Writes a sheet's `pdf` to `path`, telling the user when it cannot; an empty
// `pdf` is a page that could not be drawn. `what` names the sheet in the
// message ("the day").
void saveSheetPdf(const QString &path, const QByteArray &pdf, const QString &what, QWidget *parent);
