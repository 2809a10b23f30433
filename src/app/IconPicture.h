#pragma once

class QPixmap;

// The program's icon picture ("Plenny_icon_1024.png" in the resources folder),
// read from disk at most once per successful load. Null when it cannot be
// loaded; the next call then tries again.
const QPixmap *iconPicture();
