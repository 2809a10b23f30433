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
#include <QTimer>
#include <QWidget>

namespace {

constexpr QByteArrayView Request("front\n");
constexpr QByteArrayView Done("done\n");

int &answerTimeout()
{
    // A holder busy with a long task (a print, a big ranking) answers late.
    static int milliseconds = 10000;
    return milliseconds;
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

void SingleInstance::setAnswerTimeout(int milliseconds)
{
    answerTimeout() = milliseconds;
}

QString SingleInstance::serverName(const QString &dataFolder)
{
    // The same folder reached by another spelling (a link, "..") is the same
    // folder.
    const QFileInfo info(dataFolder);
    const QString path =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("plendrix-") + QString::fromLatin1(hash);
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
        listen(dataFolder);
        return Claim::Sole;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return Claim::Unguarded;

    // One time limit for the whole exchange, however the holder spreads it.
    const QDeadlineTimer deadline(answerTimeout());
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(serverName(dataFolder));
    if (!socket.waitForConnected(deadline.remainingTime()))
        return Claim::Unreachable;
    socket.write(Request.data(), Request.size());
    if (!socket.waitForBytesWritten(deadline.remainingTime()))
        return Claim::Unreachable;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(deadline.remainingTime()))
            return Claim::Unreachable;
    }
    return socket.readLine() == Done ? Claim::Raised : Claim::Unreachable;
}

void SingleInstance::listen(const QString &dataFolder)
{
    m_server = new QLocalServer(this);
    // An abstract name leaves no socket file behind when a holder is killed,
    // so a stale lock needs nothing else cleared.
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
            answer(socket);
        }
    });
    // Without a server later starts are told that this one is running; the
    // lock still keeps them out.
    m_server->listen(serverName(dataFolder));
}

void SingleInstance::answer(QLocalSocket *socket)
{
    if (!socket->canReadLine())
        return;
    const QByteArray request = socket->readLine();
    if (request == Request && bringToFront())
        socket->write(Done.data(), Done.size());
    socket->disconnectFromServer();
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
