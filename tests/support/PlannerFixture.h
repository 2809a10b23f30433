#pragma once

#include "TestSupport.h"
#include "model/files/ListFolder.h"
#include "planner/frmMain.h"
#include "widgets/myLib.h"

#include <QComboBox>

#include <memory>

// A planner on a temporary home, the way the window tests set one up: the
// home and its data folder, list files in it, and a planner that may show one
// of them. Its own header, so that a test of a smaller window does not link
// the planner through TestSupport.h.
//
// A test object keeps one for its whole run and sets it up per test (init)
// or per test case (initTestCase); tearing down, or the next set-up, removes
// the planner before its home. Since it lives as long as the test object, a
// test may name its parts as its functions always have:
//     std::unique_ptr<frmMain> &m_window = m_fixture.planner;
class PlannerFixture
{
public:
    enum class DataFolder
    {
        // Made at once, as start-up makes it before it reads anything.
        SetUp,
        // Left to the planner's own start-up (startUp).
        LeftToStartUp,
    };

    PlannerFixture() = default;
    PlannerFixture(const PlannerFixture &) = delete;
    PlannerFixture &operator=(const PlannerFixture &) = delete;
    ~PlannerFixture();

    // A fresh temporary home, collecting "Sorry, " messages, in place of any
    // before; no planner yet.
    void setUp(DataFolder folder = DataFolder::SetUp);

    void tearDown();

    // List file `fileName` of the data folder, as the bytes given or written
    // from `lists` the way the program writes them.
    bool writeList(const QString &fileName, const QByteArray &bytes) const;
    bool saveList(const QString &fileName, const DishLists &lists, QString *error = nullptr) const;

    // A new planner in place of any before, which goes first: empty, hidden,
    // not yet through start-up.
    frmMain &newPlanner();

    // A new planner brought up as the program brings it up.
    frmMain &startUp();

    // Makes list file `fileName` the planner's current list as start-up
    // leaves it: loaded, its chooser row selected without loading it again,
    // unchanged, and start-up over. False when the file cannot be loaded.
    bool openList(const QString &fileName);

    // Shows the planner and waits until it can be seen, or also until it has
    // the keyboard.
    bool show();
    bool showActive();

    std::unique_ptr<TestHome> home;
    std::unique_ptr<frmMain> planner;
};
