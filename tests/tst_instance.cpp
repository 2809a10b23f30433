// One running Plendrix per data folder: the lock in the folder taken, taken
// over from a program that is gone, or found held; a later start asks the
// holder to come to the front and writes nothing. The holder hears only its
// own user's starts, in a folder nobody else can enter, and only as much of
// them as the request takes.

#include "app/SingleInstance.h"
#include "model/files/ProgramFiles.h"

#include "TestFiles.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QWidget>
#include <QtTest>

#include <cstring>
#include <functional>
#include <future>
#include <optional>

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using Claim = SingleInstance::Claim;
Q_DECLARE_METATYPE(SingleInstance::Claim)

class TestInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void claim_data();
    void claim();
    void laterStartBringsTheHolderToFront();
    void holderWithoutWindowDoesNotAnswer();
    void holderAnswersOnlyTheRequest_data();
    void holderAnswersOnlyTheRequest();
    void holderHearsFewStartsAtOnce();
    void holderHearsNoOtherUser();
    void startAsksNoOtherUsersServer();
    void claimAfterPrepare_data();
    void claimAfterPrepare();
    void socketOnlyWhileHeld();
    void serverNamePerFolder();
    void serverOnlyInAPrivateFolder_data();
    void serverOnlyInAPrivateFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The user's runtime folder, as a desktop session gives it.
    QTemporaryDir m_runtime;
};

namespace {

// The pid of a process that has ended.
qint64 endedPid()
{
    QProcess process;
    qint64 pid = 0;
    QObject::connect(&process, &QProcess::started, [&] { pid = process.processId(); });
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return pid;
}

// A lock file as another program on this machine writes it.
QByteArray lockOf(qint64 pid, const QString &program)
{
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n';
}

QString lockPath(const QString &folder)
{
    return QDir(folder).filePath(LockFileName);
}

// A later start on `folder`, in a thread of its own while this one's events
// let the holder answer.
Claim laterStart(const QString &folder)
{
    std::future<Claim> later = std::async(std::launch::async, [folder] {
        SingleInstance second;
        return second.claim(folder);
    });
    while (later.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        QTest::qWait(10);
    return later.get();
}

// A running Plendrix with its planner shown.
struct Holder
{
    Holder()
    {
        window.show();
        instance.setWindow(&window);
    }
    QWidget window;
    SingleInstance instance;
};

// Gives the variables it names back their values when it goes.
class EnvironmentKept
{
public:
    explicit EnvironmentKept(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            m_kept.emplace_back(name, qEnvironmentVariableIsSet(name)
                                          ? std::optional<QByteArray>(qgetenv(name))
                                          : std::nullopt);
    }
    EnvironmentKept(const EnvironmentKept &) = delete;
    EnvironmentKept &operator=(const EnvironmentKept &) = delete;
    ~EnvironmentKept()
    {
        for (const auto &[name, value] : m_kept) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_kept;
};

// The runtime folder Qt falls back on when none is named, in the temporary
// folder `temp`.
QString fallbackRuntimeFolder(const QString &temp)
{
    const passwd *user = ::getpwuid(::geteuid());
    return QDir(temp).filePath(QStringLiteral("runtime-") +
                               QString::fromLocal8Bit(user ? user->pw_name : "unknown"));
}

// Leaves the user without a runtime folder of their own: none is named, and
// the one Qt falls back on in `temp` cannot be made.
bool takeAwayRuntimeFolder(const QString &temp)
{
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(temp));
    return QDir().mkpath(temp) && writeAll(fallbackRuntimeFolder(temp), "not a folder");
}

// A socket file at `path` with nobody listening behind it, as a holder that
// was killed leaves.
bool leaveDeadSocket(const QString &path)
{
    QLocalServer server;
    return server.listen(path + QStringLiteral(".live")) &&
           ::link(QFile::encodeName(server.fullServerName()).constData(),
                  QFile::encodeName(path).constData()) == 0;
}

constexpr uid_t Nobody = 65534;

// A socket address for `path`.
sockaddr_un socketAddress(const QString &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(),
                std::min(size_t(name.size()), sizeof address.sun_path - 1));
    return address;
}

// Runs `act` in a child process, whose exit status it gives, while this one's
// events let a holder answer. The child does only system calls.
int inChild(const std::function<int()> &act)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(act());
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0)
        QTest::qWait(10);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool becomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
}

