/*
 * Holds the day's choices, figure texts and date, and derives its numbers. Each choice or figure
 * setter overwrites one slot and always emits changed(), even when the value is the same, while
 * setDate() signals only a real change. numbers() reads the figures back from their texts and sums
 * the meals in float.
 */
#include "model/CurrentDay.h"

#include "model/NumberText.h"

void CurrentDay::setChoice(int m, int row)
{
    m_choices[size_t(m)] = row;
    emit changed();
}

void CurrentDay::setDate(const QDate &date)
{
    // An equal date leaves the day as it is and emits nothing.
    if (date == m_date)
        return;
    m_date = date;
    emit dateChanged(date);
}

void CurrentDay::setCarbText(int row, const QString &text)
{
    m_carb[size_t(row)] = text;
    emit changed();
}

void CurrentDay::setProtText(int row, const QString &text)
{
    m_prot[size_t(row)] = text;
    emit changed();
}

DayNumbers CurrentDay::numbers() const
{
    // Summed in single precision, as the amounts are kept.
    DayNumbers day;
    float carbs = 0.0f;
    float protein = 0.0f;
    for (int m = 0; m < MealCount; ++m) {
        // Only meal rows are read here; rows of DayNumbers that are never set stay 0.
        const size_t row = size_t(mealRow(m));
        day.carb[row] = readNumber(m_carb[row]);
        day.prot[row] = readNumber(m_prot[row]);
        // Each addition is done in double and rounded back to float after every meal, so the total
        // carries the same rounding as the stored amounts.
        carbs = float(double(carbs) + day.carb[row]);
        protein = float(double(protein) + day.prot[row]);
    }
    day.carb[TotalRow] = double(carbs);
    day.prot[TotalRow] = double(protein);
    day.carb[TargetRow] = readNumber(m_carb[TargetRow]);
    day.prot[TargetRow] = readNumber(m_prot[TargetRow]);
    // The over/under as shown, to one decimal.
    day.carb[OverUnderRow] = readNumber(signedOneDecimal(double(carbs) - day.carb[TargetRow]));
    day.prot[OverUnderRow] = readNumber(signedOneDecimal(double(protein) - day.prot[TargetRow]));
    return day;
}
