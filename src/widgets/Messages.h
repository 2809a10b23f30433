#pragma once

#include <QString>

#include <functional>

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

using SorryHook = std::function<void(const QString &)>;
using QuestionHook = std::function<bool(const QString &question, const QString &detail)>;

// Replaces the message boxes (tests); pass an empty function to restore them.
void setSorryHook(SorryHook hook);
void setQuestionHook(QuestionHook hook);