// What a program of another user that reaches the holder's socket at `path`
// hears after sending the request: 0 nothing, 1 an answer, others a failure.
int otherUserAsks(const QString &path)
{
    const sockaddr_un address = socketAddress(path);
    return inChild([&address] {
        if (!becomeNobody())
            return 2;
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            return 3;
        if (::send(socket, "front\n", 6, MSG_NOSIGNAL) != 6)
            return 0; // already let go
        pollfd readable{socket, POLLIN, 0};
        if (::poll(&readable, 1, 5000) != 1)
            return 4; // held on to
        char answer[8];
        return ::recv(socket, answer, sizeof answer, 0) > 0 ? 1 : 0;
    });
}

} // namespace

void TestInstance::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestInstance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    SingleInstance::setAnswerTimeout(5000);
    SingleInstance::setRequestTimeout(3000);
}

void TestInstance::claim_data()
{
    QTest::addColumn<QString>("arrange");
    QTest::addColumn<Claim>("expected");
    QTest::addColumn<bool>("lockIsOurs");

    QTest::newRow("free folder") << "free" << Claim::Sole << true;
    QTest::newRow("stale lock: its program is gone") << "stale" << Claim::Sole << true;
    QTest::newRow("stale lock: its pid is another program's")
        << "reused pid" << Claim::Sole << true;
    QTest::newRow("held by a program that does not answer")
        << "held" << Claim::Unreachable << false;
    QTest::newRow("held for days") << "held long" << Claim::Unreachable << false;
    QTest::newRow("held, its socket left with nobody behind it")
        << "held dead socket" << Claim::Unreachable << false;
    QTest::newRow("held, no runtime folder of the user's own")
        << "held no runtime" << Claim::Unreachable << false;
    QTest::newRow("free folder, no runtime folder of the user's own")
        << "free no runtime" << Claim::Sole << true;
    QTest::newRow("no folder") << "missing" << Claim::Unguarded << false;
    QTest::newRow("a file where the folder belongs") << "file" << Claim::Unguarded << false;
}

void TestInstance::claim()
{
    QFETCH(QString, arrange);
    QFETCH(Claim, expected);
    QFETCH(bool, lockIsOurs);

    const QString folder = m_dir->filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    const EnvironmentKept environment{"XDG_RUNTIME_DIR", "TMPDIR"};
    if (arrange.endsWith(u"no runtime"))
        QVERIFY(takeAwayRuntimeFolder(m_dir->filePath(QStringLiteral("tmp"))));
    if (arrange.endsWith(u"dead socket"))
        QVERIFY(leaveDeadSocket(SingleInstance::serverName(folder)));
    std::unique_ptr<QLockFile> holder;
    if (arrange == u"stale") {
        const qint64 pid = endedPid();
        QVERIFY(pid > 0);
        QVERIFY(writeAll(lockPath(folder), lockOf(pid, QStringLiteral("plendrix"))));
    } else if (arrange == u"reused pid") {
        // This test's own pid, but named as another program.
        QVERIFY(writeAll(lockPath(folder),
                         lockOf(QCoreApplication::applicationPid(), QStringLiteral("plendrix"))));
    } else if (arrange.startsWith(u"held")) {
        holder = std::make_unique<QLockFile>(lockPath(folder));
        QVERIFY(holder->tryLock(0));
        if (arrange == u"held long") {
            QFile file(lockPath(folder));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                     QFileDevice::FileModificationTime));
        }
    } else if (arrange == u"missing") {
        QVERIFY(QDir(folder).removeRecursively());
    } else if (arrange == u"file") {
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(writeAll(folder, "not a folder"));
    }
    const QByteArray before = readAll(lockPath(folder));
    // A holder that cannot be asked is told at once, not after the wait for
    // an answer.
    SingleInstance::setAnswerTimeout(60000);

    {
        SingleInstance instance;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(instance.claim(folder), expected);
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        if (lockIsOurs) {
            qint64 pid = 0;
            QString host, program;
            QVERIFY(QLockFile(lockPath(folder)).getLockInfo(&pid, &host, &program));
            QCOMPARE(pid, QCoreApplication::applicationPid());
        } else {
            // A start that does not hold the folder writes nothing there.
            QCOMPARE(readAll(lockPath(folder)), before);
        }
    }
    // The lock goes with the program that held it.
    if (lockIsOurs)
        QVERIFY(!QFileInfo::exists(lockPath(folder)));
}

