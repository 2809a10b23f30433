#pragma once

class QWidget;

// The designed windows were drawn in light colours: dark text on a light
// grey window, fields white, and figures in black or red. A dark desktop
// theme would put that black text on dark grey, so these windows keep their
// own light palette, whatever the desktop's. Dialogs of the desktop's own
// (messages, menus) follow the desktop.
void keepDesignColours(QWidget *window);
