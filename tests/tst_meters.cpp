/*
 * Tests the meter arithmetic (row colours, marker row and column, and the standing and reading
 * worked out from a total and a target) and then the pixels the planner paints. Canvas1 is the
 * carbohydrate meter, Canvas2 the protein meter and Canvas4 the icon badge. initTestCase sets the
 * fixture up once; init makes and shows a fresh planner for every test function, and cleanup drops
 * it. Pixel tests grab a canvas into a QImage and compare colours at positions worked out from the
 * expected marker row. badgeWithoutIcon reruns a copy of this executable in a folder with no
 * resources.
 */
#include "planner/frmMain.h"

#include "PlannerFixture.h"
#include "model/day/MeterGeometry.h"
#include "splash/frmSplash.h"
#include "widgets/Canvas.h"
#include "widgets/IconPicture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QSet>

#include <cmath>

// The meters and the icon badge: the arithmetic on its own, then what lands in
// the canvases' pixels.
class TestMeters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowColour_data();
    void rowColour();
    void markerRow_data();
    void markerRow();
    void markerX();
    void standing_data();
    void standing();

    void scalePixels_data();
    void scalePixels();
    void markerPixels_data();
    void markerPixels();
    void frameOnAllEdges_data();
    void frameOnAllEdges();
    void targetEditRepaintsBothMeters_data();
    void targetEditRepaintsBothMeters();

    void badgeShowsIcon();
    void badgeWithoutIcon();
    void badgeClickOpensAbout();

private:
    void setTarget(QLineEdit *field, const QString &text);
    void chooseBreakfast(float carb, float prot);
    void checkBadgeFrame(const QImage &image);

    PlannerFixture m_fixture;
    std::unique_ptr<frmMain> &m_window = m_fixture.planner;
};

namespace {

// Set in the copy of this test that runs without an icon.
constexpr char BadgeChildVariable[] = "PLENDRIX_TEST_BADGE_WITHOUT_ICON";

// The size of each meter canvas, which markerPixels checks against the grabbed image.
constexpr int MeterWidth = 21;
constexpr int MeterHeight = 354;
// Inside the one-pixel frame.
constexpr int InnerLeft = 1;
// With the frame in column 0 and column 20, the inside runs from x 1 to 19; with the frame in rows
// 0 and 353, it runs from y 1 to 352.
constexpr int InnerRight = MeterWidth - 2;
constexpr int InnerTop = 1;
constexpr int InnerBottom = MeterHeight - 2;

bool isBlack(const QImage &image, int x, int y)
{
    // An exact match, so only pure black counts as marker or frame.
    return image.pixelColor(x, y) == QColor(0, 0, 0);
}

bool inside(int x, int y)
{
    return x >= InnerLeft && x <= InnerRight && y >= InnerTop && y <= InnerBottom;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // The counter is parented to the widget, so it is deleted along with it.
    explicit PaintCounter(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets the paint event reach the widget as usual.
        return false;
    }
};

} // namespace

void TestMeters::initTestCase()
{
    // Nothing may block on a message box or touch the real home.
    m_fixture.setUp();
}

void TestMeters::init()
{
    // Every test function gets a new planner that is already shown, so canvases have their final
    // size before they are grabbed.
    m_fixture.newPlanner();
    QVERIFY(m_fixture.show());
}

void TestMeters::cleanup()
{
    m_fixture.planner.reset();
}

void TestMeters::setTarget(QLineEdit *field, const QString &text)
{
    // The field is cleared and then typed into, so the planner sees keyboard edits; the comparison
    // checks that all the text was accepted.
    field->clear();
    QTest::keyClicks(field, text);
    QCOMPARE(field->text(), text);
}

void TestMeters::chooseBreakfast(float carb, float prot)
{
    DishLists lists;
    lists[0] = {{QStringLiteral("Test dish"), carb, prot}};
    m_window->list().append(lists);
    // Selects the breakfast popup's last row, where the appended dish is expected to be.
    m_window->selectRow(m_window->pm(0), m_window->pm(0)->count() - 1);
}

// --- the arithmetic -------------------------------------------------------

