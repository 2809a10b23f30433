#include "lists/DishesCommands.h"

#include "editor/frmEditDish.h"
#include "lists/ListChooser.h"
#include "lists/frmSaveName.h"
#include "model/list/CurrentList.h"

namespace {

// A command chosen while the editor is open re-uses that window: its title
// and mode change, and its shown page stays as it is unless a new list is
// given up for another command.
void openEditor(CurrentList &list, ListChooser &chooser, QWidget *window, const QString &title,
                bool makingNewList, bool duplicating)
{
    frmEditDish *editor = frmEditDish::instance(list, window); // shown and in front
    editor->setWindowTitle(title);
    editor->setMode(makingNewList, duplicating);
    editor->setNameAsker(&frmSaveName::ask);
    editor->setListWritten(
        [&chooser](const QString &fileName) { chooser.chooseWritten(fileName); });
}

} // namespace

void editDishList(CurrentList &list, ListChooser &chooser, QWidget *window)
{
    openEditor(list, chooser, window, QStringLiteral("Edit dish list"), false, false);
}

void newDishList(CurrentList &list, ListChooser &chooser, QWidget *window)
{
    // The editor first: a visit remembers the list as it found it.
    openEditor(list, chooser, window, QStringLiteral("Create new dish list"), true, false);
    // Not even a heading row is left: the meals are refilled only by the
    // editor's pages, and the day's figures stay as shown.
    list.startNew();
    // A new list is saved at OK even if no page was touched.
    list.markChanged();
}

void duplicateDishList(CurrentList &list, ListChooser &chooser, QWidget *window)
{
    openEditor(list, chooser, window, QStringLiteral("Edit dish list"), false, true);
}
