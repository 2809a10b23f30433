#include "days/TrendChart.h"

#include <QLineF>
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <cmath>

// The planner's meters run from red to green; the chart keeps to those two,
// darkened enough to read on white, and tells them apart by shape as well
// (circles for carbohydrate, squares for protein) for those who cannot.
const QColor TrendChart::CarbColour(190, 30, 30);
const QColor TrendChart::ProtColour(20, 120, 50);

namespace {
const QColor Paper(255, 255, 255);
const QColor Ink(0x1f, 0x1f, 0x1f);
const QColor Grid(0xe0, 0xe0, 0xe0);

constexpr int Ticks = 4;
constexpr double PointRadius = 3.0;

// A scale from 0 to a round number above `largest`, in `Ticks` steps.
double scaleTop(double largest)
{
    if (!(largest > 0.0) || !std::isfinite(largest))
        return Ticks;
    const double raw = largest * 1.1 / Ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = factor * magnitude;
        if (step >= raw)
            break;
    }
    return step * Ticks;
}

QString tickText(double value)
{
    return QLocale().toString(value, 'g', 4);
}
} // namespace

TrendChart::TrendChart(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrendChart::setTrend(const Trend &trend)
{
    m_trend = trend;
    setAccessibleDescription(trendSummary(trend));
    update();
}

void TrendChart::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillRect(rect(), Paper);
    const QFontMetrics metrics(font());
    const int line = metrics.height();

    // Room for the scales' numbers on both sides, the legend above and the
    // dates below.
    const int left = metrics.horizontalAdvance(QStringLiteral("0000")) + 12;
    const int right = left;
    const int top = line + 10;
    const int bottom = line + 10;
    const QRect plot(left, top, std::max(10, width() - left - right),
                     std::max(10, height() - top - bottom));

    double carbLargest = 0.0;
    double protLargest = 0.0;
    for (const TrendPoint &point : m_trend.points) {
        carbLargest = std::max({carbLargest, point.figures.carb, point.figures.carbTarget});
        protLargest = std::max({protLargest, point.figures.prot, point.figures.protTarget});
    }
    const double carbTop = scaleTop(carbLargest);
    const double protTop = scaleTop(protLargest);

    // The grid and both scales' numbers, in their nutrient's colour.
    for (int tick = 0; tick <= Ticks; ++tick) {
        const double y = plot.bottom() - plot.height() * double(tick) / Ticks;
        g.setPen(QPen(Grid, 1));
        g.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        g.setPen(CarbColour);
        g.drawText(QRectF(0, y - line / 2.0, left - 6, line), Qt::AlignRight | Qt::AlignVCenter,
                   tickText(carbTop * tick / Ticks));
        g.setPen(ProtColour);
        g.drawText(QRectF(plot.right() + 6, y - line / 2.0, right - 6, line),
                   Qt::AlignLeft | Qt::AlignVCenter, tickText(protTop * tick / Ticks));
    }
    g.setPen(QPen(Ink, 1));
    g.drawRect(plot);

    // The legend says which line is which, in words; what the dashes are
    // goes between the two where there is room.
    const QString carbLegend = QStringLiteral("● Carbohydrate (g)");
    const QString protLegend = QStringLiteral("Protein (g) ■");
    const QString targetLegend = QStringLiteral("dashed: the targets");
    g.setPen(CarbColour);
    g.drawText(QRect(0, 2, width(), line), Qt::AlignLeft | Qt::AlignVCenter, carbLegend);
    g.setPen(ProtColour);
    g.drawText(QRect(0, 2, width(), line), Qt::AlignRight | Qt::AlignVCenter, protLegend);
    if (metrics.horizontalAdvance(carbLegend + protLegend + targetLegend) + 40 < width()) {
        g.setPen(Ink);
        g.drawText(QRect(0, 2, width(), line), Qt::AlignHCenter | Qt::AlignVCenter, targetLegend);
    }

    const QDate first = m_trend.first;
    const QDate last = m_trend.last;
    const qint64 span =
        first.isValid() && last.isValid() ? std::max<qint64>(1, first.daysTo(last)) : 1;
    const auto xOf = [&](const QDate &date) {
        return plot.left() + plot.width() * double(first.daysTo(date)) / double(span);
    };

    // Dates along the bottom: a handful, spread evenly, never crowded.
    if (first.isValid() && last.isValid()) {
        g.setPen(Ink);
        const QString format = QStringLiteral("d MMM");
        const int labelWidth = metrics.horizontalAdvance(QStringLiteral("00 Mmm")) + 12;
        const int fit = std::max(1, plot.width() / labelWidth);
        const qint64 step = std::max<qint64>(1, (span + fit - 1) / fit);
        for (qint64 day = 0; day <= span; day += step) {
            const QDate date = first.addDays(day);
            const double x = xOf(date);
            g.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
            QRectF box(x - labelWidth / 2.0, plot.bottom() + 5, labelWidth, line);
            box.moveLeft(std::clamp(box.left(), 0.0, double(width()) - labelWidth));
            g.drawText(box, Qt::AlignCenter, QLocale().toString(date, format));
        }
    }

    if (m_trend.points.empty()) {
        g.setPen(Ink);
        g.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("No day kept in these weeks."));
    } else {
        const auto yOf = [&](double value, double scaleTop) {
            return plot.bottom() - plot.height() * std::clamp(value / scaleTop, 0.0, 1.0);
        };
        struct Series
        {
            QColor colour;
            double top;
            double (*value)(const KeptFigures &);
            double (*target)(const KeptFigures &);
            bool square;
        };
        const Series series[] = {
            {CarbColour, carbTop, [](const KeptFigures &f) { return f.carb; },
             [](const KeptFigures &f) { return f.carbTarget; }, false},
            {ProtColour, protTop, [](const KeptFigures &f) { return f.prot; },
             [](const KeptFigures &f) { return f.protTarget; }, true},
        };
        g.setClipRect(
            plot.adjusted(-PointRadius - 1, -PointRadius - 1, PointRadius + 1, PointRadius + 1));
        for (const Series &s : series) {
            // Each day against its own target: the dashed line runs across
            // the whole chart, from the first kept day's target to the last
            // one's, and steps where a kept day had another.
            QPainterPath target;
            QPolygonF values;
            bool started = false;
            for (const TrendPoint &point : m_trend.points) {
                const double x = xOf(point.date);
                const QPointF t(x, yOf(s.target(point.figures), s.top));
                const QPointF v(x, yOf(s.value(point.figures), s.top));
                if (!started) {
                    target.moveTo(plot.left(), t.y());
                    target.lineTo(t);
                    values << v;
                    started = true;
                } else {
                    // A target kept for months is one dash run, not one a day.
                    if (t.y() != target.currentPosition().y()) {
                        target.lineTo(t.x(), target.currentPosition().y());
                        target.lineTo(t);
                    }
                    values << v;
                }
            }
            target.lineTo(plot.right(), target.currentPosition().y());
            g.setBrush(Qt::NoBrush);
            g.setPen(QPen(s.colour, 1.5, Qt::DashLine));
            g.drawPath(target);
            g.setPen(QPen(s.colour, 1.5));
            // Separate segments: a year's polyline would be stroked as one
            // outline with hundreds of joins, ten times slower to fill.
            QList<QLineF> segments;
            segments.reserve(values.size());
            for (qsizetype i = 1; i < values.size(); ++i)
                segments << QLineF(values[i - 1], values[i]);
            g.drawLines(segments);
            // A year has hundreds of points: each mark is drawn once and
            // then copied into place.
            const qreal ratio = devicePixelRatioF();
            const int side = int(std::ceil(2 * PointRadius + 2));
            QPixmap mark(QSize(side, side) * ratio);
            mark.setDevicePixelRatio(ratio);
            mark.fill(Qt::transparent);
            {
                QPainter m(&mark);
                m.setRenderHint(QPainter::Antialiasing);
                m.setPen(QPen(s.colour, 1));
                m.setBrush(s.colour);
                const QRectF shape(1, 1, 2 * PointRadius, 2 * PointRadius);
                if (s.square)
                    m.drawRect(shape);
                else
                    m.drawEllipse(shape);
            }
            for (const TrendPoint &point : m_trend.points) {
                const QPointF v(xOf(point.date), yOf(s.value(point.figures), s.top));
                g.drawPixmap(QPoint(qRound(v.x() - side / 2.0), qRound(v.y() - side / 2.0)), mark);
            }
        }
        g.setClipping(false);
    }

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &g, this);
    }
}
