/*
 * These tests cover the single frmSplash window in both its uses, and the icon pictures that it
 * and the planner draw. showAtStartup shows the window modally and returns once Timer1 fires or a
 * press or key hides it. showAbout shows the same window as an ordinary non-modal one, which a
 * press, Escape, Return, Enter or another window's activation closes. Both uses share the one
 * instance and Timer1, so a start-up timer still armed also hides the About view. PictureSlot
 * tests check that a picture loaded from disk is read once and kept, that a failing read is
 * retried on each use, and that a missing sized copy falls back to shrinking the large picture.
 */
#include "TestSupport.h"
#include "splash/frmSplash.h"
#include "widgets/Canvas.h"
#include "widgets/IconPicture.h"

#include <QLabel>
#include <QTimer>

class SplashTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void builtAsDesigned();
    void startupSplashHidesOnItsTimer();
    void pressHidesAtOnce_data();
    void pressHidesAtOnce();
    void aboutStaysUntilPressedAndShowsOnce();
    void aboutClosesByKey_data();
    void aboutClosesByKey();
    void aboutGoesWhenAnotherWindowIsActivated();
    void armedStartupTimerHidesAbout();
    void paintsIconInsideRedFrame();

    void pictureReadOnceWhenItLoads();
    void pictureRetriedWhileItFails_data();
    void pictureRetriedWhileItFails();
    void drawnSizesComeFromTheirOwnFiles_data();
    void drawnSizesComeFromTheirOwnFiles();
    void otherSizesShrunkFromThePicture();
    void windowIconFromTheIconTheme();

private:
    // Every test works on the one shared instance, so state left by one test reaches the next
    // unless cleanup removes it.
    frmSplash *splash() { return frmSplash::instance(); }
};

void SplashTest::init()
{
    // Each test starts from the designed 3500 ms period unless it sets its own; builtAsDesigned
    // relies on this.
    frmSplash::setStartupInterval(3500);
}

void SplashTest::cleanup()
{
    // Stopping the timer keeps one left armed by a test from hiding the window during the next.
    splash()->Timer1->stop();
    splash()->hide();
}

void SplashTest::builtAsDesigned()
{
    // Read before any start-up: the timer is created with its designed period.
    QCOMPARE(splash()->Timer1->interval(), 3500);
    QVERIFY(splash()->Timer1->isSingleShot());
    QVERIFY(!splash()->Timer1->isActive());

    QCOMPARE(splash()->size(), QSize(395, 144));
    QVERIFY(splash()->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash()->Canvas1->geometry(), QRect(13, 10, 121, 123));
    QCOMPARE(splash()->StaticText1->geometry(), QRect(138, 21, 255, 71));
    QCOMPARE(splash()->StaticText1->text(),
             QStringLiteral("Plendrix v1.3\nHelping you plan your day's meals"));
    QCOMPARE(splash()->StaticText1->alignment(), Qt::AlignCenter);
    QCOMPARE(splash(), frmSplash::instance());
}

void SplashTest::startupSplashHidesOnItsTimer()
{
    // 20 ms lets the modal wait end on its own, quickly.
    frmSplash::setStartupInterval(20);
    bool wasModalWhileShown = false;
    // A zero-delay timer runs inside showAtStartup's modal loop, the only moment the window can be
    // seen shown and modal.
    QTimer::singleShot(0, this, [&] {
        wasModalWhileShown = splash()->isVisible() && QApplication::activeModalWidget() == splash();
    });
    splash()->showAtStartup();

    QVERIFY(wasModalWhileShown);
    QVERIFY(!splash()->isVisible());
    QVERIFY(!splash()->Timer1->isActive());
    // Once start-up is over the same window must not block the planner.
    QCOMPARE(splash()->windowModality(), Qt::NonModal);
}

void SplashTest::pressHidesAtOnce_data()
{
    // A mouse press where given, else the key.
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<int>("key");
    // Points are in splash coordinates. (60, 60) lies in Canvas1 at (13, 10, 121, 123), and (260,
    // 50) lies in StaticText1 at (138, 21, 255, 71). (300, 130) is below the text and right of the
    // canvas.
    QTest::newRow("on the icon") << QPoint(60, 60) << 0;
    QTest::newRow("on the text") << QPoint(260, 50) << 0;
    QTest::newRow("on the bare window") << QPoint(300, 130) << 0;
    QTest::newRow("Escape") << QPoint() << int(Qt::Key_Escape);
    QTest::newRow("Return") << QPoint() << int(Qt::Key_Return);
    QTest::newRow("Enter") << QPoint() << int(Qt::Key_Enter);
}

