#include "model/files/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {

// What is at `path`, links followed, when it is something a person would
// not call a file; an empty text for a regular file or nothing at all.
QString notAFile(const QFileInfo &info)
{
    if (info.isDir())
        return QStringLiteral("it is a folder, not a file");
    if (info.exists() && !info.isFile())
        return QStringLiteral("it is not a regular file (it is a device, a FIFO or a socket)");
    return {};
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 MB = 1024 * 1024;
    if (bytes >= MB && bytes % MB == 0)
        return QStringLiteral("%1 MB").arg(bytes / MB);
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

QString fileErrorReason(const QString &path, int errorNumber, const QString &systemText)
{
    const QFileInfo info(path);
    if (const QString kind = notAFile(info); !kind.isEmpty())
        return kind;
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case ENOENT:
        return QFileInfo(info.absolutePath()).isDir()
                   ? QStringLiteral("it does not exist")
                   : QStringLiteral("the folder it belongs in does not exist");
    case ENOTDIR:
        return QStringLiteral("the folder it belongs in is not a folder");
    case EISDIR:
        return QStringLiteral("it is a folder, not a file");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("the disk is full");
    case EFBIG:
        return QStringLiteral("the file would be larger than the system allows");
    case EROFS:
        return QStringLiteral("the disk can only be read, not written");
    case ENAMETOOLONG:
        return QStringLiteral("its name is too long");
    case ELOOP:
        return QStringLiteral("it is a link that leads round in a circle");
    case EIO:
        return QStringLiteral("the disk reported a fault");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("too many files are open");
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return QStringLiteral("it is in use");
    default:
        break;
    }
    if (!info.exists() && !QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("the folder it belongs in does not exist");
    if (systemText.isEmpty())
        return QStringLiteral("the system did not say why");
    return QStringLiteral("the system says \"%1\"").arg(systemText);
}

QString unsafeSaveTarget(const QString &path)
{
    // QSaveFile writes through a link to the file it names, as a list linked
    // from elsewhere should be; a link to nothing gets a new file.
    return notAFile(QFileInfo(path));
}

bool openRegularFile(QFile &file, qint64 byteLimit, QString *reason)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QFileInfo info(file.fileName());
    if (info.isSymLink() && !info.exists())
        return fail(QStringLiteral("it is a link to a file that does not exist"));
    if (!info.exists())
        return fail(fileErrorReason(file.fileName(), ENOENT, QString()));
    if (const QString kind = notAFile(info); !kind.isEmpty())
        return fail(kind);
    if (info.size() > byteLimit)
        return fail(QStringLiteral("it is larger than %1").arg(sizeText(byteLimit)));
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int errorNumber = errno;
        return fail(fileErrorReason(file.fileName(), errorNumber, file.errorString()));
    }
    return true;
}

bool saveFile(const QString &path, const std::function<void(QIODevice &)> &write, QString *error)
{
    const auto fail = [&](int errorNumber, const QString &systemText) {
        if (error)
            *error = fileErrorReason(path, errorNumber, systemText);
        return false;
    };
    if (const QString unsafe = unsafeSaveTarget(path); !unsafe.isEmpty()) {
        if (error)
            *error = unsafe;
        return false;
    }
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int errorNumber = errno;
        // QSaveFile refuses a file it may not write before the system is asked.
        const QFileInfo info(path);
        if (info.exists() && !info.isWritable())
            return fail(EACCES, file.errorString());
        return fail(errorNumber, file.errorString());
    }
    errno = 0;
    write(file);
    // A failed write is remembered by the file and shows at the flush, after
    // other calls may have changed errno.
    const int writeErrorNumber = file.error() == QFileDevice::NoError ? 0 : errno;
    // commit() does not notice when the last buffered bytes fail to reach the
    // disk (a full disk, a size limit) and would put the truncated file in
    // place of the old one; flushing first surfaces that failure.
    errno = 0;
    if (!file.flush()) {
        const int errorNumber = writeErrorNumber ? writeErrorNumber : errno;
        return fail(errorNumber, file.errorString()); // the temporary file goes with `file`
    }
    errno = 0;
    if (!file.commit()) {
        const int errorNumber = writeErrorNumber ? writeErrorNumber : errno;
        return fail(errorNumber, file.errorString());
    }
    return true;
}

bool makePrivateFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    const QDir parent = info.absoluteDir();
    return QDir().mkpath(parent.absolutePath()) &&
           parent.mkdir(info.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