void TestMeters::rowColour_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");

    // Red and green leave 0..255 over most of the height and are limited.
    QTest::newRow("top row red") << 1 << 255 << 4;
    // The rows bracket the turning points: 59 and 60 where red starts to fall, 177 and 178 at the
    // middle, 295 and 296 where green starts to fall, and 354, the bottom edge past the last drawn
    // row.
    QTest::newRow("row 59 nearly yellow") << 59 << 255 << 254;
    QTest::newRow("row 60 past yellow") << 60 << 253 << 255;
    QTest::newRow("middle yellow-green") << 177 << 127 << 255;
    QTest::newRow("row 178 yellow-green") << 178 << 127 << 255;
    QTest::newRow("row 295 back towards yellow") << 295 << 254 << 255;
    QTest::newRow("row 296 nearly yellow") << 296 << 255 << 251;
    QTest::newRow("last drawn row red") << 353 << 255 << 4;
    QTest::newRow("bottom edge red") << 354 << 255 << 0;
}

void TestMeters::rowColour()
{
    QFETCH(int, row);
    QFETCH(int, red);
    QFETCH(int, green);

    const MeterColour colour = meterRowColour(row, MeterHeight);
    QCOMPARE(colour.red, red);
    QCOMPARE(colour.green, green);
    // Blue is 0 on every row of the scale.
    QCOMPARE(colour.blue, 0);
}

void TestMeters::markerRow_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("target");
    QTest::addColumn<double>("span");
    QTest::addColumn<int>("row");

    // The rows fit the truncation of 177 − (total − target) × 354 / span, limited to 0..354. For
    // example, carbs 5 over give 177 − 88.5 = 88.5, truncated to 88; 5 under give 265.5, truncated
    // to 265.
    QTest::newRow("on target") << 20.0 << 20.0 << CarbMeterSpan << 177;
    QTest::newRow("carbs 5 over, 88.5 truncated") << 25.0 << 20.0 << CarbMeterSpan << 88;
    QTest::newRow("carbs 5 under") << 15.0 << 20.0 << CarbMeterSpan << 265;
    QTest::newRow("carbs half a span over reaches the top") << 30.0 << 20.0 << CarbMeterSpan << 0;
    QTest::newRow("carbs 12 over stays at the top") << 32.0 << 20.0 << CarbMeterSpan << 0;
    QTest::newRow("carbs half a span under reaches the edge")
        << 10.0 << 20.0 << CarbMeterSpan << 354;
    QTest::newRow("carbs 20 under stays at the edge") << 0.0 << 20.0 << CarbMeterSpan << 354;
    QTest::newRow("protein 10 over, 132.75 truncated") << 90.0 << 80.0 << ProtMeterSpan << 132;
    QTest::newRow("protein 10 under, 221.25 truncated") << 70.0 << 80.0 << ProtMeterSpan << 221;
    QTest::newRow("tiny excess truncates towards the middle")
        << 20.01 << 20.0 << CarbMeterSpan << 176;
    QTest::newRow("huge excess is limited, not wrapped") << 1e300 << -1e300 << CarbMeterSpan << 0;
    // The difference of ±2e300 is still a finite double; the result is clamped to the ends and
    // does not overflow the int.
    QTest::newRow("huge shortfall is limited") << -1e300 << 1e300 << CarbMeterSpan << 354;
}

void TestMeters::markerRow()
{
    QFETCH(double, total);
    QFETCH(double, target);
    QFETCH(double, span);
    QFETCH(int, row);

    QCOMPARE(meterMarkerRow(total, target, span, MeterHeight), row);
}

void TestMeters::markerX()
{
    // A 21-pixel meter puts the marker at x 3, where markerPixels expects the left side of the
    // circle's box.
    QCOMPARE(meterMarkerX(MeterWidth), 3);
    QCOMPARE(meterMarkerX(22), 4);
}

// --- pixels ---------------------------------------------------------------

void TestMeters::standing_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("target");
    QTest::addColumn<QString>("words");
    QTest::addColumn<double>("reading");
    QTest::newRow("under") << 16.5 << 20.0 << "carbohydrate 3.5 g under target" << -3.5;
    // The words use one decimal, so 2.25 over reads "2.3", while the reading keeps the exact 2.25.
    QTest::newRow("over") << 22.25 << 20.0 << "carbohydrate 2.3 g over target" << 2.25;
    QTest::newRow("on target") << 20.0 << 20.0 << "carbohydrate on target" << 0.0;
    // Worded as the over/under field shows it: "+0.0" is on target.
    QTest::newRow("within rounding") << 20.04 << 20.0 << "carbohydrate on target" << 0.04;
    QTest::newRow("past the scale")
        << 0.0 << 100.0 << "carbohydrate 100.0 g under target" << -100.0;
    // An infinite target gives a reading of 0 and the words for on target.
    QTest::newRow("no usable target") << 5.0 << qInf() << "carbohydrate on target" << 0.0;
}

