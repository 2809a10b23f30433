#pragma once

#include <QString>

class CurrentDay;
class QWidget;

// The set the day shown's weekday follows on its date; empty when it follows
// the standing targets, or every day does.
QString weekdaySetOf(const CurrentDay &day);

// Puts the day shown's targets into its weekday's set from its date on, and
// writes the targets file: what the user typed for one day becomes the
// weekday's. A failure is told over `parent`; false then, or when the
// weekday follows no set.
bool makeTargetsTheWeekdays(CurrentDay &day, QWidget *parent);

// Writes the targets file when the plan changed since it was last written,
// telling a failure over `parent`.
bool saveTargetPlan(CurrentDay &day, QWidget *parent);