void TestInstance::laterStartBringsTheHolderToFront()
{
    const QString folder = m_dir->path();
    QWidget window;
    window.show();
    SingleInstance first;
    first.setWindow(&window);
    QSignalSpy raised(&first, &SingleInstance::broughtToFront);
    QCOMPARE(first.claim(folder), Claim::Sole);
    const QByteArray lock = readAll(lockPath(folder));

    QCOMPARE(laterStart(folder), Claim::Raised);
    QCOMPARE(raised.count(), 1);
    QCOMPARE(readAll(lockPath(folder)), lock);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QString(LockFileName)});
}

void TestInstance::holderWithoutWindowDoesNotAnswer()
{
    // A holder whose planner is not up (starting, or closed on its way out)
    // cannot be brought to the front.
    const QString folder = m_dir->path();
    QWidget hidden;
    SingleInstance first;
    first.setWindow(&hidden);
    QCOMPARE(first.claim(folder), Claim::Sole);
    QCOMPARE(laterStart(folder), Claim::Unreachable);
}

void TestInstance::holderAnswersOnlyTheRequest_data()
{
    // What a program of the user's sends, piece by piece; whether it is a
    // start's request, which brings the window to the front.
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<bool>("request");

    QTest::newRow("the request") << QByteArrayList{"front\n"} << true;
    QTest::newRow("the request in pieces") << QByteArrayList{"fro", "nt\n"} << true;
    QTest::newRow("the request twice") << QByteArrayList{"front\nfront\n"} << true;
    QTest::newRow("another line") << QByteArrayList{"back\n"} << false;
    QTest::newRow("longer than the request") << QByteArrayList{"frontal\n"} << false;
    QTest::newRow("a megabyte without a newline")
        << QByteArrayList{QByteArray(1 << 20, 'f')} << false;
    QTest::newRow("nothing") << QByteArrayList{} << false;
}

void TestInstance::holderAnswersOnlyTheRequest()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(bool, request);

    const QString folder = m_dir->path();
    SingleInstance::setRequestTimeout(300);
    Holder first;
    QSignalSpy raised(&first.instance, &SingleInstance::broughtToFront);
    QCOMPARE(first.instance.claim(folder), Claim::Sole);

    QLocalSocket socket;
    QByteArray answer;
    connect(&socket, &QLocalSocket::readyRead, [&] { answer += socket.readAll(); });
    socket.connectToServer(SingleInstance::serverName(folder));
    QVERIFY(socket.waitForConnected(5000));
    for (const QByteArray &piece : pieces) {
        socket.write(piece);
        QTest::qWait(50);
    }
    // The holder ends every exchange: answered, refused or timed out.
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 20000);
    QCOMPARE(answer, request ? QByteArray("done\n") : QByteArray());
    QCOMPARE(raised.count(), request ? 1 : 0);
    // and still hears the next start.
    QCOMPARE(laterStart(folder), Claim::Raised);
}

void TestInstance::holderHearsFewStartsAtOnce()
{
    const QString folder = m_dir->path();
    // Programs that connect and say nothing are held as long as they like.
    SingleInstance::setRequestTimeout(600000);
    Holder first;
    QCOMPARE(first.instance.claim(folder), Claim::Sole);

    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 40; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(SingleInstance::serverName(folder));
    }
    const auto connected = [&] {
        return std::count_if(silent.begin(), silent.end(), [](const auto &socket) {
            return socket->state() == QLocalSocket::ConnectedState;
        });
    };
    // A few are held; the rest are let go at once.
    QTRY_COMPARE_WITH_TIMEOUT(connected(), 8, 20000);
    QTest::qWait(100);
    QCOMPARE(connected(), 8);
    QCOMPARE(laterStart(folder), Claim::Unreachable);
    // Once they go, the holder hears starts again.
    silent.clear();
    QTRY_COMPARE_WITH_TIMEOUT(laterStart(folder), Claim::Raised, 20000);
}