void TestMeters::standing()
{
    QFETCH(double, total);
    QFETCH(double, target);
    QFETCH(QString, words);
    QFETCH(double, reading);
    QCOMPARE(meterStanding(u"carbohydrate", total, target), words);
    const MeterReading r = meterReading(total, target, CarbMeterSpan);
    QVERIFY(qAbs(r.value - reading) < 1e-9);
    // The scale is the meter's, widened only to hold the reading.
    QCOMPARE(r.minimum, std::min(-CarbMeterSpan, r.value));
    QCOMPARE(r.maximum, std::max(CarbMeterSpan, r.value));
}

void TestMeters::scalePixels_data()
{
    QTest::addColumn<int>("row");

    // The marker sits at row 265 (5 under), away from every row checked.
    for (int row : {1, 59, 60, 177, 178, 295, 296, 352})
        QTest::addRow("row %d", row) << row;
}

void TestMeters::scalePixels()
{
    QFETCH(int, row);

    // With the default carbohydrate target of 20, a 15 g dish is 5 under, so the marker sits at
    // row 265 and clear of every checked row.
    chooseBreakfast(15.0f, 80.0f);
    const QImage image = m_window->Canvas1->grab().toImage();
    const MeterColour expected = meterRowColour(row, MeterHeight);
    // The whole inner width of the row must be the scale's colour, with nothing drawn over it.
    for (int x = InnerLeft; x <= InnerRight; ++x)
        QCOMPARE(image.pixelColor(x, row), QColor(expected.red, expected.green, expected.blue));
}

void TestMeters::markerPixels_data()
{
    QTest::addColumn<bool>("protein");
    QTest::addColumn<QString>("target");
    QTest::addColumn<float>("amount"); // NaN: no dish chosen at all
    QTest::addColumn<int>("row");

    // A NaN amount means no dish is chosen, so the total stays 0.
    const float none = std::nanf("");
    QTest::newRow("carbs on target") << false << "20" << 20.0f << 177;
    QTest::newRow("carbs 5 over") << false << "20" << 25.0f << 88;
    QTest::newRow("carbs 5 under") << false << "20" << 15.0f << 265;
    QTest::newRow("carbs 12 over, clipped at the top") << false << "20" << 32.0f << 0;
    QTest::newRow("carbs 20 under, at the bottom edge") << false << "20" << 0.0f << 354;
    // A total of 0 against a target of 20 is 20 under, so the marker is at the bottom edge, row
    // 354.
    QTest::newRow("nothing chosen yet counts as 0") << false << "20" << none << 354;
    QTest::newRow("empty target counts as 0") << false << "" << none << 177;
    // "abc" reads as 0, so 3 g is 3 over: 177 − 53.1 = 123.9, truncated to 123.
    QTest::newRow("non-numeric target counts as 0") << false << "abc" << 3.0f << 123;
    // "15g" reads as 15, so 20 g is 5 over, row 88.
    QTest::newRow("target by its leading number") << false << "15g" << 20.0f << 88;
    QTest::newRow("protein on target") << true << "80" << 80.0f << 177;
    QTest::newRow("protein 10 over") << true << "80" << 90.0f << 132;
}

