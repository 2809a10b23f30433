#include "widgets/Canvas.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The background is erased before every paint, as the owner expects.
    setAutoFillBackground(true);
}

void Canvas::setPressHandler(PressHandler handler)
{
    m_press = std::move(handler);
    // Reached by Tab only: a click must not take the focus from the field
    // the Edit menu works on.
    setFocusPolicy(m_press ? Qt::TabFocus : Qt::NoFocus);
}

void Canvas::press()
{
    if (m_press)
        m_press();
}

void Canvas::setGauge(const Gauge &gauge, const QString &description)
{
    const bool changed = !m_gauge || m_gauge->value != gauge.value;
    m_gauge = gauge;
    setAccessibleDescription(description);
    if (changed && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, gauge.value);
        QAccessible::updateAccessibility(&event);
    }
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

void Canvas::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_press && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            press();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

// The owner draws the focus into its picture, so the picture is redrawn when
// the focus comes and goes.
void Canvas::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void Canvas::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
