// Draws docs/screenshot.png: the real planner window on a fresh data folder,
// with a day chosen and supper suggestions listed. Run by docs/screenshot.sh
// under an X server.

#include "IconPicture.h"
#include "frmMain.h"
#include "frmSplash.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("HOME", home.path().toUtf8());

    QApplication app(argc, argv);
    QApplication::setWindowIcon(applicationIcon());
    frmSplash::setStartupInterval(1);

    frmMain window;
    window.Event_Open();
    if (window.quitRequested())
        return 1;
    // Breakfast, a snack, lunch and a side dish chosen; dinner left to the
    // suggestions.
    const int choices[][2] = {{0, 1}, {1, 2}, {2, 4}, {5, 1}};
    for (const auto &choice : choices)
        window.pm(choice[0])->setCurrentIndex(choice[1]);
    window.BevelButton1->click();

    QTimer::singleShot(500, &app, [&] {
        const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
