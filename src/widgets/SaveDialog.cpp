#include "widgets/SaveDialog.h"

#include "model/files/FileSuffix.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStandardPaths>

namespace {

FileDialogHook fileDialogHook;

// The dialog adds its default suffix only to a name without a dot, so "Plan
// 13.12.2026" and "notes.txt" would be saved as they are.
class SuffixFileDialog : public QFileDialog
{
public:
    SuffixFileDialog(QWidget *parent, const QString &title, const QString &suggested,
                     const QString &filter, QLatin1StringView suffix)
        : QFileDialog(parent, title, suggested, filter), m_suffix(suffix)
    {
    }

    void accept() override
    {
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text() : QString();
        // Quotes are the dialog's way of naming several files; a folder's
        // name opens the folder.
        if (!typed.isEmpty() && !typed.contains(u'"') &&
            !QFileInfo(directory().absoluteFilePath(typed)).isDir() &&
            withSuffix(typed, m_suffix) != typed) {
            // A file chosen in the list would be taken before the typed name.
            for (QAbstractItemView *view : findChildren<QAbstractItemView *>()) {
                if (view->selectionModel())
                    view->selectionModel()->clearSelection();
            }
            edit->setText(withSuffix(typed, m_suffix));
        }
        QFileDialog::accept();
    }

private:
    QLatin1StringView m_suffix;
};

} // namespace

void setFileDialogHook(FileDialogHook hook)
{
    fileDialogHook = std::move(hook);
}

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

namespace {

// The dialog of askSavePath, offering `filters`; `chosen` gets the one chosen.
QString askSavePathOf(const QString &title, const QString &suggested, const QStringList &filters,
                      QLatin1StringView suffix, QWidget *parent, const QString &objectName,
                      QString *chosen = nullptr)
{
    if (fileDialogHook)
        return withSuffix(fileDialogHook(suggested), suffix);
    SuffixFileDialog dialog(parent, title, suggested, filters.join(QStringLiteral(";;")), suffix);
    if (!objectName.isEmpty())
        dialog.setObjectName(objectName);
    // A dialog of the desktop's own would not let the name be completed
    // before it asks about replacing a file.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix.toString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (chosen)
        *chosen = dialog.selectedNameFilter();
    return withSuffix(dialog.selectedFiles().constFirst(), suffix);
}

} // namespace

QString askSavePath(const QString &title, const QString &suggested, const QString &filter,
                    QLatin1StringView suffix, QWidget *parent, const QString &objectName)
{
    return askSavePathOf(title, suggested, {filter}, suffix, parent, objectName);
}

QString askOpenPath(const QString &title, const QString &folder, const QString &filter,
                    QWidget *parent, const QString &objectName)
{
    if (fileDialogHook)
        return fileDialogHook(folder);
    QFileDialog dialog(parent, title, folder, filter);
    if (!objectName.isEmpty())
        dialog.setObjectName(objectName);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QList<std::pair<QString, CsvForm>> csvFileTypes(const QLocale &locale)
{
    const CsvForm own = localeCsvForm(locale);
    if (own == PortableCsv)
        return {{QStringLiteral("CSV files (*.csv)"), PortableCsv}};
    const QString where = QLocale::languageToString(locale.language()) + QStringLiteral(" (") +
                          QLocale::territoryToString(locale.territory()) + u')';
    // A spreadsheet of the user's own locale is the likeliest reader; the
    // portable form is one choice away for other programs and other countries.
    return {
        {QStringLiteral("CSV for %1 spreadsheets: semicolons, decimal commas (*.csv)").arg(where),
         own},
        {QStringLiteral("CSV, portable: commas, decimal points (*.csv)"), PortableCsv}};
}

QString askCsvSavePath(const QString &title, const QString &suggested, CsvForm *form,
                       QWidget *parent, const QString &objectName)
{
    const QList<std::pair<QString, CsvForm>> types = csvFileTypes();
    QStringList filters;
    for (const auto &type : types)
        filters << type.first;
    QString chosen;
    const QString path = askSavePathOf(title, suggested, filters, QLatin1StringView("csv"), parent,
                                       objectName, &chosen);
    *form = types.constFirst().second;
    for (const auto &type : types) {
        if (type.first == chosen)
            *form = type.second;
    }
    return path;
}
