#pragma once

#include "model/day/CurrentDay.h"

class CurrentList;
class QDate;
class QWidget;

// Shows the day of `date` in the planner: its kept day, if there is one, as
// far as the current list gives it back. What the list could not give back is
// told; when the day was planned with another list that is still there, the
// user is offered that list, and the day is shown again with it.
void openDay(CurrentDay &day, CurrentList &list, const QDate &date, QWidget *parent);

// Tells the user, over `parent`, what of a day just shown (`shown`) could not
// be shown, with the same offer of the day's own list.
void tellShown(const CurrentDay::Shown &shown, CurrentDay &day, CurrentList &list, QWidget *parent);
