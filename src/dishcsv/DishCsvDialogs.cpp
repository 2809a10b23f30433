#include "dishcsv/DishCsvDialogs.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {
CsvPathHook importPathHook;
CsvPathHook exportPathHook;

// The dialog adds its default suffix only to a name without a dot, so "Diet
// 2.0" would be saved as it is. This one makes the name a CSV file's before
// it goes on, so that the question whether to replace an existing file is
// asked about the file that will really be written.
class CsvFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        // Quotes are the dialog's way of naming several files; a folder's
        // name opens the folder.
        if (!typed.isEmpty() && !typed.contains(u'"') &&
            !QFileInfo(directory().absoluteFilePath(typed)).isDir() &&
            withCsvSuffix(typed) != typed) {
            // A file chosen in the list would be taken before the typed name.
            for (QAbstractItemView *view : findChildren<QAbstractItemView *>()) {
                if (view->selectionModel())
                    view->selectionModel()->clearSelection();
            }
            edit->setText(withCsvSuffix(typed));
        }
        QFileDialog::accept();
    }
};

} // namespace

void setImportPathHook(CsvPathHook hook)
{
    importPathHook = std::move(hook);
}

void setExportPathHook(CsvPathHook hook)
{
    exportPathHook = std::move(hook);
}

QString withCsvSuffix(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".csv");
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

QString askExportPath(const QString &suggested, QWidget *parent)
{
    if (exportPathHook)
        return exportPathHook(suggested);
    CsvFileDialog dialog(parent, QStringLiteral("Export Dish List"), suggested,
                         QStringLiteral("CSV files (*.csv)"));
    dialog.setObjectName(QStringLiteral("dlgExportFile"));
    // A dialog of the desktop's own would not let the name be completed
    // before it asks about replacing a file.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