void TestInstance::holderHearsNoOtherUser()
{
    if (::geteuid() != 0)
        QSKIP("only root can run a program as another user");
    const QString folder = m_dir->path();
    Holder first;
    QSignalSpy raised(&first.instance, &SingleInstance::broughtToFront);
    QCOMPARE(first.instance.claim(folder), Claim::Sole);
    // Let in as if the runtime folder were open to all: the holder itself
    // must turn the other user away.
    QTemporaryDir door(QDir::temp().filePath(QStringLiteral("door-XXXXXX")));
    QVERIFY(door.isValid());
    const QString channel = door.filePath(QStringLiteral("channel"));
    QVERIFY(::link(QFile::encodeName(SingleInstance::serverName(folder)).constData(),
                   QFile::encodeName(channel).constData()) == 0);
    const QFile::Permissions all = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser |
                                   QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(door.path(), all) && QFile::setPermissions(channel, all));

    QCOMPARE(otherUserAsks(channel), 0);
    QCOMPARE(raised.count(), 0);
    QCOMPARE(laterStart(folder), Claim::Raised);
}

void TestInstance::startAsksNoOtherUsersServer()
{
    if (::geteuid() != 0)
        QSKIP("only root can run a program as another user");
    // The folder is held, and the socket a start looks for is another
    // user's, who answers every request as a holder does.
    const QString folder = m_dir->path();
    QLockFile holder(lockPath(folder));
    QVERIFY(holder.tryLock(0));
    const sockaddr_un address = socketAddress(SingleInstance::serverName(folder));
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t other = ::fork();
    if (other == 0) {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
            !becomeNobody() || ::listen(socket, 8) != 0)
            ::_exit(2);
        (void)!::write(ready[1], "r", 1);
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, 20000) != 1)
            ::_exit(0);
        const int caller = ::accept(socket, nullptr, nullptr);
        char request[8];
        const bool asked = ::recv(caller, request, sizeof request, 0) > 0;
        (void)!::send(caller, "done\n", 5, MSG_NOSIGNAL);
        ::_exit(asked ? 1 : 0);
    }
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
    ::close(ready[0]);
    ::close(ready[1]);

    SingleInstance later;
    QCOMPARE(later.claim(folder), Claim::Unreachable);
    int status = 0;
    QCOMPARE(::waitpid(other, &status, 0), other);
    // Connected, but told nothing.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestInstance::claimAfterPrepare_data()
{
    // The folder prepare() takes the lock of early, the one claimed, and
    // whether another program holds the latter at the claim.
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<QString>("claimed");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<Claim>("expected");

    QTest::newRow("free") << "data"
                          << "data"
                          << "none" << Claim::Sole;
    QTest::newRow("held before the start") << "data"
                                           << "data"
                                           << "before" << Claim::Raised;
    QTest::newRow("given up before the claim") << "data"
                                               << "data"
                                               << "gone" << Claim::Sole;
    QTest::newRow("another folder") << "other"
                                    << "data"
                                    << "none" << Claim::Sole;
    QTest::newRow("the folder not there yet") << "missing"
                                              << "data"
                                              << "none" << Claim::Sole;
    QTest::newRow("the folder gone at the claim") << "data"
                                                  << "missing"
                                                  << "none" << Claim::Unguarded;
}

