#include "days/DaysDialogs.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace {
CsvPathHook csvPathHook;

// The dialog adds its default suffix only to a name without a dot ("diary
// 2026.12" stays as it is), so the name is made a CSV file's before the
// dialog asks whether to replace an existing file: the question is then about
// the file that will really be written.
class CsvFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        // Quotes name several files; a folder's name opens the folder.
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

void setCsvPathHook(CsvPathHook hook)
{
    csvPathHook = std::move(hook);
}

QString withCsvSuffix(const QString &path)
{
    if (path.isEmpty() || path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".csv");
}

QString askCsvPath(const QString &suggested, QWidget *parent)
{
    if (csvPathHook)
        return withCsvSuffix(csvPathHook(suggested));
    CsvFileDialog dialog(parent, QStringLiteral("Export Diary as CSV"), suggested,
                         QStringLiteral("CSV files (*.csv)"));
    // A dialog of the desktop's own would not let the name be completed
    // before it asks about replacing a file.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return withCsvSuffix(dialog.selectedFiles().constFirst());
}
