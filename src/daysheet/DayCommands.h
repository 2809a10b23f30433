#pragma once

#include "model/day/DayPlan.h"
#include "model/day/LastDayFile.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

class CurrentList;
class QWidget;

// Taking the day out of the program. Each works on the day as shown and tells
// the user, over `parent`, what went wrong.

// Onto the clipboard as text and as a table.
void copyDay(const DayPlan &day);
// To a printer the user chooses.
void printDay(const DayPlan &day, QWidget *parent);
// To a PDF file the user names.
void saveDayAsPdf(const DayPlan &day, QWidget *parent);

// The kept last day, found again in the current list.
struct DayToReopen
{
    // The popup row to choose for each meal; 0 for no dish.
    std::array<int, MealCount> rows{};
    // What of the kept day the list could not give back, as a "Sorry, "
    // message; empty when the whole day is there.
    QString shortfall;
};

// Nothing when there is no kept day to reopen; the user has been told why.
std::optional<DayToReopen> dayToReopen(const CurrentList &list, QWidget *parent);

// Keeps `day` for reopening (CurrentDay::lastDayToKeep says which day).
void keepLastDay(const LastDay &day, QWidget *parent);
