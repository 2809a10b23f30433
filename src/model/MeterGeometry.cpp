#include "model/MeterGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
// The scale was tuned with this value rather than pi; keeping it keeps the
// colours users know.
constexpr double ScalePi = 3.14152;

int component(double value)
{
    return std::clamp(int(value), 0, 255);
}
} // namespace

MeterColour meterRowColour(int y, int height)
{
    const double s = std::sin(y * ScalePi / height);
    return {component((1.5 - s) * 255), component(s * 510), 0};
}

int meterMarkerRow(double total, double target, double span, int height)
{
    const double d = total - target;
    const double yc = std::clamp(height / 2.0 - height * d / span, 0.0, double(height));
    return int(yc);
}

int meterMarkerX(int width)
{
    return int(width / 2.0 - MarkerHalfWidth);
}
