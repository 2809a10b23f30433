// Draws docs/days.png: the real Days window over four weeks of sample days
// kept in a fresh data folder, one a birthday. Run by docs/days.sh under an
// X server.

#include "PictureSupport.h"
#include "days/frmDays.h"
#include "model/day/CurrentDay.h"
#include "model/day/Diary.h"
#include "model/files/DataFolder.h"
#include "model/list/CurrentList.h"
#include "widgets/IconPicture.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {
struct Dish
{
    const char *name;
    const char *carb;
    const char *prot;
};

// A few dishes a meal, as a low-carb list has them.
const Dish Breakfasts[] = {{"Scrambled eggs with spinach", "2", "20"},
                           {"Greek yogurt with walnuts", "7", "18"},
                           {"Bacon and eggs", "1", "25"}};
const Dish Snacks1[] = {{"Almonds", "3", "6"}, {"Cheese cubes", "0.5", "7"}, {"", "", ""}};
const Dish Lunches[] = {{"Chicken Caesar salad", "6", "38"},
                        {"Tuna salad", "3", "30"},
                        {"Burger without bun", "2", "32"}};
const Dish Snacks2[] = {{"Olives", "1.5", "0.5"}, {"Boiled egg", "0.5", "6"}, {"", "", ""}};
const Dish Dinners[] = {{"Salmon with asparagus", "5", "35"},
                        {"Steak and broccoli", "6", "45"},
                        {"Chicken curry", "12", "30"},
                        {"Pork chops with slaw", "4", "38"}};
const Dish Sides[] = {{"Green salad", "2", "1"}, {"Cauliflower mash", "5", "3"}, {"", "", ""}};

template <size_t N> KeptMeal pick(const Dish (&dishes)[N], unsigned &seed)
{
    // A fixed sequence: the picture is the same on every run.
    seed = seed * 1103515245u + 12345u;
    const Dish &dish = dishes[(seed >> 16) % N];
    return {QString::fromUtf8(dish.name), QLatin1StringView(dish.carb),
            QLatin1StringView(dish.prot)};
}
} // namespace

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
    bool failed = false;
    failOnSorry(failed);
    if (!myLib::setUpDataFolder(QStringLiteral("Plendrix")).isEmpty())
        return 1;

    // Four weeks up to a Thursday, a few days not planned.
    const QDate last(2026, 12, 17);
    unsigned seed = 7;
    for (int back = 27; back >= 0; --back) {
        const QDate date = last.addDays(-back);
        if (back == 20 || back == 13 || back == 9)
            continue;
        KeptDay day;
        day.date = date;
        day.listFile = QStringLiteral("Low carb.dat");
        day.carbTarget = QStringLiteral("20");
        day.protTarget = QStringLiteral("110");
        day.meals = {pick(Breakfasts, seed), pick(Snacks1, seed), pick(Lunches, seed),
                     pick(Snacks2, seed),    pick(Dinners, seed), pick(Sides, seed)};
        // A birthday: far above the others, shown at the chart's edge.
        if (back == 16)
            day.meals[3] = {QStringLiteral("Birthday cake"), QStringLiteral("52"),
                            QStringLiteral("6")};
        QString error;
        if (!writeKeptDay(diaryFolder(), day, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }

    CurrentList list;
    CurrentDay day(list, last.addDays(-1));
    frmDays *window = frmDays::instance(list, day, nullptr);

    return grabWhenDrawn(app, window, argv[1], failed);
}
