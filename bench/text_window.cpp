// The second yardstick for start-up: the smallest Qt Widgets program that
// shows text in the faces the planner shows (plain, bold and italic, in a
// label and in a line edit), in a window of the planner's size. Loading and
// shaping the fonts is most of any such program's start, so the planner's own
// cost is what it takes beyond this window.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(622, 522);
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("Breakfast"), &window);
    auto *field = new QLineEdit(QStringLiteral("Scrambled eggs 2.5"), &window);
    auto *total = new QLineEdit(QStringLiteral("Total 20.0"), &window);
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    auto *over = new QLineEdit(QStringLiteral("Over/Under 1.5"), &window);
    QFont italic = over->font();
    italic.setItalic(true);
    over->setFont(italic);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addWidget(total);
    layout->addWidget(over);
    layout->addStretch();
    window.show();
    return app.exec();
}
