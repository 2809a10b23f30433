/*
 * Reads and writes a dish-list file. The file holds, for each meal, a header line followed by one
 * TAB-separated line per dish giving its name, carbohydrate and protein. After the meals come an
 * end header and the diet file's name. ReadDishList walks the lines once through LineReader, and
 * saveDishList hands WriteDishList to saveFile as the writer.
 */
#include "DishListFile.h"

#include "LineReader.h"
#include "NumberText.h"
#include "SafeWrite.h"

#include <QIODevice>

namespace {

bool endsMeal(const QString &line, QLatin1StringView key)
{
    return !line.contains(u'\t') && line.contains(key, Qt::CaseInsensitive);
}

// Missing fields come back as empty views, so a line with no TAB becomes a dish whose whole line
// is its name, and readAmount gets empty text for both amounts.
FoodItem dishFromLine(const QString &line)
{
    FoodItem dish;
    const QList<QStringView> fields = QStringView(line).split(u'\t');
    dish.Name = fields.value(0).toString();
    dish.Carb = readAmount(fields.value(1));
    dish.Prot = readAmount(fields.value(2));
    return dish;
}

QString cleanName(QString name)
{
    for (QChar &c : name) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return name;
}

} // namespace

DishLists ReadDishList(QIODevice &device)
{
    DishLists dishes;
    LineReader reader(device);
    QString line;
    // The first line is the breakfast header; what it says does not matter.
    if (!reader.readLine(line) || !reader.readLine(line))
        return dishes;
    for (int m = 0; m < MealCount; ++m) {
        while (!endsMeal(line, Meals[m].key)) {
            dishes[m].append(dishFromLine(line));
            if (!reader.readLine(line))
                return dishes;
        }
        // Nothing is read after the last meal, so the end header and the diet-file line that
        // WriteDishList appends are never consumed here.
        if (m + 1 < MealCount && !reader.readLine(line))
            return dishes;
    }
    return dishes;
}

QString dishLine(const FoodItem &dish)
{
    return cleanName(dish.Name) + u'\t' + numberText(dish.Carb) + u'\t' + numberText(dish.Prot);
}

void WriteDishList(QIODevice &device, const DishLists &dishes, const QString &dietfile)
{
    // Each line is written as UTF-8 with a bare LF. Write results are not checked here.
    const auto writeLine = [&device](const QString &line) {
        device.write(line.toUtf8());
        device.write("\n", 1);
    };
    for (int m = 0; m < MealCount; ++m) {
        writeLine(Meals[m].header);
        for (const FoodItem &dish : dishes[m])
            writeLine(dishLine(dish));
    }
    writeLine(EndHeader);
    writeLine(dietfile);
}

bool saveDishList(const QString &path, const DishLists &dishes, const QString &dietfile,
                  QString *error)
{
    return saveFile(path, [&](QIODevice &device) { WriteDishList(device, dishes, dietfile); },
                    error);
}
