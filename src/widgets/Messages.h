#pragma once

#include <QString>

#include <functional>

class CurrentList;
class QWidget;

// Every failure the user is told about goes through sorry(): the text always
// begins "Sorry, ". Tests install a hook to capture the texts instead of
// blocking on a modal box. With the environment variable
// PLENDRIX_ECHO_MESSAGES set, each text also goes to standard error as a line
// "message: <text>".
void sorry(const QString &message, QWidget *parent = nullptr);

// A yes/no question whose default answer is No. Returns true for Yes.
bool askYesNo(const QString &question, const QString &detail, QWidget *parent = nullptr);

// Asks whether changes may be thrown away, with the buttons "Discard" and
// "Cancel", Cancel the default. Returns true for Discard. Tests answer it
// through the question hook (its detail is empty).
bool askDiscard(const QString &question, QWidget *parent = nullptr);

// True, once the user has been told, while the dish-list editor has `list`
// open: its page holds the list until OK or Cancel, so nothing else may
// change the list meanwhile. `doing` ends "close the dish list editor
// before ...".
bool refusedWhileEditing(const CurrentList &list, const QString &doing, QWidget *parent);

using SorryHook = std::function<void(const QString &)>;
using QuestionHook = std::function<bool(const QString &question, const QString &detail)>;

// Replaces the message boxes (tests); pass an empty function to restore them.
void setSorryHook(SorryHook hook);
void setQuestionHook(QuestionHook hook);
