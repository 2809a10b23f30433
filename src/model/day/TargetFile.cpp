/*
 * Writes a target plan as tab-separated UTF-8 text, reads it back, and keeps the targets file the
 * program works on. targetPlanBytes puts out a signature line, then for each change a From line, a
 * Standing line, its Set lines and an optional Weekdays line, and then the Date lines. PlanReader
 * checks each later line against the place that order allows and fills two maps. readTargetPlan
 * adds the checks for size, signature, version and UTF-8 around that reader. TargetPlanFile ties
 * all this to a path: load resets and reads, change marks the plan to be written, and save writes
 * only after a change.
 */
#include "model/day/TargetFile.h"

#include "model/day/DayFileFormat.h"
#include "model/files/DataFolder.h"
#include "model/files/LineReader.h"
#include "model/files/NumberText.h"
#include "model/files/ProgramFiles.h"
#include "model/files/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace {

// The first line is this text followed directly by Version; the reader checks the prefix and then
// compares the rest exactly, so "Plendrix targets 12" fails as another version, not as another
// kind of file.
constexpr QLatin1StringView Signature("Plendrix targets ");
constexpr QLatin1StringView Version("1");
constexpr QLatin1StringView FromKey("From");
constexpr QLatin1StringView StandingKey("Standing");
constexpr QLatin1StringView SetKey("Set");
constexpr QLatin1StringView WeekdaysKey("Weekdays");
constexpr QLatin1StringView DateKey("Date");

// "<TAB>at most<TAB>20<TAB>about<TAB>80": the figures and kinds of a set.
QString targetFields(const TargetSet &set)
{
    return u'\t' + targetKindText(set.kinds.carb) + u'\t' + set.figures.carb + u'\t' +
           targetKindText(set.kinds.prot) + u'\t' + set.figures.prot;
}

// Set lines pass an empty date and so have 6 fields (key, name, four target fields); Date lines
// put the date after the key and have 7, which are the counts the reader demands.
QString setLine(QLatin1StringView key, const QString &date, const TargetSet &set)
{
    return key + (date.isEmpty() ? QString() : u'\t' + date) + u'\t' + escapedName(set.name) +
           targetFields(set) + u'\n';
}

// Only the one spelling the file writes.
std::optional<QDate> isoDate(QStringView text)
{
    // The round trip rejects any text that QDate accepts but would write differently, so every
    // date read writes back as the same text.
    const QDate date = QDate::fromString(text.toString(), Qt::ISODate);
    if (!date.isValid() || date.toString(Qt::ISODate) != text)
        return std::nullopt;
    return date;
}

// A set from its name and the four fields after it.
std::optional<TargetSet> setOf(const QList<QStringView> &fields, qsizetype name)
{
    // The caller guarantees at least name + 5 fields: name, carbohydrate kind, carbohydrate
    // amount, protein kind, protein amount.
    const std::optional<QString> unescaped = unescapedName(fields[name]);
    const std::optional<TargetKind> carbKind = targetKindOf(fields[name + 1]);
    const std::optional<TargetKind> protKind = targetKindOf(fields[name + 3]);
    if (!unescaped || !carbKind || !protKind || !isAmountText(fields[name + 2]) ||
        !isAmountText(fields[name + 4]))
        return std::nullopt;
    // The amounts stay the text that was read, checked only by isAmountText, so they write back
    // unchanged.
    return TargetSet{*unescaped,
                     {fields[name + 2].toString(), fields[name + 4].toString()},
                     {*carbKind, *protKind}};
}

// Reads the lines after the first, each in the place the writer puts it.
class PlanReader
{
public:
    // False when the line is not one the file can hold there.
    bool read(const QString &line);
    // False when the file ends where it may not.
    bool finish() const { return !m_needStanding; }
    // Moves the maps out, so it is called once, after finish.
    TargetPlan plan() { return TargetPlan(std::move(m_weeks), std::move(m_own)); }

private:
    bool readFrom(const QList<QStringView> &fields);
    bool readStanding(const QList<QStringView> &fields);
    bool readSet(const QList<QStringView> &fields);
    bool readWeekdays(const QList<QStringView> &fields);
    bool readDate(const QList<QStringView> &fields);

    // Keyed by each From date, which must rise strictly.
    QMap<QDate, TargetWeek> m_weeks;
    // Keyed by each Date line's date; once it holds one, no From, Set or Weekdays line may follow.
    QMap<QDate, TargetSet> m_own;
    // The week the last From line added; null before any From, so a Set or Weekdays line before it
    // fails.
    TargetWeek *m_week = nullptr;
    // Set by a From line, so the very next line must be Standing.
    bool m_needStanding = false;
    // After one blank line, only blank lines may follow.
    bool m_blankSeen = false;
};

