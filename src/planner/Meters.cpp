#include "planner/frmMain.h"

#include "model/day/MeterGeometry.h"
#include "model/files/NumberText.h"
#include "widgets/Canvas.h"
#include "widgets/IconPicture.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

// With a one-pixel aliased pen Qt outlines a w x h rectangle over w + 1 by
// h + 1 pixels, so outlines are given one pixel less: the frames then lie on
// the canvases' outermost pixels and the marker's circle covers 15 x 15.

namespace {

const QColor Black(0, 0, 0);
const QColor BadgeRed(255, 0, 0);
constexpr int BadgeCornerRadius = 20; // corner ovals 40 x 40
constexpr int BadgeFocusInset = 4;

void preparePainter(QPainter &g)
{
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setBrush(Qt::NoBrush);
}

void drawMarker(QPainter &g, int width, int row)
{
    const int x = meterMarkerX(width);
    const int centreX = x + MarkerHalfWidth;
    g.setPen(QPen(Black, 1));
    g.drawEllipse(x, row - MarkerCircleAbove, MarkerCircleSize - 1, MarkerCircleSize - 1);
    g.drawLine(0, row + 1, width, row + 1);
    g.drawLine(centreX, row - MarkerBarAbove, centreX, row + MarkerBarBelow);
}

} // namespace

void frmMain::Canvas1_Paint(QPainter &g)
{
    paintMeter(g, Canvas1, efC(TotalRow), efC(TargetRow), CarbMeterSpan);
}

void frmMain::Canvas2_Paint(QPainter &g)
{
    paintMeter(g, Canvas2, efP(TotalRow), efP(TargetRow), ProtMeterSpan);
}

// Reads the fields at paint time and keeps nothing: the meter shows the day as
// it was at the last paint, which only a meal choice requests.
void frmMain::paintMeter(QPainter &g, const QWidget *canvas, QLineEdit *total, QLineEdit *target,
                         double span)
{
    const int width = canvas->width();
    const int height = canvas->height();
    preparePainter(g);
    for (int y = 1; y <= height; ++y) {
        const MeterColour colour = meterRowColour(y, height);
        g.setPen(QPen(QColor(colour.red, colour.green, colour.blue), 1));
        g.drawLine(0, y, width, y);
    }
    const int row =
        meterMarkerRow(readNumber(total->text()), readNumber(target->text()), span, height);
    drawMarker(g, width, row);
    g.setPen(QPen(Black, 1));
    g.drawRect(0, 0, width - 1, height - 1);
}

void frmMain::Canvas4_Paint(QPainter &g)
{
    const int width = Canvas4->width();
    const int height = Canvas4->height();
    preparePainter(g);
    // Without its picture the badge still shows its frame.
    const QRect target(1, 1, width - 1, height - 1);
    if (const QPixmap *icon = iconPicture(target.size()))
        g.drawPixmap(target, *icon);
    g.setPen(QPen(BadgeRed, 1));
    g.drawRoundedRect(QRect(0, 0, width - 1, height - 1), BadgeCornerRadius, BadgeCornerRadius);
    // Reached by Tab, the badge shows it has the focus as any button does.
    if (Canvas4->hasFocus()) {
        g.setPen(QPen(Black, 1, Qt::DotLine));
        g.drawRect(QRect(BadgeFocusInset, BadgeFocusInset, width - 2 * BadgeFocusInset - 1,
                         height - 2 * BadgeFocusInset - 1));
    }
}

bool frmMain::Canvas4_MouseDown(int, int)
{
    About_Action();
    // Not claimed: the click needs no release or drag events.
    return false;
}
