#pragma once

#include "model/CsvText.h"
#include "model/Diary.h"

#include <QString>

#include <functional>

class QWidget;

// Export Diary as CSV..., from the Days window and from the File menu alike,
// and its file dialog, behind a hook so that tests can answer it instead of
// blocking on a modal window.

// Asks for a file and writes `days` to it as CSV (diaryCsv), saying sorry
// when it cannot. Nothing when the user cancels.
void exportDiaryCsv(const KeptDays &days, QWidget *parent);

// The same for the diary kept in `folder`, read first, without the Days
// window; day files it cannot read are named before the file is asked for.
void exportDiaryCsv(const QString &folder, QWidget *parent);

// The file to export the diary to, starting from `suggested`; its name ends in
// ".csv" whatever the user typed. Empty when the user cancels. `form` gets
// the form of the file type chosen (the hook's answer gets the one the
// dialog offers first).
QString askCsvPath(const QString &suggested, QWidget *parent, CsvForm *form = nullptr);

using CsvPathHook = std::function<QString(const QString &suggested)>;

// Replaces the dialog (tests); pass an empty function to restore it.
void setCsvPathHook(CsvPathHook hook);