bool PlanReader::read(const QString &line)
{
    // Blank lines only at the end, as an editor may leave them.
    if (line.isEmpty()) {
        m_blankSeen = true;
        return true;
    }
    if (m_blankSeen)
        return false;
    const QList<QStringView> fields = QStringView(line).split(u'\t');
    const QStringView key = fields.front();
    // Right after a From only a Standing line is taken; a Standing line anywhere else ends up as
    // false below.
    if (m_needStanding)
        return key == StandingKey && readStanding(fields);
    if (key == FromKey)
        return readFrom(fields);
    if (key == SetKey)
        return readSet(fields);
    if (key == WeekdaysKey)
        return readWeekdays(fields);
    if (key == DateKey)
        return readDate(fields);
    return false;
}

bool PlanReader::readFrom(const QList<QStringView> &fields)
{
    // Exactly two fields. A repeated date fails as well as an earlier one: From 2026-03-02 twice
    // is damaged.
    const std::optional<QDate> from = fields.size() == 2 ? isoDate(fields[1]) : std::nullopt;
    // Changes rise in date, and all come before the dates' own targets.
    if (!from || !m_own.isEmpty() || (!m_weeks.isEmpty() && m_weeks.lastKey() >= *from))
        return false;
    // QMap::insert returns an iterator to the stored week, so m_week points into the map.
    m_week = &m_weeks.insert(*from, TargetWeek()).value();
    m_needStanding = true;
    return true;
}

bool PlanReader::readStanding(const QList<QStringView> &fields)
{
    // Standing needs exactly three fields; with any other count both kinds are nullopt.
    const std::optional<TargetKind> carb =
        fields.size() == 3 ? targetKindOf(fields[1]) : std::nullopt;
    const std::optional<TargetKind> prot =
        fields.size() == 3 ? targetKindOf(fields[2]) : std::nullopt;
    if (!carb || !prot)
        return false;
    m_week->standingKinds = {*carb, *prot};
    m_needStanding = false;
    return true;
}

bool PlanReader::readSet(const QList<QStringView> &fields)
{
    // A Set line belongs to the current week, before that week's Weekdays line and before any Date
    // line.
    if (!m_week || !m_own.isEmpty() || m_week->weekdays || fields.size() != 6)
        return false;
    const std::optional<TargetSet> set = setOf(fields, 1);
    // Each set of a week by a name of its own, as the weekdays name it.
    if (!set || set->name.isEmpty() || m_week->set(set->name))
        return false;
    m_week->sets.append(*set);
    return true;
}

bool PlanReader::readWeekdays(const QList<QStringView> &fields)
{
    // At most one Weekdays line for each week, after its sets; 8 fields are the key and seven
    // names, Monday first.
    if (!m_week || !m_own.isEmpty() || m_week->weekdays || fields.size() != 8)
        return false;
    std::array<QString, 7> names;
    for (size_t d = 0; d < names.size(); ++d) {
        const std::optional<QString> name = unescapedName(fields[qsizetype(d) + 1]);
        // An empty name means the standing targets; any other name must be a set already read for
        // this week.
        if (!name || (!name->isEmpty() && !m_week->set(*name)))
            return false;
        names[d] = *name;
    }
    m_week->weekdays = names;
    return true;
}

bool PlanReader::readDate(const QList<QStringView> &fields)
{
    // A Date line needs no From before it, and setOf does not check its name, so an empty name
    // (figures of its own) is accepted.
    if (fields.size() != 7)
        return false;
    const std::optional<QDate> date = isoDate(fields[1]);
    const std::optional<TargetSet> own = setOf(fields, 2);
    if (!date || !own || (!m_own.isEmpty() && m_own.lastKey() >= *date))
        return false;
    m_own.insert(*date, *own);
    return true;
}

} // namespace

// QMap iterates in key order, so From dates and Date dates come out rising, as the reader
// requires.
QByteArray targetPlanBytes(const TargetPlan &plan)
{
    QString text = Signature + Version + u'\n';
    const QMap<QDate, TargetWeek> &weeks = plan.weeks();
    for (auto it = weeks.cbegin(); it != weeks.cend(); ++it) {
        text += FromKey + u'\t' + it.key().toString(Qt::ISODate) + u'\n' + StandingKey + u'\t' +
                targetKindText(it->standingKinds.carb) + u'\t' +
                targetKindText(it->standingKinds.prot) + u'\n';
        for (const TargetSet &set : it->sets)
            text += setLine(SetKey, {}, set);
        if (it->weekdays) {
            text += WeekdaysKey;
            for (const QString &name : *it->weekdays)
                text += u'\t' + escapedName(name);
            text += u'\n';
        }
    }
    const QMap<QDate, TargetSet> &own = plan.ownTargets();
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        text += setLine(DateKey, it.key().toString(Qt::ISODate), *it);
    return text.toUtf8();
}

