// One running Plendrix per data folder: the lock in the folder taken, taken
// over from a program that is gone, or found held; a later start asks the
// holder to come to the front and writes nothing.

#include "app/SingleInstance.h"
#include "model/ProgramFiles.h"

#include "TestFiles.h"

#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QWidget>
#include <QtTest>

#include <future>

using Claim = SingleInstance::Claim;
Q_DECLARE_METATYPE(SingleInstance::Claim)

class TestInstance : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void claim_data();
    void claim();
    void laterStartBringsTheHolderToFront();
    void holderWithoutWindowDoesNotAnswer();
    void serverNamePerFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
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

} // namespace

void TestInstance::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    SingleInstance::setAnswerTimeout(5000);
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

    {
        SingleInstance instance;
        QCOMPARE(instance.claim(folder), expected);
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

    // The later start waits for the answer while this thread's events let
    // the first one give it.
    std::future<Claim> later = std::async(std::launch::async, [folder] {
        SingleInstance second;
        return second.claim(folder);
    });
    QTRY_VERIFY(later.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QCOMPARE(later.get(), Claim::Raised);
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
    std::future<Claim> later = std::async(std::launch::async, [folder] {
        SingleInstance second;
        return second.claim(folder);
    });
    QTRY_VERIFY(later.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    QCOMPARE(later.get(), Claim::Unreachable);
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

QTEST_MAIN(TestInstance)
#include "tst_instance.moc"
