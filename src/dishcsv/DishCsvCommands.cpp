/*
 * Runs the Dishes import and export commands. Import checks that the editor is closed, reads the
 * chosen CSV, marks its duplicates against the current list and shows a preview. If the user
 * accepts, it merges the file into the list by the user's duplicate choice and saves the list
 * once. Export writes the list in the CSV form the user picks in the save dialog.
 */
#include "dishcsv/DishCsvCommands.h"

#include "dishcsv/DishCsvDialogs.h"
#include "dishcsv/DishCsvPreview.h"
#include "model/files/ListFolder.h"
#include "model/files/SafeWrite.h"
#include "model/food/DishCsv.h"
#include "model/list/CurrentList.h"
#include "widgets/Messages.h"
#include "widgets/SaveDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Two meals are equal only if they have the same length and sameDish holds at every position, so a
// reordered meal counts as a change.
bool sameMeal(const QList<FoodItem> &a, const QList<FoodItem> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameDish);
}

} // namespace

void importDishes(CurrentList &list, QWidget *parent)
{
    const QString importing = QStringLiteral("importing dishes");
    // The editor is checked before any dialog, so the user is not asked for a file only to be
    // refused.
    if (refusedWhileEditing(list, importing, parent))
        return;
    const QString path = askImportPath(documentsFolder(), parent);
    if (path.isEmpty())
        return;
    const QString fileName = QFileInfo(path).fileName();
    DishCsv csv = readDishCsvFile(path);
    // A non-empty refusal rejects the whole file; no preview is shown.
    if (!csv.refusal.isEmpty()) {
        sorry(QStringLiteral("Sorry, I can't import dishes from \"%1\": %2.")
                  .arg(fileName, csv.refusal),
              parent);
        return;
    }
    const DishLists current = list.dishes();
    // The duplicate marks are set here, against the same list the preview and importedLists are
    // given.
    markDuplicates(csv, current);
    DishCsvPreview preview(csv, current, fileName, parent);
    if (preview.exec() != QDialog::Accepted)
        return;
    // The preview held the program; the editor cannot have opened since,
    // but the list is never written under it.
    if (refusedWhileEditing(list, importing, parent))
        return;
    const DishLists imported = importedLists(current, csv, preview.duplicateChoice());
    bool changes = false;
    // The check stops at the first meal that differs. When nothing differs, for example when every
    // dish is a skipped duplicate, the file is not rewritten.
    for (int m = 0; m < MealCount; ++m)
        changes = changes || !sameMeal(current[size_t(m)], imported[size_t(m)]);
    if (!changes)
        return;
    // Written as the editor's OK writes the list; when the file cannot be
    // written, neither it nor the list changes.
    QString error;
    if (!list.saveAs(list.dietfile(), imported, &error)) {
        sorry(QStringLiteral("Sorry, the dish list \"%1\" could not be saved: %2. Nothing was "
                             "imported; the list stays as it was.")
                  .arg(list.dietfile(), error),
              parent);
    }
}

void exportDishList(const CurrentList &list, QWidget *parent)
{
    // The suggested file name falls back from the chooser's row text, to the list file's base
    // name, to "Dishes".
    QString name = chooserRowText(list.dietfile());
    if (name.isEmpty())
        name = QFileInfo(list.dietfile()).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("Dishes");
    CsvForm form;
    const QString path =
        askExportPath(QDir(documentsFolder()).filePath(name + ".csv"), parent, &form);
    if (path.isEmpty())
        return;
    const QByteArray csv = dishListCsv(list.dishes(), form);
    QString error;
    if (!saveFile(
            path, [&](QIODevice &device) { device.write(csv); }, &error))
        sorry(QStringLiteral("Sorry, I can't seem to export the dish list to \"%1\": %2")
                  .arg(QFileInfo(path).fileName(), error),
              parent);
}
