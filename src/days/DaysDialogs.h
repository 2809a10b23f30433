#pragma once

#include "model/CsvText.h"

#include <QString>

#include <functional>

class QWidget;

// The file dialog of the diary export, behind a hook so that tests can answer
// it instead of blocking on a modal window.

// The file to export the diary to, starting from `suggested`; its name ends in
// ".csv" whatever the user typed. Empty when the user cancels. `form` gets
// the form of the file type chosen (the hook's answer gets the one the
// dialog offers first).
QString askCsvPath(const QString &suggested, QWidget *parent, CsvForm *form = nullptr);

using CsvPathHook = std::function<QString(const QString &suggested)>;

// Replaces the dialog (tests); pass an empty function to restore it.
void setCsvPathHook(CsvPathHook hook);
