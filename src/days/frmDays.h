#pragma once

#include "model/day/Diary.h"
#include "model/day/DiaryReport.h"
#include "widgets/SingleWindow.h"

#include <QDate>
#include <QMap>
#include <QSize>
#include <QWidget>

class CurrentDay;
class CurrentList;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class QTableWidget;
class TrendChart;

// The diary of kept days: a month calendar showing where each kept day stood
// against its targets, the week of the selected day, the trend of the weeks
// up to it, and what can be done with them (open a day in the planner, delete
// it, copy or print the week, export the whole diary). One shared instance,
// created on first use; closing it ends it.
//
// The window reads the diary when it opens and follows the keeper: a day kept
// while it is open is read again. Nothing it shows writes a kept file.
class frmDays : public QWidget, public SingleWindow<frmDays>
{
    Q_OBJECT
public:
    // The shared instance, created when there is none as a window of
    // `owner`'s (the planner, which shows `list` and `day` and keeps the day
    // through `keeper`), shown and brought to the front. Every opening keeps
    // the day shown first, so that it is in the diary, then reads the diary
    // and tells of the day files it could not read. A new window selects the
    // planner's day, or the last day of the week before (openingDate).
    static frmDays *instance(CurrentList &list, CurrentDay &day, QWidget *owner);

    static constexpr QSize DefaultSize{1000, 760};
    static constexpr QSize MinimumSize{760, 560};

    QCalendarWidget *calDays = nullptr;
    QLabel *lblStanding = nullptr;
    QComboBox *cbWeeks = nullptr;
    TrendChart *chartTrend = nullptr;
    QLabel *lblTrend = nullptr;
    QTableWidget *tblWeek = nullptr;
    QLabel *lblBudget = nullptr;
    QPushButton *pbOpen = nullptr;
    QPushButton *pbDelete = nullptr;
    QPushButton *pbTargets = nullptr;
    QPushButton *pbCopyWeek = nullptr;
    QPushButton *pbPdf = nullptr;
    QPushButton *pbCsv = nullptr;
    QPushButton *pbClose = nullptr;

    // The diary as the window shows it.
    const KeptDays &days() const { return m_days; }
    QDate selectedDate() const;
    void selectDate(const QDate &date);
    // The week shown, as the clipboard and the PDF get it.
    const WeekTable &week() const { return m_week; }

    // The commands of the buttons.
    void pbOpen_Action();
    void pbDelete_Action();
    // The Targets window on the selected date: its own targets (a refeed
    // day), and changes to the sets from that date on.
    void pbTargets_Action();
    void pbCopyWeek_Action();
    void pbPdf_Action();
    void pbCsv_Action();

    // What the calendar and the label say of `date`: "<date>: <standing>",
    // or "<date>: no day kept".
    QString standingText(const QDate &date) const;
    // How a kept day is held against its targets: the kinds the targets plan
    // gives its date.
    TargetKinds kindsOf(const KeptDay &day) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    frmDays(CurrentList &list, CurrentDay &day, QWidget *owner);
    void createControls();
    QLayout *createCalendarPane();
    QLayout *createTrendPane();
    void createWeekTable();
    QLayout *createButtons();
    // Keeps the day shown, reads the whole diary and tells of what was
    // skipped.
    void openDiary();
    // Reads the kept day of `date` again after the keeper wrote it.
    void dayKept(const QDate &date);
    KindsOfDay kindsOfDay() const;
    void markCalendar();
    void markDay(const QDate &date);
    // Everything shown again, as the targets plan changed under it.
    void showAll();
    void showSelection();
    void showWeek();
    void showTrend();

    CurrentList &m_list;
    CurrentDay &m_day;
    DayKeeper &m_keeper;
    KeptDays m_days;
    WeekTable m_week;
};
