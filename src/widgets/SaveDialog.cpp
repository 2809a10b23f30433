#include "widgets/SaveDialog.h"

#include "model/FileSuffix.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStandardPaths>

namespace {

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

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

QString askSavePath(const QString &title, const QString &suggested, const QString &filter,
                    QLatin1StringView suffix, QWidget *parent, const QString &objectName)
{
    SuffixFileDialog dialog(parent, title, suggested, filter, suffix);
    if (!objectName.isEmpty())
        dialog.setObjectName(objectName);
    // A dialog of the desktop's own would not let the name be completed
    // before it asks about replacing a file.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix.toString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return withSuffix(dialog.selectedFiles().constFirst(), suffix);
}
