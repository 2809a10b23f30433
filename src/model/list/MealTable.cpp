/*
 * Looks a meal up by its rebuilt row-0 name, ignoring letter case.
 */
#include "model/list/MealTable.h"

int mealForPageName(QStringView pageName)
{
    for (int m = 0; m < MealCount; ++m) {
        if (pageName.compare(Meals[m].rebuiltRow0, Qt::CaseInsensitive) == 0)
            return m;
    }
    return -1;
}
