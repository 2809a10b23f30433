#include "widgets/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The background is erased before every paint, as the owner expects.
    setAutoFillBackground(true);
}

void Canvas::paintEvent(QPaintEvent *)
{
    if (!m_paint)
        return;
    QPainter painter(this);
    m_paint(painter);
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    if (m_mouseDown &&
        m_mouseDown(event->position().toPoint().x(), event->position().toPoint().y()))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}
