#pragma once

class CurrentList;
class QWidget;

// The Dishes commands that take dishes from a CSV file and give the list to
// one. Both ask for the file with a dialog over `parent`.

// Reads a CSV file the user chooses and shows what it would add, what
// duplicates a dish of the list and every line it refuses; only when the user
// confirms does the list change, and its file is then written once. Refused
// while the dish-list editor is open, whose page belongs to the list.
void importDishes(CurrentList &list, QWidget *parent);

// Writes the list to a CSV file the user chooses.
void exportDishList(const CurrentList &list, QWidget *parent);
