/*
 * Lays out and paints the one-page day sheet on any paged device: a header with title, list name
 * and date, the meal table with its totals, two meters and a footer. paintDaySheet scales the
 * painter so that one unit is a point and hands the printable area, in points, to a SheetPainter.
 * The painter walks down the page keeping a running y; each section draws at that y and moves it
 * below itself for the next. Printing and PDF export both go through paintDaySheet, so they share
 * one layout.
 */
#include "daysheet/DaySheetPage.h"

#include "daysheet/SheetPdf.h"
#include "model/day/MeterGeometry.h"
#include "model/files/NumberText.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

// Everything is laid out in points (1/72 inch) from the top-left corner of the
// printable area; the painter scales to the device. Fonts are sized in pixels
// so that the same scale applies to them.

namespace {

// The sheet's greys: Ink for text and heavy rules, Muted for labels and captions, Hairline for
// thin rules, Shade behind every second meal row.
const QColor Ink(0x1f, 0x1f, 0x1f);
const QColor Muted(0x6e, 0x6e, 0x6e);
const QColor Hairline(0xc8, 0xc8, 0xc8);
const QColor Shade(0xf2, 0xf2, 0xee);
// The targets' colour in the planner window.
const QColor TargetRed(255, 3, 9);

// Widths in points. The meal column and the two number columns are fixed; dishWidth gives the dish
// column what is left of the page width.
constexpr double MealColumn = 92;
constexpr double NumberColumn = 66;
constexpr double CellPadding = 8;
// A meal row is never shorter than this, even when its dish name fits on one line.
constexpr double MinRowHeight = 30;
// The meter's label takes the first column and its over/under figure the last; the bar spans the
// width between them.
constexpr double MeterLabelColumn = 78;
constexpr double MeterValueColumn = 96;
constexpr double MeterBarHeight = 20;
constexpr double MeterMarkerSize = 14;
// The meters' scale as gradient stops; plenty for a smooth band.
constexpr int MeterScaleSteps = 64;

// The sans-serif style hint lets Qt match another sans font where this family is missing.
QFont sheetFont(int pixels, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Height `text` needs at `width`, wrapped at word boundaries, or anywhere
// when a single word is wider than the column: nothing may be cut off.
int wrapFlags(const QFontMetricsF &metrics, double width, const QString &text)
{
    // The text is measured with word wrap in a box of practically unlimited height. If the widest
    // line still exceeds the column, a single word is too long, and wrapping anywhere is used
    // instead; for example, a 300-point word in a 200-point column gets TextWrapAnywhere.
    const int words = Qt::TextWordWrap;
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, 1e6), words, text);
    return needed.width() <= width ? words : int(Qt::TextWrapAnywhere);
}

double wrappedHeight(const QFontMetricsF &metrics, double width, const QString &text)
{
    // The text is measured with the same flags the drawing uses, so a row's height matches what
    // the painted text takes.
    return metrics.boundingRect(QRectF(0, 0, width, 1e6), wrapFlags(metrics, width, text), text)
        .height();
}

// Paints from top to bottom, keeping the running y in m_y. Each section starts at m_y and leaves
// it below what it drew, so the sections must run in the order paint calls them.
class SheetPainter
{
public:
    // The width and height are those of the printable area, in points.
    SheetPainter(QPainter &g, double width, double height)
        : m_g(g), m_width(width), m_height(height)
    {
    }

    void paint(const DayPlan &day)
    {
        header(day);
        // The gaps between sections are fixed amounts in points.
        m_y += 26;
        table(day);
        m_y += 34;
        meters(day);
        footer();
    }

private:
    // Font and pen are set before every draw, because the painter keeps them from one call to the
    // next.
    void text(const QRectF &box, int flags, const QString &text, const QFont &font,
              const QColor &colour)
    {
        m_g.setFont(font);
        m_g.setPen(colour);
        m_g.drawText(box, flags, text);
    }

    // The rule is a filled rectangle rather than a line, so its thickness is exact and it starts
    // at y; `from` indents its left end.
    void rule(double y, double thickness, const QColor &colour, double from = 0)
    {
        m_g.fillRect(QRectF(from, y, m_width - from, thickness), colour);
    }

