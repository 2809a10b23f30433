/*
 * Keeps the preferences between runs as three text lines. loadPrefsFile checks the path with
 * openRegularFile before readPrefs splits each line on commas; savePrefs hands writePrefs to
 * saveFile, which writes the fields in the order readPrefs expects.
 */
#include "model/files/Prefs.h"

#include "model/files/LineReader.h"
#include "model/files/NumberText.h"
#include "model/files/SafeWrite.h"

#include <QFile>
#include <QIODevice>

#include <cmath>

namespace {
int wholePixels(QStringView field)
{
    // readNumber gives 0 for text that is no number; "12.6" rounds to 13, and anything outside
    // ±1e6 becomes 0 so the int conversion cannot overflow.
    const double value = std::round(readNumber(field));
    if (!(value > -1e6 && value < 1e6))
        return 0;
    return int(value);
}
} // namespace

Prefs readPrefs(QIODevice &device)
{
    // A file that grew past the limit since it was opened reads as far as
    // the limit and no further.
    LineReader reader(device, PrefsByteLimit);
    QString targets;
    QString position;
    QString dietfile;
    // The chain stops at the first readLine that returns false; the lines not reached stay empty.
    reader.readLine(targets) && reader.readLine(position) && reader.readLine(dietfile);

    Prefs prefs;
    const QList<QStringView> targetFields = QStringView(targets).split(u',');
    // value() past the last field gives an empty view, so "25" alone leaves protTarget empty, not
    // "80".
    prefs.carbTarget = targetFields.value(0).toString();
    prefs.protTarget = targetFields.value(1).toString();
    const QList<QStringView> positionFields = QStringView(position).split(u',');
    prefs.left = wholePixels(positionFields.value(0));
    prefs.top = wholePixels(positionFields.value(1));
    prefs.dietfile = dietfile;
    return prefs;
}

std::optional<Prefs> loadPrefsFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!openRegularFile(file, PrefsByteLimit, error))
        return std::nullopt;
    return readPrefs(file);
}

void writePrefs(QIODevice &device, const Prefs &prefs)
{
    const QString text = prefs.carbTarget + u',' + prefs.protTarget + u'\n' +
                         QString::number(prefs.left) + u',' + QString::number(prefs.top) + u'\n' +
                         prefs.dietfile + u'\n';
    device.write(text.toUtf8());
}

bool savePrefs(const QString &path, const Prefs &prefs, QString *error)
{
    return saveFile(
        path, [&](QIODevice &device) { writePrefs(device, prefs); }, error);
}
