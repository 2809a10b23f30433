#include "SafeWrite.h"

#include <QSaveFile>

bool saveFile(const QString &path, const std::function<void(QIODevice &)> &write,
              QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    write(file);
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
