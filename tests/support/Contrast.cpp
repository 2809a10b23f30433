/*
 * Measures how far text stands out in a rendered image: channels are linearised and weighted into
 * a luminance, two luminances become a ratio, and an area's commonest colour is compared with each
 * colour found there.
 */
#include "Contrast.h"

#include <QHash>

#include <algorithm>
#include <cmath>

double luminance(QRgb pixel)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        // Small values scale linearly, larger ones follow the power curve, so 0 maps to 0 and 255
        // to 1.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
           0.0722 * channel(qBlue(pixel));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double textContrast(const QImage &image, const QRect &area)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[pixels.pixel(x, y)];
    }
    // Dereferencing a QHash iterator yields the count, so this picks the commonest colour, and
    // key() returns that colour.
    const QRgb background =
        std::max_element(counts.cbegin(), counts.cend(), [](int a, int b) { return a < b; }).key();
    // Starts at 1, the ratio of any colour with itself, so a single-colour area reads 1.
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(it.key(), background));
    return best;
}