void SplashTest::pressHidesAtOnce()
{
    QFETCH(QPoint, where);
    QFETCH(int, key);
    // The timer is far off: only the press can end the modal wait here.
    frmSplash::setStartupInterval(600000);
    QTimer::singleShot(0, this, [&] {
        if (key) {
            QTest::keyClick(splash(), Qt::Key(key));
            return;
        }
        // The press goes to whichever child is under the point, with the point mapped into that
        // child's coordinates; on bare window the splash itself gets it.
        QWidget *target = splash()->childAt(where);
        QTest::mousePress(target ? target : splash(), Qt::LeftButton, {},
                          target ? target->mapFrom(splash(), where) : where);
    });
    splash()->showAtStartup();

    QVERIFY(!splash()->isVisible());
    // The press hides the window but leaves the 600000 ms timer running, which cleanup then stops.
    QVERIFY(splash()->Timer1->isActive());
}

void SplashTest::aboutStaysUntilPressedAndShowsOnce()
{
    splash()->showAbout();
    QVERIFY(splash()->isVisible());
    // An ordinary window, which desktops do not keep above the others.
    QCOMPARE(splash()->windowType(), Qt::Window);
    QCOMPARE(splash()->windowModality(), Qt::NonModal);
    QVERIFY(!splash()->Timer1->isActive());

    // Showing About again while it is open must not add a second window.
    splash()->showAbout();
    QVERIFY(splash()->isVisible());
    int shown = 0;
    // Each visible frmSplash among the top-level windows adds one, since the bool counts as 0 or
    // 1.
    for (QWidget *window : QApplication::topLevelWidgets())
        shown += qobject_cast<frmSplash *>(window) && window->isVisible();
    QCOMPARE(shown, 1);

    QTest::mousePress(splash(), Qt::LeftButton, {}, QPoint(300, 130));
    QVERIFY(!splash()->isVisible());
}

void SplashTest::aboutClosesByKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
    // Other keys are ignored and leave the window open.
    QTest::newRow("a letter") << int(Qt::Key_A) << false;
}

void SplashTest::aboutClosesByKey()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    splash()->showAbout();
    // The key goes to the window only once the window system has made it active.
    QVERIFY(QTest::qWaitForWindowActive(splash()));
    QTest::keyClick(splash(), Qt::Key(key));
    QCOMPARE(splash()->isVisible(), !closes);
}

void SplashTest::aboutGoesWhenAnotherWindowIsActivated()
{
    QWidget other;
    other.show();
    splash()->showAbout();
    QVERIFY(QTest::qWaitForWindowActive(splash()));
    other.activateWindow();
    // Activation reaches the splash asynchronously, so the test waits for it to hide.
    QTRY_VERIFY(!splash()->isVisible());
}

void SplashTest::armedStartupTimerHidesAbout()
{
    frmSplash::setStartupInterval(50);
    // The press ends the start-up wait at once but leaves the 50 ms timer armed, and its firing
    // must then hide the About view shown afterwards.
    QTimer::singleShot(0, this, [&] { QTest::mousePress(splash(), Qt::LeftButton, {}, {5, 5}); });
    splash()->showAtStartup();
    QVERIFY(splash()->Timer1->isActive());

    splash()->showAbout();
    QVERIFY(splash()->isVisible());
    QSignalSpy fired(splash()->Timer1, &QTimer::timeout);
    QVERIFY(fired.wait());
    QVERIFY(!splash()->isVisible());
}

void SplashTest::paintsIconInsideRedFrame()
{
    splash()->showAbout();
    const QImage image = splash()->Canvas1->grab().toImage();
    // The grab is the canvas at its designed 121 by 123 size.
    QCOMPARE(image.size(), QSize(121, 123));

    const auto isRed = [](QRgb pixel) {
        // Loose thresholds accept any strong red, not one exact colour.
        return qRed(pixel) > 200 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
    };
    // The frame runs along all four edges, inside the canvas.
    QVERIFY(isRed(image.pixel(0, 61)));
    QVERIFY(isRed(image.pixel(120, 61)));
    QVERIFY(isRed(image.pixel(60, 0)));
    QVERIFY(isRed(image.pixel(60, 122)));
    // Inside it, the icon stretched over (1, 1, 120, 122): its centre is the plate.
    const QImage icon = iconPicture(QSize(120, 122))->toImage();
    const QRgb expected = icon.pixel(icon.width() / 2, icon.height() / 2);
    // The canvas point (61, 62) is the icon's centre (60, 61) offset by the one-pixel frame.
    const QRgb centre = image.pixel(1 + 60, 1 + 61);
    // A 40-per-channel tolerance allows for scaling differences; on failure both colours are
    // printed.
    QVERIFY2(qAbs(qRed(centre) - qRed(expected)) < 40 &&
                 qAbs(qGreen(centre) - qGreen(expected)) < 40 &&
                 qAbs(qBlue(centre) - qBlue(expected)) < 40,
             qPrintable(QColor(centre).name() + QStringLiteral(" vs ") + QColor(expected).name()));
}

