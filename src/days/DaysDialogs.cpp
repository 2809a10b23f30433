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

QString askCsvPath(const QString &suggested, QWidget *parent, CsvForm *form)
{
    CsvForm chosen = csvFileTypes().constFirst().second;
    const QString path = csvPathHook ? withSuffix(csvPathHook(suggested), QLatin1StringView("csv"))
                                     : askCsvSavePath(QStringLiteral("Export Diary as CSV"),
                                                      suggested, &chosen, parent);
    if (form)
        *form = chosen;
    return path;
}
