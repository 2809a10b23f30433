/*
 * Builds one dish from rows of the food table and appends it to a chosen meal of the current list,
 * saving the list file. The table is read once into a file-scope shared pointer and handed to each
 * new window, which keeps its own reference in m_tableHeld, so a later setTablePath does not take
 * the table from an open window. Typing a search refills the found foods; adding one appends a
 * RecipeRow of food index, count and measure to m_rows, and every change of amount, unit or
 * counting is redrawn through showRow and showDish. m_showing is set while the window itself fills
 * the amount and unit controls, so that filling does not write back into the row. Add to List
 * checks the editor state, the rows, their amounts, the name and the dietfile before saving, then
 * empties the dish for the next one.
 */
#include "foodtable/frmFoodTable.h"

#include "model/files/DataFolder.h"
#include "model/files/NumberText.h"
#include "model/list/CurrentList.h"
#include "widgets/DesignPalette.h"
#include "widgets/Messages.h"
#include "widgets/PlaceControl.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>

namespace {
// Empty means the installed table; only setTablePath changes it.
QString s_tablePath;
// The table read the first time the window opened, kept for the next time.
std::shared_ptr<const FoodTable> s_table;

// More would not be looked through; a longer query narrows them.
constexpr int ShownFoods = 200;
// Each found item keeps its food's index in the table under this role, read back by
// pbAddRow_Action.
constexpr int FoodRole = Qt::UserRole;
// A new row starts at 100 with measure -1, which is grams, so its figures equal the per-100 g
// figures shown among the foods found.
constexpr double GramsWhenAdded = 100.0;

// Column indexes of twRecipe; they must follow the order of the header labels set in
// createRecipePane.
enum RecipeColumn
{
    FoodColumn,
    AmountColumn,
    CarbColumn,
    ProtColumn
};

// The foods found, each with its figures per 100 g to compare them by.
enum FoundColumn
{
    FoundFoodColumn,
    FoundCarbColumn,
    FoundFibreColumn,
    FoundProtColumn
};

// Shown where the table gives no fibre figure.
constexpr QStringView NoFigure(u"\u2013");

// An empty s_tablePath falls back to the installed path, so setTablePath with an empty text
// restores it.
QString tablePath()
{
    return s_tablePath.isEmpty() ? FoodTable::installedPath() : s_tablePath;
}

// Why `name` cannot be a dish's name, or an empty text when it can. A line
// break or TAB would break the lines of the list file.
QString brokenDishName(const QString &name)
{
    // The caller passes a trimmed name, so a name of spaces only arrives empty and is refused
    // here.
    if (name.trimmed().isEmpty())
        return QStringLiteral("the dish has no name");
    // Every character is checked: codes below 0x20 (TAB, line feed and carriage return among
    // them), DEL 0x7f, and the Unicode line and paragraph separators.
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x7f))
            return QStringLiteral(
                "its name holds a line break, a TAB or another control character");
    }
    // An empty text means the name can be used.
    return {};
}

// Amounts as the program shows them everywhere else ("60", "1.5", never
// "60.00" or "1,5"), typed with either decimal mark in any locale: a comma
// is never taken for a group separator, which made "1,5" fifteen grams.
class AmountBox : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    // What is typed, before it is a value: an emptied box is no amount.
    QLineEdit *editor() const { return lineEdit(); }

protected:
    // The text is classed by typedNumber at the box's decimals; only a whole number is then read
    // and held against the maximum, so a figure above 100000 is refused as it is typed.
    QValidator::State validate(QString &input, int &) const override
    {
        switch (typedNumber(input, decimals())) {
        case TypedNumber::Invalid:
            return QValidator::Invalid;
        case TypedNumber::Unfinished:
            return QValidator::Intermediate;
        case TypedNumber::Number:
            break;
        }
        // readNumber is the same reader valueFromText uses, so what is accepted here is the value
        // the box then holds.
        return readNumber(input) <= maximum() ? QValidator::Acceptable : QValidator::Invalid;
    }
    void fixup(QString &input) const override { typedNumber(input, decimals()); }
    double valueFromText(const QString &text) const override { return readNumber(text); }
    QString textFromValue(double value) const override { return decimalText(value, decimals()); }
};

