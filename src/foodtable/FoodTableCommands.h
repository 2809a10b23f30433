#pragma once

class CurrentList;
class QWidget;

// Dishes > New Dish from Food Table...: opens the window, or brings it to the
// front, reading the food table the first time. When the table is missing or
// damaged it says so once and opens nothing; the rest of the program goes on.
void newDishFromFoodTable(CurrentList &list, QWidget *parent);
