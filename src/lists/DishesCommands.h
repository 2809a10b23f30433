#pragma once

class CurrentList;
class ListChooser;
class QWidget;

// The Dishes commands. Each opens the dish-list editor over `window`, the
// window showing `list` and `chooser`; a list the editor writes to a new file
// becomes the chooser's current one.
void editDishList(CurrentList &list, ListChooser &chooser, QWidget *window);
void newDishList(CurrentList &list, ListChooser &chooser, QWidget *window);
void duplicateDishList(CurrentList &list, ListChooser &chooser, QWidget *window);