// The design's grey highlight of a list without the focus is too faint
// under white text: a pale one under black keeps the selected row readable.
void readableUnfocusedSelection(QWidget *window)
{
    // Only the Inactive group is changed, so the focused highlight stays as the design has it; the
    // child lists take the window's palette.
    QPalette palette = window->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(197, 220, 240));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    window->setPalette(palette);
}

// The spoken text is given both to screen readers and as the tooltip, so a short header such as
// "Carb" has its unit explained either way.
void setHeader(QTreeWidget *view, int column, const QString &text, const QString &spoken)
{
    view->headerItem()->setText(column, text);
    view->headerItem()->setData(column, Qt::AccessibleTextRole, spoken);
    view->headerItem()->setToolTip(column, spoken);
}

// The buddy makes the label's & shortcut move the focus to its control.
QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}
} // namespace

// The lambda is given to shown() and builds a window only once the table is at hand. A failed load
// leaves s_table null, so the next call tries the file again instead of remembering the failure.
frmFoodTable *frmFoodTable::instance(CurrentList &list, QWidget *owner)
{
    return shown([&]() -> frmFoodTable * {
        if (!s_table) {
            QString reason;
            std::optional<FoodTable> table = FoodTable::load(tablePath(), &reason);
            if (!table) {
                sorry(QStringLiteral("Sorry, the food table can't be opened: %1. Dishes can "
                                     "still be added in the dish list editor.")
                          .arg(reason),
                      owner);
                // Returning null opens no window; the message has already been shown to the user.
                return nullptr;
            }
            // From here on every window is given this same const table until setTablePath resets
            // it.
            s_table = std::make_shared<const FoodTable>(std::move(*table));
        }
        return new frmFoodTable(list, s_table, owner);
    });
}

// Resetting s_table makes the next window read the new path; a window already open still holds the
// old table through its own shared pointer.
void frmFoodTable::setTablePath(const QString &path)
{
    s_tablePath = path;
    s_table.reset();
}

// m_tableHeld is declared before m_table, so it is set first and m_table can be bound to the table
// it points at.
frmFoodTable::frmFoodTable(CurrentList &list, std::shared_ptr<const FoodTable> table,
                           QWidget *owner)
    : QWidget(owner, Qt::Window), m_list(list), m_tableHeld(std::move(table)), m_table(*m_tableHeld)
{
    setObjectName(QStringLiteral("frmFoodTable"));
    // Closing destroys the window, so the next instance() builds a new one with empty rows.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("New Dish from Food Table"));
    keepDesignColours(this);
    readableUnfocusedSelection(this);
    createControls();
    resize(minimumSizeHint().expandedTo(QSize(640, 560)));
    // With no rows yet, showDish disables the amount, unit and remove controls through rowSelected
    // and disables Add to List; searchChanged then fills the found list and its prompt for the
    // empty search.
    showDish();
    searchChanged();
    efSearch->setFocus();
}

void frmFoodTable::createControls()
{
    // The buddy labels are made with the layout, after every control, so that
    // a screen reader meets the controls in the order they are made here.
    createSearchPane();
    createRecipePane();
    createDishPane();
    layOutControls();
    // The tab order is set explicitly, running through the panes from top to bottom.
    setTabChain({cbMeal, efSearch, twFoods, pbAddRow, twRecipe, sbAmount, cbUnit, pbRemoveRow,
                 rbNet, rbTotal, efName, pbAddToList, pbClose});
}

