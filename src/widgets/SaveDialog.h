#pragma once

#include "model/food/CsvText.h"

#include <QLatin1StringView>
#include <QList>
#include <QLocale>
#include <QString>

#include <functional>
#include <utility>

class QWidget;

// Where the program proposes to save a file for the user, and how it asks for
// a file to save or open.

// Answers every file dialog in its place until an empty function is set, so
// that tests need not answer a modal window: given the name or folder the
// dialog would start from, it returns the file chosen, empty for Cancel. A
// save dialog's answer gets the dialog's suffix as a typed name would, and a
// CSV save dialog's the form it offers first.
using FileDialogHook = std::function<QString(const QString &start)>;
void setFileDialogHook(FileDialogHook hook);

// The user's documents folder, or the home folder when there is none: the
// file dialog refuses a name in a folder that is not there.
QString documentsFolder();

// A save dialog titled `title`, starting from `suggested`, that shows files
// of `filter`. A name typed without the ending ".<suffix>" gets it before the
// dialog asks whether to replace a file, so that the question is about the
// file that will really be written. Empty when the user cancels.
QString askSavePath(const QString &title, const QString &suggested, const QString &filter,
                    QLatin1StringView suffix, QWidget *parent, const QString &objectName = {});

// An open dialog titled `title`, looking in `folder` for a file of `filter`
// that exists. Empty when the user cancels.
QString askOpenPath(const QString &title, const QString &folder, const QString &filter,
                    QWidget *parent, const QString &objectName = {});

// The file types a CSV save dialog offers, each with the form it writes, the
// one chosen at first leading: the form a spreadsheet of `locale` opens as it
// is, then the portable one; only one where the two are the same.
QList<std::pair<QString, CsvForm>> csvFileTypes(const QLocale &locale = QLocale());

// A save dialog for a CSV file, as askSavePath asks for a file, offering the
// csvFileTypes; `form` gets the form of the type chosen.
QString askCsvSavePath(const QString &title, const QString &suggested, CsvForm *form,
                       QWidget *parent, const QString &objectName = {});
