#pragma once

#include "model/day/TargetPlan.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

// The targets file (TargetsFileName in the data folder), UTF-8 text, one
// fact a line, its fields parted by TABs:
//
//   Plendrix targets 1                   what the file is, and its version
//   From<TAB>2026-03-02                  what holds from that date on:
//   Standing<TAB>at most<TAB>about       the kinds of the preferences' targets
//   Set<TAB><name><TAB>at most<TAB>20<TAB>about<TAB>80
//                                        each set: kind and amount of its
//                                        carbohydrate, then of its protein
//   Weekdays<TAB><set><TAB>...<TAB><set> each weekday's set, Monday to Sunday
//                                        (empty: the standing targets); no
//                                        such line: the same every day
//   From<TAB>...                         the next change, at a later date
//   Date<TAB>2026-03-14<TAB><name><TAB>about<TAB>100<TAB>about<TAB>80
//                                        a date's own targets, dates rising;
//                                        no name: figures of its own
//
// Dates are ISO, amounts as the dish-list files write one, names escaped as
// model/day/DayFileFormat.h says, so a TAB or line break in one stays in it.
QByteArray targetPlanBytes(const TargetPlan &plan);

// A targets file far larger than any person's plan is no targets file.
inline constexpr qint64 MaxTargetFileBytes = 1024 * 1024;

// The plan the text holds, or nothing, with the reason for a person in
// `reason`, when it is not a targets file, is of a later version, is damaged
// in any way or is longer than `byteLimit` bytes (none when negative).
std::optional<TargetPlan> readTargetPlan(QIODevice &device, qint64 byteLimit, QString *reason);

// The targets file as the program holds it while it runs. A file that cannot
// be read is left as it is: the days follow the preferences' targets until
// the user changes the targets, and only then is it written over.
class TargetPlanFile
{
public:
    enum class State
    {
        None,       // no file: the preferences' targets alone, as on a first run
        Read,       // the plan is the file's
        Unreadable, // the file is kept as it is; the plan is empty
    };

    // The file in the data folder unless `path` is given (tests). The data
    // folder is found when the file is loaded or saved: it is known only once
    // the program has set it up, after the day that owns this was made.
    explicit TargetPlanFile(const QString &path = {});

    QString path() const { return m_path; }
    State load();
    State state() const { return m_state; }
    const TargetPlan &plan() const { return m_plan; }
    // Why the file could not be read, and the one "Sorry, " message for it;
    // both empty unless it is Unreadable.
    QString unreadableReason() const { return m_reason; }
    QString unreadableMessage() const;

    // The user's change of the plan: from now on the file is to be written.
    void change(const std::function<void(TargetPlan &)> &edit);
    bool isChanged() const { return m_changed; }
    // Writes the plan when the user changed it since it was read; otherwise
    // writes nothing, so an unreadable file stays as it is. False with the
    // reason in `error` when the write fails; the plan stays changed.
    bool save(QString *error);

private:
    void findPath();

    QString m_path;
    bool m_inDataFolder = false;
    State m_state = State::None;
    TargetPlan m_plan;
    QString m_reason;
    bool m_changed = false;
};
