#include "model/SafeWrite.h"

#include <QSaveFile>

bool saveFile(const QString &path, const std::function<void(QIODevice &)> &write, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    write(file);
    // commit() does not notice when the last buffered bytes fail to reach the
    // disk (a full disk, a size limit) and would put the truncated file in
    // place of the old one; flushing first surfaces that failure.
    if (!file.flush()) {
        if (error)
            *error = file.errorString();
        return false; // the unfinished temporary file goes with `file`
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