// The meal, the search and the foods it finds.
void frmFoodTable::createSearchPane()
{
    cbMeal = placeControl(new QComboBox(this), "cbMeal", {}, QStringLiteral("Meal"),
                          QStringLiteral("The meal of the current list the dish is added to"));
    // One item per entry of Meals in their order; pbAddToList_Action uses the combo's index as the
    // meal's index into the list's dishes.
    for (const MealInfo &meal : Meals)
        cbMeal->addItem(meal.initialRow0);

    efSearch = placeControl(new QLineEdit(this), "efSearch", {}, QStringLiteral("Search foods"),
                            QStringLiteral("Words of the food's name, in any order"));
    efSearch->setPlaceholderText(QStringLiteral("almonds, egg raw, spinach..."));
    efSearch->setClearButtonEnabled(true);
    // Every keystroke runs the search again and refills the found list.
    connect(efSearch, &QLineEdit::textChanged, this, &frmFoodTable::searchChanged);
    // Return takes the best match, the one selected.
    connect(efSearch, &QLineEdit::returnPressed, this, &frmFoodTable::pbAddRow_Action);

    twFoods = placeControl(new QTreeWidget(this), "twFoods", {}, QStringLiteral("Foods found"),
                           QStringLiteral("Press Return, or double-click, to add the food"));
    twFoods->setRootIsDecorated(false);
    twFoods->setUniformRowHeights(true);
    twFoods->setAllColumnsShowFocus(true);
    setHeader(twFoods, FoundFoodColumn, QStringLiteral("Food (grams per 100 g)"),
              QStringLiteral("Food"));
    setHeader(twFoods, FoundCarbColumn, QStringLiteral("Carb"),
              QStringLiteral("Carbohydrate, grams per 100 g"));
    setHeader(twFoods, FoundFibreColumn, QStringLiteral("Fibre"),
              QStringLiteral("Fibre, grams per 100 g"));
    setHeader(twFoods, FoundProtColumn, QStringLiteral("Protein"),
              QStringLiteral("Protein, grams per 100 g"));
    // Only the food's name stretches; the figure columns take just the width of their contents.
    twFoods->header()->setStretchLastSection(false);
    twFoods->header()->setSectionResizeMode(FoundFoodColumn, QHeaderView::Stretch);
    for (int column : {FoundCarbColumn, FoundFibreColumn, FoundProtColumn})
        twFoods->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Activating a found food (double-click or Return) adds it, the same as the button.
    connect(twFoods, &QTreeWidget::itemActivated, this, &frmFoodTable::pbAddRow_Action);
    stFound = placeControl(new QLabel(this), "stFound", {}, QStringLiteral("Foods found"));
    pbAddRow = placeControl(new QPushButton(QStringLiteral("&Add to dish"), this), "pbAddRow", {},
                            QStringLiteral("Add food to dish"),
                            QStringLiteral("The selected food becomes a row of the dish"));
    connect(pbAddRow, &QPushButton::clicked, this, &frmFoodTable::pbAddRow_Action);
}

