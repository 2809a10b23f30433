#pragma once

#include <QLatin1StringView>
#include <QRect>
#include <QString>

// Every control of the program's windows is named (so it can be found by its
// designed name), placed at its designed position and described for screen
// readers in the same way.
template <typename Control>
Control *placeControl(Control *control, const char *name, const QRect &geometry,
                      const QString &accessibleName, const QString &toolTip = {})
{
    control->setObjectName(QLatin1StringView(name));
    control->setGeometry(geometry);
    control->setAccessibleName(accessibleName);
    control->setToolTip(toolTip);
    return control;
}
