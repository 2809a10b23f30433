#include "days/KeepDayAs.h"

#include "days/DateEntry.h"
#include "model/Diary.h"
#include "model/SafeWrite.h"
#include "widgets/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

KeepDateHook &keepDateHook()
{
    static KeepDateHook hook;
    return hook;
}

std::optional<QDate> askDate(const QDate &proposed, QWidget *parent)
{
    if (keepDateHook())
        return keepDateHook()(proposed);
    return askKeepDate(proposed, parent);
}

// The day kept for `date`, when one is there and can be read.
std::optional<KeptDay> keptDayOn(const QDate &date)
{
    QFile file(QDir(diaryFolder()).filePath(keptDayFileName(date)));
    if (!openRegularFile(file, MaxKeptDayBytes, nullptr))
        return std::nullopt;
    return readKeptDay(file, MaxKeptDayBytes, date);
}

} // namespace

void setKeepDateHook(KeepDateHook hook)
{
    keepDateHook() = std::move(hook);
}

std::optional<QDate> askKeepDayAs(const KeptDay &shown, QWidget *parent)
{
    const std::optional<QDate> date = askDate(shown.date.addDays(1), parent);
    if (!date || !date->isValid() || *date == shown.date || !shown.hasDish())
        return date;
    KeptDay moved = shown;
    moved.date = *date;
    const QString dateText = date->toString(Qt::ISODate);
    // An unreadable file there is replaced only when the user says so too.
    const QFileInfo existing(QDir(diaryFolder()).filePath(keptDayFileName(*date)));
    const std::optional<KeptDay> kept = keptDayOn(*date);
    if ((kept && *kept != moved) || (!kept && existing.exists()))
        if (!askYesNo(QStringLiteral("Replace the day kept for %1?").arg(dateText),
                      QStringLiteral("A day is kept for %1 already. Keeping the day shown as "
                                     "that date replaces it.")
                          .arg(dateText),
                      parent))
            return std::nullopt;
    return date;
}
