#include "model/day/Diary.h"

#include "model/files/DataFolder.h"
#include "model/files/ProgramFiles.h"
#include "model/files/SafeWrite.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A burst of choices (a plan used fills six meals) is one write.
constexpr int KeepDelayMilliseconds = 3000;

// The bytes of the regular file at `path` of at most MaxKeptDayBytes, with
// one open and one status call: opening without waiting makes a FIFO safe to
// open, and what it is is asked of the open file. Nothing for anything else,
// whatever the reason; the Days window opens over thousands of these.
std::optional<QByteArray> regularFileBytes(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status = {};
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > MaxKeptDayBytes ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.read(MaxKeptDayBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxKeptDayBytes)
        return std::nullopt;
    return bytes;
}

} // namespace

QString diaryFolder()
{
    return myLib::programFile(DaysFolderName);
}

DiaryContents readDiary(const QString &folder)
{
    DiaryContents diary;
    if (folder.isEmpty())
        return diary;
    const QDir dir(folder);
    // Anything named for a date is meant as a day: what cannot be one is named.
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QDate date = keptDayFileDate(name);
        if (!date.isValid())
            continue;
        const QString path = dir.filePath(name);
        std::optional<QByteArray> bytes = regularFileBytes(path);
        if (!bytes) {
            // Only a file that is not one of ours gets here: the slower way
            // finds the words for why.
            QFile file(path);
            QString reason;
            if (!openRegularFile(file, MaxKeptDayBytes, &reason)) {
                diary.skipped << QStringLiteral("%1 (%2)").arg(name, reason);
                continue;
            }
            bytes = file.read(MaxKeptDayBytes + 1);
        }
        QBuffer buffer(&*bytes);
        buffer.open(QIODevice::ReadOnly);
        const std::optional<KeptDay> day = readKeptDay(buffer, MaxKeptDayBytes, date);
        if (!day) {
            diary.skipped << QStringLiteral("%1 (%2)").arg(
                name, QStringLiteral("it is damaged or not a day kept by Plendrix"));
            continue;
        }
        diary.days.insert(date, *day);
    }
    return diary;
}

QString skippedDaysMessage(const QStringList &skipped, const QString &leftOutOf)
{
    if (skipped.isEmpty())
        return {};
    return QStringLiteral("Sorry, I can't read %1 of the kept days, so %2 leaves %3 out: %4. The "
                          "files stay as they are.")
        .arg(skipped.size() == 1 ? QStringLiteral("one") : QString::number(skipped.size()),
             leftOutOf, skipped.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"),
             skipped.join(QStringLiteral("; ")));
}

KeptDayRead readKeptDayOf(const QString &folder, const QDate &date)
{
    KeptDayRead read;
    // Without a data folder there is no diary, and a relative path would read
    // from wherever the program was started.
    if (folder.isEmpty() || !date.isValid())
        return read;
    const QString path = QDir(folder).filePath(keptDayFileName(date));
    const QFileInfo info(path);
    read.exists = info.exists() || info.isSymLink();
    if (!read.exists)
        return read;
    if (info.isSymLink()) {
        read.unreadable = QStringLiteral("it is a link, not a day kept by Plendrix");
        return read;
    }
    QFile file(path);
    if (!openRegularFile(file, MaxKeptDayBytes, &read.unreadable))
        return read;
    read.day = readKeptDay(file, MaxKeptDayBytes, date);
    if (!read.day)
        read.unreadable = QStringLiteral("it is damaged or not a day kept by Plendrix");
    return read;
}

namespace {

// Why the diary's folder cannot hold a day, or nothing when it can (it may
// still have to be made).
QString folderFault(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("\"%1\" in the data folder is a link to \"%2\", which is not there")
            .arg(info.fileName(), info.symLinkTarget());
    if (info.exists() && !info.isDir())
        return QStringLiteral("\"%1\" in the data folder is not a folder").arg(info.fileName());
    return {};
}

} // namespace

bool writeKeptDay(const QString &folder, const KeptDay &day, QString *error, KeepMode mode)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (folder.isEmpty())
        return fail(QStringLiteral("there is no data folder"));
    const QByteArray bytes = keptDayBytes(day);
    // The diary reads no day larger than this back.
    if (bytes.size() > MaxKeptDayBytes)
        return fail(QStringLiteral("the day would take %1 KB, and the diary holds no day over "
                                   "%2 KB (a dish's name is far too long)")
                        .arg((bytes.size() + 1023) / 1024)
                        .arg(MaxKeptDayBytes / 1024));
    if (const QString fault = folderFault(folder); !fault.isEmpty())
        return fail(fault);
    errno = 0;
    // Health data: a diary made here is the user's alone.
    if (!QFileInfo::exists(folder) && !makePrivateFolder(folder))
        return fail(fileErrorReason(folder, errno, QString()));
    const QString path = QDir(folder).filePath(keptDayFileName(day.date));
    const KeptDayRead there = readKeptDayOf(folder, day.date);
    // A keep of what is there already writes nothing.
    if (there.day && keptDayBytes(*there.day) == bytes)
        return true;
    if (there.exists && !there.day) {
        if (mode == KeepMode::KeptDaysOnly)
            return fail(QStringLiteral("\"%1\" is there already and %2, so I leave it as it is")
                            .arg(keptDayFileName(day.date), there.unreadable));
        // Replaced as a file of its own: never through a link to the user's
        // file.
        if (QFileInfo(path).isSymLink() && !QFile::remove(path))
            return fail(fileErrorReason(path, errno, QString()));
    }
    return saveFile(
        path, [&](QIODevice &device) { device.write(bytes); }, error);
}

bool removeKeptDay(const QString &folder, const QDate &date, QString *error)
{
    const QString path = QDir(folder).filePath(keptDayFileName(date));
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(path);
    errno = 0;
    if (file.remove())
        return true;
    const int errorNumber = errno;
    if (error)
        *error = fileErrorReason(path, errorNumber, file.errorString());
    return false;
}

DayKeeper::DayKeeper(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(KeepDelayMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &DayKeeper::keepNow);
}

QString DayKeeper::folder() const
{
    return m_folder.isEmpty() ? diaryFolder() : m_folder;
}

void DayKeeper::dayChanged(const KeptDay &day)
{
    m_pending = day;
    m_timer.start();
}

void DayKeeper::forget()
{
    m_timer.stop();
    m_pending.reset();
}

bool DayKeeper::keep(const KeptDay &day, KeepMode mode, QString *error)
{
    if (!writeKeptDay(folder(), day, error, mode))
        return false;
    forget();
    m_failing = false;
    emit kept(day.date);
    return true;
}

bool DayKeeper::keepNow()
{
    m_timer.stop();
    if (!m_pending)
        return true;
    QString error;
    if (!writeKeptDay(folder(), *m_pending, &error)) {
        if (!m_failing) {
            m_failing = true;
            emit failed(QStringLiteral("Sorry, I can't keep the day of %1 in the diary: %2. "
                                       "The day stays in the planner, and I will try again "
                                       "when it changes and when Plendrix closes.")
                            .arg(m_pending->date.toString(Qt::ISODate), error));
        }
        return false;
    }
    const QDate date = m_pending->date;
    m_pending.reset();
    m_failing = false;
    emit kept(date);
    return true;
}
