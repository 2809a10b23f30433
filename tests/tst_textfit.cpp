/*
 * Checks that each named label and button in four windows (the planner, the dish editor, the
 * splash's about view and the save-name dialog) has room for its text. initTestCase opens all four
 * once, the data function makes one row per control named "window.control", and cleanupTestCase
 * closes them again. The room is the control's contents rectangle, less the label's margin or the
 * style's button margin, and the text is measured unwrapped. A last test holds that the editor's
 * designed font size is in pixels.
 */
#include "PlannerFixture.h"
#include "editor/frmEditDish.h"
#include "lists/frmSaveName.h"
#include "planner/frmMain.h"
#include "splash/frmSplash.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStyle>

#include <memory>

// Every text drawn in a box of its own is seen whole: the design's sizes are
// pixels, and the boxes were made for them.
class TestTextFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void textFitsItsBox_data();
    void textFitsItsBox();
    void designedTextSizeIsPixels();

private:
    PlannerFixture m_fixture;
    std::unique_ptr<frmMain> &m_planner = m_fixture.planner;
};

void TestTextFit::initTestCase()
{
    m_fixture.setUp();
    m_fixture.newPlanner().show();
    QVERIFY(frmEditDish::instance(m_planner->list(), m_planner.get()));
    frmSplash::instance()->showAbout();
    frmSaveName::instance(m_planner.get())->show();
}

void TestTextFit::cleanupTestCase()
{
    delete frmSaveName::existing();
    delete frmEditDish::existing();
    frmSplash::instance()->hide();
    m_fixture.tearDown();
}

void TestTextFit::textFitsItsBox_data()
{
    QTest::addColumn<QWidget *>("control");

    // The data function runs after initTestCase, so all four windows exist by the time their
    // controls are listed.
    const QList<QWidget *> windows{m_planner.get(), frmEditDish::existing(), frmSplash::instance(),
                                   frmSaveName::existing()};
    for (QWidget *window : windows) {
        QList<QWidget *> controls;
        for (QLabel *label : window->findChildren<QLabel *>())
            controls << label;
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            controls << button;
        for (QWidget *control : controls) {
            // Unnamed controls are skipped, because each row's name is built from the object name.
            if (control->objectName().isEmpty())
                continue;
            const QString row = window->objectName() + u'.' + control->objectName();
            QTest::newRow(qPrintable(row)) << control;
        }
    }
}

void TestTextFit::textFitsItsBox()
{
    QFETCH(QWidget *, control);
    const QFontMetrics metrics(control->font());
    QRect room = control->contentsRect();
    QString text;
    if (auto *label = qobject_cast<QLabel *>(control)) {
        text = label->text();
        // The label's margin is removed from all four sides of the contents rectangle.
        room = room.marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    } else {
        auto *button = qobject_cast<QAbstractButton *>(control);
        text = button->text();
        // A button's caption needs the style's room around it as well.
        room.setWidth(room.width() - 2 * control->style()->pixelMetric(QStyle::PM_ButtonMargin));
    }
    const QRect needed =
        metrics.boundingRect(QRect(QPoint(), QSize(100000, 100000)), Qt::TextShowMnemonic, text);
    QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
             qPrintable(QStringLiteral("\"%1\" needs %2 x %3, has %4 x %5")
                            .arg(text)
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(room.width())
                            .arg(room.height())));
}

void TestTextFit::designedTextSizeIsPixels()
{
    // The editor's hint is designed at text size 11.
    const QFont font = frmEditDish::existing()->StaticText1->font();
    QCOMPARE(font.pixelSize(), 11);
    // QFontInfo checks the font as it is resolved, not only as it was asked for.
    QCOMPARE(QFontInfo(font).pixelSize(), 11);
}

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
