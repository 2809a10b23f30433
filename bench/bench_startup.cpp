// Time from creating the main window to its being on screen with the current
// list loaded, next to the same figure for an empty window, in one run. The
// splash's 3.5 seconds are left out: it is shown and hidden at once. Run with
// bench/run_startup.sh for a real X server, or offscreen.

#include "TestSupport.h"
#include "planner/frmMain.h"
#include "splash/frmSplash.h"
#include "widgets/IconPicture.h"
#include "widgets/myLib.h"

#include <QPixmapCache>
#include <QtTest>

#include <memory>

class StartupBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyWindow();
    void plannerLaterRun();
    void plannerFirstRun();
    void iconPictureRead_data();
    void iconPictureRead();

private:
    std::unique_ptr<TestHome> m_home;
};

void StartupBench::initTestCase()
{
    frmSplash::setStartupInterval(0);
    m_home = std::make_unique<TestHome>();
    frmMain firstRun;
    firstRun.Event_Open();
    QVERIFY(QFileInfo::exists(m_home->dataFile(QStringLiteral("PlendrixPrefs"))));
}

void StartupBench::emptyWindow()
{
    QBENCHMARK
    {
        QWidget window;
        window.resize(622, 522);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
}

// The usual start: preferences read, list loaded, chooser filled.
void StartupBench::plannerLaterRun()
{
    QBENCHMARK
    {
        frmMain window;
        window.Event_Open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.AfterStart);
    }
}

// The first start also copies the shipped lists and writes the preferences.
void StartupBench::plannerFirstRun()
{
    QBENCHMARK
    {
        QDir(m_home->dataFolder()).removeRecursively();
        frmMain window;
        window.Event_Open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
}

void StartupBench::iconPictureRead_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024-pixel picture shrunk to the badge") << iconPicturePath() << QSize(80, 80);
    QTest::newRow("badge's own copy") << iconPicturePath(QSize(80, 80)) << QSize(80, 80);
}

// Paid once per run and drawn size on top of the figures above, which reuse
// the kept pictures.
void StartupBench::iconPictureRead()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QBENCHMARK
    {
        // QPixmap::load would otherwise answer from Qt's pixmap cache.
        QPixmapCache::clear();
        PictureSlot slot(path, size);
        QVERIFY(slot.picture());
    }
}

QTEST_MAIN(StartupBench)
#include "bench_startup.moc"
