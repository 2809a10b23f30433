#pragma once

#include "model/ranking/PlanRanking.h"
#include "restofday/PlanSearch.h"
#include "widgets/SingleWindow.h"

#include <QSize>
#include <QTimer>
#include <QWidget>

#include <array>

class CurrentDay;
class CurrentList;
class QCheckBox;
class QLabel;
class QLayout;
class QPushButton;
class QTreeWidget;

// Plans the rest of the day: the best dishes for every meal the user leaves
// open, given the meals already chosen and the two targets. One shared
// instance, created on first use; closing it ends it.
//
// The rows always answer the planner as it is: a change of the day, a target,
// the list or its dishes starts a new ranking, and the one still running for
// the old state is stopped.
class frmRestOfDay : public QWidget, public SingleWindow<frmRestOfDay>
{
    Q_OBJECT
public:
    // The shared instance, created when there is none as a window of
    // `owner`'s (the planner, which shows `list` and `day`), shown and
    // brought to the front.
    static frmRestOfDay *instance(CurrentList &list, CurrentDay &day, QWidget *owner);
    ~frmRestOfDay() override;

    // What ranks the plans, on a worker thread (PlanSearch::setRanker).
    using Ranker = PlanSearch::Ranker;
    static void setRanker(Ranker ranker) { PlanSearch::setRanker(std::move(ranker)); }

    // The window's size as last left, kept in the data folder; DefaultSize
    // when there is none or it cannot be read.
    static QSize rememberedSize();
    static constexpr QSize DefaultSize{760, 440};
    static constexpr QSize MinimumSize{560, 300};

    std::array<QCheckBox *, MealCount> cbOpen{};
    QCheckBox *cbLeaveEmpty = nullptr;
    QTreeWidget *lbPlans = nullptr;
    QLabel *StaticText1 = nullptr;
    QPushButton *pbUse = nullptr;
    QPushButton *pbClose = nullptr;

    // Ranks again from the planner as it is now; the rows follow when done.
    void Recompute();
    // Makes the selected plan the day through the meal popups, when the
    // planner still has the dishes it was ranked for.
    void lbPlans_Activated();
    // Whether the rows are still to follow the latest state of the planner.
    bool planning() const { return m_replan.isActive() || m_shownRequest != m_request; }

signals:
    // The rows now show the plans of the latest request.
    void plansShown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    frmRestOfDay(CurrentList &list, CurrentDay &day, QWidget *owner);
    void createControls();
    QLayout *createMealChoices();
    void createPlanList();
    QLayout *createButtons();
    void followPlanner();
    // The planner changed: the rows are out of date; a new ranking starts as
    // soon as the burst of changes is over.
    void plannerChanged(const QString &reason);
    void showPlans(const QList<RankedPlan> &plans, bool exact);
    void showProgress();
    void fitColumns();
    void cancelRanking();
    void rememberSize(bool tellFailure);

    CurrentList &m_list;
    CurrentDay &m_day;
    PlanSearch m_search;
    QTimer m_replan;
    QTimer m_progress;
    // The request the running ranking answers, and the one the rows answer.
    PlanQuery m_query;
    PlanQuery m_shownQuery;
    // The meal of each dish column of the rows shown.
    QList<int> m_shownMeals;
    // The plan selected before the rows were replaced, to select it again.
    std::array<int, MealCount> m_selected{};
    std::array<FoodItem, MealCount> m_selectedDishes{};
    bool m_keepSelection = false;
    // Said before the progress while planning: why the plans are made again.
    QString m_reason;
    int m_request = 0;
    int m_shownRequest = 0;
    bool m_sizeKept = false;
};
