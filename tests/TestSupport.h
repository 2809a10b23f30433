#pragma once

#include "TestFiles.h"
#include "widgets/Messages.h"

#include <QStringList>
#include <QtTest>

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
