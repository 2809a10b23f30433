// Any bytes read as a CSV of dishes: every dish has a meal, a name that
// cannot split its line in a list file and amounts a list keeps; the lines
// come in the order of the file; and the dishes read, exported and read again
// are the same dishes.
#include "FuzzSupport.h"
#include "model/DishCsv.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const DishCsv csv = readDishCsv(fuzzBytes(data, size));
    require(csv.refusal.isEmpty() == !csv.dishes.isEmpty(),
            "a file is refused as a whole exactly when it gives no dish");
    require(csv.refused.size() <= MaxRefusedKept && csv.refused.size() <= csv.refusedCount,
            "refusals are kept only up to the limit");
    int line = 0;
    for (const ImportedDish &d : csv.dishes) {
        require(d.meal >= 0 && d.meal < MealCount, "every dish has a meal");
        require(!d.dish.Name.trimmed().isEmpty(), "every dish has a name");
        require(!d.dish.Name.contains(u'\t') && !d.dish.Name.contains(u'\n') &&
                    !d.dish.Name.contains(u'\r'),
                "no name can split its line in a list file");
        require(std::isfinite(d.dish.Carb) && d.dish.Carb >= 0.0f && std::isfinite(d.dish.Prot) &&
                    d.dish.Prot >= 0.0f,
                "every amount is a finite number of zero or more");
        require(d.line > line, "the dishes come in the order of the file");
        line = d.line;
    }
    for (const RefusedLine &r : csv.refused)
        require(r.line > 0 && !r.reason.isEmpty(), "every refusal has its line and reason");

    const DishLists lists = importedLists(DishLists(), csv, DuplicateChoice::Skip);
    const DishCsv again = readDishCsv(dishListCsv(lists));
    require(again.refusedCount == 0, "an exported list is read without a refusal");
    const DishLists back = importedLists(DishLists(), again, DuplicateChoice::Skip);
    for (int m = 0; m < MealCount; ++m) {
        require(back[m].size() == lists[m].size(), "each meal keeps its number of dishes");
        for (qsizetype k = 0; k < lists[m].size(); ++k)
            require(sameDish(back[m][k], lists[m][k]), "each dish comes back as it was");
    }
    return 0;
}
