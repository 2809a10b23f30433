/*
 * Keeps the program's name, bundle identifier, data folder and preferences path in one
 * function-local State. setUpDataFolder clears it and fills it in order, each step reading what
 * the one before stored. The getters hand those values out, empty until set up or when a step
 * failed. dataFolderFor and dataFile build paths from the same per-user location without creating
 * anything.
 */
#include "model/files/DataFolder.h"

#include "model/files/ListFolder.h"
#include "model/files/ProgramFiles.h"
#include "model/files/SafeWrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace myLib {
namespace {
struct State
{
    QString appName;
    QString bundleId;
    QString dataFolder;
    QString prefsFile;
};

State &state()
{
    static State s;
    return s;
}

constexpr QLatin1StringView BundlePrefix("org.plendrix.");

void MakeBundleID()
{
    state().bundleId = BundlePrefix + state().appName;
}

// The generic per-user data location ($XDG_DATA_HOME or ~/.local/share on
// Linux); the program's own folder inside it is named by the bundle id.
QString dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void MakeApplicationFolder(QStringList &problems)
{
    // dataFolderFor gives an empty path when there is no writable location or when the bundle id
    // is no plain file name, such as an app name with a slash.
    state().dataFolder = dataFolderFor(state().appName);
    if (state().dataFolder.isEmpty())
        problems << QStringLiteral("Sorry, I can't seem to create the applications data folder: ") +
                        QDir(dataLocation()).filePath(state().bundleId);
}

void MakePrefsFileName(QStringList &problems)
{
    if (!state().dataFolder.isEmpty()) {
        makePrivateFolder(state().dataFolder);
        // The outcome of makePrivateFolder is not checked. programFile is empty only without a
        // data folder, so a missing data folder reports both problems.
        state().prefsFile = programFile(PrefsFileName);
    }
    if (state().prefsFile.isEmpty())
        problems << QStringLiteral("Sorry, I can't seem to create the prefs folder");
}
} // namespace

QStringList setUpDataFolder(const QString &name)
{
    state() = State{};
    state().appName = name;
    QStringList problems;
    MakeBundleID();
    MakeApplicationFolder(problems);
    MakePrefsFileName(problems);
    return problems;
}

QString dataFolderFor(const QString &name)
{
    const QString base = dataLocation();
    const QString bundleId = BundlePrefix + name;
    if (base.isEmpty() || !isPlainFileName(bundleId))
        return {};
    return QDir(base).filePath(bundleId);
}

QString AppName()
{
    return state().appName;
}

QString AppBundleID()
{
    return state().bundleId;
}

QString ApplicationDataFolder()
{
    return state().dataFolder;
}

QString PrefsFile()
{
    return state().prefsFile;
}

QString dataFile(const QString &name)
{
    // Refusing the program's own file names means a dish list name can never resolve to one of
    // those files.
    if (state().dataFolder.isEmpty() || !isPlainFileName(name) || isProgramFileName(name))
        return {};
    return QDir(state().dataFolder).filePath(name);
}

QString programFile(QLatin1StringView name)
{
    if (state().dataFolder.isEmpty())
        return {};
    return QDir(state().dataFolder).filePath(name);
}

QString resourcesFolder()
{
    const QDir exeDir(QCoreApplication::applicationDirPath());
#ifdef Q_OS_MACOS
    return QDir::cleanPath(exeDir.filePath(QStringLiteral("../Resources")));
#else
    return QDir::cleanPath(exeDir.filePath(QStringLiteral("../share/plendrix")));
#endif
}

} // namespace myLib
