#include "days/WeekSheet.h"

#include "daysheet/SheetPdf.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>

namespace {
constexpr double MarginMillimetres = 15.0;
constexpr int Resolution = 300;
} // namespace

QByteArray weekPdf(const WeekTable &week, const QPageSize &pageSize)
{
    SheetLayout layout;
    layout.pageSize = pageSize;
    layout.orientation = QPageLayout::Landscape;
    layout.marginMillimetres = MarginMillimetres;
    layout.resolution = Resolution;
    layout.title = weekFileName(week).chopped(4);
    return sheetPdf(layout, [&](QPdfWriter &writer) {
        QTextDocument document;
        // Laid out for the writer's resolution, so that a font's points are
        // the page's points.
        document.documentLayout()->setPaintDevice(&writer);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(9);
        document.setDefaultFont(font);
        document.setHtml(weekHtml(week));
        const QRectF page = QRectF(writer.pageLayout().paintRectPixels(writer.resolution()));
        document.setPageSize(QSizeF(page.width(), 1e9));
        document.setTextWidth(page.width());

        QPainter g(&writer);
        if (!g.isActive())
            return false;
        // A week of long names may need more than the page: all of it is
        // shown, smaller, rather than a second page or a cut.
        const QSizeF needed(std::max(document.idealWidth(), 1.0),
                            std::max(document.size().height(), 1.0));
        const double scale =
            std::min({1.0, page.width() / needed.width(), page.height() / needed.height()});
        g.scale(scale, scale);
        document.drawContents(&g);
        return g.end();
    });
}
