#include "planner/WindowPlace.h"

#include "planner/frmMain.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// Enough of the title bar to set the pointer on and drag.
constexpr int GripWidth = 40;
// Until the window manager has framed the window its title bar's height is
// unknown; this is about what desktops draw.
constexpr int UsualTitleBarHeight = 30;

// How far `point` lies from `area` (0 inside it), in city-block pixels.
qint64 distance(QPoint point, const QRect &area)
{
    const qint64 dx = point.x() < area.left()    ? qint64(area.left()) - point.x()
                      : point.x() > area.right() ? qint64(point.x()) - area.right()
                                                 : 0;
    const qint64 dy = point.y() < area.top()      ? qint64(area.top()) - point.y()
                      : point.y() > area.bottom() ? qint64(point.y()) - area.bottom()
                                                  : 0;
    return dx + dy;
}

int limit(int value, int low, int high)
{
    // A window larger than the screen keeps its top-left corner on it.
    return std::max(low, std::min(value, high));
}

} // namespace

QPoint reachablePosition(QPoint contentTopLeft, QSize contentSize, const QMargins &frame,
                         const QList<QRect> &screens)
{
    if (screens.isEmpty())
        return contentTopLeft;
    const int titleBarHeight = frame.top();
    const QRect titleBar(contentTopLeft.x(), contentTopLeft.y() - titleBarHeight,
                         contentSize.width(), titleBarHeight);
    const int grip = std::min(GripWidth, contentSize.width());
    for (const QRect &screen : screens) {
        const QRect onScreen = titleBar & screen;
        if (onScreen.width() >= grip && onScreen.height() * 2 >= titleBarHeight)
            return contentTopLeft;
    }
    const QPoint middle(titleBar.x() + titleBar.width() / 2, titleBar.y() + titleBar.height() / 2);
    const QRect nearest =
        *std::min_element(screens.begin(), screens.end(), [&](const QRect &a, const QRect &b) {
            return distance(middle, a) < distance(middle, b);
        });
    const QRect room = nearest.marginsRemoved(frame);
    return {limit(contentTopLeft.x(), room.left(), room.right() + 1 - contentSize.width()),
            limit(contentTopLeft.y(), room.top(), room.bottom() + 1 - contentSize.height())};
}

QPoint frmMain::contentPosition() const
{
    return geometry().topLeft();
}

void frmMain::placeContentAt(QPoint topLeft)
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QRect inside = geometry();
    const QRect outside = frameGeometry();
    const QMargins frame(inside.left() - outside.left(),
                         std::max(inside.top() - outside.top(), UsualTitleBarHeight),
                         outside.right() - inside.right(), outside.bottom() - inside.bottom());
    // The position is that of the content area, not of the frame around it:
    // read back at close it gives the same numbers, whatever the frame's size
    // and whether the window manager had framed the window yet.
    setGeometry(QRect(reachablePosition(topLeft, size(), frame, screens), size()));
}
