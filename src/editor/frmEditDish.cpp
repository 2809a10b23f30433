#include "editor/frmEditDish.h"

#include "editor/DishCellDelegate.h"
#include "model/files/NumberText.h"
#include "model/list/CurrentList.h"
#include "model/list/MealTable.h"
#include "widgets/DesignPalette.h"
#include "widgets/Messages.h"
#include "widgets/PlaceControl.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

constexpr QLatin1StringView NoMealRow("Select a meal ...");
constexpr int NameColumn = 0;
constexpr int CarbColumn = 1;
constexpr int ProtColumn = 2;
constexpr int EditableColumns = 3;

} // namespace

frmEditDish *frmEditDish::instance(CurrentList &list, QWidget *owner)
{
    return shown([&] { return new frmEditDish(list, owner); });
}

// A window of the list's window, so that it never outlives the list it edits.
frmEditDish::frmEditDish(CurrentList &list, QWidget *owner)
    : QWidget(owner, Qt::Window), m_list(list), m_listGuard(&list)
{
    setObjectName(QStringLiteral("frmEditDish"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edit the Dishes"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(796, 367);
    keepDesignColours(this);
    createControls();
    connectHandlers();
    // The current list is as its file has it (every visit that ends without
    // a write puts it back so).
    m_listAtStart = list.dishes();
    list.beginEditing();
}

frmEditDish::~frmEditDish()
{
    // The list's window may be going with it, its list already gone.
    if (m_listGuard)
        m_list.endEditing();
}

void frmEditDish::createControls()
{
    pmMeal = placeControl(new QComboBox(this), "pmMeal", {43, 24, 710, 20},
                          QStringLiteral("Meal to edit"));
    pmMeal->addItem(NoMealRow);
    for (const MealInfo &meal : Meals)
        pmMeal->addItem(meal.rebuiltRow0);

    pbOK = placeControl(new QPushButton(QStringLiteral("OK"), this), "pbOK", {680, 328, 80, 20},
                        QStringLiteral("OK"));
    pbOK->setAccessibleDescription(QStringLiteral("Save the dish list and close"));
    pbOK->setDefault(true);

    createTable();

    pbDelete = placeControl(new QPushButton(QStringLiteral("Delete dish"), this), "pbDelete",
                            {554, 328, 97, 20}, QStringLiteral("Delete dish"));
    pbDelete->setAccessibleDescription(QStringLiteral("Delete the selected dish"));
    pbAdd = placeControl(new QPushButton(QStringLiteral("Add dish"), this), "pbAdd",
                         {447, 330, 80, 20}, QStringLiteral("Add dish"));
    pbAdd->setAccessibleDescription(QStringLiteral("Add a dish to this meal"));
    setPageButtonsEnabled(false);

    const QString hint =
        QStringLiteral("Select a meal and then click on a dish to edit it or its numbers");
    StaticText1 = placeControl(new QLabel(hint, this), "StaticText1", {45, 328, 384, 20}, hint);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Sizes of the design are pixels, as the platform it was drawn on had one
    // point per pixel: 11 points here would outgrow the label's box.
    QFont small = StaticText1->font();
    small.setPixelSize(11);
    StaticText1->setFont(small);

    setTabOrder(pmMeal, pbOK);
    setTabOrder(pbOK, lbDishes);
    setTabOrder(lbDishes, pbDelete);
    setTabOrder(pbDelete, pbAdd);
}

void frmEditDish::createTable()
{
    lbDishes = placeControl(new QTableWidget(0, 4, this), "lbDishes", {43, 60, 710, 256},
                            QStringLiteral("Dishes of the meal"));
    lbDishes->setHorizontalHeaderLabels(
        {QStringLiteral("Dish"), QStringLiteral("Carb"), QStringLiteral("Protein"), QString()});
    lbDishes->verticalHeader()->hide();
    lbDishes->setSelectionMode(QAbstractItemView::SingleSelection);
    lbDishes->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells open on a single click (lbDishes_CellClick), not by the table's rules.
    lbDishes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbDishes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lbDishes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbDishes->setGridStyle(Qt::DotLine);
    lbDishes->setSortingEnabled(false);
    lbDishes->setDragEnabled(false);
    // A stop of the window's Tab chain like any control; inside it the arrows
    // move, and an open cell has its own Tab rule.
    lbDishes->setFocusPolicy(Qt::StrongFocus);
    lbDishes->setTabKeyNavigation(false);
    lbDishes->installEventFilter(this);

    QHeaderView *header = lbDishes->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(false);
    header->setSectionsClickable(false);
    // 80%, 10%, 10% of the room beside the scroll bar; the fourth column is
    // part of the table but never seen.
    const int room = lbDishes->width() - 2 * lbDishes->frameWidth() -
                     lbDishes->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    lbDishes->setColumnWidth(NameColumn, room * 80 / 100);
    lbDishes->setColumnWidth(CarbColumn, room * 10 / 100);
    lbDishes->setColumnWidth(ProtColumn, room * 10 / 100);
    lbDishes->setColumnHidden(3, true);

    m_cells = new DishCellDelegate(
        [this](int row, int column) { lbDishes_CellTextChange(row, column); },
        [this](int row, int column, const QString &key) { lbDishes_CellKeyDown(row, column, key); },
        lbDishes);
    lbDishes->setItemDelegate(m_cells);
}

void frmEditDish::connectHandlers()
{
    connect(pmMeal, &QComboBox::currentIndexChanged, this, &frmEditDish::pmMeal_Change);
    connect(pbOK, &QPushButton::clicked, this, &frmEditDish::pbOK_Action);
    connect(pbAdd, &QPushButton::clicked, this, &frmEditDish::pbAdd_Action);
    connect(pbDelete, &QPushButton::clicked, this, &frmEditDish::pbDelete_Action);
    connect(lbDishes, &QTableWidget::cellClicked, this, &frmEditDish::lbDishes_CellClick);
}

void frmEditDish::setPageButtonsEnabled(bool enabled)
{
    pbAdd->setEnabled(enabled);
    pbDelete->setEnabled(enabled);
}

void frmEditDish::appendEmptyRow()
{
    const int row = lbDishes->rowCount();
    lbDishes->insertRow(row);
    for (int column = 0; column < EditableColumns; ++column) {
        auto *cell = new QTableWidgetItem;
        if (column != NameColumn)
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbDishes->setItem(row, column, cell);
    }
}

void frmEditDish::appendRow(const FoodItem &dish)
{
    appendEmptyRow();
    const int row = lbDishes->rowCount() - 1;
    lbDishes->item(row, NameColumn)->setText(dish.Name);
    const std::pair<int, float> amounts[] = {{CarbColumn, dish.Carb}, {ProtColumn, dish.Prot}};
    for (const auto &[column, amount] : amounts) {
        QTableWidgetItem *cell = lbDishes->item(row, column);
        cell->setText(oneDecimal(amount));
        cell->setData(DishCellDelegate::ExactAmountRole, amount);
    }
}

QString frmEditDish::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = lbDishes->item(row, column);
    return cell ? cell->text() : QString();
}

float frmEditDish::cellAmount(int row, int column) const
{
    const QTableWidgetItem *cell = lbDishes->item(row, column);
    if (!cell)
        return 0.0f;
    const QVariant exact = cell->data(DishCellDelegate::ExactAmountRole);
    return exact.isValid() ? exact.toFloat() : readAmount(cell->text());
}

void frmEditDish::openCell(int row, int column)
{
    commitOpenCell();
    QTableWidgetItem *cell = lbDishes->item(row, column);
    if (!cell)
        return;
    lbDishes->setCurrentItem(cell);
    lbDishes->scrollToItem(cell);
    lbDishes->editItem(cell);
}

void frmEditDish::commitOpenCell()
{
    m_cells->commitOpenEditor();
}

void frmEditDish::markPageChanged()
{
    DishesChanged = true;
    DishChangedMeal = pmMeal->currentText();
    m_changed = true;
}

void frmEditDish::reloadPage()
{
    DishesChanged = false;
    pmMeal_Change();
}

void frmEditDish::setMode(bool makingNewList, bool duplicating)
{
    const bool abandonsNewList = MakingNewList && !makingNewList;
    MakingNewList = makingNewList;
    Duplicating = duplicating;
    if (!abandonsNewList)
        return;
    // Nothing of the new list may stay: neither in the current list, where a
    // plain save would write it over the list's file, nor on the shown page,
    // whose write-back would put it into the current list's meal.
    m_cells->discardOpenEditor();
    restoreList();
    m_changed = false;
    reloadPage();
}

void frmEditDish::restoreList()
{
    if ((m_changed || MakingNewList) && !m_list.load(m_list.dietfile()))
        m_list.replace(m_listAtStart);
    m_list.revertChangedMark();
}

void frmEditDish::pmMeal_Change()
{
    // Whatever is still being typed belongs to the page being left.
    commitOpenCell();
    if (DishesChanged)
        WriteBackPage();
    lbDishes->setRowCount(0);

    const bool mealChosen = pmMeal->currentText() != NoMealRow;
    if (MakingNewList) {
        setPageButtonsEnabled(mealChosen);
        return;
    }
    const int m = mealForPageName(pmMeal->currentText());
    if (m < 0) {
        setPageButtonsEnabled(false);
        return;
    }
    for (const FoodItem &dish : m_list.dishesOf(m))
        appendRow(dish);
    setPageButtonsEnabled(true);
}

void frmEditDish::WriteBackPage()
{
    const int m = mealForPageName(DishChangedMeal);
    if (m >= 0) {
        QList<FoodItem> dishes;
        for (int row = 0; row < lbDishes->rowCount(); ++row)
            dishes.append({cellText(row, NameColumn), cellAmount(row, CarbColumn),
                           cellAmount(row, ProtColumn)});
        m_list.replaceMeal(m, dishes);
    }
    DishesChanged = false;
    m_list.markChanged();
}

bool frmEditDish::lbDishes_CellClick(int row, int column)
{
    if (column < EditableColumns)
        openCell(row, column);
    return false;
}

bool frmEditDish::lbDishes_CellKeyDown(int row, int column, const QString &key)
{
    if (key != u"\t")
        return false;
    // Along the row to the protein, then down the protein column.
    if (column < ProtColumn) {
        openCell(row, column + 1);
    } else if (row + 1 < lbDishes->rowCount()) {
        openCell(row + 1, ProtColumn);
    } else {
        // The last cell: it closes with what was typed, and the focus goes on
        // as from any table.
        commitOpenCell();
        focusAfterTable();
    }
    return false;
}

void frmEditDish::focusAfterTable()
{
    for (QWidget *next = lbDishes->nextInFocusChain(); next != lbDishes;
         next = next->nextInFocusChain()) {
        if (next->window() == this && !lbDishes->isAncestorOf(next) &&
            (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(this)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void frmEditDish::lbDishes_CellTextChange(int, int)
{
    markPageChanged();
}

void frmEditDish::pbAdd_Action()
{
    appendEmptyRow();
    openCell(lbDishes->rowCount() - 1, NameColumn);
    markPageChanged();
}

void frmEditDish::pbDelete_Action()
{
    commitOpenCell();
    const QModelIndexList selected = lbDishes->selectionModel()->selectedRows();
    // Nothing selected, nothing removed: the list has not changed, so it is
    // not marked for saving either.
    if (selected.isEmpty())
        return;
    lbDishes->removeRow(selected.first().row());
    markPageChanged();
    m_list.markChanged();
}

bool frmEditDish::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbDishes && event->type() == QEvent::KeyPress)
        return tableKeyPress(*static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool frmEditDish::tableKeyPress(const QKeyEvent &event)
{
    // Only keys of the table itself: an open cell has the focus and keys of
    // its own, and those it passes on are no command to the table.
    if (!lbDishes->hasFocus() || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const QModelIndex current = lbDishes->currentIndex();
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // The keyboard's click on a cell. With no cell to open, Return
        // presses OK as anywhere else in the window.
        if (!current.isValid() || current.column() >= EditableColumns)
            return false;
        lbDishes_CellClick(current.row(), current.column());
        return true;
    case Qt::Key_Delete:
        if (pbDelete->isEnabled())
            pbDelete_Action();
        return true;
    default:
        return false;
    }
}

void frmEditDish::keyPressEvent(QKeyEvent *event)
{
    // Return presses OK wherever it is not used by the focused control itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pbOK->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmEditDish::abandon()
{
    if (m_ending == Ending::Open)
        m_ending = Ending::Abandoned;
    close();
}

void frmEditDish::closeEvent(QCloseEvent *event)
{
    if (m_ending == Ending::Open) {
        // The close button. While the program quits (the window of the list
        // has been closed already) there is nobody to ask and nothing left to
        // keep.
        const QWidget *owner = parentWidget();
        const bool quitting =
            owner && owner->isHidden() && owner->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if ((m_changed || DishesChanged) && !quitting &&
            !askDiscard(QStringLiteral("Discard your changes to this dish list?"), this)) {
            event->ignore();
            return;
        }
        m_ending = Ending::Abandoned;
    }
    // Whatever the visit put into the current list and did not write goes, so
    // that no later save can write it anywhere.
    if (m_ending == Ending::Abandoned) {
        m_cells->discardOpenEditor();
        restoreList();
    }
    QWidget::closeEvent(event);
}
