#include "app/SingleInstance.h"

#include "model/ProgramFiles.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView Request("front\n");
constexpr QByteArrayView Done("done\n");

// More later starts at once than any person makes: the rest are let go.
constexpr int MaxConnections = 8;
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
bool sameUser(qintptr descriptor)
{
    if (descriptor < 0)
        return false;
#ifdef SO_PEERCRED
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(descriptor), &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

void drop(QLocalSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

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

SingleInstance::Claim SingleInstance::claim(const QString &dataFolder)
{
    if (dataFolder.isEmpty() || !QFileInfo(dataFolder).isDir())
        return Claim::Unguarded;
    auto lock = std::make_unique<QLockFile>(QDir(dataFolder).filePath(LockFileName));
    // A lock is stale only when its program is gone: a Plendrix left running
    // for days still holds its folder.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        listen(serverName(dataFolder));
        return Claim::Sole;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return Claim::Unguarded;
    return ask(serverName(dataFolder));
}

SingleInstance::Claim SingleInstance::ask(const QString &name)
{
    // Without a runtime folder of the user's own there is no holder to ask.
    if (name.isEmpty())
        return Claim::Unreachable;
    // One time limit for the whole exchange, however the holder spreads it.
    const QDeadlineTimer deadline(answerTimeout());
    QLocalSocket socket;
    socket.connectToServer(name);
    // No socket, or one with no program behind it, refuses at once.
    if (!socket.waitForConnected(deadline.remainingTime()) || !sameUser(socket.socketDescriptor()))
        return Claim::Unreachable;
    // The answer is five bytes; a holder that says more is not answering.
    socket.setReadBufferSize(Done.size());
    socket.write(Request.data(), Request.size());
    if (!socket.waitForBytesWritten(deadline.remainingTime()))
        return Claim::Unreachable;
    while (socket.bytesAvailable() < Done.size()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(deadline.remainingTime()))
            return Claim::Unreachable;
    }
    return socket.read(Done.size()) == Done ? Claim::Raised : Claim::Unreachable;
}

void SingleInstance::listen(const QString &name)
{
    // Without a server later starts are told that this one is running; the
    // lock still keeps them out.
    if (name.isEmpty())
        return;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is this program's, so a socket left there by one that was
    // killed is nobody's.
    QLocalServer::removeServer(name);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            take(socket);
    });
    m_server->listen(name);
}

void SingleInstance::take(QLocalSocket *socket)
{
    // Another user's program is let go at once, and so is one more than a
    // few at a time: none can use up this program's files or memory.
    if (m_connections >= MaxConnections || !sameUser(socket->socketDescriptor())) {
        drop(socket);
        return;
    }
    ++m_connections;
    connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
    // The request fits; anything longer is no request.
    socket->setReadBufferSize(Request.size());
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
    // A request that came while this program was busy is still answered.
    QTimer::singleShot(requestTimeout(), socket, [this, socket] {
        if (!answer(socket))
            drop(socket);
    });
    answer(socket);
}

bool SingleInstance::answer(QLocalSocket *socket)
{
    // Answered already, or gone.
    if (socket->state() != QLocalSocket::ConnectedState)
        return true;
    if (socket->bytesAvailable() < Request.size() && !socket->canReadLine())
        return false;
    const QByteArray request = socket->read(Request.size());
    if (request == Request && bringToFront())
        socket->write(Done.data(), Done.size());
    socket->disconnectFromServer();
    return true;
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
