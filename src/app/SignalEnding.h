#pragma once

#include "planner/frmMain.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <csignal>

class QSocketNotifier;

// SIGTERM (a logout, `kill`), SIGHUP (the terminal went) and SIGINT (Ctrl+C)
// end the program as a close without questions: the planner closes as Quit
// closes it, so the preferences and the last day are written, while an open
// editor drops its unsaved edits as its Discard does. The program then ends
// with status 0.
//
// The handler only writes a byte into a pipe; the event loop reads it and
// does the rest, where anything may be done.
class SignalEnding : public QObject
{
    Q_OBJECT
public:
    static constexpr std::array<int, 3> Signals{SIGTERM, SIGHUP, SIGINT};

    // Takes the signals over until destroyed. One object at a time.
    explicit SignalEnding(QObject *parent = nullptr);
    ~SignalEnding() override;

    // From now on a signal ends `planner`'s run, and one that came before is
    // acted on. Until then (start-up) a signal is only remembered.
    void watch(frmMain *planner);

    // A signal has come.
    bool requested() const { return m_requested; }

signals:
    // The planner has closed and the event loop is told to end.
    void ended();

private:
    void readSignals();
    void end();

    std::array<int, 2> m_pipe{-1, -1};
    std::array<struct sigaction, Signals.size()> m_previous{};
    QSocketNotifier *m_notifier = nullptr;
    QPointer<frmMain> m_planner;
    bool m_requested = false;
    bool m_ending = false;
};