void SplashTest::pictureReadOnceWhenItLoads()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    QVERIFY(QFile::copy(iconPicturePath(), path));
    PictureSlot slot(path);

    // The first use reads the file, and later uses return the same pointer.
    const QPixmap *first = slot.picture();
    QVERIFY(first);
    QCOMPARE(slot.picture(), first);
    QVERIFY(QFile::remove(path));
    // Later uses keep the picture even though the file has gone.
    QCOMPARE(slot.picture(), first);
    QCOMPARE(slot.reads(), 1);
}

void SplashTest::pictureRetriedWhileItFails_data()
{
    QTest::addColumn<QByteArray>("badContent");
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("not a picture") << QByteArray("not a PNG at all") << true;
    QTest::newRow("empty file") << QByteArray() << true;
}

void SplashTest::pictureRetriedWhileItFails()
{
    QFETCH(QByteArray, badContent);
    QFETCH(bool, fileExists);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    if (fileExists)
        QVERIFY(writeAll(path, badContent));
    PictureSlot slot(path);

    // Each failing use reads again: two uses, two reads.
    QVERIFY(!slot.picture());
    QVERIFY(!slot.picture());
    QCOMPARE(slot.reads(), 2);

    // The result is ignored because in the missing-file row there is nothing to remove.
    QFile::remove(path);
    QVERIFY(QFile::copy(iconPicturePath(), path));
    QVERIFY(slot.picture());
    QVERIFY(slot.picture());
    // The third read succeeds and the fourth use is served from the kept picture, so the count
    // stays at 3.
    QCOMPARE(slot.reads(), 3);
}

namespace {
// The largest difference of any colour channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    // Both pictures are converted to one format so that pixel values compare like for like.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q),
                          qAlpha(p) - qAlpha(q)})
                largest = std::max(largest, std::abs(d));
        }
    }
    return largest;
}
} // namespace

void SplashTest::drawnSizesComeFromTheirOwnFiles_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("planner's badge") << QSize(80, 80);
    QTest::newRow("splash") << QSize(120, 122);
}

// The copies are made from the 1024-pixel picture; one left behind when the
// picture is redrawn would show an old icon.
void SplashTest::drawnSizesComeFromTheirOwnFiles()
{
    QFETCH(QSize, size);
    // The file drawn for this size must exist, and its path is printed if it does not.
    QVERIFY2(QFileInfo::exists(iconPicturePath(size)), qPrintable(iconPicturePath(size)));
    const QPixmap *icon = iconPicture(size);
    QVERIFY(icon);
    QCOMPARE(icon->size(), size);
    // A second request for the size returns the same cached pixmap.
    QCOMPARE(iconPicture(size), icon);

    PictureSlot fromMaster(iconPicturePath(), size);
    QVERIFY(fromMaster.picture());
    // Shrinking the large picture to the same size must differ by at most 2 per channel.
    QVERIFY(largestDifference(icon->toImage(), fromMaster.picture()->toImage()) <= 2);
}

void SplashTest::otherSizesShrunkFromThePicture()
{
    QTemporaryDir dir;
    const QString master = dir.filePath(QStringLiteral("icon.png"));
    QVERIFY(QFile::copy(iconPicturePath(), master));
    // The sized copy is listed first and does not exist in the temporary folder, so the slot must
    // fall back to the picture listed second.
    PictureSlot slot({dir.filePath(QStringLiteral("icon_50x40.png")), master}, QSize(50, 40));

    const QPixmap *icon = slot.picture();
    QVERIFY(icon);
    QCOMPARE(icon->size(), QSize(50, 40));
    QCOMPARE(slot.picture(), icon);
    // The missing copy and the picture, once each.
    QCOMPARE(slot.reads(), 2);
}

void SplashTest::windowIconFromTheIconTheme()
{
    const QList<QSize> sizes = applicationIcon().availableSizes();
    // The theme offers the small sizes, and the 1024-pixel picture must not be among them.
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(48, 48)));
    QVERIFY(!sizes.contains(QSize(1024, 1024)));
}

QTEST_MAIN(SplashTest)
#include "tst_splash.moc"
