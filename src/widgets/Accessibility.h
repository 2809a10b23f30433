#pragma once

// Makes the program's windows speak for themselves to assistive technology
// where Qt's own descriptions fall short:
// - a popup menu is announced with what it chooses and its current row
//   ("Breakfast: Two boiled eggs"), not by its current row alone;
// - a window built from a plain widget is a window, not an anonymous filler;
// - a canvas is a button or a gauge as its owner made it (see Canvas).
// Call once, after the application object exists and before any window.
void installAccessibility();
