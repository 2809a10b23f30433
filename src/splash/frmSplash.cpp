#include "splash/frmSplash.h"

#include "widgets/Canvas.h"
#include "widgets/DesignPalette.h"
#include "widgets/IconPicture.h"
#include "widgets/PlaceControl.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {
int &startupInterval()
{
    static int milliseconds = 3500;
    return milliseconds;
}
} // namespace

frmSplash *frmSplash::instance()
{
    static QPointer<frmSplash> shared;
    if (!shared)
        shared = new frmSplash;
    return shared;
}

void frmSplash::setStartupInterval(int milliseconds)
{
    startupInterval() = milliseconds;
}

frmSplash::frmSplash() : QWidget(nullptr, StartupFlags)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("About Plendrix"));
    setAccessibleName(QStringLiteral("About Plendrix"));
    setFixedSize(395, 144);
    keepDesignColours(this);
    // A splash left on screen must not keep the program alive after the main
    // window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    Canvas1 = placeControl(new Canvas(this), "Canvas1", {13, 10, 121, 123},
                           QStringLiteral("Plendrix icon"));
    Canvas1->setPaintHandler([this](QPainter &g) { Canvas1_Paint(g); });

    const QString about = QStringLiteral("Plendrix v1.3\nHelping you plan your day's meals");
    StaticText1 = placeControl(new QLabel(about, this), "StaticText1", {138, 21, 255, 71}, about);
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette palette = StaticText1->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    StaticText1->setPalette(palette);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(startupInterval());
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Action);
}

void frmSplash::placeOnScreen()
{
    // A borderless window gets no placement from the window manager; centre it
    // where the user is looking.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (const QWidget *active = QApplication::activeWindow())
        screen = active->screen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::showAtStartup()
{
    setFlags(StartupFlags);
    setWindowModality(Qt::ApplicationModal);
    placeOnScreen();
    show();
    // Escape and Return close it too, so it takes the keyboard.
    activateWindow();
    Timer1->setInterval(startupInterval());
    Timer1->start();

    QEventLoop loop;
    m_modalLoop = &loop;
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    // Later showings are the About window's, which must not block the planner.
    setWindowModality(Qt::NonModal);
}

void frmSplash::setFlags(Qt::WindowFlags flags)
{
    // Setting flags makes the window anew; the same flags need no new one.
    if (windowFlags() != flags)
        setWindowFlags(flags);
}

void frmSplash::showAbout()
{
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // An ordinary window, not a splash that desktops keep on top: once the
    // user turns to another window it goes (see event()).
    setFlags(AboutFlags);
    placeOnScreen();
    show();
    activateWindow();
}

void frmSplash::Timer1_Action()
{
    hide();
}

void frmSplash::mousePressEvent(QMouseEvent *event)
{
    hide();
    event->accept();
}

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        hide();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool frmSplash::event(QEvent *event)
{
    // The About window has no frame to close it by; left behind the planner
    // it would be lost. The start-up splash waits for its own end.
    if (event->type() == QEvent::WindowDeactivate && !m_modalLoop && isVisible())
        hide();
    return QWidget::event(event);
}

void frmSplash::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_modalLoop)
        m_modalLoop->quit();
}

void frmSplash::Canvas1_Paint(QPainter &g)
{
    const int w = Canvas1->width();
    const int h = Canvas1->height();
    // The picture comes already at the size it is stretched to.
    const QRect target(1, 1, w - 1, h - 1);
    if (const QPixmap *icon = iconPicture(target.size()))
        g.drawPixmap(target, *icon);
    // A one-pixel outline drawn inside the canvas's own pixels, corners
    // rounded with arcs 40 wide and 40 high.
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(255, 0, 0));
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 20, 20);
}
