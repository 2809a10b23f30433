/*
 * Finds and shows the best dish choices for the meals still to plan, then applies one to the day.
 * Recompute reads the planner's fields and the ticked boxes into a DayPlanQuery, increments the
 * request count and ranks it on the global thread pool. The watcher's finished signal calls
 * showPlans, which builds one row per plan from the saved query. lbPlans_Activated copies the dish
 * positions of the current row back into the planner's meal popups. One instance exists at a time,
 * and closing it deletes it.
 */
#include "planner/frmPlanDay.h"

#include "model/NumberText.h"
#include "planner/frmMain.h"
#include "widgets/PlaceControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QStyle>
#include <QThreadPool>
#include <QTreeWidget>

#include <memory>

namespace {
// Set by instance() and cleared by the destructor, so a closed window is built anew on the next
// call.
frmPlanDay *s_instance = nullptr;

// Each dish cell keeps the dish's position in its meal for the pick.
constexpr int PositionRole = Qt::UserRole;

// Indexed by meal, in the same order as the planner's popups and Meals.
const char *const OpenNames[MealCount] = {"cbOpen_0", "cbOpen_1", "cbOpen_2",
                                          "cbOpen_3", "cbOpen_4", "cbOpen_5"};
const char *const OpenTexts[MealCount] = {"&Breakfast", "Snack &1", "&Lunch",
                                          "Snack &2",   "&Dinner",  "Side d&ish"};
} // namespace

// Repeated calls reuse the open window and only bring it forward, keeping its ticks and rows.
frmPlanDay *frmPlanDay::instance(frmMain *planner)
{
    if (!s_instance)
        s_instance = new frmPlanDay(planner);
    s_instance->show();
    s_instance->raise();
    s_instance->activateWindow();
    return s_instance;
}

frmPlanDay *frmPlanDay::existing()
{
    return s_instance;
}

frmPlanDay::frmPlanDay(frmMain *planner) : QWidget(planner, Qt::Window), m_planner(planner)
{
    setObjectName(QStringLiteral("frmPlanDay"));
    // Closing deletes the window, and the destructor then clears s_instance.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Plan the rest of the day"));
    setFixedSize(622, 400);
    createControls();
    // Connected before the first Recompute so the first ranking's result reaches showPlans.
    connect(&m_watcher, &QFutureWatcher<QList<RankedPlan>>::finished, this, &frmPlanDay::showPlans);
    Recompute();
}

frmPlanDay::~frmPlanDay()
{
    // Checked against this so that only the registered instance clears it.
    if (s_instance == this)
        s_instance = nullptr;
}

void frmPlanDay::createControls()
{
    for (int m = 0; m < MealCount; ++m) {
        const QString meal = Meals[size_t(m)].initialRow0;
        QCheckBox *box =
            placeControl(new QCheckBox(QLatin1StringView(OpenTexts[m]), this), OpenNames[m],
                         {20 + 100 * m, 12, 96, 20}, QStringLiteral("Plan ") + meal,
                         QStringLiteral("Ticked: the plan chooses the dish"));
        // A meal still without a dish is the one to plan.
        box->setChecked(m_planner->pm(m)->currentIndex() <= 0);
        connect(box, &QCheckBox::toggled, this, &frmPlanDay::Recompute);
        cbOpen[size_t(m)] = box;
    }
    cbLeaveEmpty = placeControl(
        new QCheckBox(QStringLiteral("Snacks and side dish may stay &empty"), this), "cbLeaveEmpty",
        {20, 40, 400, 20}, QStringLiteral("Snacks and side dish may stay empty"));
    connect(cbLeaveEmpty, &QCheckBox::toggled, this, &frmPlanDay::Recompute);

    lbPlans = placeControl(new QTreeWidget(this), "lbPlans", {20, 70, 582, 280},
                           QStringLiteral("Best plans for the rest of the day"),
                           QStringLiteral("Double-click a plan, or press Return, to use it"));
    lbPlans->setRootIsDecorated(false);
    lbPlans->setUniformRowHeights(true);
    lbPlans->setAllColumnsShowFocus(true);
    lbPlans->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lbPlans->header()->setStretchLastSection(true);
    lbPlans->header()->setMinimumSectionSize(40);
    connect(lbPlans, &QTreeWidget::activated, this, &frmPlanDay::lbPlans_Activated);

    StaticText1 = placeControl(new QLabel(this), "StaticText1", {20, 364, 380, 20},
                               QStringLiteral("Planning state"));
    pbUse = placeControl(new QPushButton(QStringLiteral("&Use plan"), this), "pbUse",
                         {412, 362, 90, 24}, QStringLiteral("Use plan"));
    pbUse->setAccessibleDescription(QStringLiteral("Make the selected plan the day"));
    pbClose = placeControl(new QPushButton(QStringLiteral("Close"), this), "pbClose",
                           {512, 362, 90, 24}, QStringLiteral("Close"));
    pbClose->setAccessibleDescription(QStringLiteral("Close this window"));
    connect(pbUse, &QPushButton::clicked, this, &frmPlanDay::lbPlans_Activated);
    connect(pbClose, &QPushButton::clicked, this, &QWidget::close);

    // Chains the tab order through the six meal boxes, the option, the list and both buttons.
    QWidget *previous = cbOpen[0];
    for (QWidget *next : {static_cast<QWidget *>(cbOpen[1]), static_cast<QWidget *>(cbOpen[2]),
                          static_cast<QWidget *>(cbOpen[3]), static_cast<QWidget *>(cbOpen[4]),
                          static_cast<QWidget *>(cbOpen[5]), static_cast<QWidget *>(cbLeaveEmpty),
                          static_cast<QWidget *>(lbPlans), static_cast<QWidget *>(pbUse),
                          static_cast<QWidget *>(pbClose)}) {
        setTabOrder(previous, next);
        previous = next;
    }
    lbPlans->setFocus();
}

