#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window whose content area (the part inside its frame) is to stand at
// `contentTopLeft` with `contentSize` may go so that the user can still take
// it by its title bar, the top of its `frame`: the position itself when
// enough of the title bar lies on one of `screens`, otherwise the nearest
// position that puts the whole framed window on the screen nearest to it.
QPoint reachablePosition(QPoint contentTopLeft, QSize contentSize, const QMargins &frame,
                         const QList<QRect> &screens);
