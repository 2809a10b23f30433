#include "frmMain.h"

#include "frmEditDish.h"

#include <QComboBox>

namespace {

// A command chosen while the editor is open re-uses that window: only its
// title and mode change, its shown page stays as it is.
void openEditor(frmMain *planner, const QString &title, bool makingNewList, bool duplicating)
{
    frmEditDish *editor = frmEditDish::instance(planner); // shown and in front
    editor->setWindowTitle(title);
    editor->MakingNewList = makingNewList;
    editor->Duplicating = duplicating;
}

} // namespace

bool frmMain::DishesEditdishlist_Action()
{
    openEditor(this, QStringLiteral("Edit dish list"), false, false);
    return true;
}

bool frmMain::DishesNewdishlist_Action()
{
    // No row 0 either: the meals are refilled only by the editor's pages, and
    // an emptied popup has no selection, so the day's figures stay as shown.
    for (int m = 0; m < MealCount; ++m)
        pm(m)->clear();
    openEditor(this, QStringLiteral("Create new dish list"), true, false);
    // A new list is saved at OK even if no page was touched.
    DietFileChanged = true;
    return true;
}

bool frmMain::DishesDuplicatelist_Action()
{
    openEditor(this, QStringLiteral("Edit dish list"), false, true);
    return true;
}
