#pragma once

#include <QString>

class CurrentList;
class ListChooser;
class QWidget;

// The Dishes commands. Each opens the dish-list editor over `window`, the
// window showing `list` and `chooser`; a list the editor writes to a new file
// becomes the chooser's current one.
void editDishList(CurrentList &list, ListChooser &chooser, QWidget *window);
void newDishList(CurrentList &list, ListChooser &chooser, QWidget *window);
void duplicateDishList(CurrentList &list, ListChooser &chooser, QWidget *window);

// True, once the user has been told, while the dish-list editor is open: its
// page holds the current list until OK or Cancel, so nothing else may change
// the list meanwhile. `doing` ends "close the dish list editor before ...".
bool refusedWhileEditing(const QString &doing, QWidget *parent);
