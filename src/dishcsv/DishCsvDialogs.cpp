/*
 * Wraps the shared open and CSV save dialogs with the titles and object names of the CSV commands.
 */
#include "dishcsv/DishCsvDialogs.h"

#include "widgets/SaveDialog.h"

QString askImportPath(const QString &folder, QWidget *parent)
{
    return askOpenPath(QStringLiteral("Import Dishes"), folder,
                       QStringLiteral("CSV files (*.csv *.txt *.tsv);;All files (*)"), parent,
                       QStringLiteral("dlgImportFile"));
}

QString askExportPath(const QString &suggested, QWidget *parent, CsvForm *form)
{
    // The form is read into a local first, so the caller may pass a null `form`.
    CsvForm chosen;
    const QString path = askCsvSavePath(QStringLiteral("Export Dish List"), suggested, &chosen,
                                        parent, QStringLiteral("dlgExportFile"));
    if (form)
        *form = chosen;
    return path;
}
