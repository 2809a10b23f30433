#pragma once

#include <QProxyStyle>

// The desktop's own style, with the standard icons asked for without an
// option read from their files only when something first draws or measures
// them. Qt reads those files by asking every image plugin installed whether
// it knows the format, which loads each plugin, and the libraries behind it,
// into the program; the menu bar asks for the icon of its overflow button,
// which the planner's menus never need, as it is built.
// Install once, after the application object exists and before any window.
class ProgramStyle : public QProxyStyle
{
public:
    ProgramStyle() = default;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
