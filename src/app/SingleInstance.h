#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <future>
#include <memory>

class QLockFile;
class QSocketNotifier;

// One running Plendrix per data folder: two would each save the dish lists,
// the preferences and the last day over the other's. The first start holds a
// lock file in the folder for as long as it runs and listens for later
// starts; a later start finds the lock held and asks the holder to bring its
// window to the front instead of starting a second planner. The lock alone
// says whether the folder is taken: the channel only carries the request, and
// only between programs of one user (a socket in the user's own runtime
// folder, each side checking the other's user id), so another user can
// neither block nor answer it.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim
    {
        // The lock is this program's (one left by a program that is gone
        // included): start.
        Sole,
        // The folder takes no lock (it is missing, read-only or no folder at
        // all): start as before; start-up tells what cannot be done there.
        Unguarded,
        // Another Plendrix holds the folder and came to the front: end.
        Raised,
        // Another Plendrix holds the folder and did not answer (or could not
        // be asked): end.
        Unreachable,
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock of `dataFolder`; when another Plendrix holds it, asks
    // that one to come to the front. Writes nothing in the folder unless the
    // lock is taken. A Sole claim listens for later starts from then on.
    Claim claim(const QString &dataFolder);

    // Starts taking the lock of `dataFolder` on a thread of its own, so that
    // its write reaches the disk while the planner is built; claim() of the
    // same folder uses the lock so taken. Nothing when the folder is not
    // there yet.
    void prepare(const QString &dataFolder);

    // The window a later start brings to the front, unless a dialog is open.
    void setWindow(QWidget *window) { m_window = window; }

    // The local server a holder listens on, one per data folder: a socket in
    // the user's runtime folder, or empty when the user has none of their
    // own (one that others can enter is none).
    static QString serverName(const QString &dataFolder);

    // How long a later start waits for the holder to connect and to answer.
    static void setAnswerTimeout(int milliseconds);
    // How long a holder waits for the request of a start that has connected.
    static void setRequestTimeout(int milliseconds);

signals:
    // A later start asked for the window; it has been raised.
    void broughtToFront();

private:
    // One later start's connection, heard until it has said its request.
    class Caller;

    Claim ask(const QString &name);
    void listen(const QString &name);
    void acceptCallers();
    void take(int descriptor);
    void stopListening();
    bool bringToFront();

    std::unique_ptr<QLockFile> m_lock;
    // The lock prepare() took (none when it was not free) and its folder.
    std::future<std::unique_ptr<QLockFile>> m_early;
    QString m_earlyFolder;
    // The listening socket and its file, -1 and empty when there is none.
    int m_listener = -1;
    QByteArray m_socketFile;
    QSocketNotifier *m_listenerNotifier = nullptr;
    QPointer<QWidget> m_window;
    int m_connections = 0;
};
