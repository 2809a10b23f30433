#pragma once

#include <QLatin1StringView>
#include <QRect>
#include <QString>
#include <QWidget>

#include <initializer_list>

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

// Tab and Backtab move through `chain` in its order.
inline void setTabChain(std::initializer_list<QWidget *> chain)
{
    QWidget *previous = nullptr;
    for (QWidget *next : chain) {
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}