std::optional<TargetPlan> readTargetPlan(QIODevice &device, qint64 byteLimit, QString *reason)
{
    // Keeps the reason only when the caller asked for one; either way the result is nothing.
    const auto fail = [&](const QString &why) {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    const auto tooLarge = [&] {
        // The limit is shown in whole KB: MaxTargetFileBytes gives 1048576 / 1024 = 1024.
        return fail(QStringLiteral("it is larger than the %1 KB a targets file may hold")
                        .arg(byteLimit / 1024));
    };
    LineReader reader(device, byteLimit);
    QString line;
    // No first line means either the limit was passed at once or there is no text.
    if (!reader.readLine(line))
        return reader.overLimit() ? tooLarge() : fail(QStringLiteral("it is empty"));
    if (!line.startsWith(Signature))
        return fail(QStringLiteral("it is not a targets file of Plendrix"));
    // What follows the signature on the first line is taken as the version.
    const QStringView version = QStringView(line).sliced(Signature.size());
    if (version != Version)
        return fail(QStringLiteral("it is of another version (%1) than this Plendrix reads (%2)")
                        .arg(version.toString(), Version));
    PlanReader plan;
    int number = 1;
    while (reader.readLine(line)) {
        ++number;
        if (!plan.read(line))
            return fail(QStringLiteral("line %1 is damaged").arg(number));
    }
    // readLine also returns false when the limit stops it, so the loop end alone does not mean the
    // whole file was read.
    if (reader.overLimit())
        return tooLarge();
    // Text that is no UTF-8 would be written back as other bytes.
    if (reader.hadInvalidText())
        return fail(QStringLiteral("it holds bytes that are no UTF-8 text"));
    // A file that ends right after a From line lacks its Standing line.
    if (!plan.finish())
        return fail(QStringLiteral("it ends in the middle of a change"));
    return plan.plan();
}

// An empty path marks the file as the one in the data folder, which findPath then looks up.
TargetPlanFile::TargetPlanFile(const QString &path) : m_path(path), m_inDataFolder(path.isEmpty())
{
    findPath();
}

// Called on construction, load and save, so a data folder set up after construction is still
// found; load and save treat an empty path as no data folder.
void TargetPlanFile::findPath()
{
    if (m_inDataFolder)
        m_path = myLib::programFile(TargetsFileName);
}

TargetPlanFile::State TargetPlanFile::load()
{
    // Every field is reset first, so a failed load leaves an empty plan, and edits that were never
    // saved are dropped.
    findPath();
    m_plan = TargetPlan();
    m_reason.clear();
    m_changed = false;
    m_state = State::None;
    const QFileInfo info(m_path);
    // A missing file gives None, not Unreadable; a symlink whose target is missing goes on and
    // becomes Unreadable when it cannot be opened.
    if (m_path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return m_state;
    QFile file(m_path);
    std::optional<TargetPlan> plan;
    // When opening fails, its reason stays in m_reason and plan stays empty.
    if (openRegularFile(file, MaxTargetFileBytes, &m_reason))
        plan = readTargetPlan(file, MaxTargetFileBytes, &m_reason);
    if (!plan) {
        m_state = State::Unreadable;
        return m_state;
    }
    m_plan = *plan;
    m_state = State::Read;
    return m_state;
}

QString TargetPlanFile::unreadableMessage() const
{
    // Only an unreadable file has a message.
    if (m_state != State::Unreadable)
        return {};
    return QStringLiteral("Sorry, I can't read the targets in \"%1\": %2. Until you change the "
                          "targets, every day follows the targets of the preferences, and the "
                          "file stays as it is.")
        .arg(QFileInfo(m_path).fileName(), m_reason);
}

void TargetPlanFile::change(const std::function<void(TargetPlan &)> &edit)
{
    // Changes only the plan in memory; nothing is written until save.
    edit(m_plan);
    m_changed = true;
}

bool TargetPlanFile::save(QString *error)
{
    // An unchanged plan writes nothing, so an unreadable file keeps its bytes.
    if (!m_changed)
        return true;
    findPath();
    if (m_path.isEmpty()) {
        if (error)
            *error = QStringLiteral("there is no data folder");
        return false;
    }
    // When saveFile fails, m_changed stays true, so a later save tries again.
    const QByteArray bytes = targetPlanBytes(m_plan);
    if (!saveFile(
            m_path, [&](QIODevice &device) { device.write(bytes); }, error))
        return false;
    m_changed = false;
    // After a successful write the file holds this plan, so it counts as read.
    m_state = State::Read;
    m_reason.clear();
    return true;
}
