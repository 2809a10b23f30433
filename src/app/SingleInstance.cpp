#include "app/SingleInstance.h"

#include "model/files/ProgramFiles.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The channel is a plain local socket watched by the event loop, which QtCore
// does alone: the network library's local sockets would load it, and the
// libraries it pulls in, into every start.

namespace {

constexpr QByteArrayView Request("front\n");
constexpr QByteArrayView Done("done\n");

// More later starts at once than any person makes: the rest are let go.
constexpr int MaxConnections = 8;
// Starts waiting to be let in; more wait in their connect.
constexpr int Backlog = 50;
// Connections taken from the backlog in one turn of the event loop, so a
// flood of them leaves the window its turns.
constexpr int AcceptedPerTurn = 64;

int &answerTimeout()
{
    // A holder busy with a long task (a print, a big ranking) answers late.
    static int milliseconds = 10000;
    return milliseconds;
}

int &requestTimeout()
{
    // A later start sends its request as soon as it is connected.
    static int milliseconds = 3000;
    return milliseconds;
}

// Whether the program at the other end of a local socket runs as this
// program's user; one that cannot be told is taken for another's.
bool sameUser(int descriptor)
{
    if (descriptor < 0)
        return false;
#ifdef SO_PEERCRED
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(descriptor, &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

// The address of the socket file `path`; false when the name is too long for
// one.
bool addressOf(const QByteArray &path, sockaddr_un *address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// A socket descriptor closed when it goes.
class Descriptor
{
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    int get() const { return m_descriptor; }
    int release() { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor;
};

// Milliseconds left before `deadline` for poll(), -1 for none; false when it
// has passed.
bool timeLeft(const QDeadlineTimer &deadline, int *milliseconds)
{
    if (deadline.isForever()) {
        *milliseconds = -1;
        return true;
    }
    *milliseconds = int(deadline.remainingTime());
    return *milliseconds > 0;
}

// Waits for `events` on `descriptor` until `deadline`.
bool waitFor(int descriptor, short events, const QDeadlineTimer &deadline)
{
    for (;;) {
        int milliseconds = 0;
        if (!timeLeft(deadline, &milliseconds))
            return false;
        pollfd watched{descriptor, events, 0};
        const int ready = ::poll(&watched, 1, milliseconds);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Connects `descriptor` to `address`, waiting until `deadline` while the
// holder's queue of starts is full. A socket with nobody behind it, or none,
// refuses at once.
bool connectBy(int descriptor, const sockaddr_un &address, const QDeadlineTimer &deadline)
{
    for (;;) {
        int milliseconds = 0;
        if (!timeLeft(deadline, &milliseconds))
            return false;
        // A local socket's connect waits for room as long as its send
        // timeout allows; none is forever.
        timeval wait = {};
        if (milliseconds > 0) {
            wait.tv_sec = milliseconds / 1000;
            wait.tv_usec = (milliseconds % 1000) * 1000;
        }
        if (::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) != 0)
            return false;
        if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) ==
            0)
            return true;
        if (errno != EINTR && errno != EAGAIN)
            return false;
    }
}

std::unique_ptr<QLockFile> lockOf(const QString &dataFolder)
{
    auto lock = std::make_unique<QLockFile>(QDir(dataFolder).filePath(LockFileName));
    // A lock is stale only when its program is gone: a Plendrix left running
    // for days still holds its folder.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

class SingleInstance::Caller : public QObject
{
public:
    Caller(int descriptor, SingleInstance *instance)
        : QObject(instance), m_descriptor(descriptor), m_instance(instance),
          m_notifier(descriptor, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] { hear(); });
        // A request that came while this program was busy is still answered.
        QTimer::singleShot(requestTimeout(), this, [this] {
            hear();
            end();
        });
        hear();
    }
    Caller(const Caller &) = delete;
    Caller &operator=(const Caller &) = delete;
    ~Caller() override { hangUp(); }

private:
    // Reads what has come of the request and answers it once it is whole. The
    // request fits; anything longer is no request, and no more of it is read.
    void hear()
    {
        if (m_descriptor < 0)
            return;
        char bytes[Request.size()];
        const ssize_t count =
            ::recv(m_descriptor, bytes, size_t(Request.size() - m_heard.size()), MSG_DONTWAIT);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        // Gone without a whole request.
        if (count <= 0) {
            end();
            return;
        }
        m_heard.append(bytes, count);
        if (m_heard.size() < Request.size() && !m_heard.contains('\n'))
            return;
        if (m_heard == Request && m_instance->bringToFront())
            ::send(m_descriptor, Done.data(), size_t(Done.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        end();
    }

    // Every exchange ends here: answered, refused, gone or timed out.
    void end()
    {
        if (m_descriptor < 0)
            return;
        hangUp();
        deleteLater();
    }

    void hangUp()
    {
        if (m_descriptor < 0)
            return;
        m_notifier.setEnabled(false);
        ::close(m_descriptor);
        m_descriptor = -1;
    }

    int m_descriptor;
    SingleInstance *m_instance;
    QSocketNotifier m_notifier;
    QByteArray m_heard;
};

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    // Before the lock goes: a start that takes the folder then makes a socket
    // of its own, which this one must not remove.
    stopListening();
}

void SingleInstance::setAnswerTimeout(int milliseconds)
{
    answerTimeout() = milliseconds;
}

void SingleInstance::setRequestTimeout(int milliseconds)
{
    requestTimeout() = milliseconds;
}

QString SingleInstance::serverName(const QString &dataFolder)
{
    // Qt hands out a runtime folder only when it is the user's and closed to
    // everyone else (0700), making a private one under /tmp when there is
    // none; nobody else can put a socket there or reach one.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    // The same folder reached by another spelling (a link, "..") is the same
    // folder.
    const QFileInfo info(dataFolder);
    const QString path =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QDir(runtime).filePath(QStringLiteral("plendrix-") + QString::fromLatin1(hash));
}

void SingleInstance::prepare(const QString &dataFolder)
{
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir())
        return;
    m_earlyFolder = dataFolder;
    // Taking the lock writes it and waits for the disk to have it.
    m_early = std::async(std::launch::async, [dataFolder]() -> std::unique_ptr<QLockFile> {
        std::unique_ptr<QLockFile> lock = lockOf(dataFolder);
        return lock->tryLock(0) ? std::move(lock) : nullptr;
    });
}

SingleInstance::Claim SingleInstance::claim(const QString &dataFolder)
{
    // A lock taken early for another folder, or for one gone meanwhile, is
    // given back here.
    std::unique_ptr<QLockFile> lock = m_early.valid() ? m_early.get() : nullptr;
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir())
        return Claim::Unguarded;
    if (!lock || m_earlyFolder != dataFolder) {
        // A lock found held early may have been given up since.
        lock = lockOf(dataFolder);
        if (!lock->tryLock(0)) {
            return lock->error() == QLockFile::LockFailedError ? ask(serverName(dataFolder))
                                                               : Claim::Unguarded;
        }
    }
    m_lock = std::move(lock);
    listen(serverName(dataFolder));
    return Claim::Sole;
}

SingleInstance::Claim SingleInstance::ask(const QString &name)
{
    // Without a runtime folder of the user's own there is no holder to ask.
    sockaddr_un address;
    if (name.isEmpty() || !addressOf(QFile::encodeName(name), &address))
        return Claim::Unreachable;
    // One time limit for the whole exchange, however the holder spreads it.
    const QDeadlineTimer deadline(answerTimeout());
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0 || !connectBy(socket.get(), address, deadline) || !sameUser(socket.get()))
        return Claim::Unreachable;
    if (!waitFor(socket.get(), POLLOUT, deadline) ||
        ::send(socket.get(), Request.data(), size_t(Request.size()), MSG_NOSIGNAL | MSG_DONTWAIT) !=
            Request.size())
        return Claim::Unreachable;
    // The answer is five bytes; a holder that says more is not answering.
    QByteArray answer;
    while (answer.size() < Done.size()) {
        if (!waitFor(socket.get(), POLLIN, deadline))
            return Claim::Unreachable;
        char bytes[Done.size()];
        const ssize_t count =
            ::recv(socket.get(), bytes, size_t(Done.size() - answer.size()), MSG_DONTWAIT);
        if (count > 0)
            answer.append(bytes, count);
        else if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return Claim::Unreachable;
    }
    return answer == Done ? Claim::Raised : Claim::Unreachable;
}

void SingleInstance::listen(const QString &name)
{
    // Without a server later starts are told that this one is running; the
    // lock still keeps them out.
    const QByteArray file = QFile::encodeName(name);
    sockaddr_un address;
    if (name.isEmpty() || !addressOf(file, &address))
        return;
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return;
    // The lock is this program's, so a socket left there by one that was
    // killed is nobody's.
    ::unlink(file.constData());
    if (::bind(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return;
    // The folder already keeps everyone else out; the socket itself does too.
    if (::chmod(file.constData(), S_IRWXU) != 0 || ::listen(socket.get(), Backlog) != 0) {
        ::unlink(file.constData());
        return;
    }
    m_listener = socket.release();
    m_socketFile = file;
    m_listenerNotifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_listenerNotifier, &QSocketNotifier::activated, this, &SingleInstance::acceptCallers);
}

void SingleInstance::acceptCallers()
{
    for (int i = 0; i < AcceptedPerTurn; ++i) {
        const int descriptor =
            ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor >= 0) {
            take(descriptor);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            // Out of descriptors, say: the starts wait in the queue a moment
            // rather than the event loop spinning on them.
            m_listenerNotifier->setEnabled(false);
            QTimer::singleShot(100, m_listenerNotifier,
                               [notifier = m_listenerNotifier] { notifier->setEnabled(true); });
        }
        return;
    }
}

void SingleInstance::take(int descriptor)
{
    // Another user's program is let go at once, and so is one more than a
    // few at a time: none can use up this program's files or memory.
    if (m_connections >= MaxConnections || !sameUser(descriptor)) {
        ::close(descriptor);
        return;
    }
    ++m_connections;
    auto *caller = new Caller(descriptor, this);
    connect(caller, &QObject::destroyed, this, [this] { --m_connections; });
}

void SingleInstance::stopListening()
{
    if (m_listener < 0)
        return;
    delete m_listenerNotifier;
    m_listenerNotifier = nullptr;
    ::close(m_listener);
    m_listener = -1;
    ::unlink(m_socketFile.constData());
    m_socketFile.clear();
}

bool SingleInstance::bringToFront()
{
    // An open dialog waits for an answer; the planner behind it takes none.
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = m_window;
    // A planner not shown yet or already closed is starting or ending.
    if (!window || !window->isVisible())
        return false;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    // Window managers may refuse to hand the focus to a program the user is
    // not typing in; the window then asks for attention instead.
    QTimer::singleShot(1000, window, [window] {
        if (!window->isActiveWindow())
            QApplication::alert(window);
    });
    emit broughtToFront();
    return true;
}
