#pragma once

#include <QString>

// One dish. Filled in once and then replaced, never changed.
struct FoodItem
{
    QString Name;
    float Carb = 0.0f;
    float Prot = 0.0f;
};
