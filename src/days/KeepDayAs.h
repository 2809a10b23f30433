#pragma once

#include "model/KeptDay.h"

#include <QDate>

#include <functional>
#include <optional>

class QWidget;

// File > Keep Day As...: the date to keep the day shown under, the day after
// its own proposed (plan tomorrow tonight). When that date has a kept day of
// other dishes the user is asked first whether to replace it. Nothing when
// the user cancels either question.
std::optional<QDate> askKeepDayAs(const KeptDay &shown, QWidget *parent);

// Answers the date question instead of the dialog (tests): gets the proposed
// date, returns the chosen one or nothing for Cancel. An empty function
// restores the dialog.
using KeepDateHook = std::function<std::optional<QDate>(const QDate &proposed)>;
void setKeepDateHook(KeepDateHook hook);
