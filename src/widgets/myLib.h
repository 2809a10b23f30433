#pragma once

#include <QString>

// The program's identity and its place on disk, set up once at start-up.
namespace myLib {

// Sets the application name, then the bundle identifier, the data folder and
// the preferences file, in that order.
void InitMyLib(const QString &name);
void MakeBundleID();
void MakeApplicationFolder();
void MakePrefsFileName();

QString AppName();
QString AppBundleID();
// Empty when absent.
QString ApplicationDataFolder();
QString PrefsFile();

// Path of a file in the data folder, or an empty string when there is no data
// folder, `name` is not a plain file name there, or it names the preferences
// file (which is never a dish list).
QString dataFile(const QString &name);

// True when `name` is the preferences file's name, in any letter case.
bool isPrefsFileName(const QString &name);

// The folder of the program's shipped resources: "Resources" inside an
// application bundle, <prefix>/share/plendrix elsewhere, found from the
// executable's own location.
QString resourcesFolder();

} // namespace myLib
