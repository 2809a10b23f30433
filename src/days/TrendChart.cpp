#include "days/TrendChart.h"

#include "model/day/TrendGeometry.h"

#include <QAccessibleWidget>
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

constexpr double PointRadius = 3.0;
// Points and lines stay this far inside a panel's frame.
constexpr double Inset = PointRadius + 2.0;
constexpr int MaxSteps = 5;
constexpr int PanelGap = 6;

QString tickText(double value)
{
    return QLocale().toString(value, 'g', 4);
}

// One nutrient of the chart: each in a panel of its own, with its own scale
// and its own dashed target, so that neither the scales nor the targets
// ever lie on top of each other.
struct Series
{
    QString title;
    QColor colour;
    double (*value)(const KeptFigures &);
    double (*target)(const KeptFigures &);
    bool square;
};

const Series AllSeries[] = {
    {QStringLiteral("\u25cf Carbohydrate (g)"), TrendChart::CarbColour,
     [](const KeptFigures &f) { return f.carb; }, [](const KeptFigures &f) { return f.carbTarget; },
     false},
    {QStringLiteral("\u25a0 Protein (g)"), TrendChart::ProtColour,
     [](const KeptFigures &f) { return f.prot; }, [](const KeptFigures &f) { return f.protTarget; },
     true},
};

// A point's mark, drawn once and then copied into place: a year has hundreds.
QPixmap pointMark(const Series &series, qreal ratio)
{
    const int side = int(std::ceil(2 * PointRadius + 2));
    QPixmap mark(QSize(side, side) * ratio);
    mark.setDevicePixelRatio(ratio);
    mark.fill(Qt::transparent);
    QPainter m(&mark);
    m.setRenderHint(QPainter::Antialiasing);
    m.setPen(QPen(series.colour, 1));
    m.setBrush(series.colour);
    const QRectF shape(1, 1, 2 * PointRadius, 2 * PointRadius);
    if (series.square)
        m.drawRect(shape);
    else
        m.drawEllipse(shape);
    return mark;
}

double xOf(const Trend &trend, const QRectF &plot, const QDate &date)
{
    return plot.left() + trendX(trend.first, trend.last, date, plot.width(), Inset);
}

int labelWidth(const QFontMetrics &metrics)
{
    return metrics.horizontalAdvance(QStringLiteral("00 Mmm")) + 16;
}

// A nutrient's panel as it is drawn: where, on which scale.
struct Panel
{
    QPainter &g;
    const Trend &trend;
    const Series &series;
    QRectF plot;
    QFontMetrics metrics;
    TrendScale scale;

    double y(double value) const
    {
        return plot.bottom() - Inset - (plot.height() - 2 * Inset) * value / scale.top;
    }
    QPointF at(const TrendPoint &point) const
    {
        return {xOf(trend, plot, point.date), y(series.value(point.figures))};
    }
};

void drawTarget(const Panel &panel)
{
    // Each day against its own target: the dashed line runs across the whole
    // panel and steps between two kept days with other targets. A target
    // kept for months is one dash run, not one a day.
    std::vector<double> targets;
    targets.reserve(panel.trend.points.size());
    for (const TrendPoint &point : panel.trend.points)
        targets.push_back(panel.series.target(point.figures));
    QPainterPath target;
    for (const TargetRun &run : trendTargetRuns(panel.trend, targets, panel.plot.width(), Inset)) {
        const double y = panel.y(run.target);
        const double left = panel.plot.left() + run.left;
        if (target.elementCount() == 0)
            target.moveTo(left, y);
        else
            target.lineTo(left, y);
        target.lineTo(panel.plot.left() + run.right, y);
    }
    panel.g.setBrush(Qt::NoBrush);
    panel.g.setPen(QPen(panel.series.colour, 1.5, Qt::DashLine));
    panel.g.drawPath(target);
}

// A day beyond the scale: an arrow at the panel's edge pointing its way,
// with its figure beside it, on the side where there is room.
void drawOutside(const Panel &panel, double x, double value)
{
    const bool above = value > panel.scale.top;
    const QRectF &plot = panel.plot;
    const double tip = above ? plot.top() + 1 : plot.bottom() - 1;
    const double base = above ? tip + 2 * PointRadius + 1 : tip - 2 * PointRadius - 1;
    const QPolygonF arrow{QPointF(x, tip), QPointF(x - PointRadius - 1, base),
                          QPointF(x + PointRadius + 1, base)};
    panel.g.setPen(QPen(panel.series.colour, 1));
    panel.g.setBrush(panel.series.colour);
    panel.g.drawPolygon(arrow);
    const QString figure = tickText(value);
    const double height = panel.metrics.height();
    QRectF box(x + PointRadius + 3, above ? tip : base - height,
               panel.metrics.horizontalAdvance(figure) + 2, height);
    if (box.right() > plot.right())
        box.moveRight(x - PointRadius - 3);
    panel.g.drawText(box, Qt::AlignCenter, figure);
}

