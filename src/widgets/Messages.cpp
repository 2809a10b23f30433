/*
 * Routes warnings and questions to modal message boxes or, once a test has installed a hook, to
 * that hook. The two hooks are shared file-level state that the setters replace, and setting an
 * empty function brings the boxes back. sorry and askDiscard can also echo their text to standard
 * error, and refusedWhileEditing builds its warning on sorry.
 */
#include "widgets/Messages.h"

#include "model/list/CurrentList.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {
// Both hooks start empty, so the real boxes are used until a test sets one.
SorryHook sorryHook;
QuestionHook questionHook;
} // namespace

void setSorryHook(SorryHook hook)
{
    sorryHook = std::move(hook);
}

void setQuestionHook(QuestionHook hook)
{
    questionHook = std::move(hook);
}

void sorry(const QString &message, QWidget *parent)
{
    // A message box's text cannot be read from outside the program; scripts
    // that drive the real program read it here.
    if (qEnvironmentVariableIsSet("PLENDRIX_ECHO_MESSAGES"))
        std::fprintf(stderr, "message: %s\n", message.toUtf8().constData());
    // The echo above runs before this check, so scripts read the text whether or not a hook takes
    // it.
    if (sorryHook) {
        sorryHook(message);
        return;
    }
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), message);
}

bool refusedWhileEditing(const CurrentList &list, const QString &doing, QWidget *parent)
{
    // An unedited list gives false with no message; otherwise the user is warned and the caller
    // must stop.
    if (!list.isBeingEdited())
        return false;
    sorry(QStringLiteral("Sorry, close the dish list editor before %1: until you press OK or "
                         "Cancel there, the editor may still change the current list.")
              .arg(doing),
          parent);
    return true;
}

bool askYesNo(const QString &question, const QString &detail, QWidget *parent)
{
    // Unlike askDiscard, this question is not echoed; the hook gets both question and detail.
    if (questionHook)
        return questionHook(question, detail);
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setInformativeText(detail);
    // No is the default, so pressing Enter declines.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool askDiscard(const QString &question, QWidget *parent)
{
    if (qEnvironmentVariableIsSet("PLENDRIX_ECHO_MESSAGES"))
        std::fprintf(stderr, "question: %s\n", question.toUtf8().constData());
    if (questionHook)
        return questionHook(question, QString());
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), question,
                    QMessageBox::NoButton, parent);
    // Own buttons: the standard Discard button is named after the desktop
    // ("Close without Saving" on some).
    QPushButton *discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    discard->setObjectName(QStringLiteral("pbDiscard"));
    cancel->setObjectName(QStringLiteral("pbCancel"));
    // Cancel is both the default and the escape button, so Enter and Escape keep the changes.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Only a click on Discard gives true; any other way out counts as Cancel.
    return box.clickedButton() == discard;
}
