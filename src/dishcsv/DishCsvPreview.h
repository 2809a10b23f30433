#pragma once

#include "model/food/DishCsv.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Import Dishes": what a CSV file would do to the current list, before
// anything changes. It shows the dishes it would add meal by meal, the ones
// whose meal already holds a dish of that name with the choice to skip them
// or to give the list's dish the file's amounts, and every refused line with
// its number and reason. Import accepts, Cancel and Escape reject; the
// dialog itself changes nothing.
class DishCsvPreview : public QDialog
{
    Q_OBJECT
public:
    // `csv` read from the file named `fileName`, its duplicates marked
    // against `current`.
    DishCsvPreview(const DishCsv &csv, const DishLists &current, const QString &fileName,
                   QWidget *parent = nullptr);

    DuplicateChoice duplicateChoice() const;

    // At most this many rows in a table; a note says how many more there are.
    static constexpr int MaxRows = 2000;

    QLabel *lbSummary = nullptr;
    QTableWidget *twAdded = nullptr;
    QTableWidget *twDuplicates = nullptr;
    QRadioButton *rbSkip = nullptr;
    QRadioButton *rbReplace = nullptr;
    QTableWidget *twRefused = nullptr;
    QPushButton *pbImport = nullptr;
    QPushButton *pbCancel = nullptr;

private:
    // The tables of the dishes to add, of those already in their meals (with
    // the choice what to do with them), and of the refused lines.
    void createTables(const QList<QStringList> &added, const QList<QStringList> &duplicates,
                      const QList<QStringList> &refused, qsizetype refusedCount);
    QDialogButtonBox *createButtons();
    void layOutControls(QDialogButtonBox *buttons, bool anyRefused);
    void updateImportButton();

    int m_added = 0;
    int m_duplicates = 0;
};