    void header(const DayPlan &day)
    {
        // The title box is 34 points tall with the text at its bottom; moving down 40 leaves 6
        // points below it.
        const QFont title = sheetFont(28, true);
        text(QRectF(0, m_y, m_width, 34), Qt::AlignLeft | Qt::AlignBottom, DayTitle, title, Ink);
        m_y += 40;

        const QFont dateFont = sheetFont(12);
        // The long date is written in the current locale's language.
        const QString date = QLocale().toString(day.date, QLocale::LongFormat);
        // One point is added to the measured advance, so the date's box is not narrower than the
        // text.
        const double dateWidth = QFontMetricsF(dateFont).horizontalAdvance(date) + 1;
        const QFont listFont = sheetFont(15);
        const QString list = QStringLiteral("Dish list: ") + day.listName;
        // The list name gets the width beside the date, less a 24-point gap, and wraps within it.
        // For example, on a 500-point page, a date measuring 119 gives dateWidth 120, and the list
        // name gets 356 points.
        const double listWidth = m_width - dateWidth - 24;
        const QFontMetricsF listMetrics(listFont);
        const double listHeight = wrappedHeight(listMetrics, listWidth, list);
        text(QRectF(0, m_y, listWidth, listHeight),
             Qt::AlignLeft | Qt::AlignTop | wrapFlags(listMetrics, listWidth, list), list, listFont,
             Ink);
        // The date's box is one line of the list font tall, so the date lines up with the list
        // name's first line however many lines that name wraps to.
        text(QRectF(m_width - dateWidth, m_y, dateWidth, listMetrics.height()),
             Qt::AlignRight | Qt::AlignVCenter, date, dateFont, Muted);
        // Moves below however many lines the list name took.
        m_y += listHeight + 10;
        rule(m_y, 2, Ink);
        m_y += 2;
    }

    // Columns: meal, dish, carbohydrate, protein. Amounts are right-aligned so
    // their decimal points line up.
    double dishWidth() const { return m_width - MealColumn - 2 * NumberColumn - 2 * CellPadding; }
    // Columns 0 and 1 count from the left edge plus padding; columns 2 and 3 count back from the
    // right edge. For example, at width 500, column 2 spans 376 to 426 and column 3 spans 442 to
    // 492, while the dish column runs from 100 to 360.
    QRectF cell(int column, double top, double height) const
    {
        switch (column) {
        case 0:
            return {CellPadding, top, MealColumn - CellPadding, height};
        case 1:
            return {MealColumn + CellPadding, top, dishWidth(), height};
        default:
            return {m_width - (4 - column) * NumberColumn + CellPadding, top,
                    NumberColumn - 2 * CellPadding, height};
        }
    }

    // Only the label and the two amounts are drawn; cells[1] is ignored, so the caller draws the
    // dish column itself or leaves it blank.
    void tableRow(const std::array<QString, 4> &cells, double height, const QFont &labelFont,
                  const QFont &numberFont, const QColor &numberColour)
    {
        text(cell(0, m_y, height), Qt::AlignLeft | Qt::AlignVCenter, cells[0], labelFont, Muted);
        for (int c = 2; c <= 3; ++c) {
            text(cell(c, m_y, height), Qt::AlignRight | Qt::AlignVCenter, cells[size_t(c)],
                 numberFont, numberColour);
        }
    }

