#include "planner/frmMain.h"

#include "days/DaysDialogs.h"
#include "restofday/frmRestOfDay.h"
#include "splash/frmSplash.h"
#include "targets/TargetsCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <vector>

namespace {

// One text-editing command of the Edit menu, carried out on a text field.
struct EditItem
{
    const char *name;
    const char *text;
    const char *shortcut;
    bool (*available)(const QLineEdit &field);
    void (*run)(QLineEdit &field);
};

bool showsText(const QLineEdit &field)
{
    // A password field must not hand its text to the clipboard.
    return field.echoMode() == QLineEdit::Normal;
}

const EditItem EditItems[] = {
    {"EditUndo", "&Undo", "Ctrl+Z",
     [](const QLineEdit &f) { return !f.isReadOnly() && f.isUndoAvailable(); },
     [](QLineEdit &f) { f.undo(); }},
    {"EditCut", "Cu&t", "Ctrl+X",
     [](const QLineEdit &f) { return !f.isReadOnly() && f.hasSelectedText() && showsText(f); },
     [](QLineEdit &f) { f.cut(); }},
    {"EditCopy", "&Copy", "Ctrl+C",
     [](const QLineEdit &f) { return f.hasSelectedText() && showsText(f); },
     [](QLineEdit &f) { f.copy(); }},
    {"EditPaste", "&Paste", "Ctrl+V",
     [](const QLineEdit &f) {
         return !f.isReadOnly() && !QApplication::clipboard()->text().isEmpty();
     },
     [](QLineEdit &f) { f.paste(); }},
    // Enabled only with a selection, so deleting means deleting the selection.
    {"EditClear", "C&lear", nullptr,
     [](const QLineEdit &f) { return !f.isReadOnly() && f.hasSelectedText(); },
     [](QLineEdit &f) { f.del(); }},
    {"EditSelectAll", "Select &All", "Ctrl+A",
     [](const QLineEdit &f) { return !f.text().isEmpty(); }, [](QLineEdit &f) { f.selectAll(); }},
};

// Items of the Edit menu after which a separator follows, with its name.
struct Separator
{
    const char *after;
    const char *name;
};
const Separator EditSeparators[] = {{"EditUndo", "UntitledMenu1"}, {"EditClear", "UntitledMenu0"}};

struct DishesItem
{
    const char *name;
    const char *text;
    bool (frmMain::*handler)();
};

const DishesItem DishesItems[] = {
    {"DishesEditdishlist", "&Edit dish list", &frmMain::DishesEditdishlist_Action},
    {"DishesDuplicatelist", "&Duplicate list", &frmMain::DishesDuplicatelist_Action},
    {"DishesNewdishlist", "&New dish list", &frmMain::DishesNewdishlist_Action},
};

QMenu *addMenu(QMenuBar *bar, const char *name, const QString &title)
{
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(QLatin1StringView(name));
    return menu;
}

void setShortcut(QAction *action, const char *shortcut)
{
    if (shortcut)
        action->setShortcut(QKeySequence(QLatin1StringView(shortcut), QKeySequence::PortableText));
}

QAction *addItem(QMenu *menu, const char *name, const QString &text, const char *shortcut = nullptr)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1StringView(name));
    setShortcut(action, shortcut);
    return action;
}

// The day commands go between items the menus already have.
QAction *insertItem(QMenu *menu, QAction *before, const char *name, const QString &text,
                    const char *shortcut)
{
    auto *action = new QAction(text, menu);
    action->setObjectName(QLatin1StringView(name));
    setShortcut(action, shortcut);
    menu->insertAction(before, action);
    return action;
}

void insertSeparator(QMenu *menu, QAction *before, const char *name)
{
    menu->insertSeparator(before)->setObjectName(QLatin1StringView(name));
}

