#pragma once

#include <QLatin1StringView>
#include <QString>

class QWidget;

// Where the program proposes to save a file for the user, and how it asks.

// The user's documents folder, or the home folder when there is none: the
// file dialog refuses a name in a folder that is not there.
QString documentsFolder();

// A save dialog titled `title`, starting from `suggested`, that shows files
// of `filter`. A name typed without the ending ".<suffix>" gets it before the
// dialog asks whether to replace a file, so that the question is about the
// file that will really be written. Empty when the user cancels.
QString askSavePath(const QString &title, const QString &suggested, const QString &filter,
                    QLatin1StringView suffix, QWidget *parent, const QString &objectName = {});