    // The headings share the cell geometry of the rows, so each heading sits exactly over its
    // column.
    void table(const DayPlan &day)
    {
        const QFont headingFont = sheetFont(10, true);
        const double headingHeight = 22;
        const std::array<QString, 4> headings{QStringLiteral("MEAL"), QStringLiteral("DISH"),
                                              QStringLiteral("CARBS"), QStringLiteral("PROTEIN")};
        // The number headings are right-aligned to stand over their right-aligned figures.
        for (int c = 0; c < 4; ++c) {
            const int align = c >= 2 ? Qt::AlignRight : Qt::AlignLeft;
            text(cell(c, m_y, headingHeight), align | Qt::AlignVCenter, headings[size_t(c)],
                 headingFont, Muted);
        }
        m_y += headingHeight;
        rule(m_y, 0.75, Hairline);

        const QFont mealFont = sheetFont(13, true);
        const QFont dishFont = sheetFont(14);
        const QFont noDishFont = sheetFont(14, false, true);
        const QFont numberFont = sheetFont(14);
        const QFontMetricsF dishMetrics(dishFont);
        for (size_t m = 0; m < day.meals.size(); ++m) {
            const DayMeal &meal = day.meals[m];
            const bool chosen = !meal.dish.isEmpty();
            // A meal without a dish shows NoDish, in italic grey.
            const QString dish = chosen ? meal.dish : QString(NoDish);
            // Row height is the wrapped dish height plus 12 points of air, but never below
            // MinRowHeight. A dish needing 51 points gives a 63-point row; a 17-point single line
            // gives the 30-point minimum.
            const double height =
                std::max(MinRowHeight, wrappedHeight(dishMetrics, dishWidth(), dish) + 12);
            // The second, fourth and later even-placed rows are shaded. The shade is filled before
            // the text so that it lies beneath it.
            if (m % 2 == 1)
                m_g.fillRect(QRectF(0, m_y, m_width, height), Shade);
            // The dish cell is passed empty here and drawn just below with its own font, colour
            // and wrap flags.
            tableRow({meal.meal, {}, meal.carb, meal.prot}, height, mealFont, numberFont, Ink);
            text(cell(1, m_y, height),
                 Qt::AlignLeft | Qt::AlignVCenter | wrapFlags(dishMetrics, dishWidth(), dish), dish,
                 chosen ? dishFont : noDishFont, chosen ? Ink : Muted);
            m_y += height;
        }
        // A heavier rule closes the meal rows before the summary rows.
        rule(m_y, 1.5, Ink);
        m_y += 4;

        // The Total, Target and Over/under rows each move y by the height they were drawn in; only
        // the targets are drawn in the planner's red.
        tableRow({QStringLiteral("Total"), {}, day.total.carb, day.total.prot}, 28,
                 sheetFont(13, true), sheetFont(15, true), Ink);
        m_y += 28;
        tableRow({QStringLiteral("Target"), {}, day.target.carb, day.target.prot}, 24,
                 sheetFont(12, true), sheetFont(13), TargetRed);
        m_y += 24;
        tableRow({QStringLiteral("Over/under"), {}, day.overUnder.carb, day.overUnder.prot}, 24,
                 sheetFont(12, true), sheetFont(13, false, true), Ink);
        m_y += 24;
        rule(m_y, 0.75, Hairline);
    }