void TestInstance::claimAfterPrepare()
{
    QFETCH(QString, prepared);
    QFETCH(QString, claimed);
    QFETCH(QString, holder);
    QFETCH(Claim, expected);

    for (const char *name : {"data", "other"})
        QVERIFY(QDir(m_dir->path()).mkpath(QString::fromLatin1(name)));
    const QString folder = m_dir->filePath(claimed);
    std::optional<Holder> first;
    if (holder != u"none") {
        first.emplace();
        QCOMPARE(first->instance.claim(folder), Claim::Sole);
    }

    SingleInstance instance;
    instance.prepare(m_dir->filePath(prepared));
    if (holder == u"gone") {
        // Long enough for the lock to be found held.
        QTest::qWait(200);
        first.reset();
    }
    // A holder answers in this thread, so the claim asks from another.
    std::future<Claim> claim = std::async(first ? std::launch::async : std::launch::deferred,
                                          [&instance, &folder] { return instance.claim(folder); });
    while (claim.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        QTest::qWait(10);
    QCOMPARE(claim.get(), expected);
    // Only the folder claimed is held, and by this program when it is Sole.
    const QString other = m_dir->filePath(prepared);
    if (other != folder)
        QVERIFY(!QFileInfo::exists(lockPath(other)));
    if (expected == Claim::Sole) {
        qint64 pid = 0;
        QString host, program;
        QVERIFY(QLockFile(lockPath(folder)).getLockInfo(&pid, &host, &program));
        QCOMPARE(pid, QCoreApplication::applicationPid());
        QVERIFY(QFileInfo::exists(SingleInstance::serverName(folder)));
    } else if (expected == Claim::Unguarded) {
        QVERIFY(!QFileInfo::exists(lockPath(folder)));
    }
}

void TestInstance::socketOnlyWhileHeld()
{
    const QString folder = m_dir->path();
    const QString socket = SingleInstance::serverName(folder);
    {
        Holder first;
        QCOMPARE(first.instance.claim(folder), Claim::Sole);
        const QFileInfo info(socket);
        QVERIFY(info.exists());
        QCOMPARE(info.ownerId(), ::geteuid());
        // Its owner alone may connect, whatever the folder around it allows.
        QCOMPARE(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QVERIFY(!QFileInfo::exists(socket));
    QVERIFY(!QFileInfo::exists(lockPath(folder)));
}

void TestInstance::serverNamePerFolder()
{
    const QString folder = m_dir->filePath(QStringLiteral("data"));
    const QString other = m_dir->filePath(QStringLiteral("other"));
    const QString link = m_dir->filePath(QStringLiteral("link"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(other));
    QVERIFY(QFile::link(folder, link));
    const QString name = SingleInstance::serverName(folder);
    QCOMPARE(SingleInstance::serverName(link), name);
    QCOMPARE(SingleInstance::serverName(folder + QStringLiteral("/../data")), name);
    QVERIFY(SingleInstance::serverName(other) != name);
}

void TestInstance::serverOnlyInAPrivateFolder_data()
{
    // The runtime folder named in XDG_RUNTIME_DIR; the one Qt falls back on
    // in the temporary folder; where the server goes.
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("where");

    QTest::newRow("the user's runtime folder") << "private"
                                               << "free"
                                               << "runtime";
    QTest::newRow("a runtime folder others can enter") << "open"
                                                       << "free"
                                                       << "fallback";
    QTest::newRow("another user's runtime folder") << "foreign"
                                                   << "free"
                                                   << "fallback";
    QTest::newRow("no runtime folder named") << "unset"
                                             << "free"
                                             << "fallback";
    QTest::newRow("the fallback taken by another user") << "unset"
                                                        << "foreign"
                                                        << "none";
    QTest::newRow("the fallback a file") << "unset"
                                         << "file"
                                         << "none";
}

void TestInstance::serverOnlyInAPrivateFolder()
{
    QFETCH(QString, runtime);
    QFETCH(QString, fallback);
    QFETCH(QString, where);
    if ((runtime == u"foreign" || fallback == u"foreign") && ::geteuid() != 0)
        QSKIP("only root can give a folder to another user");

    const EnvironmentKept environment{"XDG_RUNTIME_DIR", "TMPDIR"};
    const QString temp = m_dir->filePath(QStringLiteral("tmp"));
    const QString fallbackFolder = fallbackRuntimeFolder(temp);
    const QString named = m_dir->filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(temp));
    QVERIFY(QDir().mkpath(named));
    qputenv("TMPDIR", QFile::encodeName(temp));
    const auto ownedBy = [](const QString &path, uid_t owner, QFile::Permissions mode) {
        return QFile::setPermissions(path, mode) &&
               ::chown(QFile::encodeName(path).constData(), owner, gid_t(-1)) == 0;
    };
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions open = ownerOnly | QFile::ReadOther | QFile::ExeOther;
    const uid_t nobody = 65534;
    QVERIFY(ownedBy(named, ::geteuid(), runtime == u"open" ? open : ownerOnly));
    if (runtime == u"foreign")
        QVERIFY(ownedBy(named, nobody, ownerOnly));
    if (runtime == u"unset")
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(named));
    if (fallback == u"foreign")
        QVERIFY(QDir().mkpath(fallbackFolder) && ownedBy(fallbackFolder, nobody, ownerOnly));
    if (fallback == u"file")
        QVERIFY(writeAll(fallbackFolder, "not a folder"));

    const QString name = SingleInstance::serverName(m_dir->path());
    if (where == u"none") {
        QCOMPARE(name, QString());
        return;
    }
    const QFileInfo folder(QFileInfo(name).path());
    QCOMPARE(folder.absoluteFilePath(), where == u"runtime" ? named : fallbackFolder);
    QCOMPARE(folder.ownerId(), ::geteuid());
    QCOMPARE(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             ownerOnly);
}

QTEST_MAIN(TestInstance)
#include "tst_instance.moc"
