#include "days/DaysDialogs.h"

#include "model/DiaryReport.h"
#include "model/FileSuffix.h"
#include "model/SafeWrite.h"
#include "widgets/Messages.h"
#include "widgets/SaveDialog.h"

#include <QDir>

namespace {
CsvPathHook csvPathHook;
} // namespace

void setCsvPathHook(CsvPathHook hook)
{
    csvPathHook = std::move(hook);
}

QString askCsvPath(const QString &suggested, QWidget *parent)
{
    if (csvPathHook)
        return withSuffix(csvPathHook(suggested), QLatin1StringView("csv"));
    return askSavePath(QStringLiteral("Export Diary as CSV"), suggested,
                       QStringLiteral("CSV files (*.csv)"), QLatin1StringView("csv"), parent);
}

void exportDiaryCsv(const KeptDays &days, QWidget *parent)
{
    const QString path =
        askCsvPath(QDir(documentsFolder()).filePath(QStringLiteral("Plendrix diary.csv")), parent);
    if (path.isEmpty())
        return;
    const QByteArray csv = diaryCsv(days);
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
