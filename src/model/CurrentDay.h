#pragma once

#include "model/MealTable.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <array>

// Where the day stands, by the rows of MealTable.h: the targets, each meal,
// the total and the over/under.
struct DayNumbers
{
    std::array<double, RowCount> carb{};
    std::array<double, RowCount> prot{};
};

// The day as the planner shows it: the row chosen in each meal popup and the
// texts of the target and meal figures. The planner keeps it up to date;
// other windows read it, follow its changes, and ask through it for a dish to
// be chosen, which the planner then does as a user's choice would.
class CurrentDay : public QObject
{
    Q_OBJECT
public:
    explicit CurrentDay(QObject *parent = nullptr) : QObject(parent) {}

    // The popup row chosen for meal m: 0 for the meal's heading (no dish),
    // k for the dish at position k, -1 while the popup has no rows.
    int choice(int m) const { return m_choices[size_t(m)]; }
    void setChoice(int m, int row);

    // The figures' texts, by row (TargetRow or a meal's row).
    QString carbText(int row) const { return m_carb[size_t(row)]; }
    QString protText(int row) const { return m_prot[size_t(row)]; }
    void setCarbText(int row, const QString &text);
    void setProtText(int row, const QString &text);

    // The day's numbers from exactly the texts the user sees. A meal field
    // is empty until its popup first changes, and counts as 0 then, so a day
    // with nothing chosen stands at minus the targets.
    DayNumbers numbers() const;

    // Asks the planner to choose the dish at `position` of meal m (0 for
    // none), as the user would.
    void choose(int m, int position) { emit choiceAsked(m, position); }

    // The date the day belongs to: the day's when the program started, or the
    // date of the kept day last opened or kept as.
    QDate date() const { return m_date; }
    void setDate(const QDate &date);

    // Asks the planner to show a kept day: the day then belongs to `date` and
    // each meal shows the dish at `positions[m]` (0 for none). An opened day
    // is kept again only once the user changes it.
    using Positions = std::array<int, MealCount>;
    void open(const QDate &date, const Positions &positions) { emit openAsked(date, positions); }

signals:
    // A choice or a figure changed, or was set again.
    void changed();
    void choiceAsked(int m, int position);
    void dateChanged(const QDate &date);
    void openAsked(const QDate &date, const CurrentDay::Positions &positions);

private:
    std::array<int, MealCount> m_choices{};
    QDate m_date = QDate::currentDate();
    std::array<QString, RowCount> m_carb;
    std::array<QString, RowCount> m_prot;
};
