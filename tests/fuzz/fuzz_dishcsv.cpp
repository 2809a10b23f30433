// Any bytes, read two ways.
// As a CSV of dishes: every dish has a meal, a name that cannot split its
// line in a list file and finite amounts; the lines come in the order of the
// file; and the dishes read, exported and read again are the same dishes.
// As a dish-list file: whatever list the list reader gives, exported in
// either form and imported into an empty list, is the list its saved file
// gives, so that no list a user can hold is lost on its way through a
// spreadsheet's file.
#include "FuzzSupport.h"
#include "model/food/DishCsv.h"

#include <cmath>

namespace {

const CsvForm &spreadsheetForm()
{
    static const CsvForm form = localeCsvForm(QLocale(QLocale::German, QLocale::Germany));
    return form;
}

void requireSameLists(const DishLists &back, const DishLists &lists)
{
    for (int m = 0; m < MealCount; ++m) {
        require(back[m].size() == lists[m].size(), "each meal keeps its number of dishes");
        for (qsizetype k = 0; k < lists[m].size(); ++k)
            require(sameDish(back[m][k], lists[m][k]), "each dish comes back as it was");
    }
}

// The list exported in `form` and imported into an empty list.
DishLists throughCsv(const DishLists &lists, const CsvForm &form)
{
    const DishCsv csv = readDishCsv(dishListCsv(lists, form));
    require(csv.refusedCount == 0, "an exported list is read without a refusal");
    require(csv.dishes.isEmpty() || csv.separator == form.separator,
            "an exported list is read with the separator it was written with");
    return importedLists(DishLists(), csv, DuplicateChoice::Skip);
}

void readAsCsv(const QByteArray &bytes)
{
    const DishCsv csv = readDishCsv(bytes);
    require(csv.refusal.isEmpty() == !csv.dishes.isEmpty(),
            "a file is refused as a whole exactly when it gives no dish");
    require(csv.refused.size() <= MaxRefusedKept && csv.refused.size() <= csv.refusedCount,
            "refusals are kept only up to the limit");
    int line = 0;
    for (const ImportedDish &d : csv.dishes) {
        require(d.meal >= 0 && d.meal < MealCount, "every dish has a meal");
        require(!d.dish.Name.contains(u'\t') && !d.dish.Name.contains(u'\n') &&
                    !d.dish.Name.contains(u'\r'),
                "no name can split its line in a list file");
        require(std::isfinite(d.dish.Carb) && std::isfinite(d.dish.Prot),
                "every amount is a finite number");
        require(d.line > line, "the dishes come in the order of the file");
        line = d.line;
    }
    for (const RefusedLine &r : csv.refused)
        require(r.line > 0 && !r.reason.isEmpty(), "every refusal has its line and reason");

    const DishLists lists = importedLists(DishLists(), csv, DuplicateChoice::Skip);
    requireSameLists(throughCsv(lists, PortableCsv), lists);
}

void readAsListFile(const QByteArray &bytes)
{
    const auto read = [](QIODevice &device) { return ReadDishList(device); };
    const DishLists lists = readBytes(bytes, read);
    const DishLists saved = readBytes(
        writtenBytes([&](QIODevice &device) { WriteDishList(device, lists, "x.dat"); }), read);
    requireSameLists(throughCsv(lists, PortableCsv), saved);
    requireSameLists(throughCsv(lists, spreadsheetForm()), saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    readAsCsv(bytes);
    readAsListFile(bytes);
    return 0;
}
