// Any bytes read as a dish list, written and read back: the same meals, names
// and amounts (at the seven significant digits the file keeps), and a second
// write gives the same bytes as the first.
#include "FuzzSupport.h"
#include "model/files/NumberText.h"
#include "model/list/DishListFile.h"

#include <cmath>

namespace {
DishLists readList(const QByteArray &bytes)
{
    return readBytes(bytes, [](QIODevice &device) { return ReadDishList(device); });
}

QByteArray writeList(const DishLists &dishes)
{
    return writtenBytes([&](QIODevice &device) {
        WriteDishList(device, dishes, QStringLiteral("Fuzzed list.dat"));
    });
}
} // namespace

// The round trip reads and writes every dish four times, some hundredths of
// a millisecond each under the sanitizers: a whole shipped list (90 dishes)
// is some milliseconds, a fifth of one (the shipped lists as seeds are cut
// to it) still holds every meal's header and a dozen dishes.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    defaultMaxLen(argc, argv, "-max_len=512");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const DishLists read = readList(fuzzBytes(data, size));
    for (const QList<FoodItem> &meal : read) {
        for (const FoodItem &dish : meal)
            require(std::isfinite(dish.Carb) && std::isfinite(dish.Prot),
                    "every amount read is finite");
    }

    const QByteArray written = writeList(read);
    const DishLists back = readList(written);
    for (int m = 0; m < MealCount; ++m) {
        require(back[m].size() == read[m].size(), "each meal keeps its number of dishes");
        for (qsizetype k = 0; k < read[m].size(); ++k) {
            const FoodItem &was = read[m][k];
            const FoodItem &is = back[m][k];
            require(is.Name == was.Name, "each dish keeps its name");
            require(numberText(is.Carb) == numberText(was.Carb),
                    "each dish keeps its carbohydrate");
            require(numberText(is.Prot) == numberText(was.Prot), "each dish keeps its protein");
        }
    }
    require(writeList(back) == written, "a list read back writes the same bytes");
    return 0;
}
