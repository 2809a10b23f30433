#include "dishcsv/DishCsvDialogs.h"

#include "model/FileSuffix.h"
#include "widgets/SaveDialog.h"

#include <QFileDialog>

namespace {
CsvPathHook importPathHook;
CsvPathHook exportPathHook;
} // namespace

void setImportPathHook(CsvPathHook hook)
{
    importPathHook = std::move(hook);
}

void setExportPathHook(CsvPathHook hook)
{
    exportPathHook = std::move(hook);
}

QString askImportPath(const QString &folder, QWidget *parent)
{
    if (importPathHook)
        return importPathHook(folder);
    QFileDialog dialog(parent, QStringLiteral("Import Dishes"), folder,
                       QStringLiteral("CSV files (*.csv *.txt *.tsv);;All files (*)"));
    dialog.setObjectName(QStringLiteral("dlgImportFile"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString askExportPath(const QString &suggested, QWidget *parent, CsvForm *form)
{
    CsvForm chosen = csvFileTypes().constFirst().second;
    const QString path = exportPathHook
                             ? withSuffix(exportPathHook(suggested), QLatin1StringView("csv"))
                             : askCsvSavePath(QStringLiteral("Export Dish List"), suggested,
                                              &chosen, parent, QStringLiteral("dlgExportFile"));
    if (form)
        *form = chosen;
    return path;
}
