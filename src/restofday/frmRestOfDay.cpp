#include "restofday/frmRestOfDay.h"

#include "model/day/CurrentDay.h"
#include "model/files/DataFolder.h"
#include "model/files/NumberText.h"
#include "model/files/ProgramFiles.h"
#include "model/files/SafeWrite.h"
#include "model/list/CurrentList.h"
#include "widgets/Messages.h"
#include "widgets/PlaceControl.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace {

// Each dish cell keeps the dish's position in its meal for the pick.
constexpr int PositionRole = Qt::UserRole;
// How often the progress of a running ranking is shown.
constexpr int ProgressInterval = 100;
// Below this a dish column scrolls rather than shrinks.
constexpr int DishColumnMinimum = 60;

const char *const OpenNames[MealCount] = {"cbOpen_0", "cbOpen_1", "cbOpen_2",
                                          "cbOpen_3", "cbOpen_4", "cbOpen_5"};
const char *const OpenTexts[MealCount] = {"&Breakfast", "Snack &1", "&Lunch",
                                          "Snack &2",   "&Dinner",  "Side d&ish"};

// "width,height" on a line of its own, as whole pixels.
std::optional<QSize> readSize(const QString &path)
{
    // A FIFO or device would hold the window up; a large file is no size.
    QFile file(path);
    if (!openRegularFile(file, 64, nullptr))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.read(64)).trimmed();
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    bool wideOk = false;
    bool highOk = false;
    const int width = parts[0].trimmed().toInt(&wideOk);
    const int height = parts[1].trimmed().toInt(&highOk);
    if (!wideOk || !highOk || width <= 0 || height <= 0)
        return std::nullopt;
    return QSize(width, height);
}

QString plansHeadline(qsizetype count)
{
    if (count == 1)
        return QStringLiteral("The only plan there is.");
    return QStringLiteral("The %1 best plans, best first.").arg(count);
}
} // namespace

frmRestOfDay *frmRestOfDay::instance(CurrentList &list, CurrentDay &day, QWidget *owner)
{
    return shown([&] { return new frmRestOfDay(list, day, owner); });
}

QSize frmRestOfDay::rememberedSize()
{
    const QString path = myLib::programFile(PlanWindowFileName);
    const std::optional<QSize> size = path.isEmpty() ? std::nullopt : readSize(path);
    if (!size)
        return DefaultSize;
    // Never smaller than the controls need, never larger than the screen.
    QSize bound = size->expandedTo(MinimumSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        bound = bound.boundedTo(screen->availableSize().expandedTo(MinimumSize));
    return bound;
}

frmRestOfDay::frmRestOfDay(CurrentList &list, CurrentDay &day, QWidget *owner)
    : QWidget(owner, Qt::Window), m_list(list), m_day(day)
{
    setObjectName(QStringLiteral("frmRestOfDay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Plan the rest of the day"));
    createControls();
    setMinimumSize(MinimumSize.expandedTo(layout()->minimumSize()));
    resize(rememberedSize());

    m_replan.setSingleShot(true);
    m_replan.setInterval(0);
    connect(&m_replan, &QTimer::timeout, this, &frmRestOfDay::Recompute);
    m_progress.setInterval(ProgressInterval);
    connect(&m_progress, &QTimer::timeout, this, &frmRestOfDay::showProgress);
    connect(&m_search, &PlanSearch::finished, this, &frmRestOfDay::showPlans);
    followPlanner();
    Recompute();
}

frmRestOfDay::~frmRestOfDay()
{
    cancelRanking();
    // Ended with the planner rather than closed: the size is kept all the
    // same, but a program on its way out has nobody to tell of a failure.
    if (!m_sizeKept)
        rememberSize(false);
}

void frmRestOfDay::createControls()
{
    QLayout *openRow = createMealChoices();
    createPlanList();
    QLayout *buttons = createButtons();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 12);
    column->addLayout(openRow);
    column->addWidget(cbLeaveEmpty);
    column->addWidget(lbPlans, 1);
    column->addLayout(buttons);

    setTabChain({cbOpen[0], cbOpen[1], cbOpen[2], cbOpen[3], cbOpen[4], cbOpen[5], cbLeaveEmpty,
                 lbPlans, pbUse, pbClose});
    lbPlans->setFocus();
}

