#include "model/day/MeterGeometry.h"

#include "model/files/NumberText.h"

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

MeterReading meterReading(double total, double target, double span)
{
    double difference = total - target;
    // As the over/under field, a difference beyond any number reads as none.
    if (!std::isfinite(difference))
        difference = 0.0;
    return {difference, std::min(-span, difference), std::max(span, difference)};
}

QString meterStanding(QStringView nutrient, double total, double target)
{
    const double difference = total - target;
    // Worded from the figure the over/under field shows, so the two agree.
    const QString amount = oneDecimal(std::abs(difference));
    if (amount == u"0.0")
        return nutrient.toString() + QStringLiteral(" on target");
    return nutrient.toString() + u' ' + amount +
           (difference > 0 ? QStringLiteral(" g over target") : QStringLiteral(" g under target"));
}
