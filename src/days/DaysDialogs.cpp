/*
 * Exporting the diary asks askCsvSavePath for a path and a CSV form, turns the days into bytes
 * with diaryCsv, and passes them to saveFile, telling the user its error. The folder overload
 * reads the diary first and names the day files it skipped.
 */
#include "days/DaysDialogs.h"

#include "model/day/DiaryReport.h"
#include "model/files/SafeWrite.h"
#include "widgets/Messages.h"
#include "widgets/SaveDialog.h"

#include <QDir>

QString askCsvPath(const QString &suggested, QWidget *parent, CsvForm *form)
{
    // chosen is always filled, so callers may pass a null form.
    CsvForm chosen;
    const QString path =
        askCsvSavePath(QStringLiteral("Export Diary as CSV"), suggested, &chosen, parent);
    if (form)
        *form = chosen;
    return path;
}

void exportDiaryCsv(const KeptDays &days, QWidget *parent)
{
    CsvForm form;
    const QString path = askCsvPath(
        QDir(documentsFolder()).filePath(QStringLiteral("Plendrix diary.csv")), parent, &form);
    if (path.isEmpty())
        return;
    const QByteArray csv = diaryCsv(days, form);
    QString error;
    if (!saveFile(
            path, [&](QIODevice &device) { device.write(csv); }, &error))
        sorry(QStringLiteral("Sorry, I can't seem to export the diary: ") + error, parent);
}

void exportDiaryCsv(const QString &folder, QWidget *parent)
{
    const DiaryContents diary = readDiary(folder);
    if (!diary.skipped.isEmpty())
        sorry(skippedDaysMessage(diary.skipped, QStringLiteral("the export")), parent);
    exportDiaryCsv(diary.days, parent);
}
