/*
 * Checks that ProgramStyle hands out standard icons that draw exactly as its base style's do, and
 * that showing a main window with a menu bar under it loads no image-format plugin. Plugin loading
 * is detected by scanning the process's memory map under /proc, and the check is skipped where
 * that file is absent. Because such a load lasts for the rest of the process, the menu bar check
 * is declared first. The other tests compare ProgramStyle icons with baseStyle() icons at several
 * sizes, in the disabled mode, after copying, and with a style option.
 */
#include "widgets/ProgramStyle.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

// The program's style draws as the desktop's own; it only reads the standard
// icons' files later, when something needs them.
class TestProgramStyle : public QObject
{
    Q_OBJECT
private slots:
    // First: any icon read by the others loads the image plugins for good.
    void menuBarLoadsNoImagePlugin();
    void iconsAsTheDesktopDrawsThem_data();
    void iconsAsTheDesktopDrawsThem();
    void iconWithOptionMadeAtOnce();
};

namespace {

// Whether an image plugin has been loaded into this process.
bool imagePluginLoaded()
{
    // Linux lists every mapped file of the process here, so any loaded plugin library shows up by
    // its path.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // Plugins loaded from an imageformats plugin folder have that folder name in their mapped
    // path.
    return maps.readAll().contains("/imageformats/");
}

} // namespace

void TestProgramStyle::menuBarLoadsNoImagePlugin()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("no /proc to look into");
    // Checked before the style is set, so a plugin that is already loaded fails here rather than
    // being blamed on the style.
    QVERIFY(!imagePluginLoaded());
    auto *style = new ProgramStyle;
    // QApplication takes ownership of the style, which is why it is created with new and never
    // deleted here.
    QApplication::setStyle(style);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Quit"));
    window.show();
    // Waiting until the window is exposed makes the menu bar actually paint before plugins are
    // checked again.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!imagePluginLoaded());
    // The overflow button's icon is still the style's when it is drawn.
    const auto *overflow =
        window.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(overflow);
    const QSize size(16, 16);
    // Drawing the pixmap is what finally reads the icon, so this comes after the second plugin
    // check. Both sides use 16x16 at a device pixel ratio of 1.0 so that the images can be
    // compared pixel for pixel.
    QCOMPARE(overflow->icon().pixmap(size, 1.0).toImage(),
             style->baseStyle()
                 ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                 .pixmap(size, 1.0)
                 .toImage());
}

void TestProgramStyle::iconsAsTheDesktopDrawsThem_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("menu bar overflow") << int(QStyle::SP_ToolBarHorizontalExtensionButton);
    QTest::newRow("tool bar overflow") << int(QStyle::SP_ToolBarVerticalExtensionButton);
    QTest::newRow("warning") << int(QStyle::SP_MessageBoxWarning);
    QTest::newRow("question") << int(QStyle::SP_MessageBoxQuestion);
    QTest::newRow("save button") << int(QStyle::SP_DialogSaveButton);
    QTest::newRow("folder") << int(QStyle::SP_DirIcon);
}

void TestProgramStyle::iconsAsTheDesktopDrawsThem()
{
    QFETCH(int, which);
    // Data columns hold plain ints, so the value is cast back to the enum here.
    const auto icon = QStyle::StandardPixmap(which);
    ProgramStyle style;
    const QIcon deferred = style.standardIcon(icon);
    const QIcon direct = style.baseStyle()->standardIcon(icon);
    QCOMPARE(deferred.isNull(), direct.isNull());
    QCOMPARE(deferred.availableSizes(), direct.availableSizes());
    // Several sizes catch an icon that matches at one size only. The disabled mode checks the
    // generated disabled look as well.
    for (int side : {8, 16, 32, 48}) {
        const QSize size(side, side);
        QCOMPARE(deferred.actualSize(size), direct.actualSize(size));
        QCOMPARE(deferred.pixmap(size, 1.0).toImage(), direct.pixmap(size, 1.0).toImage());
        QCOMPARE(deferred.pixmap(size, QIcon::Disabled).toImage(),
                 direct.pixmap(size, QIcon::Disabled).toImage());
    }
    // A copy draws the same, before and after the original was needed.
    const QIcon copy = style.standardIcon(icon);
    QIcon detached = copy;
    // detach() forces the copy to own its data before anything has drawn it, so the copy must
    // still be able to produce the icon on its own.
    detached.detach();
    QCOMPARE(detached.pixmap(QSize(16, 16), 1.0).toImage(),
             direct.pixmap(QSize(16, 16), 1.0).toImage());
}

void TestProgramStyle::iconWithOptionMadeAtOnce()
{
    ProgramStyle style;
    QStyleOption option;
    // Right-to-left direction is set so the icon built from the option can be told apart from one
    // built without it.
    option.direction = Qt::RightToLeft;
    const QIcon withOption = style.standardIcon(QStyle::SP_ArrowBack, &option);
    const QIcon direct = style.baseStyle()->standardIcon(QStyle::SP_ArrowBack, &option);
    QCOMPARE(withOption.pixmap(QSize(16, 16), 1.0).toImage(),
             direct.pixmap(QSize(16, 16), 1.0).toImage());
}

// QTEST_MAIN creates a full QApplication, which the widget and style tests need.
QTEST_MAIN(TestProgramStyle)
#include "tst_programstyle.moc"