// Which meals the plan chooses, in a row, and whether it may leave some empty.
QLayout *frmRestOfDay::createMealChoices()
{
    auto *openRow = new QHBoxLayout;
    for (int m = 0; m < MealCount; ++m) {
        const QString meal = Meals[size_t(m)].initialRow0;
        QCheckBox *box =
            placeControl(new QCheckBox(QLatin1StringView(OpenTexts[m]), this), OpenNames[m],
                         {20 + 100 * m, 12, 96, 20}, QStringLiteral("Plan ") + meal,
                         QStringLiteral("Ticked: the plan chooses the dish"));
        // A meal still without a dish is the one to plan.
        box->setChecked(m_day.choice(m) <= 0);
        connect(box, &QCheckBox::toggled, this, [this] { plannerChanged({}); });
        cbOpen[size_t(m)] = box;
        openRow->addWidget(box);
    }
    openRow->addStretch();
    cbLeaveEmpty = placeControl(
        new QCheckBox(QStringLiteral("Snacks and side dish may stay &empty"), this), "cbLeaveEmpty",
        {20, 40, 400, 20}, QStringLiteral("Snacks and side dish may stay empty"));
    connect(cbLeaveEmpty, &QCheckBox::toggled, this, [this] { plannerChanged({}); });
    return openRow;
}

void frmRestOfDay::createPlanList()
{
    lbPlans = placeControl(new QTreeWidget(this), "lbPlans", {20, 70, 582, 280},
                           QStringLiteral("Best plans for the rest of the day"),
                           QStringLiteral("Double-click a plan, or press Return, to use it"));
    lbPlans->setRootIsDecorated(false);
    // Long names take a second line rather than being cut short.
    lbPlans->setWordWrap(true);
    lbPlans->setUniformRowHeights(false);
    lbPlans->setTextElideMode(Qt::ElideRight);
    lbPlans->setAllColumnsShowFocus(true);
    lbPlans->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lbPlans->header()->setStretchLastSection(false);
    lbPlans->header()->setMinimumSectionSize(40);
    connect(lbPlans, &QTreeWidget::activated, this, &frmRestOfDay::lbPlans_Activated);
}

