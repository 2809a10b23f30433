// Draws docs/screenshot.png: the real planner window on a fresh data folder,
// with a day chosen and supper suggestions listed. Run by docs/screenshot.sh
// under an X server.

#include "ExampleDay.h"
#include "planner/frmMain.h"
#include "widgets/IconPicture.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    QTemporaryDir home;
    useFreshHome(home);

    QApplication app(argc, argv);
    QApplication::setWindowIcon(applicationIcon());

    frmMain window;
    if (!openExampleDay(window))
        return 1;
    window.BevelButton1->click();

    QTimer::singleShot(500, &app, [&] {
        const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
