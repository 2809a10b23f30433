#include "days/DaysDialogs.h"

#include "model/FileSuffix.h"
#include "widgets/SaveDialog.h"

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
