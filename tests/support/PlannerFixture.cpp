/*
 * Owns a temporary home and a planner window for the window tests; setUp and newPlanner replace
 * whatever came before, and tearDown releases the planner before the home it runs on.
 */
#include "PlannerFixture.h"

PlannerFixture::~PlannerFixture()
{
    tearDown();
}

void PlannerFixture::setUp(DataFolder folder)
{
    tearDown();
    home = std::make_unique<TestHome>();
    if (folder == DataFolder::SetUp)
        myLib::InitMyLib(QStringLiteral("Plendrix"));
}

void PlannerFixture::tearDown()
{
    planner.reset();
    home.reset();
}

bool PlannerFixture::writeList(const QString &fileName, const QByteArray &bytes) const
{
    return writeAll(home->dataFile(fileName), bytes);
}

bool PlannerFixture::saveList(const QString &fileName, const DishLists &lists, QString *error) const
{
    return saveDishList(home->dataFile(fileName), lists, fileName, error);
}

frmMain &PlannerFixture::newPlanner()
{
    planner.reset();
    planner = std::make_unique<frmMain>();
    return *planner;
}

frmMain &PlannerFixture::startUp()
{
    newPlanner().Event_Open();
    return *planner;
}

bool PlannerFixture::openList(const QString &fileName)
{
    frmMain &w = *planner;
    // startWith gets the name before load. When load fails, false is returned and AfterStart stays
    // false.
    w.AfterStart = false;
    w.list().startWith(fileName);
    if (!w.list().load(fileName))
        return false;
    w.pmBook->setCurrentIndex(chooserRowFor(w.refillChooserRows(), fileName));
    w.AfterStart = true;
    return true;
}

bool PlannerFixture::show()
{
    planner->show();
    // Both waits give up after QTest's default timeout and return false, so callers wrap them in
    // QVERIFY.
    return QTest::qWaitForWindowExposed(planner.get());
}

bool PlannerFixture::showActive()
{
    planner->show();
    planner->activateWindow();
    return QTest::qWaitForWindowActive(planner.get());
}
