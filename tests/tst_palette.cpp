#include "editor/frmEditDish.h"
#include "planner/frmMain.h"

#include "Contrast.h"
#include "PlannerFixture.h"
#include "splash/frmSplash.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

// The designed windows were drawn light; a dark desktop theme must not put
// their black figures on dark grey. Every text is compared with itself in the
// light colours: its contrast with its background stays as the design gave it.
class TestPalette : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void contrastKept_data();
    void contrastKept();
    void coloursOfTheDesign();

private:
    // Contrast of each control's text, keyed by "window.control", with the
    // desktop's palette as given.
    QHash<QString, double> contrasts(const QPalette &desktop);

    PlannerFixture m_fixture;
    QHash<QString, double> m_light;
    QHash<QString, double> m_dark;
};

namespace {

const QByteArray List = "Breakfast\nEggs\t2.5\t13\nSnack1\nLunch\nSalad\t4\t2\nSnack2\n"
                        "Supper\nSteak\t0\t50\nFish\t1\t40\nSide dish\nend\nDiet.dat\n";

// A dark desktop theme as Qt receives it from the platform.
QPalette darkDesktop()
{
    const QColor window(53, 53, 53);
    QPalette dark(Qt::white, window, window.lighter(150), window.darker(150), window.darker(130),
                  Qt::white, QColor(42, 42, 42));
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

// The background is the commonest colour inside the control's frame; the
// text is the pixel that stands out most from it.
double textContrast(QWidget *control)
{
    const QImage image = control->grab().toImage();
    return textContrast(image, image.rect().adjusted(3, 3, -3, -3));
}

} // namespace

void TestPalette::initTestCase()
{
    m_fixture.setUp();
    QVERIFY(m_fixture.writeList(QStringLiteral("Diet.dat"), List));
    m_light = contrasts(QApplication::style()->standardPalette());
    m_dark = contrasts(darkDesktop());
}

void TestPalette::cleanupTestCase()
{
    QApplication::setPalette(QApplication::style()->standardPalette());
    m_fixture.tearDown();
}

QHash<QString, double> TestPalette::contrasts(const QPalette &desktop)
{
    QApplication::setPalette(desktop);
    QHash<QString, double> result;
    const auto measure = [&result](QWidget *window, const char *name) {
        auto *control = window->findChild<QWidget *>(QLatin1StringView(name));
        if (!control)
            return;
        result.insert(window->objectName() + u'.' + QLatin1StringView(name), textContrast(control));
    };

    frmMain planner;
    planner.list().startWith(QStringLiteral("Diet.dat"));
    if (!planner.list().load(planner.list().dietfile()))
        return result;
    planner.AfterStart = true;
    planner.selectRow(planner.pm(0), 1);
    planner.BevelButton1_Action();
    planner.show();
    if (!QTest::qWaitForWindowExposed(&planner))
        return result;
    for (const char *name : {"efC_0", "efP_0", "efC_1", "efC_7", "efP_8", "StaticText1",
                             "StaticText3", "StaticText7", "pm_0", "BevelButton1", "lbSuggest"})
        measure(&planner, name);

    planner.DishesEditdishlist_Action();
    frmEditDish *editor = frmEditDish::existing();
    editor->pmMeal->setCurrentIndex(1);
    if (QTest::qWaitForWindowExposed(editor)) {
        for (const char *name : {"pmMeal", "pbOK", "lbDishes", "StaticText1"})
            measure(editor, name);
    }
    delete editor;

    frmSplash *splash = frmSplash::instance();
    splash->showAbout();
    if (QTest::qWaitForWindowExposed(splash))
        measure(splash, "StaticText1");
    splash->hide();
    return result;
}

void TestPalette::contrastKept_data()
{
    QTest::addColumn<QString>("control");
    QStringList names = m_light.keys();
    names.sort();
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestPalette::contrastKept()
{
    QFETCH(QString, control);
    QVERIFY2(m_dark.contains(control), "not found under the dark palette");
    const double light = m_light.value(control);
    const double dark = m_dark.value(control);
    // The red targets on white are the design's lowest contrast.
    QVERIFY2(light >= 3.5, qPrintable(QStringLiteral("%1:1 in the light colours").arg(light)));
    QVERIFY2(dark >= light * 0.95,
             qPrintable(QStringLiteral("%1:1 under a dark desktop, %2:1 as designed")
                            .arg(dark, 0, 'f', 2)
                            .arg(light, 0, 'f', 2)));
}

void TestPalette::coloursOfTheDesign()
{
    QApplication::setPalette(darkDesktop());
    frmMain planner;
    // The figures stay black on white, the targets red, the window light grey.
    QCOMPARE(planner.efC(7)->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(planner.efC(7)->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(planner.efC(0)->palette().color(QPalette::Text), QColor(255, 3, 9));
    QCOMPARE(planner.palette().color(QPalette::Window), QColor(239, 239, 239));
    QCOMPARE(planner.pm(0)->palette().color(QPalette::ButtonText), QColor(Qt::black));
}

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
