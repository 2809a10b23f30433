#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// A drawing surface whose painting and mouse presses are handled by its owner
// window, so the window's handlers see the canvas as just another control.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    using PaintHandler = std::function<void(QPainter &)>;
    using MouseDownHandler = std::function<bool(int x, int y)>;

    explicit Canvas(QWidget *parent = nullptr);

    void setPaintHandler(PaintHandler handler) { m_paint = std::move(handler); }
    void setMouseDownHandler(MouseDownHandler handler) { m_mouseDown = std::move(handler); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    PaintHandler m_paint;
    MouseDownHandler m_mouseDown;
};
