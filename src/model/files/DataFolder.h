#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

// The program's identity and its place on disk, set up once at start-up. It
// needs no window: what goes wrong is returned for whoever can tell the user.
namespace myLib {

// Sets the application name, then the bundle identifier, the data folder and
// the preferences file, in that order. Returns the problems met on the way,
// each a "Sorry, " message; empty when all went well.
QStringList setUpDataFolder(const QString &name);

// The data folder setUpDataFolder(name) sets up, found without setting
// anything up or making it; empty when there can be none.
QString dataFolderFor(const QString &name);

QString AppName();
QString AppBundleID();
// Empty when absent.
QString ApplicationDataFolder();
QString PrefsFile();

// Path of a dish list in the data folder, or an empty string when there is no
// data folder, `name` is not a plain file name there, or it names one of the
// program's own files (isProgramFileName, in any letter case), which is never
// a dish list.
QString dataFile(const QString &name);

// Path of one of the program's own files (model/ProgramFiles.h) in the data
// folder, or an empty string when there is no data folder.
QString programFile(QLatin1StringView name);

// The folder of the program's shipped resources: "Resources" inside an
// application bundle, <prefix>/share/plendrix elsewhere, found from the
// executable's own location.
QString resourcesFolder();

} // namespace myLib