void drawValues(const Panel &panel, qreal pixelRatio)
{
    const std::vector<TrendPoint> &points = panel.trend.points;
    // A line joins the days of a run only: a gap says no day was kept.
    // Separate segments: a year's polyline would be stroked as one outline
    // with hundreds of joins, ten times slower to fill.
    QList<QLineF> segments;
    for (const auto &[first, last] : trendRuns(points)) {
        for (size_t i = first + 1; i <= last; ++i)
            segments << QLineF(panel.at(points[i - 1]), panel.at(points[i]));
    }
    panel.g.setPen(QPen(panel.series.colour, 1.5));
    panel.g.drawLines(segments);

    const QPixmap mark = pointMark(panel.series, pixelRatio);
    const QSizeF side = mark.deviceIndependentSize();
    for (const TrendPoint &point : points) {
        const double value = panel.series.value(point.figures);
        const QPointF at = panel.at(point);
        if (outsideScale(value, panel.scale))
            drawOutside(panel, at.x(), value);
        else
            panel.g.drawPixmap(QPointF(std::round(at.x() - side.width() / 2),
                                       std::round(at.y() - side.height() / 2)),
                               mark);
    }
}

// The panel's title, frame, grid and scale, then its target and its days.
void drawPanel(Panel &panel, const std::vector<DateMark> &marks, qreal pixelRatio)
{
    QPainter &g = panel.g;
    const QRectF &plot = panel.plot;
    const int line = panel.metrics.height();
    std::vector<double> values;
    std::vector<double> targets;
    for (const TrendPoint &point : panel.trend.points) {
        values.push_back(panel.series.value(point.figures));
        targets.push_back(panel.series.target(point.figures));
    }
    panel.scale =
        trendScale(values, targets, std::clamp(int(plot.height() / (line * 1.4)), 1, MaxSteps));

    // The title says which nutrient it is, and what the dashes are.
    g.setPen(panel.series.colour);
    const QRectF titleRow(plot.left(), plot.top() - line - 2, plot.width(), line);
    g.drawText(titleRow, Qt::AlignLeft | Qt::AlignVCenter, panel.series.title);
    const QString dashes = QStringLiteral("dashed: the target");
    g.setPen(Ink);
    if (panel.metrics.horizontalAdvance(panel.series.title + dashes) + 24 < plot.width())
        g.drawText(titleRow, Qt::AlignRight | Qt::AlignVCenter, dashes);

    // The grid, and the scale's numbers in the nutrient's colour.
    g.setPen(QPen(Grid, 1));
    for (const DateMark &mark : marks) {
        const double x = xOf(panel.trend, plot, mark.date);
        g.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    const int steps = int(std::lround(panel.scale.top / panel.scale.step));
    for (int tick = 0; tick <= steps; ++tick) {
        const double value = tick * panel.scale.step;
        const double y = panel.y(value);
        g.setPen(QPen(Grid, 1));
        g.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        g.setPen(panel.series.colour);
        g.drawText(QRectF(0, y - line / 2.0, plot.left() - 6, line),
                   Qt::AlignRight | Qt::AlignVCenter, tickText(value));
    }
    g.setPen(QPen(Ink, 1));
    g.drawRect(plot);
    if (panel.trend.points.empty())
        return;
    g.save();
    g.setClipRect(plot);
    drawTarget(panel);
    drawValues(panel, pixelRatio);
    g.restore();
}

// The dates along the foot, each year under the first of its dates.
void drawDates(QPainter &g, const Trend &trend, const QRectF &plot,
               const std::vector<DateMark> &marks, const QFontMetrics &metrics, int chartWidth)
{
    const int line = metrics.height();
    const int width = labelWidth(metrics);
    g.setPen(Ink);
    for (const DateMark &mark : marks) {
        const double x = xOf(trend, plot, mark.date);
        g.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        QRectF box(x - width / 2.0, plot.bottom() + 5, width, line);
        box.moveLeft(std::clamp(box.left(), 0.0, double(chartWidth - width)));
        g.drawText(box, Qt::AlignCenter, mark.label);
        if (!mark.year.isEmpty())
            g.drawText(box.translated(0, line), Qt::AlignCenter, mark.year);
    }
}

// A screen reader calls the chart a chart, not an anonymous filler.
QAccessibleInterface *describeChart(const QString &, QObject *object)
{
    if (auto *chart = qobject_cast<TrendChart *>(object))
        return new QAccessibleWidget(chart, QAccessible::Chart);
    return nullptr;
}

} // namespace

TrendChart::TrendChart(QWidget *parent) : QWidget(parent)
{
    static const bool described = [] {
        QAccessible::installFactory(describeChart);
        return true;
    }();
    Q_UNUSED(described)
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

    // Carbohydrate above, protein below; room for the scales' numbers on
    // the left, a title above each panel, the dates and their years below.
    const int left = metrics.horizontalAdvance(QStringLiteral("0000")) + 12;
    const int bottom = 2 * line + 8;
    const int panelHeight = std::max(20, (height() - bottom - 4 - PanelGap) / 2);
    const int plotWidth = std::max(10, width() - left - 10);
    const std::vector<DateMark> marks =
        m_trend.first.isValid() && m_trend.last.isValid()
            ? trendDateMarks(m_trend.first, m_trend.last, plotWidth / labelWidth(metrics),
                             QLocale())
            : std::vector<DateMark>();
    QRectF plot;
    for (size_t p = 0; p < std::size(AllSeries); ++p) {
        const int top = 4 + int(p) * (panelHeight + PanelGap) + line + 2;
        plot = QRectF(left, top, plotWidth, std::max(10, panelHeight - line - 2));
        Panel panel{g, m_trend, AllSeries[p], plot, metrics, {}};
        drawPanel(panel, marks, devicePixelRatioF());
    }
    drawDates(g, m_trend, plot, marks, metrics, width());

    if (m_trend.points.empty()) {
        g.setPen(Ink);
        g.drawText(QRectF(left, 4, plotWidth, height() - bottom - 4),
                   Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("No day kept in these weeks."));
    }

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &g, this);
    }
}
