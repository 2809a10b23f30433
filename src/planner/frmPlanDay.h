#pragma once

#include "model/DayPlanRanking.h"

#include <QFutureWatcher>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class frmMain;

// Plans the rest of the day: the best dishes for every meal the user leaves
// open, given the meals already chosen and the two targets. One shared
// instance, created on first use; closing it ends it.
class frmPlanDay : public QWidget
{
    Q_OBJECT
public:
    // The shared instance, created (for `planner`) when there is none, shown
    // and brought to the front.
    static frmPlanDay *instance(frmMain *planner);
    static frmPlanDay *existing();
    ~frmPlanDay() override;

    std::array<QCheckBox *, MealCount> cbOpen{};
    QCheckBox *cbLeaveEmpty = nullptr;
    QTreeWidget *lbPlans = nullptr;
    QLabel *StaticText1 = nullptr;
    QPushButton *pbUse = nullptr;
    QPushButton *pbClose = nullptr;

    // Ranks again from the planner as it is now; the rows follow when done.
    void Recompute();
    // Makes the selected plan the day through the meal popups.
    void lbPlans_Activated();
    // Whether the rows are still to follow the latest request.
    bool planning() const { return m_shownRequest != m_request; }

signals:
    // The rows now show the plans of the latest request.
    void plansShown();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit frmPlanDay(frmMain *planner);
    void createControls();
    void showPlans();

    frmMain *m_planner;
    QFutureWatcher<QList<RankedPlan>> m_watcher;
    // The request the running ranking answers.
    DayPlanQuery m_query;
    // The meal of each dish column of the rows shown.
    QList<int> m_shownMeals;
    int m_request = 0;
    int m_shownRequest = 0;
};
