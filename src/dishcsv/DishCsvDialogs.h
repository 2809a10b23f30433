#pragma once

#include "model/food/CsvText.h"

#include <QString>

class QWidget;

// The file dialogs of the CSV commands (tests answer them through
// setFileDialogHook).

// The CSV file to import, looked for from `folder`; empty when cancelled.
QString askImportPath(const QString &folder, QWidget *parent);

// The file to export the list to, starting from `suggested`; its name ends in
// ".csv" whatever the user typed. Empty when cancelled. `form` gets the form
// of the file type chosen.
QString askExportPath(const QString &suggested, QWidget *parent, CsvForm *form = nullptr);
