/*
 * Opens the New Dish from Food Table window through its shared instance.
 */
#include "foodtable/FoodTableCommands.h"

#include "foodtable/frmFoodTable.h"

void newDishFromFoodTable(CurrentList &list, QWidget *parent)
{
    frmFoodTable::instance(list, parent);
}
