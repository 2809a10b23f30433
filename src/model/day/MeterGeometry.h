#pragma once

#include <QString>
#include <QStringView>

// The arithmetic of the carbohydrate and protein meters, kept apart from
// painting so it can be checked without pixels.

struct MeterColour
{
    int red = 0;
    int green = 0;
    int blue = 0;
};

inline constexpr double CarbMeterSpan = 20.0;
inline constexpr double ProtMeterSpan = 80.0;

// Colour of row y (1..height) of the scale, each component limited to 0..255.
MeterColour meterRowColour(int y, int height);

// Row of the marker for a total and target: the middle on target, higher when
// over, limited to 0..height.
int meterMarkerRow(double total, double target, double span, int height);

// Left of the marker's circle for a meter `width` wide.
int meterMarkerX(int width);

// Marker proportions, relative to the marker row and meterMarkerX.
inline constexpr int MarkerCircleSize = 15;
inline constexpr int MarkerCircleAbove = 6;
inline constexpr int MarkerHalfWidth = 7;
inline constexpr int MarkerBarAbove = 10;
inline constexpr int MarkerBarBelow = 12;

// What a meter tells a person who cannot see it. The reading is the total's
// distance from the target on the meter's scale, -span to +span; a reading
// beyond the scale widens it rather than stop at its end as the marker does,
// so that every change of the day is a change of the reading. The standing
// says it in words: "carbohydrate 3.5 g under target", "protein on target".
struct MeterReading
{
    double value = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
};
MeterReading meterReading(double total, double target, double span);
QString meterStanding(QStringView nutrient, double total, double target);