// The foods of the dish, the amount of the one selected, and how carbs count.
void frmFoodTable::createRecipePane()
{
    twRecipe =
        placeControl(new QTreeWidget(this), "twRecipe", {}, QStringLiteral("Foods of the dish"),
                     QStringLiteral("Each food of the dish with its amount"));
    twRecipe->setRootIsDecorated(false);
    twRecipe->setAllColumnsShowFocus(true);
    twRecipe->setHeaderLabels({QStringLiteral("Food"), QStringLiteral("Amount"),
                               QStringLiteral("Carb"), QStringLiteral("Protein")});
    twRecipe->header()->setStretchLastSection(false);
    twRecipe->header()->setSectionResizeMode(FoodColumn, QHeaderView::Stretch);
    for (int column : {AmountColumn, CarbColumn, ProtColumn})
        twRecipe->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Changing the selected dish row refills the amount and unit controls from that row through
    // rowSelected.
    connect(twRecipe, &QTreeWidget::currentItemChanged, this, &frmFoodTable::rowSelected);

    // The AmountBox is kept as `amount` to reach its line edit below; sbAmount only knows it as a
    // QDoubleSpinBox.
    auto *amount = placeControl(new AmountBox(this), "sbAmount", {},
                                QStringLiteral("Amount of the selected food"),
                                QStringLiteral("Grams, or how many of the measure"));
    sbAmount = amount;
    sbAmount->setRange(0.0, 100000.0);
    sbAmount->setDecimals(2);
    sbAmount->setGroupSeparatorShown(false);
    sbAmount->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // Typed, stepped or set, and as it is left: an emptied box is no amount
    // until it is left, when it gets back what it held.
    connect(sbAmount, &QDoubleSpinBox::valueChanged, this, &frmFoodTable::amountChanged);
    // An emptied box does not change the value, so valueChanged stays silent; this signal lets
    // amountChanged see the box without acceptable input and set the row's count to 0.
    connect(amount->editor(), &QLineEdit::textChanged, this, &frmFoodTable::amountChanged);
    // Once the box is left, CorrectToPreviousValue puts back the last value, and this call copies
    // it into the row again.
    connect(sbAmount, &QDoubleSpinBox::editingFinished, this, &frmFoodTable::amountChanged);
    cbUnit = placeControl(new QComboBox(this), "cbUnit", {}, QStringLiteral("Unit of the amount"),
                          QStringLiteral("Grams, or one of the food's household measures"));
    connect(cbUnit, &QComboBox::currentIndexChanged, this, &frmFoodTable::unitChanged);
    pbRemoveRow = placeControl(new QPushButton(QStringLiteral("&Remove food"), this), "pbRemoveRow",
                               {}, QStringLiteral("Remove food from dish"));
    connect(pbRemoveRow, &QPushButton::clicked, this, &frmFoodTable::pbRemoveRow_Action);

    rbNet = placeControl(new QRadioButton(QStringLiteral("&Net carbohydrate (less fibre)"), this),
                         "rbNet", {}, QStringLiteral("Net carbohydrate, total less fibre"));
    rbTotal = placeControl(new QRadioButton(QStringLiteral("&Total carbohydrate"), this), "rbTotal",
                           {}, QStringLiteral("Total carbohydrate"));
    // The group is exclusive, so one button's toggled signal covers both; connecting only rbNet
    // calls countingChanged once per switch.
    auto *counting = new QButtonGroup(this);
    counting->addButton(rbNet);
    counting->addButton(rbTotal);
    (readCountsNet() ? rbNet : rbTotal)->setChecked(true);
    connect(rbNet, &QRadioButton::toggled, this, &frmFoodTable::countingChanged);
}

