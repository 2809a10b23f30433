#include "model/list/DishListFile.h"

#include "model/files/LineReader.h"
#include "model/files/NumberText.h"
#include "model/files/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace {

bool onlyBlanks(QStringView text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// A header may carry TABs after it (spreadsheets export "Snack1\t"); a dish
// line always has amounts after its first TAB.
bool endsMeal(const QString &line, QLatin1StringView key)
{
    const qsizetype tab = line.indexOf(u'\t');
    if (tab >= 0 && !onlyBlanks(QStringView(line).sliced(tab + 1)))
        return false;
    return line.contains(key, Qt::CaseInsensitive);
}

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

// Reads the dishes `reader` gives into `dishes`.
void readDishes(LineReader &reader, DishLists &dishes)
{
    QString line;
    // The first line is the breakfast header; what it says does not matter.
    if (!reader.readLine(line) || !reader.readLine(line))
        return;
    for (int m = 0; m < MealCount; ++m) {
        while (!endsMeal(line, Meals[m].key)) {
            dishes[m].append(dishFromLine(line));
            if (!reader.readLine(line))
                return;
        }
        if (m + 1 < MealCount && !reader.readLine(line))
            return;
    }
}

} // namespace

DishLists ReadDishList(QIODevice &device)
{
    DishLists dishes;
    LineReader reader(device);
    readDishes(reader, dishes);
    return dishes;
}

std::optional<DishLists> ReadDishList(QIODevice &device, qint64 byteLimit)
{
    DishLists dishes;
    LineReader reader(device, byteLimit);
    readDishes(reader, dishes);
    if (reader.overLimit())
        return std::nullopt;
    return dishes;
}

std::optional<DishLists> loadDishListFile(const QString &path, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QString tooLarge = QStringLiteral("it is larger than %1 MB, more than any dish list")
                                 .arg(DishListByteLimit / (1024 * 1024));
    // Opening a FIFO would wait for a writer forever and a device never ends:
    // neither is a list, whatever its name. Links are followed to what they name.
    QFile file(path);
    QString reason;
    if (!openRegularFile(file, DishListByteLimit, &reason)) {
        const QFileInfo info(path);
        if (info.isFile() && info.size() > DishListByteLimit)
            return fail(tooLarge);
        return fail(reason);
    }
    // The size was looked at before opening; a file growing since is caught here.
    std::optional<DishLists> dishes = ReadDishList(file, DishListByteLimit);
    if (!dishes)
        return fail(tooLarge);
    return dishes;
}

QString dishLine(const FoodItem &dish)
{
    return cleanName(dish.Name) + u'\t' + numberText(dish.Carb) + u'\t' + numberText(dish.Prot);
}

void WriteDishList(QIODevice &device, const DishLists &dishes, const QString &dietfile)
{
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
    return saveFile(
        path, [&](QIODevice &device) { WriteDishList(device, dishes, dietfile); }, error);
}
