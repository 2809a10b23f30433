#pragma once

#include "model/day/Diary.h"
#include "model/food/CsvText.h"

#include <QString>

class QWidget;

// Export Diary as CSV..., from the Days window and from the File menu alike,
// and its file dialog (tests answer it through setFileDialogHook).

// Asks for a file and writes `days` to it as CSV (diaryCsv), saying sorry
// when it cannot. Nothing when the user cancels.
void exportDiaryCsv(const KeptDays &days, QWidget *parent);

// The same for the diary kept in `folder`, read first, without the Days
// window; day files it cannot read are named before the file is asked for.
void exportDiaryCsv(const QString &folder, QWidget *parent);

// The file to export the diary to, starting from `suggested`; its name ends in
// ".csv" whatever the user typed. Empty when the user cancels. `form` gets
// the form of the file type chosen.
QString askCsvPath(const QString &suggested, QWidget *parent, CsvForm *form = nullptr);