// The Edit menu acts on whichever text field has the keyboard focus, in any of
// the program's windows, and offers only what that field can do right now.
class EditCommands : public QObject
{
public:
    EditCommands(QMenu *menu, QObject *parent) : QObject(parent)
    {
        for (const EditItem &item : EditItems) {
            QAction *action = addItem(menu, item.name, QLatin1StringView(item.text), item.shortcut);
            connect(action, &QAction::triggered, this, [this, &item] {
                if (m_target && item.available(*m_target))
                    item.run(*m_target);
            });
            m_actions.emplace_back(&item, action);
            for (const Separator &separator : EditSeparators) {
                if (qstrcmp(separator.after, item.name) == 0)
                    menu->addSeparator()->setObjectName(QLatin1StringView(separator.name));
            }
        }
        connect(menu, &QMenu::aboutToShow, this, &EditCommands::update);
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget *, QWidget *now) { follow(now); });
        connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &EditCommands::update);
        follow(QApplication::focusWidget());
    }

    void update()
    {
        for (const auto &[item, action] : m_actions)
            action->setEnabled(m_target && item->available(*m_target));
    }

private:
    void follow(QWidget *focused)
    {
        // Opening a menu, or the program losing the focus for a while, leaves
        // the field the menu will act on as it was.
        if (!focused || qobject_cast<QMenu *>(focused) || qobject_cast<QMenuBar *>(focused))
            return;
        auto *field = qobject_cast<QLineEdit *>(focused);
        if (field != m_target) {
            if (m_target)
                disconnect(m_target, nullptr, this, nullptr);
            m_target = field;
            if (field) {
                connect(field, &QLineEdit::selectionChanged, this, &EditCommands::update);
                connect(field, &QLineEdit::textChanged, this, &EditCommands::update);
                // A cell editor goes away when its cell is committed; by the
                // time destroyed() arrives it is no longer a QLineEdit.
                connect(field, &QObject::destroyed, this, [this] {
                    m_target = nullptr;
                    update();
                });
            }
        }
        update();
    }

    std::vector<std::pair<const EditItem *, QAction *>> m_actions;
    QPointer<QLineEdit> m_target;
};

} // namespace

void frmMain::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar1"));
    bar->setAccessibleName(QStringLiteral("Menu bar"));

    QMenu *fileMenu = addMenu(bar, "FileMenu", QStringLiteral("&File"));
    QAction *about = addItem(fileMenu, "About", QStringLiteral("&About ..."));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &frmMain::About_Action);
    QAction *quit = addItem(fileMenu, "FileQuit", QStringLiteral("&Quit"), "Ctrl+Q");
    quit->setMenuRole(QAction::QuitRole);
    // The menu bar lives in the planner, but the program quits from whichever
    // of its windows is in front.
    quit->setShortcutContext(Qt::ApplicationShortcut);
    connect(quit, &QAction::triggered, this, &frmMain::quitProgram);

    QMenu *editMenu = addMenu(bar, "EditMenu", QStringLiteral("&Edit"));
    new EditCommands(editMenu, this);
    createDayCommands(fileMenu, quit, editMenu);

    QMenu *dishesMenu = addMenu(bar, "DishesMenu", QStringLiteral("&Dishes"));
    for (const DishesItem &item : DishesItems) {
        QAction *action = addItem(dishesMenu, item.name, QLatin1StringView(item.text));
        connect(action, &QAction::triggered, this, item.handler);
    }

    QAction *planDay = addItem(dishesMenu, "DishesPlantherestoftheday",
                               QStringLiteral("&Plan the rest of the day..."), "Ctrl+Shift+D");
    connect(planDay, &QAction::triggered, this,
            [this] { frmRestOfDay::instance(m_list, m_day, this); });
    createDishTransfers(dishesMenu);

    for (QMenu *menu : {fileMenu, editMenu, dishesMenu})
        connect(menu, &QMenu::aboutToShow, this, &frmMain::Event_EnableMenuItems);
    Event_EnableMenuItems();
}

