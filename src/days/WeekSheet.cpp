#include "days/WeekSheet.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>

namespace {
// Points around the printable area, as the day sheet's.
constexpr double MarginMillimetres = 15.0;
constexpr int Resolution = 300;
} // namespace

QByteArray weekPdf(const WeekTable &week, const QPageSize &pageSize)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(Resolution);
        writer.setCreator(QStringLiteral("Plendrix"));
        writer.setTitle(weekFileName(week).chopped(4));
        writer.setPageLayout(QPageLayout(
            pageSize, QPageLayout::Landscape,
            QMarginsF(MarginMillimetres, MarginMillimetres, MarginMillimetres, MarginMillimetres),
            QPageLayout::Millimeter));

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
            return {};
        // A week of long names may need more than the page: all of it is
        // shown, smaller, rather than a second page or a cut.
        const QSizeF needed(std::max(document.idealWidth(), 1.0),
                            std::max(document.size().height(), 1.0));
        const double scale =
            std::min({1.0, page.width() / needed.width(), page.height() / needed.height()});
        g.scale(scale, scale);
        document.drawContents(&g);
        if (!g.end())
            return {};
    }
    return bytes;
}
