#include "app/SignalEnding.h"

#include "editor/frmEditDish.h"
#include "planner/frmMain.h"
#include "widgets/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The write end of the pipe, for the handler.
volatile std::sig_atomic_t s_writeEnd = -1;

extern "C" void onEndingSignal(int)
{
    // Only async-signal-safe work here: one byte into a non-blocking pipe. A
    // full pipe already holds a byte that wakes the event loop.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

SignalEnding::SignalEnding(QObject *parent) : QObject(parent)
{
    if (::pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("plendrix: signals are left to their default actions");
        m_pipe = {-1, -1};
        return;
    }
    s_writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalEnding::readSignals);

    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < Signals.size(); ++i)
        ::sigaction(Signals[i], &action, &m_previous[i]);
}

SignalEnding::~SignalEnding()
{
    if (m_pipe[0] < 0)
        return;
    for (size_t i = 0; i < Signals.size(); ++i)
        ::sigaction(Signals[i], &m_previous[i], nullptr);
    s_writeEnd = -1;
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void SignalEnding::watch(frmMain *planner)
{
    m_planner = planner;
    if (m_requested)
        QTimer::singleShot(0, this, &SignalEnding::end);
}

void SignalEnding::readSignals()
{
    char bytes[16];
    while (::read(m_pipe[0], bytes, sizeof bytes) > 0) {
    }
    m_requested = true;
    end();
}

void SignalEnding::end()
{
    if (m_ending || !m_planner)
        return;
    // A menu, a dialog or a message box runs an event loop of its own inside
    // the code that opened it. It is answered as its Cancel first, so that
    // code goes on to its end (writing nothing) before the windows close.
    bool waiting = false;
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        waiting = true;
    } else if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        waiting = true;
    } else if (QThread::currentThread()->loopLevel() > 1) {
        waiting = true;
    }
    if (waiting) {
        QTimer::singleShot(10, this, &SignalEnding::end);
        return;
    }

    m_ending = true;
    // The session may be ending: nobody is left to read a message box.
    setSorryHook([](const QString &message) {
        if (!qEnvironmentVariableIsSet("PLENDRIX_ECHO_MESSAGES"))
            std::fprintf(stderr, "plendrix: %s\n", message.toUtf8().constData());
    });
    if (frmEditDish *editor = frmEditDish::existing())
        editor->abandon();
    m_planner->quitProgram();
    // A window that keeps itself open does not hold the end up: it goes with
    // the program, writing nothing.
    if (m_planner && m_planner->isVisible())
        m_planner->close();
    // The program's own event loop ends; a test that drives the events
    // itself runs none and goes on.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
    emit ended();
}
