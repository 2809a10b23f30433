#pragma once

#include "model/files/DataFolder.h"

namespace myLib {

// Sets up the program's identity and data folder (setUpDataFolder) and tells
// the user of every problem met on the way.
void InitMyLib(const QString &name);

} // namespace myLib
