/*
 * Builds the import preview dialog. The parsed CSV is split into rows for three tables (dishes to
 * add, duplicates and refused lines), a summary sentence counts them, and only the tables with
 * rows are laid out. After the dialog is accepted, duplicateChoice reads the Skip/Replace radio
 * choice. updateImportButton keeps Import enabled only when accepting would change the list.
 */
#include "dishcsv/DishCsvPreview.h"

#include "model/files/NumberText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// previewRows turns this text back into a meal with mealForCsvName to sort by, so the two must
// agree.
QString mealName(int m)
{
    return QString(Meals[size_t(m)].rebuiltRow0);
}

QString amounts(const FoodItem &dish)
{
    // Carbohydrate and protein joined as "carbohydrate / protein", in numberText's form.
    return numberText(dish.Carb) + QStringLiteral(" / ") + numberText(dish.Prot);
}

// The amounts of the meal's dishes named `name`, each different pair once.
QString listAmounts(const QList<FoodItem> &meal, const QString &name)
{
    // The formatted text is compared, so pairs that print alike count once; amounts A, A and B
    // give "A, B".
    QStringList pairs;
    for (const FoodItem &dish : meal) {
        if (dish.Name == name && !pairs.contains(amounts(dish)))
            pairs << amounts(dish);
    }
    return pairs.join(QStringLiteral(", "));
}

QString count(qsizetype n, const QString &one, const QString &many)
{
    // Only n == 1 takes the singular; zero reads as in "0 dishes to add".
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

// A read-only table that a screen reader names and the keyboard reaches.
QTableWidget *makeTable(QWidget *parent, const char *name, const QString &accessibleName,
                        const QStringList &columns)
{
    // The table starts with no rows; fill adds them.
    auto *table = new QTableWidget(0, int(columns.size()), parent);
    table->setObjectName(QLatin1StringView(name));
    table->setAccessibleName(accessibleName);
    table->setHorizontalHeaderLabels(columns);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false); // Tab leaves the table for the next control
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    return table;
}

// Fills `table` with `rows` (at most MaxRows of them), then a row that says
// how many more of `total` there are.
void fill(QTableWidget *table, const QList<QStringList> &rows, const QString &moreOf,
          qsizetype total)
{
    // At most MaxRows rows are shown. When total exceeds that number, one more row, in column 0,
    // says that more are left. For example, were MaxRows 100, 130 dishes would show 100 rows and
    // then "... and 30 more dishes".
    const int shown = int(std::min<qsizetype>(rows.size(), DishCsvPreview::MaxRows));
    const bool more = total > shown;
    table->setRowCount(shown + (more ? 1 : 0));
    for (int r = 0; r < shown; ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    }
    if (more)
        table->setItem(
            shown, 0,
            new QTableWidgetItem(
                QStringLiteral("... and %1 more %2").arg(rows.size() - shown).arg(moreOf)));
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    // The keyboard gets a starting cell without a row being selected.
    if (table->rowCount() > 0)
        table->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate); // nothing picked out
}

QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    // The label's mnemonic moves focus to its buddy table.
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// The rows of the three tables.
struct PreviewRows
{
    QList<QStringList> added;
    QList<QStringList> duplicates;
    QList<QStringList> refused;
};

PreviewRows previewRows(const DishCsv &csv, const DishLists &current)
{
    PreviewRows rows;
    // A duplicate row keeps its file line number and shows the list's amounts beside the file's; a
    // row to add shows the meal, the name and the two amounts.
    for (const ImportedDish &d : csv.dishes) {
        if (d.duplicate)
            rows.duplicates << QStringList{QString::number(d.line), mealName(d.meal), d.dish.Name,
                                           listAmounts(current[size_t(d.meal)], d.dish.Name),
                                           amounts(d.dish)};
        else
            rows.added << QStringList{mealName(d.meal), d.dish.Name, numberText(d.dish.Carb),
                                      numberText(d.dish.Prot)};
    }
    // Meal by meal in popup order; within a meal in the order of the file.
    std::stable_sort(rows.added.begin(), rows.added.end(),
                     [](const QStringList &a, const QStringList &b) {
                         // The sort goes by the meal index recovered from column 0.
                         return mealForCsvName(a[0]) < mealForCsvName(b[0]);
                     });
    // The refused table shows the lines in csv.refused; the count reported comes separately from
    // csv.refusedCount.
    for (const RefusedLine &r : csv.refused)
        rows.refused << QStringList{QString::number(r.line), r.reason};
    return rows;
}

