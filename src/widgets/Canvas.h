#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// A drawing surface whose painting and mouse presses are handled by its owner
// window, so the window's handlers see the canvas as just another control.
//
// What a canvas shows is only pixels, so its owner says what it means to
// those who cannot see them: a canvas with a press handler is a button that
// the keyboard can reach, and a gauge tells where its reading stands.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    using PaintHandler = std::function<void(QPainter &)>;
    using MouseDownHandler = std::function<bool(int x, int y)>;
    using PressHandler = std::function<void()>;

    // A reading within its range, as an assistive technology presents it.
    struct Gauge
    {
        double value = 0.0;
        double minimum = 0.0;
        double maximum = 0.0;
    };

    explicit Canvas(QWidget *parent = nullptr);

    void setPaintHandler(PaintHandler handler) { m_paint = std::move(handler); }
    void setMouseDownHandler(MouseDownHandler handler) { m_mouseDown = std::move(handler); }

    // Makes the canvas a button: Tab reaches it, and Space, Return or an
    // assistive technology's press runs `handler`.
    void setPressHandler(PressHandler handler);
    bool isButton() const { return bool(m_press); }
    void press();

    // Sets the reading and the sentence that says what it means; a reading
    // that changes is announced.
    void setGauge(const Gauge &gauge, const QString &description);
    std::optional<Gauge> gauge() const { return m_gauge; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    PaintHandler m_paint;
    MouseDownHandler m_mouseDown;
    PressHandler m_press;
    std::optional<Gauge> m_gauge;
};
