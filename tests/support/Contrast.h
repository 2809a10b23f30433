#pragma once

#include <QImage>

// How well text stands out, as the readability guidelines measure it: the
// ratio of the relative luminances, 1 (none) to 21 (black on white).
double luminance(QRgb pixel);
double contrast(QRgb a, QRgb b);

// The text drawn in `area` of `image`: the background is the commonest
// colour there, the text the pixel that stands out most from it.
double textContrast(const QImage &image, const QRect &area);