QString summaryText(const DishCsv &csv, const QString &fileName, int added, int duplicates)
{
    // All three counts always appear, zeros included, as in "From "a.csv": 3 dishes to add, 0
    // dishes already in their meals, 1 line refused."
    QStringList summary{
        count(added, QStringLiteral("dish to add"), QStringLiteral("dishes to add")),
        count(duplicates, QStringLiteral("dish already in its meal"),
              QStringLiteral("dishes already in their meals")),
        count(csv.refusedCount, QStringLiteral("line refused"), QStringLiteral("lines refused"))};
    QString text = QStringLiteral("From \"%1\": %2.").arg(fileName, summary.join(u", "));
    // A positive headerLine means a line of the file was taken for the headings, not read as a
    // dish.
    if (csv.headerLine > 0)
        text += QStringLiteral(" Line %1 is taken for the column headings.").arg(csv.headerLine);
    if (csv.windows1252)
        text += QStringLiteral(" The file is not UTF-8, so it was read as Windows-1252, the "
                               "character set older spreadsheets save CSV in: check that its "
                               "accented letters look right.");
    text += QStringLiteral(" Nothing changes until you choose Import.");
    return text;
}

} // namespace

DishCsvPreview::DishCsvPreview(const DishCsv &csv, const DishLists &current,
                               const QString &fileName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportDishes"));
    setWindowTitle(QStringLiteral("Import Dishes"));
    setAccessibleName(QStringLiteral("Import Dishes"));
    resize(640, 560);

    // The counts come from the rows built here and decide both the summary and which parts are
    // laid out.
    const PreviewRows rows = previewRows(csv, current);
    m_added = int(rows.added.size());
    m_duplicates = int(rows.duplicates.size());
    lbSummary = new QLabel(summaryText(csv, fileName, m_added, m_duplicates), this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    lbSummary->setWordWrap(true);
    lbSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The tables and radio buttons must exist before createButtons, which connects rbReplace, and
    // before layOutControls places them.
    createTables(rows.added, rows.duplicates, rows.refused, csv.refusedCount);
    QDialogButtonBox *buttons = createButtons();
    layOutControls(buttons, csv.refusedCount > 0);

    // Every table and radio is in the chain; hidden ones are passed over by Qt's focus.
    setTabOrder(twAdded, twDuplicates);
    setTabOrder(twDuplicates, rbSkip);
    setTabOrder(rbSkip, rbReplace);
    setTabOrder(rbReplace, twRefused);
    setTabOrder(twRefused, pbImport);
    setTabOrder(pbImport, pbCancel);
    // Run once here, so Import's enabled state and the default button are right before the user
    // touches anything.
    updateImportButton();
    pbImport->setFocus();
}

void DishCsvPreview::createTables(const QList<QStringList> &added,
                                  const QList<QStringList> &duplicates,
                                  const QList<QStringList> &refused, qsizetype refusedCount)
{
    // The added and duplicate tables are complete, so their total is their own size; the refused
    // table is given refusedCount.
    twAdded = makeTable(this, "twAdded", QStringLiteral("Dishes to add"),
                        {QStringLiteral("Meal"), QStringLiteral("Name"),
                         QStringLiteral("Carbohydrate"), QStringLiteral("Protein")});
    fill(twAdded, added, QStringLiteral("dishes"), added.size());

    twDuplicates = makeTable(
        this, "twDuplicates", QStringLiteral("Dishes already in their meals"),
        {QStringLiteral("Line"), QStringLiteral("Meal"), QStringLiteral("Name"),
         QStringLiteral("In the list (carbohydrate / protein)"), QStringLiteral("In the file")});
    fill(twDuplicates, duplicates, QStringLiteral("dishes"), duplicates.size());
    rbSkip = new QRadioButton(QStringLiteral("S&kip them: the list keeps its amounts"), this);
    rbSkip->setObjectName(QStringLiteral("rbSkip"));
    rbSkip->setAccessibleName(QStringLiteral("Skip the dishes already in their meals"));
    // Skip starts checked, so accepting without touching the radios keeps the list's amounts.
    rbSkip->setChecked(true);
    rbReplace = new QRadioButton(
        QStringLiteral("&Replace their amounts in the list with the file's"), this);
    rbReplace->setObjectName(QStringLiteral("rbReplace"));
    rbReplace->setAccessibleName(
        QStringLiteral("Replace the amounts of the dishes already in their meals"));

    twRefused = makeTable(this, "twRefused", QStringLiteral("Refused lines"),
                          {QStringLiteral("Line"), QStringLiteral("Reason")});
    fill(twRefused, refused, QStringLiteral("lines"), refusedCount);
}

QDialogButtonBox *DishCsvPreview::createButtons()
{
    auto *buttons = new QDialogButtonBox(this);
    pbImport = buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    pbImport->setObjectName(QStringLiteral("pbImport"));
    pbImport->setAccessibleName(QStringLiteral("Import"));
    pbImport->setAccessibleDescription(
        QStringLiteral("Put the dishes into the current list and save it"));
    // This default is provisional; updateImportButton decides it from the counts.
    pbImport->setDefault(true);
    pbCancel = buttons->addButton(QDialogButtonBox::Cancel);
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    pbCancel->setAccessibleName(QStringLiteral("Cancel"));
    pbCancel->setAccessibleDescription(QStringLiteral("Change nothing"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only rbReplace is connected: the two radios share a parent and so are auto-exclusive, and
    // rbReplace toggles on either choice.
    connect(rbReplace, &QRadioButton::toggled, this, &DishCsvPreview::updateImportButton);
    return buttons;
}

void DishCsvPreview::layOutControls(QDialogButtonBox *buttons, bool anyRefused)
{
    // The stretch factors 3, 2 and 2 share extra height among the tables that are shown.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbSummary);
    // A part with nothing to show is left out, so that the keyboard never
    // stops at an empty table.
    if (m_added > 0) {
        // A part with nothing to show is hidden rather than added, so the keyboard never stops at
        // an empty table.
        layout->addWidget(buddyLabel(QStringLiteral("Dishes to &add:"), twAdded, this));
        layout->addWidget(twAdded, 3);
    } else {
        twAdded->hide();
    }
    if (m_duplicates > 0) {
        layout->addWidget(
            buddyLabel(QStringLiteral("&Dishes whose meal already holds a dish of that name:"),
                       twDuplicates, this));
        layout->addWidget(twDuplicates, 2);
        layout->addWidget(rbSkip);
        layout->addWidget(rbReplace);
    } else {
        twDuplicates->hide();
        rbSkip->hide();
        rbReplace->hide();
    }
    if (anyRefused) {
        layout->addWidget(buddyLabel(QStringLiteral("Re&fused lines:"), twRefused, this));
        layout->addWidget(twRefused, 2);
    } else {
        twRefused->hide();
    }
    layout->addWidget(buttons);
}

DuplicateChoice DishCsvPreview::duplicateChoice() const
{
    // Read after exec returns. It only matters when there are duplicates, since the radios are
    // hidden otherwise.
    return rbReplace->isChecked() ? DuplicateChoice::ReplaceAmounts : DuplicateChoice::Skip;
}

void DishCsvPreview::updateImportButton()
{
    // With nothing to add and the duplicates skipped, Import would change nothing.
    const bool changes = m_added > 0 || (m_duplicates > 0 && rbReplace->isChecked());
    // When Import is disabled, the default moves to Cancel, so Enter closes the dialog without
    // changing anything.
    pbImport->setEnabled(changes);
    pbImport->setDefault(changes);
    pbCancel->setDefault(!changes);
}
