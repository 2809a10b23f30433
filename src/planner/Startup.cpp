#include "planner/frmMain.h"

#include "days/DayOpening.h"
#include "model/files/ListFolder.h"
#include "model/files/Prefs.h"
#include "planner/StartupGuard.h"
#include "splash/frmSplash.h"
#include "targets/TargetsCommands.h"
#include "widgets/Messages.h"
#include "widgets/myLib.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace {

StartupGuard &startupGuard()
{
    static StartupGuard guard;
    return guard;
}

// Targets go through the fields' handlers exactly as typed ones would.
void applyPrefs(frmMain &window, const Prefs &prefs)
{
    window.setFieldText(window.efC(0), prefs.carbTarget);
    window.setFieldText(window.efP(0), prefs.protTarget);
    window.placeContentAt(QPoint(prefs.left, prefs.top));
    window.list().startWith(prefs.dietfile);
}

// A preferences file that cannot be read is left for the user to look at; this
// run goes on with the standard settings.
Prefs readPrefsFile(const QString &path, QWidget *parent)
{
    // A FIFO or device would hold start-up forever.
    QString error;
    const std::optional<Prefs> prefs = loadPrefsFile(path, &error);
    if (!prefs) {
        sorry(QStringLiteral("Sorry, I can't read the prefs file, so the standard settings are "
                             "used this time: ") +
                  error,
              parent);
        return Prefs{};
    }
    return *prefs;
}

Prefs firstRunPrefs(QWidget *parent)
{
    installShippedLists(myLib::resourcesFolder(), myLib::ApplicationDataFolder());
    const Prefs defaults;
    QString error;
    if (!savePrefs(myLib::PrefsFile(), defaults, &error))
        sorry(QStringLiteral("Sorry, I can't seem to write the prefs file: ") + error, parent);
    return defaults;
}

void selectCurrentList(frmMain &window)
{
    const QStringList rows = window.refillChooserRows();
    // No row at all when the current list is not among the listed files: a
    // row of another list would claim that list is loaded.
    window.pmBook->setCurrentIndex(chooserRowFor(rows, window.list().dietfile()));
}

} // namespace

void setStartupGuard(StartupGuard guard)
{
    startupGuard() = std::move(guard);
}

void frmMain::Event_Open()
{
    const auto stopStartup = [this](const QString &message) {
        sorry(message, this);
        // Nothing of this run may reach the preferences on the way out.
        FileChanged = false;
        m_quitRequested = true;
    };

    myLib::InitMyLib(QStringLiteral("Plendrix"));
    if (startupGuard() && !startupGuard()(myLib::ApplicationDataFolder())) {
        FileChanged = false;
        m_quitRequested = true;
        return;
    }
    show();
    activateWindow();

    const QString prefsFile = myLib::PrefsFile();
    if (prefsFile.isEmpty()) {
        sorry(QStringLiteral("Sorry, there is a problem with the prefs file location"), this);
        return;
    }
    if (QFileInfo::exists(prefsFile)) {
        applyPrefs(*this, readPrefsFile(prefsFile, this));
    } else {
        // A first run keeps the targets' initial texts, which reach no
        // handler: the totals stay empty until the first choice.
        const Prefs defaults = firstRunPrefs(this);
        placeContentAt(QPoint(defaults.left, defaults.top));
        m_list.startWith(defaults.dietfile);
    }
    // What was just read is not a change.
    FileChanged = false;

    QString listFile = myLib::dataFile(m_list.dietfile());
    if (listFile.isEmpty() && !myLib::ApplicationDataFolder().isEmpty()) {
        // The preferences name no file of the data folder (empty, the folder
        // itself, or a path leading elsewhere): fall back on the first shipped
        // list and mend the preferences at close.
        m_list.startWith(ShippedLists[0]);
        FileChanged = true;
        listFile = myLib::dataFile(m_list.dietfile());
    }
    if (listFile.isEmpty()) {
        stopStartup(
            QStringLiteral("Sorry, the specified diet file location does not seem to exist"));
        return;
    }
    if (!QFileInfo::exists(listFile))
        installShippedLists(myLib::resourcesFolder(), myLib::ApplicationDataFolder());
    if (!QFileInfo::exists(listFile)) {
        stopStartup(QStringLiteral("Sorry, the specified diet file does not seem to exist"));
        return;
    }
    QString error;
    const std::optional<DishLists> dishes = loadDishListFile(listFile, &error);
    if (!dishes) {
        // Nothing of such a file is loaded; the preferences keep naming it, so
        // the user can mend the file and find everything as it was.
        stopStartup(QStringLiteral("Sorry, the specified diet file \"%1\" could not be read: %2")
                        .arg(m_list.dietfile(), error));
        return;
    }
    m_list.append(*dishes);
    // After the preferences, whose targets are the standing ones whatever
    // the plan gives the first day; before that day, which may follow a set.
    m_day.targetPlanFile().load();
    // The day Plendrix starts on may have been planned already (the night
    // before, or in an earlier run of the day).
    const CurrentDay::Shown shown = m_day.showDate(m_day.startDate());

    selectCurrentList(*this);
    pmBook->setFocus();
    efP(1)->setFocus();
    update();

    frmSplash::instance()->showAtStartup();
    AfterStart = true;
    // Until the user changes the targets, the days follow the preferences'
    // and the file stays as it is.
    if (const QString unreadable = m_day.targetPlanFile().unreadableMessage();
        !unreadable.isEmpty())
        sorry(unreadable, this);
    // Told once the window is the user's, so that a switch to the day's own
    // list can be offered.
    tellShown(shown, m_day, m_list, this);
}

void frmMain::Event_Close()
{
    saveLastDay();
    m_day.keepNow();
    // A change of the targets whose save failed gets a last try.
    if (m_day.targetPlanFile().isChanged())
        saveTargetPlan(m_day, this);
    const QString prefsFile = myLib::PrefsFile();
    if (!FileChanged || prefsFile.isEmpty())
        return;
    Prefs prefs;
    // The targets new days start with: a past day's own targets are not them.
    prefs.carbTarget = m_day.standingTargets().carb;
    prefs.protTarget = m_day.standingTargets().prot;
    prefs.left = contentPosition().x();
    prefs.top = contentPosition().y();
    prefs.dietfile = m_list.dietfile();
    QString error;
    if (!savePrefs(prefsFile, prefs, &error))
        sorry(QStringLiteral("Sorry, I can't seem to save the prefs file: ") + error, this);
}
