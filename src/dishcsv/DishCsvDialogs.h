#pragma once

#include "model/CsvText.h"

#include <QString>

#include <functional>

class QWidget;

// The file dialogs of the CSV commands, behind hooks so that tests can answer
// them instead of blocking on a modal window.

// The CSV file to import, looked for from `folder`; empty when cancelled.
QString askImportPath(const QString &folder, QWidget *parent);

// The file to export the list to, starting from `suggested`; its name ends in
// ".csv" whatever the user typed. Empty when cancelled. `form` gets the form
// of the file type chosen (the hook's answer gets the one the dialog offers
// first).
QString askExportPath(const QString &suggested, QWidget *parent, CsvForm *form = nullptr);

using CsvPathHook = std::function<QString(const QString &suggested)>;

// Replaces the dialogs (tests); pass an empty function to restore them.
void setImportPathHook(CsvPathHook hook);
void setExportPathHook(CsvPathHook hook);