// The dish's name and figures, and what is done with it.
void frmFoodTable::createDishPane()
{
    efName = placeControl(new QLineEdit(this), "efName", {}, QStringLiteral("Name of the dish"),
                          QStringLiteral("As the dish will be named in the list"));
    // textEdited comes only from the user's typing, not from showDish's setText, so a proposed
    // name never counts as the user's own.
    connect(efName, &QLineEdit::textEdited, this, [this] { m_ownName = true; });
    stFigures = placeControl(new QLabel(this), "stFigures", {}, QStringLiteral("Dish figures"));
    stFigures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stFigures->setWordWrap(true);
    stStatus = placeControl(new QLabel(this), "stStatus", {}, QStringLiteral("Last dish added"));
    stStatus->setWordWrap(true);
    // Ignoring the width hint keeps a long status message from widening the window; it wraps
    // instead.
    stStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    pbAddToList = placeControl(new QPushButton(QStringLiteral("Add to &List"), this), "pbAddToList",
                               {}, QStringLiteral("Add to List"));
    pbAddToList->setAccessibleDescription(
        QStringLiteral("Add the dish at the end of the meal and save the list"));
    connect(pbAddToList, &QPushButton::clicked, this, &frmFoodTable::pbAddToList_Action);
    pbClose = placeControl(new QPushButton(QStringLiteral("Close"), this), "pbClose", {},
                           QStringLiteral("Close"));
    pbClose->setAccessibleDescription(QStringLiteral("Close this window"));
    // close() goes through WA_DeleteOnClose, ending this window.
    connect(pbClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmFoodTable::layOutControls()
{
    auto *grid = new QGridLayout;
    grid->addWidget(buddyLabel(QStringLiteral("&Meal:"), cbMeal, this), 0, 0);
    grid->addWidget(cbMeal, 0, 1, Qt::AlignLeft);
    grid->addWidget(buddyLabel(QStringLiteral("&Search:"), efSearch, this), 1, 0);
    grid->addWidget(efSearch, 1, 1);
    grid->addWidget(buddyLabel(QStringLiteral("F&oods:"), twFoods, this), 2, 0, Qt::AlignTop);
    grid->addWidget(twFoods, 2, 1);
    auto *foundRow = new QHBoxLayout;
    foundRow->addWidget(stFound, 1);
    foundRow->addWidget(pbAddRow);
    grid->addLayout(foundRow, 3, 1);
    grid->addWidget(buddyLabel(QStringLiteral("Dis&h:"), twRecipe, this), 4, 0, Qt::AlignTop);
    grid->addWidget(twRecipe, 4, 1);
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(buddyLabel(QStringLiteral("Amo&unt:"), sbAmount, this));
    amountRow->addWidget(sbAmount);
    amountRow->addWidget(cbUnit, 1);
    amountRow->addWidget(pbRemoveRow);
    grid->addLayout(amountRow, 5, 1);
    auto *countingRow = new QHBoxLayout;
    countingRow->addWidget(rbNet);
    countingRow->addWidget(rbTotal);
    countingRow->addStretch();
    grid->addLayout(countingRow, 6, 1);
    grid->addWidget(buddyLabel(QStringLiteral("Dish nam&e:"), efName, this), 7, 0);
    grid->addWidget(efName, 7, 1);
    grid->addWidget(stFigures, 8, 1);
    // Spare height goes to the found foods and the dish rows, 3 to 2.
    grid->setRowStretch(2, 3);
    grid->setRowStretch(4, 2);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(stStatus, 1);
    buttons->addWidget(pbAddToList);
    buttons->addWidget(pbClose);
    // Giving `this` installs the column as the window's layout, holding the grid and the button
    // row.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 12);
    column->addLayout(grid, 1);
    column->addLayout(buttons);
}

void frmFoodTable::searchChanged()
{
    // search returns indexes into the table, at most ShownFoods of them; the first is the one
    // selected below.
    const QList<int> found = m_table.search(efSearch->text(), ShownFoods);
    // Clearing deletes the previous items, so an index read from them must be read before the next
    // search.
    twFoods->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(found.size());
    for (int f : found) {
        const Food &food = m_table.food(f);
        auto *item = new QTreeWidgetItem;
        item->setText(FoundFoodColumn, food.name);
        // A long name is cut short in the column.
        item->setToolTip(FoundFoodColumn, food.name);
        // The food's table index goes with the item, so adding it does not depend on the row's
        // place in the list.
        item->setData(FoundFoodColumn, FoodRole, f);
        item->setText(FoundCarbColumn, oneDecimal(food.carb));
        item->setText(FoundFibreColumn,
                      food.fibreGiven ? oneDecimal(food.fibre) : NoFigure.toString());
        if (!food.fibreGiven) {
            const QString none = QStringLiteral("No fibre figure in the table");
            item->setData(FoundFibreColumn, Qt::AccessibleTextRole, none);
            item->setToolTip(FoundFibreColumn, none);
        }
        item->setText(FoundProtColumn, oneDecimal(food.prot));
        for (int column : {FoundCarbColumn, FoundFibreColumn, FoundProtColumn})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    twFoods->addTopLevelItems(items);
    // The first match is made current so Return in the search box (wired to pbAddRow_Action) adds
    // it.
    if (!found.isEmpty())
        twFoods->setCurrentItem(items.first());
    // Exactly ShownFoods results are reported as best matches, since more may have been cut off:
    // 200 found reads "The 200 best matches.", 57 reads "57 found.".
    if (efSearch->text().trimmed().isEmpty())
        stFound->setText(QStringLiteral("Type words of a food's name."));
    else if (found.isEmpty())
        stFound->setText(QStringLiteral("No food has a word beginning so."));
    else if (found.size() == ShownFoods)
        stFound->setText(QStringLiteral("The %1 best matches.").arg(found.size()));
    else
        stFound->setText(QStringLiteral("%1 found.").arg(found.size()));
    pbAddRow->setEnabled(!found.isEmpty());
}

// Does nothing when no found food is current, as after a search that matched none.
void frmFoodTable::pbAddRow_Action()
{
    const QTreeWidgetItem *item = twFoods->currentItem();
    if (!item)
        return;
    m_rows.append(RecipeRow{item->data(FoundFoodColumn, FoodRole).toInt(), GramsWhenAdded, -1});
    // The row count changed, so showDish rebuilds the dish rows before the new last one is
    // selected.
    showDish();
    // Selecting the new row fires currentItemChanged, so rowSelected loads its 100 and "g" into
    // the amount controls before the focus goes there.
    twRecipe->setCurrentItem(twRecipe->topLevelItem(int(m_rows.size()) - 1));
    // The amount is what the user sets next.
    sbAmount->setFocus();
    sbAmount->selectAll();
}

// After removal the row in the same place is selected, or the new last one: removing row 2 of 3
// selects row 1; removing the only row selects nothing.
void frmFoodTable::pbRemoveRow_Action()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_rows.removeAt(row);
    showDish();
    if (!m_rows.isEmpty())
        twRecipe->setCurrentItem(twRecipe->topLevelItem(std::min(row, int(m_rows.size()) - 1)));
}

// -1 when no dish row is current.
int frmFoodTable::selectedRow() const
{
    QTreeWidgetItem *item = twRecipe->currentItem();
    return item ? twRecipe->indexOfTopLevelItem(item) : -1;
}

// m_showing keeps the signals from clearing and refilling the controls from reaching unitChanged
// and amountChanged, which would otherwise rewrite the row being shown.
void frmFoodTable::rowSelected()
{
    const int row = selectedRow();
    m_showing = true;
    cbUnit->clear();
    if (row >= 0) {
        const RecipeRow &recipeRow = m_rows[row];
        cbUnit->addItem(QStringLiteral("g"));
        for (const FoodMeasure &measure : m_table.food(recipeRow.food).measures) {
            cbUnit->addItem(
                QStringLiteral("%1 (%2 g)").arg(measure.name, numberText(float(measure.grams))));
        }
        // Unit item 0 is grams and item k + 1 is measure k, so a row's measure of -1 selects "g"
        // and measure 0 selects the food's first measure.
        cbUnit->setCurrentIndex(recipeRow.measure + 1);
        sbAmount->setValue(recipeRow.count);
    }
    m_showing = false;
    sbAmount->setEnabled(row >= 0);
    cbUnit->setEnabled(row >= 0);
    pbRemoveRow->setEnabled(row >= 0);
}

// Three signals call this, often with the same value; the equality check below keeps showDish from
// running when nothing changed.
void frmFoodTable::amountChanged()
{
    const int row = selectedRow();
    if (m_showing || row < 0)
        return;
    // The value is the last number the box held; what it shows now may be
    // nothing, which is no amount.
    const double amount = sbAmount->hasAcceptableInput() ? sbAmount->value() : 0.0;
    if (amount == m_rows[row].count)
        return;
    m_rows[row].count = amount;
    showRow(row);
    showDish();
}

void frmFoodTable::unitChanged()
{
    const int row = selectedRow();
    // A negative index is seen while rowSelected clears the unit combo.
    if (m_showing || row < 0 || cbUnit->currentIndex() < 0)
        return;
    RecipeRow &recipeRow = m_rows[row];
    const int measure = cbUnit->currentIndex() - 1;
    if (measure == recipeRow.measure)
        return;
    // One of a measure, or as many grams as the row weighed.
    recipeRow.count = measure < 0 ? roundedToTenth(rowGrams(m_table, recipeRow)) : 1.0;
    recipeRow.measure = measure;
    // m_showing is set so that showing the new count is not taken as the user's typing in
    // amountChanged.
    m_showing = true;
    sbAmount->setValue(recipeRow.count);
    m_showing = false;
    showRow(row);
    showDish();
}

// The figures are redrawn before the choice is saved, so a failed save still leaves this window
// counting as chosen.
void frmFoodTable::countingChanged(bool net)
{
    showDish();
    QString error;
    if (!saveCountsNet(net, &error)) {
        sorry(QStringLiteral("Sorry, the choice of net or total carbohydrate can't be remembered "
                             "for the next time: %1")
                  .arg(error),
              this);
    }
}

void frmFoodTable::showRow(int index)
{
    QTreeWidgetItem *item = twRecipe->topLevelItem(index);
    // An index with no item yet is skipped; showDish makes the items before it shows the rows.
    if (!item)
        return;
    const RecipeRow &row = m_rows[index];
    const bool net = rbNet->isChecked();
    const DishFigures figures = rowFigures(m_table, row, net);
    item->setText(FoodColumn, m_table.food(row.food).name);
    item->setText(AmountColumn, amountText(m_table, row));
    QString carb = oneDecimal(figures.carb);
    QString why;
    // When net carbohydrate is chosen but the food has no fibre figure, its whole carbohydrate is
    // counted and marked " total", with the reason spoken and shown as a tooltip.
    if (countsTotalForNet(m_table, row, net)) {
        carb += QStringLiteral(" total");
        why =
            QStringLiteral("%1 g, total carbohydrate: the table has no fibre figure for this food")
                .arg(oneDecimal(figures.carb));
    }
    item->setText(CarbColumn, carb);
    // Otherwise the role and tooltip are cleared, so switching the counting does not leave a stale
    // reason on a row.
    item->setData(CarbColumn, Qt::AccessibleTextRole, why.isEmpty() ? QVariant() : QVariant(why));
    item->setToolTip(CarbColumn, why);
    item->setText(ProtColumn, oneDecimal(figures.prot));
    for (int column : {CarbColumn, ProtColumn})
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

QString frmFoodTable::figuresText() const
{
    if (m_rows.isEmpty())
        return QStringLiteral("Add foods to the dish to see its figures.");
    // A row without an amount is named and no totals are given, since the dish could not be added.
    if (const int row = rowWithoutAmount(m_table, m_rows); row >= 0) {
        return QStringLiteral("\"%1\" has no amount yet: type one, or remove the food.")
            .arg(m_table.food(m_rows[row].food).name);
    }
    const bool net = rbNet->isChecked();
    // Built with the same calls pbAddToList_Action makes, so the figures shown are the ones the
    // dish would be given.
    const FoodItem dish = recipeDish(QString(), recipeFigures(m_table, m_rows, net));
    QString text = QStringLiteral("%1 carbohydrate %2 g, protein %3 g")
                       .arg(net ? QStringLiteral("Net") : QStringLiteral("Total"),
                            oneDecimal(dish.Carb), oneDecimal(dish.Prot));
    const bool wholeCarb = std::any_of(m_rows.begin(), m_rows.end(), [&](const RecipeRow &row) {
        return countsTotalForNet(m_table, row, net);
    });
    if (wholeCarb)
        text += QStringLiteral(". A food marked \"total\" has no fibre figure: all its "
                               "carbohydrate counts.");
    return text;
}

void frmFoodTable::showDish()
{
    const int selected = selectedRow();
    // The item count differs only after rows were added or removed; a change of amount or unit
    // keeps the items and their selection.
    if (twRecipe->topLevelItemCount() != m_rows.size()) {
        twRecipe->clear();
        for (qsizetype k = 0; k < m_rows.size(); ++k)
            new QTreeWidgetItem(twRecipe);
        if (selected >= 0 && selected < m_rows.size())
            twRecipe->setCurrentItem(twRecipe->topLevelItem(selected));
    }
    for (int k = 0; k < int(m_rows.size()); ++k)
        showRow(k);
    // With no rows there is no current item to signal a change, so the amount controls are cleared
    // and disabled explicitly.
    if (m_rows.isEmpty())
        rowSelected();

    stFigures->setText(figuresText());
    // The proposed name follows the rows until the user types one; an emptied dish goes back to
    // proposing, so the next dish is named afresh.
    if (!m_ownName || m_rows.isEmpty()) {
        m_ownName = false;
        efName->setText(proposedDishName(m_table, m_rows));
    }
    // Add to List needs at least one row and no row without an amount.
    pbAddToList->setEnabled(!m_rows.isEmpty() && rowWithoutAmount(m_table, m_rows) < 0);
}

void frmFoodTable::pbAddToList_Action()
{
    // The editor's pages hold the list until its OK or Cancel; a dish added
    // now would be lost or would be written over.
    if (refusedWhileEditing(m_list, QStringLiteral("adding a dish from the food table"), this))
        return;
    // Each check below stops with a message to the user and leaves the list and the dish
    // unchanged.
    if (m_rows.isEmpty()) {
        sorry(QStringLiteral("Sorry, the dish has no food yet: add one from the foods found"),
              this);
        return;
    }
    if (const int row = rowWithoutAmount(m_table, m_rows); row >= 0) {
        sorry(QStringLiteral("Sorry, the dish can't be added: \"%1\" has no amount.")
                  .arg(m_table.food(m_rows[row].food).name),
              this);
        return;
    }
    // Leading and trailing spaces are dropped from the name the dish is saved with.
    const QString name = efName->text().trimmed();
    if (const QString why = brokenDishName(name); !why.isEmpty()) {
        sorry(QStringLiteral("Sorry, the dish can't be added: %1.").arg(why), this);
        return;
    }
    // The current list needs a dietfile, and myLib::dataFile must give a non-empty result for it.
    if (m_list.dietfile().isEmpty() || myLib::dataFile(m_list.dietfile()).isEmpty()) {
        sorry(QStringLiteral("Sorry, there is no dish list to add the dish to: choose one first"),
              this);
        return;
    }

    // The combo's index is the meal's position in Meals and so its index into the list's dishes.
    const int m = cbMeal->currentIndex();
    const FoodItem dish = recipeDish(name, recipeFigures(m_table, m_rows, rbNet->isChecked()));
    // Written as the editor's OK writes the list: when it cannot be saved the
    // list stays as it was, in the file and in the planner.
    DishLists whole = m_list.dishes();
    // The dish goes at the end of the chosen meal.
    whole[size_t(m)].append(dish);
    QString error;
    if (!m_list.saveAs(m_list.dietfile(), whole, &error)) {
        sorry(QStringLiteral("Sorry, the dish list \"%1\" could not be saved, so the dish was not "
                             "added: %2")
                  .arg(m_list.dietfile(), error),
              this);
        return;
    }

    // The status names the dish and its meal; the rows are then emptied and the name proposal
    // restarted for the next dish.
    stStatus->setText(QStringLiteral("\"%1\" added to %2.").arg(name, cbMeal->currentText()));
    m_rows.clear();
    m_ownName = false;
    showDish();
    // The search text is selected so that typing the next food replaces it.
    efSearch->setFocus();
    efSearch->selectAll();
}

void frmFoodTable::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window when no child control has taken the key.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // From the search field, Down goes on to the foods found.
    if (event->key() == Qt::Key_Down && efSearch->hasFocus() && twFoods->topLevelItemCount() > 0) {
        twFoods->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}
