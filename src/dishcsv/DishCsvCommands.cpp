#include "dishcsv/DishCsvCommands.h"

#include "dishcsv/DishCsvDialogs.h"
#include "dishcsv/DishCsvPreview.h"
#include "lists/DishesCommands.h"
#include "model/CurrentList.h"
#include "model/DataFolder.h"
#include "model/DishCsv.h"
#include "model/ListFolder.h"
#include "model/SafeWrite.h"
#include "widgets/Messages.h"
#include "widgets/SaveDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool sameMeal(const QList<FoodItem> &a, const QList<FoodItem> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameDish);
}

// Puts `imported` into `list`, which holds `current`: a meal whose own dishes
// changed is replaced, the others get their new dishes after their own, so
// the planner keeps every choice it can.
void putIntoList(CurrentList &list, const DishLists &current, const DishLists &imported)
{
    DishLists additions;
    bool anyAddition = false;
    for (int m = 0; m < MealCount; ++m) {
        const QList<FoodItem> &before = current[size_t(m)];
        const QList<FoodItem> &after = imported[size_t(m)];
        if (!sameMeal(before, after.first(before.size()))) {
            list.replaceMeal(m, after);
            continue;
        }
        additions[size_t(m)] = after.sliced(before.size());
        anyAddition = anyAddition || !additions[size_t(m)].isEmpty();
    }
    if (anyAddition)
        list.append(additions);
}

} // namespace

void importDishes(CurrentList &list, QWidget *parent)
{
    const QString importing = QStringLiteral("importing dishes");
    if (refusedWhileEditing(importing, parent))
        return;
    const QString path = askImportPath(documentsFolder(), parent);
    if (path.isEmpty())
        return;
    const QString fileName = QFileInfo(path).fileName();
    DishCsv csv = readDishCsvFile(path);
    if (!csv.refusal.isEmpty()) {
        sorry(QStringLiteral("Sorry, I can't import dishes from \"%1\": %2.")
                  .arg(fileName, csv.refusal),
              parent);
        return;
    }
    const DishLists current = list.dishes();
    markDuplicates(csv, current);
    DishCsvPreview preview(csv, current, fileName, parent);
    if (preview.exec() != QDialog::Accepted)
        return;
    // The preview held the program; the editor cannot have opened since,
    // but the list is never written under it.
    if (refusedWhileEditing(importing, parent))
        return;
    const DishLists imported = importedLists(current, csv, preview.duplicateChoice());
    bool changes = false;
    for (int m = 0; m < MealCount; ++m)
        changes = changes || !sameMeal(current[size_t(m)], imported[size_t(m)]);
    if (!changes)
        return;
    // The file first: when it cannot be written, neither it nor the list
    // changes. It is written as the editor's OK writes the list.
    const QString listPath = myLib::dataFile(list.dietfile);
    QString error = QStringLiteral("it is not a file name in the data folder");
    if (listPath.isEmpty() || !saveDishList(listPath, imported, list.dietfile, &error)) {
        sorry(QStringLiteral("Sorry, the dish list \"%1\" could not be saved: %2. Nothing was "
                             "imported; the list stays as it was.")
                  .arg(list.dietfile, error),
              parent);
        return;
    }
    putIntoList(list, current, imported);
    list.DietFileChanged = false;
}

void exportDishList(const CurrentList &list, QWidget *parent)
{
    QString name = chooserRowText(list.dietfile);
    if (name.isEmpty())
        name = QFileInfo(list.dietfile).completeBaseName();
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
