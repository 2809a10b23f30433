// Draws docs/food-table.png: the real New Dish from Food Table window over
// the example day, making a dish of eggs, butter and spinach for breakfast
// under the name it proposes.
// Run by docs/food-table.sh under an X server.

#include "ExampleDay.h"
#include "foodtable/FoodTableCommands.h"
#include "foodtable/frmFoodTable.h"
#include "planner/frmMain.h"
#include "widgets/IconPicture.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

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
    newDishFromFoodTable(window.list(), &window);
    frmFoodTable *dish = frmFoodTable::existing();
    if (!dish)
        return 1;
    dish->resize(640, 560);
    dish->cbMeal->setCurrentIndex(MealBreakfast);
    // As typed: a search, Return for the best match, then its amount.
    const auto add = [dish](const char *query, int unit, double amount) {
        dish->efSearch->setText(QString::fromLatin1(query));
        emit dish->efSearch->returnPressed();
        dish->cbUnit->setCurrentIndex(unit);
        dish->sbAmount->setValue(amount);
    };
    add("egg raw", 2, 2);  // two extra large eggs
    add("butter", 2, 1);   // a tablespoon
    add("spinach", 0, 60); // grams
    dish->efSearch->setText(QStringLiteral("spinach"));
    dish->twRecipe->setCurrentItem(dish->twRecipe->topLevelItem(2));

    QTimer::singleShot(500, &app, [&] {
        const bool saved = dish->grab().save(QString::fromLocal8Bit(argv[1]));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
