/*
 * Runs the data-folder setup and shows each problem it reports as its own warning.
 */
#include "widgets/myLib.h"

#include "widgets/Messages.h"

namespace myLib {

void InitMyLib(const QString &name)
{
    for (const QString &problem : setUpDataFolder(name))
        sorry(problem);
}

} // namespace myLib
