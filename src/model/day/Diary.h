#pragma once

#include "model/day/KeptDay.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

// The diary: one kept day per date, each in a file of its own in the folder
// DaysFolderName of the data folder (model/ProgramFiles.h).

using KeptDays = QMap<QDate, KeptDay>;

// The diary's folder in the data folder; empty when there is no data folder.
QString diaryFolder();

struct DiaryContents
{
    KeptDays days;
    // Files that look like kept days (their names are dates) but could not be
    // read as one: damaged, foreign, larger than MaxKeptDayBytes, unreadable.
    // Each is "<file name> (<reason for a person>)".
    QStringList skipped;
};

// Every kept day in `folder`. Names that are not a date are ignored; nothing is
// ever written. A missing folder is an empty diary.
DiaryContents readDiary(const QString &folder);

// The one "Sorry, " message naming the skipped files, which `leftOutOf`
// leaves out; empty when none was.
QString skippedDaysMessage(const QStringList &skipped,
                           const QString &leftOutOf = QStringLiteral("the Days window"));

// The kept day of `date` in `folder`, as far as it can be read.
struct KeptDayRead
{
    std::optional<KeptDay> day;
    // Something is there under the day's name (a file, a link, a folder).
    bool exists = false;
    // Why what is there is no kept day, for a person; empty when it is one or
    // nothing is there.
    QString unreadable;
};
KeptDayRead readKeptDayOf(const QString &folder, const QDate &date);

// What a keep may replace. A file under a day's name that is not a kept day
// (damaged, foreign, a link to a file of the user's) is never written over
// unless the user said so.
enum class KeepMode
{
    KeptDaysOnly,
    ReplaceAnything,
};

// Writes `day` as its date's file in `folder`, creating the folder when it is
// not there. False with the reason in `error` when it cannot, and when the
// day would be larger than the diary reads back (MaxKeptDayBytes).
bool writeKeptDay(const QString &folder, const KeptDay &day, QString *error,
                  KeepMode mode = KeepMode::KeptDaysOnly);

// Removes the kept day of `date` from `folder`. A day that is not there is
// no failure.
bool removeKeptDay(const QString &folder, const QDate &date, QString *error);

// Keeps the planner's day in the diary a few seconds after it changes, so a
// burst of changes is one write, and at once when asked (closing). A failure
// is told once, not once per change, until a keep succeeds again; the day
// stays pending, and the next change or keepNow writes it.
class DayKeeper : public QObject
{
    Q_OBJECT
public:
    explicit DayKeeper(QObject *parent = nullptr);

    // The folder kept into; diaryFolder() unless set (tests).
    void setFolder(const QString &folder) { m_folder = folder; }
    QString folder() const;
    // How long after a change the day is kept.
    void setDelay(int milliseconds) { m_timer.setInterval(milliseconds); }

    // `day` is to be kept: after the delay, or at keepNow.
    void dayChanged(const KeptDay &day);
    // Keeps the pending day now, if there is one. True when nothing is left
    // pending.
    bool keepNow();
    // Keeps `day` at once, in place of anything pending; false with the
    // reason in `error` (told by the caller, not by failed()).
    bool keep(const KeptDay &day, KeepMode mode, QString *error);
    // Drops the pending day: the day shown no longer has one worth keeping.
    void forget();
    bool hasPending() const { return m_pending.has_value(); }

signals:
    // A day was written.
    void kept(const QDate &date);
    // The first failure after a success (or since start): a "Sorry, " message.
    void failed(const QString &message);

private:
    QTimer m_timer;
    QString m_folder;
    std::optional<KeptDay> m_pending;
    bool m_failing = false;
};