// The planning state beside the two buttons.
QLayout *frmRestOfDay::createButtons()
{
    StaticText1 = placeControl(new QLabel(this), "StaticText1", {20, 364, 380, 20},
                               QStringLiteral("Planning state"));
    StaticText1->setWordWrap(true);
    StaticText1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pbUse = placeControl(new QPushButton(QStringLiteral("&Use plan"), this), "pbUse",
                         {412, 362, 90, 24}, QStringLiteral("Use plan"));
    pbUse->setAccessibleDescription(QStringLiteral("Make the selected plan the day"));
    pbClose = placeControl(new QPushButton(QStringLiteral("Close"), this), "pbClose",
                           {512, 362, 90, 24}, QStringLiteral("Close"));
    pbClose->setAccessibleDescription(QStringLiteral("Close this window"));
    connect(pbUse, &QPushButton::clicked, this, &frmRestOfDay::lbPlans_Activated);
    connect(pbClose, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(StaticText1, 1);
    buttons->addWidget(pbUse);
    buttons->addWidget(pbClose);
    return buttons;
}

void frmRestOfDay::followPlanner()
{
    // Whatever the plans are made from: the meal chosen in each popup, the
    // two targets, and the dishes of the list (a list switch, an editor's
    // write-back or commit all replace them).
    const auto changed = [this] {
        plannerChanged(QStringLiteral("The day or the list changed. "));
    };
    connect(&m_day, &CurrentDay::changed, this, changed);
    connect(&m_list, &CurrentList::appended, this, changed);
    connect(&m_list, &CurrentList::replaced, this, changed);
    connect(&m_list, &CurrentList::mealReplaced, this, changed);
    connect(&m_list, &CurrentList::emptied, this, changed);
}

void frmRestOfDay::plannerChanged(const QString &reason)
{
    // The ranking under way answers a state that is gone.
    cancelRanking();
    // The first reason of a burst is the one told.
    if (m_reason.isEmpty())
        m_reason = reason;
    StaticText1->setText(m_reason + QStringLiteral("Planning..."));
    m_replan.start();
}

void frmRestOfDay::cancelRanking()
{
    m_search.cancel();
    m_progress.stop();
}

void frmRestOfDay::Recompute()
{
    m_replan.stop();
    cancelRanking();
    const DayNumbers day = m_day.numbers();
    PlanQuery query;
    query.carbOver = day.carb[OverUnderRow];
    query.protOver = day.prot[OverUnderRow];
    bool anyOpen = false;
    bool anyDish = false;
    for (int m = 0; m < MealCount; ++m) {
        query.open[size_t(m)] = cbOpen[size_t(m)]->isChecked();
        query.dishes[size_t(m)] = m_list.dishesOf(m);
        if (query.open[size_t(m)]) {
            anyOpen = true;
            anyDish = anyDish || !query.dishes[size_t(m)].isEmpty();
            query.openCarb += day.carb[size_t(mealRow(m))];
            query.openProt += day.prot[size_t(mealRow(m))];
        }
    }
    query.mayLeaveEmpty = cbLeaveEmpty->isChecked();
    m_query = query;
    ++m_request;

    // The plan the user was on is selected again if the new rows have it.
    if (const QTreeWidgetItem *row = lbPlans->currentItem(); row && m_shownRequest != 0) {
        m_selected.fill(-1);
        for (int column = 0; column < m_shownMeals.size(); ++column) {
            const int m = m_shownMeals[column];
            const int k = row->data(column, PositionRole).toInt();
            m_selected[size_t(m)] = k;
            m_selectedDishes[size_t(m)] =
                k > 0 ? m_shownQuery.dishes[size_t(m)].value(k - 1) : FoodItem{};
        }
        m_keepSelection = true;
    }
    // Rows of another state must not stay to be used.
    lbPlans->clear();
    m_shownMeals.clear();

    if (!anyOpen || !anyDish) {
        m_search.clear();
        m_reason.clear();
        m_shownQuery = query;
        m_shownRequest = m_request;
        bool listEmpty = true;
        for (const QList<FoodItem> &dishes : query.dishes)
            listEmpty = listEmpty && dishes.isEmpty();
        StaticText1->setText(!anyOpen    ? QStringLiteral("Tick the meals to plan.")
                             : listEmpty ? QStringLiteral("There are no dishes to plan with: the "
                                                          "current list has none.")
                                         : QStringLiteral("There are no dishes to plan with: the "
                                                          "ticked meals have none in this list."));
        emit plansShown();
        return;
    }

    // A long list takes a while; the window stays responsive meanwhile, and a
    // newer request stops the one still running.
    m_search.start(query);
    showProgress();
    m_progress.start();
}

void frmRestOfDay::showProgress()
{
    if (!m_search.running())
        return;
    StaticText1->setText(m_reason + QStringLiteral("Planning... %1%").arg(m_search.percent()));
}

void frmRestOfDay::showPlans(const QList<RankedPlan> &plans, bool exact)
{
    m_progress.stop();
    m_shownQuery = m_query;
    QList<int> open;
    QStringList headings;
    for (int m = 0; m < MealCount; ++m) {
        if (m_query.open[size_t(m)]) {
            open.append(m);
            headings.append(Meals[size_t(m)].initialRow0);
        }
    }
    headings << QStringLiteral("Carbs") << QStringLiteral("Protein");
    lbPlans->clear();
    lbPlans->setColumnCount(int(headings.size()));
    lbPlans->setHeaderLabels(headings);

    QList<QTreeWidgetItem *> rows;
    QTreeWidgetItem *again = nullptr;
    for (const RankedPlan &plan : plans) {
        auto *row = new QTreeWidgetItem;
        for (int column = 0; column < open.size(); ++column) {
            const int m = open[column];
            const int k = plan.positions[size_t(m)];
            row->setText(column, k == 0 ? QStringLiteral("No dish")
                                        : m_query.dishes[size_t(m)].at(k - 1).Name);
            row->setData(column, PositionRole, k);
        }
        const int carbColumn = int(open.size());
        row->setText(carbColumn, signedOneDecimal(plan.carbOver));
        row->setText(carbColumn + 1, signedOneDecimal(plan.protOver));
        for (int column : {carbColumn, carbColumn + 1})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        // Cut short or not, every cell says all it holds when pointed at.
        for (int column = 0; column < row->columnCount(); ++column)
            row->setToolTip(column, row->text(column));
        if (m_keepSelection && !again) {
            // The same dishes, not merely the same positions: after a list
            // switch those hold other dishes.
            bool same = true;
            for (int m : open) {
                const int k = plan.positions[size_t(m)];
                same = same && k == m_selected[size_t(m)] &&
                       (k == 0 ||
                        sameDish(m_query.dishes[size_t(m)].at(k - 1), m_selectedDishes[size_t(m)]));
            }
            if (same)
                again = row;
        }
        rows.append(row);
    }
    lbPlans->addTopLevelItems(rows);
    m_shownMeals = open;
    m_keepSelection = false;
    fitColumns();
    if (!rows.isEmpty())
        lbPlans->setCurrentItem(again ? again : rows.first());
    QString state = m_reason + plansHeadline(plans.size());
    if (!exact)
        state += QStringLiteral(" The list is too long to try every plan in time, so these "
                                "are the best found: the list may not be exact.");
    StaticText1->setText(state);
    m_reason.clear();
    m_shownRequest = m_request;
    emit plansShown();
}

void frmRestOfDay::fitColumns()
{
    const int figures = int(m_shownMeals.size());
    if (lbPlans->columnCount() < figures + 2)
        return;
    // The two figures always show whole: their columns are as wide as their
    // widest text, heading included.
    const QFontMetrics cells(lbPlans->font());
    const QFontMetrics heading(lbPlans->header()->font());
    const int padding = 2 * lbPlans->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 16;
    int used = 0;
    for (int column : {figures, figures + 1}) {
        int width = heading.horizontalAdvance(lbPlans->headerItem()->text(column));
        for (int i = 0; i < lbPlans->topLevelItemCount(); ++i)
            width =
                std::max(width, cells.horizontalAdvance(lbPlans->topLevelItem(i)->text(column)));
        width += padding;
        lbPlans->setColumnWidth(column, width);
        used += width;
    }
    // The dishes share the rest; at five or six meals in a small window they
    // keep a readable width and the list scrolls sideways.
    if (figures > 0) {
        // Room for a vertical scroll bar is kept whether it shows or not, so
        // that one coming with the rows never pushes the figures aside.
        const int room = lbPlans->width() - 2 * lbPlans->frameWidth() -
                         lbPlans->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - used;
        const int dishWidth = std::max(DishColumnMinimum, room / figures);
        for (int column = 0; column < figures; ++column)
            lbPlans->setColumnWidth(column, dishWidth);
    }
    // Wrapped names need their rows measured again at the new widths.
    lbPlans->doItemsLayout();
}

void frmRestOfDay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

void frmRestOfDay::lbPlans_Activated()
{
    QTreeWidgetItem *row = lbPlans->currentItem();
    if (!row)
        return;
    // Positions stand for the dishes the plans were made from. Should the
    // planner hold anything else at one of them now (another list, a dish
    // edited or deleted), none of the plan is used.
    for (int column = 0; column < m_shownMeals.size(); ++column) {
        const int m = m_shownMeals[column];
        const int k = row->data(column, PositionRole).toInt();
        const bool holds =
            k == 0 ? m_list.hasRows(m)
                   : k <= m_shownQuery.dishes[size_t(m)].size() &&
                         m_list.holdsDish(m, k, m_shownQuery.dishes[size_t(m)].at(k - 1));
        if (!holds) {
            m_reason = QStringLiteral("The dishes changed since these plans were made, so "
                                      "none was used. ");
            Recompute();
            return;
        }
    }
    m_reason = QStringLiteral("The plan is now the day. ");
    const QList<int> meals = m_shownMeals;
    QList<int> positions;
    for (int column = 0; column < meals.size(); ++column)
        positions.append(row->data(column, PositionRole).toInt());
    for (int column = 0; column < meals.size(); ++column)
        m_day.choose(meals[column], positions[column]);
}

void frmRestOfDay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmRestOfDay::closeEvent(QCloseEvent *event)
{
    // Nobody waits for the plans of a closed window.
    cancelRanking();
    rememberSize(true);
    QWidget::closeEvent(event);
}

void frmRestOfDay::rememberSize(bool tellFailure)
{
    m_sizeKept = true;
    const QString path = myLib::programFile(PlanWindowFileName);
    if (path.isEmpty())
        return;
    const QSize size = isMaximized() || isFullScreen() ? normalGeometry().size() : this->size();
    if (!size.isValid() || readSize(path) == size)
        return;
    const QByteArray line =
        QByteArray::number(size.width()) + ',' + QByteArray::number(size.height()) + '\n';
    QString error;
    if (!saveFile(
            path, [&line](QIODevice &file) { file.write(line); }, &error) &&
        tellFailure)
        sorry(QStringLiteral("Sorry, the plan window's size could not be kept for next time: ") +
                  error,
              this);
}
