#pragma once

#include <QString>

#include <cmath>

// One dish. Filled in once and then replaced, never changed.
struct FoodItem
{
    QString Name;
    float Carb = 0.0f;
    float Prot = 0.0f;
};

// The same dish: the same name and the same amounts. Amounts are compared as
// kept, so that a dish found again is the very dish and not a rounding of it;
// a NaN amount, which a list may hold, matches a NaN.
inline bool sameDish(const FoodItem &a, const FoodItem &b)
{
    const auto sameAmount = [](float x, float y) {
        return x == y || (std::isnan(x) && std::isnan(y));
    };
    return a.Name == b.Name && sameAmount(a.Carb, b.Carb) && sameAmount(a.Prot, b.Prot);
}
