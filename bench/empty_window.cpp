// The yardstick for start-up: a Qt Widgets program that shows one empty window
// the size of the planner and does nothing else.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(622, 522);
    window.show();
    return app.exec();
}
