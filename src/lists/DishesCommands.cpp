#include "planner/frmMain.h"

#include "editor/frmEditDish.h"
#include "lists/frmSaveName.h"

#include <QComboBox>

namespace {

// A command chosen while the editor is open re-uses that window: its title
// and mode change, and its shown page stays as it is unless a new list is
// given up for another command.
frmEditDish *openEditor(frmMain *planner, const QString &title, bool makingNewList,
                        bool duplicating)
{
    frmEditDish *editor = frmEditDish::instance(planner); // shown and in front
    editor->setWindowTitle(title);
    editor->setMode(makingNewList, duplicating);
    editor->setNameAsker(&frmSaveName::ask);
    return editor;
}

} // namespace

bool frmMain::DishesEditdishlist_Action()
{
    openEditor(this, QStringLiteral("Edit dish list"), false, false);
    return true;
}

bool frmMain::DishesNewdishlist_Action()
{
    // The editor first: a visit remembers the planner as it found it.
    openEditor(this, QStringLiteral("Create new dish list"), true, false);
    // No row 0 either: the meals are refilled only by the editor's pages, and
    // an emptied popup has no selection, so the day's figures stay as shown.
    for (int m = 0; m < MealCount; ++m)
        pm(m)->clear();
    // A new list is saved at OK even if no page was touched.
    DietFileChanged = true;
    return true;
}

bool frmMain::DishesDuplicatelist_Action()
{
    openEditor(this, QStringLiteral("Edit dish list"), false, true);
    return true;
}
