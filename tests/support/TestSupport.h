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
    TestHome();
    ~TestHome();

    QStringList messages;
};

// Runs `ask`, which opens the real save dialog, and answers the dialog as a
// person would: types `typed` (nothing: the name proposed stays), presses Save
// and says Yes to every question, which it collects in `questions`. A dialog
// that does not take the name is given up rather than left open.
QString answeringSaveDialog(const std::function<QString()> &ask, const QString &typed,
                            QStringList *questions);
