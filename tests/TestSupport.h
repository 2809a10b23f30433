#pragma once

#include "TestFiles.h"
#include "widgets/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>

// A temporary home (see TempHome) that also collects every "Sorry, " message
// instead of showing it. Restores message boxes on destruction. A planner on
// such a home: PlannerFixture.h.
class TestHome : public TempHome
{
public:
    TestHome()
    {
        setSorryHook([this](const QString &message) { messages.append(message); });
    }
    ~TestHome() { setSorryHook({}); }

    QStringList messages;
};

// Runs `ask`, which opens the real save dialog, and answers the dialog as a
// person would: types `typed` (nothing: the name proposed stays), presses Save
// and says Yes to every question, which it collects in `questions`. A dialog
// that does not take the name is given up rather than left open.
inline QString answeringSaveDialog(const std::function<QString()> &ask, const QString &typed,
                                   QStringList *questions)
{
    QTimer timer;
    int ticks = 0;
    bool saved = false;
    QSet<QObject *> answered;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && !answered.contains(box)) {
            answered.insert(box);
            questions->append(box->text());
            QMetaObject::invokeMethod(box->button(QMessageBox::Yes), &QAbstractButton::click,
                                      Qt::QueuedConnection);
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (saved || ++ticks > 200) {
                dialog->reject();
                return;
            }
            if (!typed.isEmpty())
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
            saved = true;
            // Later, so that a question the dialog asks finds this timer free.
            QMetaObject::invokeMethod(
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save),
                &QAbstractButton::click, Qt::QueuedConnection);
        }
    });
    timer.start(20);
    return ask();
}
