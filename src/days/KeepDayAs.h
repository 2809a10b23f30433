#pragma once

#include <QDate>

#include <functional>
#include <optional>

class CurrentDay;
class CurrentList;
class QWidget;

// File > Keep Day As...: asks for a date, the day after the day's own
// proposed (plan tomorrow tonight), and keeps the day shown as that date's,
// asking first when that date holds another day. A day without a dish has
// nothing to keep: the date's own day is shown instead, and nothing is
// written.
void keepDayAs(CurrentDay &day, CurrentList &list, QWidget *parent);

// Answers the date question instead of the dialog (tests): gets the proposed
// date, returns the chosen one or nothing for Cancel. An empty function
// restores the dialog.
using KeepDateHook = std::function<std::optional<QDate>(const QDate &proposed)>;
void setKeepDateHook(KeepDateHook hook);
