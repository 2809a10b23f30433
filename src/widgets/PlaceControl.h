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
    const QWidget *const *end = chain.end();
    for (const QWidget *const *next = chain.begin() + 1; next < end; ++next)
        QWidget::setTabOrder(*(next - 1), *next);
}