// Checks the cross-hair by the pixels that pin it: the bar's two ends, the
// line across, and the circle's 15 x 15 box just inside and just outside each
// side. Only what lies inside the frame is checked, so clipped markers too.
void TestMeters::markerPixels()
{
    QFETCH(bool, protein);
    QFETCH(QString, target);
    QFETCH(float, amount);
    QFETCH(int, row);

    QLineEdit *targetField = protein ? m_window->efP(0) : m_window->efC(0);
    // The initial target is left untouched so that no recomputation runs
    // before the dish is chosen.
    if (targetField->text() != target)
        setTarget(targetField, target);
    if (!std::isnan(amount))
        chooseBreakfast(protein ? 0.0f : amount, protein ? amount : 0.0f);
    const QImage image = (protein ? m_window->Canvas2 : m_window->Canvas1)->grab().toImage();
    QCOMPARE(image.size(), QSize(MeterWidth, MeterHeight));

    // The centre column of the 21-pixel meter, where the vertical bar is drawn.
    const int barX = 10;
    const int lineY = row + 1;
    QList<QPoint> black;
    QList<QPoint> notBlack;
    // The bar covers rows row − 10 to row + 12, and the rows just past each end must show the
    // scale.
    for (int y = row - 10; y <= row + 12; ++y)
        black << QPoint(barX, y);
    notBlack << QPoint(barX, row - 11) << QPoint(barX, row + 13);
    for (int x = InnerLeft; x <= InnerRight; ++x)
        black << QPoint(x, lineY);
    // Circle box from (3, row - 6) to (17, row + 8).
    black << QPoint(9, row - 6) << QPoint(11, row - 6) << QPoint(9, row + 8) << QPoint(11, row + 8)
          << QPoint(3, row) << QPoint(3, row + 2) << QPoint(17, row) << QPoint(17, row + 2);
    notBlack << QPoint(9, row - 7) << QPoint(11, row - 7) << QPoint(9, row + 9)
             << QPoint(11, row + 9) << QPoint(2, row) << QPoint(2, row + 2) << QPoint(18, row)
             << QPoint(18, row + 2);

    int checked = 0;
    for (const QPoint &p : std::as_const(black)) {
        // Parts of a marker clipped at the top or bottom fall outside the frame and are not
        // checked.
        if (!inside(p.x(), p.y()))
            continue;
        ++checked;
        QVERIFY2(isBlack(image, p.x(), p.y()),
                 qPrintable(QStringLiteral("(%1, %2) should be black").arg(p.x()).arg(p.y())));
    }
    for (const QPoint &p : std::as_const(notBlack)) {
        if (!inside(p.x(), p.y()))
            continue;
        QVERIFY2(!isBlack(image, p.x(), p.y()),
                 qPrintable(QStringLiteral("(%1, %2) should be the scale").arg(p.x()).arg(p.y())));
    }
    QVERIFY(checked > 0); // some of the marker always shows

    // Away from the marker, nothing black inside the frame.
    for (int y = InnerTop; y <= InnerBottom; ++y) {
        // Rows that hold the marker's bar are skipped; every other inside row must be free of
        // black.
        if (y >= row - 10 && y <= row + 12)
            continue;
        for (int x = InnerLeft; x <= InnerRight; ++x)
            QVERIFY2(!isBlack(image, x, y),
                     qPrintable(QStringLiteral("stray black at (%1, %2)").arg(x).arg(y)));
    }
}

void TestMeters::frameOnAllEdges_data()
{
    QTest::addColumn<bool>("protein");
    QTest::newRow("carbohydrate meter") << false;
    QTest::newRow("protein meter") << true;
}

void TestMeters::frameOnAllEdges()
{
    QFETCH(bool, protein);

    const QImage image = (protein ? m_window->Canvas2 : m_window->Canvas1)->grab().toImage();
    // The top and bottom rows are checked over the full width, corners included, and the side
    // columns over the full height.
    for (int x = 0; x < MeterWidth; ++x) {
        QVERIFY2(isBlack(image, x, 0), qPrintable(QStringLiteral("top at x %1").arg(x)));
        QVERIFY2(isBlack(image, x, MeterHeight - 1),
                 qPrintable(QStringLiteral("bottom at x %1").arg(x)));
    }
    for (int y = 0; y < MeterHeight; ++y) {
        QVERIFY2(isBlack(image, 0, y), qPrintable(QStringLiteral("left at y %1").arg(y)));
        QVERIFY2(isBlack(image, MeterWidth - 1, y),
                 qPrintable(QStringLiteral("right at y %1").arg(y)));
    }
}

// A target edit moves the distance the markers show: both meters repaint, as
// they do after a meal choice, whichever target changed and however.
void TestMeters::targetEditRepaintsBothMeters_data()
{
    QTest::addColumn<bool>("protein");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("overUnder");

    // The carbohydrate target "20" becomes "205" once a 5 is typed at its end, so the 20 g
    // breakfast shows 20 − 205 = −185.0.
    QTest::newRow("carbohydrate target typed") << false << "typed"
                                               << "-185.0";
    QTest::newRow("protein target typed") << true << "typed"
                                          << "-725.0";
    // "12,5\n" replaces "20" and is read as 12.5, giving 20 − 12.5 = +7.5; an emptied protein
    // target counts as 0, giving +80.0.
    QTest::newRow("carbohydrate target pasted") << false << "pasted"
                                                << "+7.5";
    QTest::newRow("protein target emptied") << true << "emptied"
                                            << "+80.0";
}

