/*
 * Checks where the planner window is placed on the screen. reachablePosition gets a saved content
 * position, the content size, the frame margins and the screen rectangles, and each table row
 * gives the place it must return. The round trip opens real frmMain windows over a preferences
 * file with a chosen position line. It then checks that the place shown is written back on close,
 * and unchanged when it was reachable.
 */
#include "planner/WindowPlace.h"

#include "TestSupport.h"
#include "planner/frmMain.h"
#include "splash/frmSplash.h"
#include "widgets/myLib.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

// The planner's place on the screen: what is saved is what is restored, and a
// saved place the pointer could not reach is not used as it is.
class TestWindowPlace : public QObject
{
    Q_OBJECT
private slots:
    void reachable_data();
    void reachable();
    void savedPositionRoundTrip_data();
    void savedPositionRoundTrip();
};

void TestWindowPlace::reachable_data()
{
    QTest::addColumn<QPoint>("saved");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("placed");

    const QList<QRect> one{{0, 0, 1280, 1024}};
    // Side by side, the right one lower and smaller.
    const QList<QRect> two{{0, 0, 1280, 1024}, {1280, 200, 1024, 768}};
    // clang-format off
    QTest::newRow("first-run place")          << QPoint(20, 50) << one << QPoint(20, 50);
    QTest::newRow("title bar at the top edge") << QPoint(100, 30) << one << QPoint(100, 30);
    QTest::newRow("half the title bar above")  << QPoint(100, 15) << one << QPoint(100, 15);
    // Content y 10 puts the frame top at 10 - 30 = -20, past half the title bar, so the frame is
    // moved down to top 0 (content y 30). y 15, with frame top -15, is kept.
    QTest::newRow("title bar above the screen") << QPoint(100, 10) << one << QPoint(100, 30);
    QTest::newRow("mostly off to the right")   << QPoint(1200, 300) << one << QPoint(1200, 300);
    // The frame is 622 + 2 = 624 wide, and when pulled back it ends at the screen's right edge:
    // 657 - 1 + 624 = 1280.
    QTest::newRow("grip too narrow on the right") << QPoint(1250, 300) << one << QPoint(657, 300);
    QTest::newRow("grip too narrow on the left") << QPoint(-600, 300) << one << QPoint(1, 300);
    QTest::newRow("far off bottom right")       << QPoint(999999, 999999) << one << QPoint(657, 500);
    QTest::newRow("off top left")               << QPoint(-500, -300) << one << QPoint(1, 30);
    QTest::newRow("on the second screen")       << QPoint(1500, 400) << two << QPoint(1500, 400);
    QTest::newRow("above the second screen")    << QPoint(1500, 100) << two << QPoint(1500, 230);
    // The frame is fitted into the second screen's bottom right: 1681 + 623 = 2304 = 1280 + 1024,
    // and 444 + 524 = 968 = 200 + 768.
    QTest::newRow("beyond the second screen")   << QPoint(5000, 5000) << two << QPoint(1681, 444);
    // With no screen rectangle there is nothing to fit into, so the saved place comes back
    // unchanged.
    QTest::newRow("no screen known")            << QPoint(-500, -300) << QList<QRect>{} << QPoint(-500, -300);
    // clang-format on
}

void TestWindowPlace::reachable()
{
    QFETCH(QPoint, saved);
    QFETCH(QList<QRect>, screens);
    // The planner's content with its menu bar, in a frame with a 30-pixel
    // title bar, 1-pixel sides and a 2-pixel bottom edge.
    QTEST(reachablePosition(saved, QSize(622, 522), QMargins(1, 30, 1, 2), screens), "placed");
}

void TestWindowPlace::savedPositionRoundTrip_data()
{
    QTest::addColumn<QByteArray>("position");
    QTest::addColumn<bool>("kept");

    QTest::newRow("first-run place") << QByteArray("20,50") << true;
    QTest::newRow("moved by the user") << QByteArray("137,211") << true;
    QTest::newRow("far off bottom right") << QByteArray("999999,999999") << false;
    QTest::newRow("off top left") << QByteArray("-500,-300") << false;
}

void TestWindowPlace::savedPositionRoundTrip()
{
    QFETCH(QByteArray, position);
    QFETCH(bool, kept);
    TestHome home;
    frmSplash::setStartupInterval(1);
    const QString prefsPath = home.dataFile(QStringLiteral("PlendrixPrefs"));
    {
        frmMain first;
        first.Event_Open();
    }
    // The second line holds the content position as x,y. The other lines are fixed, so a kept
    // position must give back the file byte for byte.
    const QByteArray prefs = "20,80\n" + position + "\nVarnholt New Diet Revolution.dat\n";
    QVERIFY(writeAll(prefsPath, prefs));

    // Three runs in a row, each marking the preferences for saving.
    for (int run = 1; run <= 3; ++run) {
        frmMain window;
        window.Event_Open();
        const QRect screen = window.screen()->availableGeometry();
        const QPoint at = window.contentPosition();
        if (kept) {
            QCOMPARE(QByteArray::number(at.x()) + ',' + QByteArray::number(at.y()), position);
        } else {
            // An unreachable place has no single expected value, so the test only checks that the
            // whole frame lies inside the available screen.
            QVERIFY2(screen.contains(window.frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        }
        window.FileChanged = true;
        window.close();
        const QByteArray saved = readAll(prefsPath);
        if (kept)
            QCOMPARE(saved, prefs);
        // A corrected place must also be written back, so the next run starts from it.
        QCOMPARE(saved.split('\n').value(1),
                 QByteArray::number(at.x()) + ',' + QByteArray::number(at.y()));
    }
    QCOMPARE(home.messages, QStringList());
}

QTEST_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