    void meters(const DayPlan &day)
    {
        // A heading, then one meter for carbs and one for protein, each with its own span
        // constant.
        text(QRectF(0, m_y, m_width, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Meters \u2013 aim for the middle"), sheetFont(13, true), Ink);
        m_y += 30;
        meter(QStringLiteral("Carbs"), day.total.carb, day.target.carb, day.overUnder.carb,
              CarbMeterSpan);
        m_y += 18;
        meter(QStringLiteral("Protein"), day.total.prot, day.target.prot, day.overUnder.prot,
              ProtMeterSpan);
    }

    // A meter of the window laid on its side: under the target to the left,
    // over it to the right, on target in the middle.
    void meter(const QString &label, const QString &total, const QString &target,
               const QString &overUnder, double span)
    {
        // The bar fills the width between the label column and the value column.
        const double left = MeterLabelColumn;
        const double width = m_width - MeterLabelColumn - MeterValueColumn;
        const QRectF bar(left, m_y, width, MeterBarHeight);
        text(QRectF(0, m_y - 4, MeterLabelColumn, MeterBarHeight + 8),
             Qt::AlignLeft | Qt::AlignVCenter, label, sheetFont(12, true), Muted);

        QLinearGradient scale(bar.topLeft(), bar.topRight());
        // Each stop at i/64 takes meterRowColour(i, 64). The first colour is also set at 0, so the
        // band's left end has that colour.
        for (int i = 1; i <= MeterScaleSteps; ++i) {
            const MeterColour c = meterRowColour(i, MeterScaleSteps);
            const QColor colour(c.red, c.green, c.blue);
            if (i == 1)
                scale.setColorAt(0, colour);
            scale.setColorAt(double(i) / MeterScaleSteps, colour);
        }
        m_g.fillRect(bar, scale);
        m_g.setPen(QPen(Ink, 0.75));
        m_g.setBrush(Qt::NoBrush);
        m_g.drawRect(bar);
        // A short tick under the bar's middle marks "on target".
        m_g.drawLine(QPointF(bar.center().x(), bar.bottom()),
                     QPointF(bar.center().x(), bar.bottom() + 4));

        // Tenths of a point, so the marker moves as finely as the figures.
        const int steps = int(width * 10);
        // meterMarkerRow places the total against the target as a row out of `steps`. x counts
        // that row back from the bar's right end, so row 0 lands at the right end and row `steps`
        // at the left. For example, a 300-point bar has 3000 steps, and row 1500 puts the marker
        // at left + 150, the middle.
        const int row = meterMarkerRow(readNumber(total), readNumber(target), span, steps);
        const double x = left + (steps - row) / 10.0;
        const double middle = bar.center().y();
        m_g.setPen(QPen(Qt::black, 1.2));
        // The marker is a circle with a vertical line that reaches 6 points beyond the bar at the
        // top and bottom.
        m_g.drawEllipse(QPointF(x, middle), MeterMarkerSize / 2, MeterMarkerSize / 2);
        m_g.drawLine(QPointF(x, bar.top() - 6), QPointF(x, bar.bottom() + 6));

        // The over/under figure is right-aligned in the value column, 12 points clear of the bar.
        text(QRectF(bar.right() + 12, m_y - 4, MeterValueColumn - 12 - CellPadding,
                    MeterBarHeight + 8),
             Qt::AlignRight | Qt::AlignVCenter, overUnder, sheetFont(13, false, true), Ink);

        // The three captions share one box under the bar and are aligned left, centre and right.
        const QFont captionFont = sheetFont(9);
        const double captionTop = bar.bottom() + 6;
        const QRectF captions(left, captionTop, width, 14);
        text(captions, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("under"), captionFont, Muted);
        text(captions, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("on target"), captionFont,
             Muted);
        text(captions, Qt::AlignRight | Qt::AlignTop, QStringLiteral("over"), captionFont, Muted);
        // Leaves y under the captions, where the next meter starts.
        m_y = captionTop + 14;
    }

    void footer()
    {
        // The footer sits at the bottom of the printable area, or 20 points below the content when
        // the content reaches that far, so it is never drawn over it.
        const double top = std::max(m_y + 20, m_height - 14);
        text(QRectF(0, top, m_width, 14), Qt::AlignHCenter | Qt::AlignBottom,
             QStringLiteral("Planned with Plendrix"), sheetFont(9), Muted);
    }

    QPainter &m_g;
    double m_width;
    double m_height;
    double m_y = 0;
};

} // namespace

QPageSize localePageSize()
{
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                      : QPageSize(QPageSize::A4);
}

bool paintDaySheet(QPagedPaintDevice &device, const DayPlan &day)
{
    // begin fails when the device cannot be painted on; end's result tells whether the page was
    // finished.
    QPainter g;
    if (!g.begin(&device))
        return false;
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    // The scale is device units per point, logical DPI over 72; a 1200 dpi writer gives about
    // 16.67. Dividing the device's size by the same factor gives the printable area in points.
    const double scale = device.logicalDpiX() / 72.0;
    g.scale(scale, scale);
    SheetPainter(g, device.width() / scale, device.height() / scale).paint(day);
    return g.end();
}

QByteArray daySheetPdf(const DayPlan &day, const QPageSize &pageSize)
{
    SheetLayout layout;
    layout.pageSize = pageSize;
    // The PDF title joins DayTitle, a dash, the list name and the day's date.
    layout.title =
        DayTitle + QStringLiteral(" \u2013 ") + day.listName + u' ' + dayDateText(day.date);
    return sheetPdf(layout, [&](QPdfWriter &writer) { return paintDaySheet(writer, day); });
}