void TestMeters::targetEditRepaintsBothMeters()
{
    QFETCH(bool, protein);
    QFETCH(QString, how);
    auto *carbPaints = new PaintCounter(m_window->Canvas1);
    auto *protPaints = new PaintCounter(m_window->Canvas2);
    chooseBreakfast(20.0f, 80.0f);
    // Choosing the dish repaints both meters; those paints are counted out before the edit so only
    // later paints prove the repaint.
    QTRY_VERIFY(carbPaints->count > 0 && protPaints->count > 0);
    const int carbBefore = carbPaints->count;
    const int protBefore = protPaints->count;

    QLineEdit *target = protein ? m_window->efP(0) : m_window->efC(0);
    if (how == u"typed") {
        // Moves the cursor to the end without selecting, so the typed 5 is appended.
        target->end(false);
        QTest::keyClick(target, Qt::Key_5);
    } else if (how == u"pasted") {
        QApplication::clipboard()->setText(QStringLiteral("12,5\n"));
        target->selectAll();
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    } else {
        target->selectAll();
        QTest::keyClick(target, Qt::Key_Delete);
    }
    // QTEST compares the changed meter's over/under field with the row's "overUnder" value.
    QTEST((protein ? m_window->efP(8) : m_window->efC(8))->text(), "overUnder");
    QTRY_VERIFY(carbPaints->count > carbBefore && protPaints->count > protBefore);
}

// --- the badge ------------------------------------------------------------

void TestMeters::checkBadgeFrame(const QImage &image)
{
    // The badge grabs at 81 × 81, so its far edges are x 80 and y 80.
    QCOMPARE(image.size(), QSize(81, 81));
    const QColor red(255, 0, 0);
    // The straight part of each side, on the badge's outermost pixels.
    for (int i = 20; i <= 60; ++i) {
        QCOMPARE(image.pixelColor(i, 0), red);
        QCOMPARE(image.pixelColor(i, 80), red);
        QCOMPARE(image.pixelColor(0, i), red);
        QCOMPARE(image.pixelColor(80, i), red);
    }
    // Rounded corners: the corner pixels themselves are not on the frame.
    for (const QPoint &corner : {QPoint(0, 0), QPoint(80, 0), QPoint(0, 80), QPoint(80, 80)})
        QVERIFY(image.pixelColor(corner) != red);
}

void TestMeters::badgeShowsIcon()
{
    // iconPicture returns a null picture when the build has no icon to load.
    if (!iconPicture(QSize(80, 80)))
        QSKIP("this build has no icon in its resources folder");
    const QImage image = m_window->Canvas4->grab().toImage();
    checkBadgeFrame(image);
    QSet<QRgb> colours;
    // Inside the frame, more than ten distinct colours show that a picture was drawn and not a
    // plain fill.
    for (int y = 10; y <= 70; ++y)
        for (int x = 10; x <= 70; ++x)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 10, "the picture should fill the frame");
}

// The icon is found next to the executable, so a copy of this test in a
// folder without resources sees the picture missing.
void TestMeters::badgeWithoutIcon()
{
    // The branch taken in the child: no icon can be found, so inside the frame must be only the
    // canvas's background colour.
    if (qEnvironmentVariableIsSet(BadgeChildVariable)) {
        QVERIFY(!iconPicture(QSize(80, 80)));
        const QImage image = m_window->Canvas4->grab().toImage();
        checkBadgeFrame(image);
        const QColor background = m_window->Canvas4->palette().color(QPalette::Window);
        for (int y = 10; y <= 70; ++y)
            for (int x = 10; x <= 70; ++x)
                QCOMPARE(image.pixelColor(x, y), background);
        return;
    }
    // The parent copies this executable into an empty bin folder. It runs only this test function,
    // with the variable set and the offscreen platform so that no display is needed. It waits up
    // to a minute and reports the child's merged output if it fails. QTemporaryDir deletes the
    // folder when it goes out of scope.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("bin")));
    const QString copy = folder.filePath(QStringLiteral("bin/tst_meters_copy"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1StringView(BadgeChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(copy, {QStringLiteral("badgeWithoutIcon")});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAll().constData());
}

void TestMeters::badgeClickOpensAbout()
{
    frmSplash *splash = frmSplash::instance();
    // The splash is hidden first so that only the click can make it visible.
    splash->hide();
    QTest::mouseClick(m_window->Canvas4, Qt::LeftButton, {}, QPoint(40, 40));
    QVERIFY(splash->isVisible());
    // The splash opens non-modal, so the planner stays usable beside it.
    QVERIFY(!splash->isModal());
    splash->hide();
    // The click is not claimed.
    QCOMPARE(m_window->Canvas4_MouseDown(1, 1), false);
    // Hidden again so that no later test starts with the splash showing.
    splash->hide();
}

QTEST_MAIN(TestMeters)
#include "tst_meters.moc"