void frmPlanDay::Recompute()
{
    // Read from the planner's fields as shown, as the supper suggestions do.
    DayPlanQuery query;
    // Each amount is parsed from the text the planner shows, not from the model.
    query.carbOver = readNumber(m_planner->efC(OverUnderRow)->text());
    query.protOver = readNumber(m_planner->efP(OverUnderRow)->text());
    for (int m = 0; m < MealCount; ++m) {
        query.open[size_t(m)] = cbOpen[size_t(m)]->isChecked();
        query.dishes[size_t(m)] = m_planner->dishesOf(m);
        if (query.open[size_t(m)]) {
            // Sums the carbs and protein that the open meals add now, as their fields show them.
            query.openCarb += readNumber(m_planner->efC(mealRow(m))->text());
            query.openProt += readNumber(m_planner->efP(mealRow(m))->text());
        }
    }
    query.mayLeaveEmpty = cbLeaveEmpty->isChecked();
    // Kept for showPlans, which needs the same open flags and dish lists that the ranking used.
    m_query = query;
    // Incremented before the work starts, so planning() stays true until showPlans records this
    // request.
    ++m_request;

    // A full list takes tens of milliseconds; the window stays responsive
    // meanwhile, and a newer request replaces the one still running.
    auto promise = std::make_shared<QPromise<QList<RankedPlan>>>();
    promise->start();
    // Setting a new future makes the watcher stop watching the old one, so an earlier ranking that
    // is still running never reaches showPlans.
    m_watcher.setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, query] {
        promise->addResult(rankDayPlans(query));
        promise->finish();
    });
    StaticText1->setText(QStringLiteral("Planning..."));
}

void frmPlanDay::showPlans()
{
    const QList<RankedPlan> plans =
        m_watcher.future().resultCount() > 0 ? m_watcher.result() : QList<RankedPlan>();
    // For example, with breakfast and lunch open, open is {0, 2}. Columns 0 and 1 hold dishes, and
    // columns 2 and 3 hold the carbs and protein.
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
    for (const RankedPlan &plan : plans) {
        auto *row = new QTreeWidgetItem;
        for (int column = 0; column < open.size(); ++column) {
            const int m = open[column];
            const int k = plan.positions[size_t(m)];
            // Position 0 means the meal's first popup row, which has no dish. Position k is popup
            // row k, which holds dish k-1 of the list.
            row->setText(column, k == 0 ? QStringLiteral("No dish")
                                        : m_query.dishes[size_t(m)].at(k - 1).Name);
            // Stores the position so lbPlans_Activated can select that popup row without looking
            // up the name again.
            row->setData(column, PositionRole, k);
        }
        const int carbColumn = int(open.size());
        row->setText(carbColumn, signedOneDecimal(plan.carbOver));
        row->setText(carbColumn + 1, signedOneDecimal(plan.protOver));
        for (int column : {carbColumn, carbColumn + 1})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    lbPlans->addTopLevelItems(rows);
    m_shownMeals = open;
    // Every column in view: the amounts keep their width, the dishes share
    // the rest.
    const int amountWidth = 60;
    const int room = lbPlans->viewport()->width() -
                     lbPlans->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2 * amountWidth;
    // For example, a 578-pixel viewport with a 16-pixel scroll bar leaves 578-16-120 = 442. Two
    // meals then get 221 pixels each, and no column gets less than 40.
    const int dishWidth = open.isEmpty() ? 0 : std::max(40, room / int(open.size()));
    for (int column = 0; column < open.size(); ++column)
        lbPlans->setColumnWidth(column, dishWidth);
    // Only the carb column gets a set width; the protein column fills the rest because the last
    // section stretches.
    lbPlans->setColumnWidth(int(open.size()), amountWidth);
    if (!rows.isEmpty())
        lbPlans->setCurrentItem(rows.first());
    StaticText1->setText(open.isEmpty()
                             ? QStringLiteral("Tick the meals to plan.")
                             : QStringLiteral("The %1 best plans, best first.").arg(plans.size()));
    // Marks the latest request as shown, so planning() now returns false.
    m_shownRequest = m_request;
    emit plansShown();
}

void frmPlanDay::lbPlans_Activated()
{
    QTreeWidgetItem *row = lbPlans->currentItem();
    if (!row)
        return;
    for (int column = 0; column < m_shownMeals.size(); ++column) {
        const int m = m_shownMeals[column];
        const int k = row->data(column, PositionRole).toInt();
        // The list may have changed since the plans were made; a dish the
        // popup no longer has is left alone.
        if (k > m_planner->dishCount(m))
            continue;
        // Meals that are not in the shown plan keep their selection. selectRow runs the popup's
        // handler even when the row is already selected, so totals update as they would after a
        // user's choice.
        m_planner->selectRow(m_planner->pm(m), k);
    }
}

void frmPlanDay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Closing also deletes the window, because of WA_DeleteOnClose.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
