#pragma once

#include <QWidget>

class Canvas;
class QEventLoop;
class QLabel;
class QPainter;
class QTimer;

// The borderless splash and About window. One shared instance; hiding keeps it.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    static frmSplash *instance();

    // Start-up: shows the window with its one-shot timer armed and waits,
    // modally, until a mouse press or the timer hides it.
    void showAtStartup();
    // About: shows the window, not modally, without touching the timer.
    void showAbout();

    void Timer1_Action();
    void Canvas1_Paint(QPainter &g);

    Canvas *Canvas1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QTimer *Timer1 = nullptr;

    // How long the start-up splash stays (3500 ms); tests shorten it.
    static void setStartupInterval(int milliseconds);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    static constexpr Qt::WindowFlags StartupFlags = Qt::SplashScreen | Qt::FramelessWindowHint;
    static constexpr Qt::WindowFlags AboutFlags = Qt::Window | Qt::FramelessWindowHint;

    frmSplash();
    void placeOnScreen();
    void setFlags(Qt::WindowFlags flags);

    QEventLoop *m_modalLoop = nullptr;
};