void frmMain::createDayCommands(QMenu *fileMenu, QAction *fileQuit, QMenu *editMenu)
{
    insertSeparator(fileMenu, fileQuit, "UntitledMenu2");
    connect(insertItem(fileMenu, fileQuit, "FileReopenLastDay", QStringLiteral("&Reopen Last Day"),
                       "Ctrl+Shift+R"),
            &QAction::triggered, this, &frmMain::FileReopenLastDay_Action);
    connect(
        insertItem(fileMenu, fileQuit, "FilePrintDay", QStringLiteral("&Print Day..."), "Ctrl+P"),
        &QAction::triggered, this, &frmMain::FilePrintDay_Action);
    connect(insertItem(fileMenu, fileQuit, "FileSaveDayasPDF",
                       QStringLiteral("&Save Day as PDF..."), "Ctrl+Shift+S"),
            &QAction::triggered, this, &frmMain::FileSaveDayasPDF_Action);
    insertSeparator(fileMenu, fileQuit, "UntitledMenu3");
    connect(insertItem(fileMenu, fileQuit, "FileDays", QStringLiteral("Da&ys..."), "Ctrl+Shift+Y"),
            &QAction::triggered, this, &frmMain::FileDays_Action);
    connect(insertItem(fileMenu, fileQuit, "FileKeepDayAs", QStringLiteral("&Keep Day As..."),
                       "Ctrl+Shift+K"),
            &QAction::triggered, this, &frmMain::FileKeepDayAs_Action);
    // The diary leaves for a spreadsheet without the Days window, the day
    // shown in it first.
    connect(insertItem(fileMenu, fileQuit, "FileExportDiaryasCSV",
                       QStringLiteral("&Export Diary as CSV..."), nullptr),
            &QAction::triggered, this, [this] {
                m_day.keepNow();
                exportDiaryCsv(m_day.keeper().folder(), this);
            });
    insertSeparator(fileMenu, fileQuit, "UntitledMenu5");

    insertSeparator(editMenu, nullptr, "UntitledMenu4");
    connect(
        insertItem(editMenu, nullptr, "EditCopyDay", QStringLiteral("Copy &Day"), "Ctrl+Shift+C"),
        &QAction::triggered, this, &frmMain::EditCopyDay_Action);
    createTargetCommands(editMenu);
}

void frmMain::createTargetCommands(QMenu *editMenu)
{
    insertSeparator(editMenu, nullptr, "UntitledMenu7");
    connect(
        insertItem(editMenu, nullptr, "EditTargets", QStringLiteral("Tar&gets..."), "Ctrl+Shift+T"),
        &QAction::triggered, this, &frmMain::EditTargets_Action);
    // Typing a target changes the day shown alone; this is how it becomes
    // its weekday's from that day on.
    QAction *forWeekday = insertItem(editMenu, nullptr, "EditTargetsForWeekday",
                                     QStringLiteral("Make Targets the &Weekday's"), nullptr);
    connect(forWeekday, &QAction::triggered, this, &frmMain::EditTargetsForWeekday_Action);
    const auto enable = [this, forWeekday] {
        forWeekday->setEnabled(!weekdaySetOf(m_day).isEmpty());
    };
    connect(&m_day, &CurrentDay::changed, forWeekday, enable);
    connect(&m_day, &CurrentDay::targetPlanChanged, forWeekday, enable);
    enable();
}

void frmMain::createDishTransfers(QMenu *dishesMenu)
{
    insertSeparator(dishesMenu, nullptr, "UntitledMenu6");
    connect(addItem(dishesMenu, "DishesNewDishfromFoodTable",
                    QStringLiteral("New Dish from &Food Table...")),
            &QAction::triggered, this, &frmMain::DishesNewDishfromFoodTable_Action);
    connect(addItem(dishesMenu, "DishesImportDishes", QStringLiteral("&Import Dishes...")),
            &QAction::triggered, this, &frmMain::DishesImportDishes_Action);
    connect(addItem(dishesMenu, "DishesExportDishList", QStringLiteral("E&xport Dish List...")),
            &QAction::triggered, this, &frmMain::DishesExportDishList_Action);
}

void frmMain::Event_EnableMenuItems()
{
    // The Dishes commands need nothing of the current list, not even a dish.
    menuBar()->findChild<QMenu *>(QStringLiteral("DishesMenu"))->menuAction()->setEnabled(true);
    for (const DishesItem &item : DishesItems)
        menuBar()->findChild<QAction *>(QLatin1StringView(item.name))->setEnabled(true);
}

void frmMain::quitProgram()
{
    // Quitting ends the program, not just the planner: the editor and an About
    // window close too, each through its own close handling. They go first, so
    // that one which keeps itself open (to keep its changes) stops the quit
    // before the planner has gone and left it orphaned.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && !window->close())
            return;
    }
    close();
}
