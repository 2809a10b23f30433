#include "planner/frmMain.h"

#include "model/MeterGeometry.h"
#include "model/NumberText.h"
#include "widgets/Canvas.h"

#include <QComboBox>
#include <QLineEdit>

void frmMain::setFieldText(QLineEdit *field, const QString &text)
{
    if (field->text() == text)
        emit field->textChanged(text);
    else
        field->setText(text);
}

void frmMain::selectRow(QComboBox *popup, int row)
{
    if (popup->currentIndex() == row)
        emit popup->currentIndexChanged(row);
    else
        popup->setCurrentIndex(row);
}

void frmMain::pm_Change(int m)
{
    const int row = pm(m)->currentIndex();
    // A popup being emptied or rebuilt has no row selected; nothing to show then.
    if (row < 0)
        return;
    QLineEdit *carb = efC(mealRow(m));
    QLineEdit *prot = efP(mealRow(m));
    if (row == 0) {
        setFieldText(carb, QStringLiteral("0"));
        setFieldText(prot, QStringLiteral("0"));
    } else {
        const FoodItem &dish = meal(m).at(row);
        setFieldText(carb, numberText(dish.Carb));
        setFieldText(prot, numberText(dish.Prot));
    }
    DoTotal();
    updateMeters();
}

void frmMain::efC_TextChange(int i)
{
    if (i == TargetRow)
        targetChanged();
}

void frmMain::efP_TextChange(int i)
{
    if (i == TargetRow)
        targetChanged();
}

void frmMain::targetChanged()
{
    FileChanged = true;
    DoTotal();
    // The markers show the distance from the targets: a meter left as it was
    // would contradict the over/under just written beside it.
    updateMeters();
}

void frmMain::updateMeters()
{
    Canvas1->update();
    Canvas2->update();
    // Told in words as well, from the fields the markers are painted from.
    const double carbs = readNumber(efC(TotalRow)->text());
    const double carbTarget = readNumber(efC(TargetRow)->text());
    const double protein = readNumber(efP(TotalRow)->text());
    const double protTarget = readNumber(efP(TargetRow)->text());
    const QString carbStanding = meterStanding(u"carbohydrate", carbs, carbTarget);
    const QString protStanding = meterStanding(u"protein", protein, protTarget);
    const auto gauge = [](const MeterReading &reading) {
        return Canvas::Gauge{reading.value, reading.minimum, reading.maximum};
    };
    Canvas1->setGauge(gauge(meterReading(carbs, carbTarget, CarbMeterSpan)), carbStanding);
    Canvas2->setGauge(gauge(meterReading(protein, protTarget, ProtMeterSpan)), protStanding);
    // A screen reader speaks a new description of the focused control, so
    // whoever chooses a dish hears where the day stands without leaving the
    // popup.
    const QString day =
        QStringLiteral("The day: ") + carbStanding + QStringLiteral(", ") + protStanding + u'.';
    for (QComboBox *popup : m_pm)
        popup->setAccessibleDescription(popup->toolTip() + QStringLiteral(". ") + day);
}

frmMain::DayFigures frmMain::dayFigures() const
{
    // Summed in single precision, as the amounts are kept, from exactly the
    // texts the user sees. A meal field is empty until its popup first
    // changes, and counts as 0 then, so a day with nothing chosen stands at
    // minus the targets.
    DayFigures day;
    float carbs = 0.0f;
    float protein = 0.0f;
    for (int m = 0; m < MealCount; ++m) {
        const size_t row = size_t(mealRow(m));
        day.carb[row] = readNumber(efC(int(row))->text());
        day.prot[row] = readNumber(efP(int(row))->text());
        carbs = float(double(carbs) + day.carb[row]);
        protein = float(double(protein) + day.prot[row]);
    }
    day.carb[TotalRow] = double(carbs);
    day.prot[TotalRow] = double(protein);
    day.carb[TargetRow] = readNumber(efC(TargetRow)->text());
    day.prot[TargetRow] = readNumber(efP(TargetRow)->text());
    // The over/under as shown, to one decimal.
    day.carb[OverUnderRow] = readNumber(signedOneDecimal(double(carbs) - day.carb[TargetRow]));
    day.prot[OverUnderRow] = readNumber(signedOneDecimal(double(protein) - day.prot[TargetRow]));
    return day;
}

void frmMain::DoTotal()
{
    const DayFigures day = dayFigures();
    setFieldText(efC(TotalRow), oneDecimal(day.carb[TotalRow]));
    setFieldText(efC(OverUnderRow), signedOneDecimal(day.carb[TotalRow] - day.carb[TargetRow]));
    setFieldText(efP(TotalRow), oneDecimal(day.prot[TotalRow]));
    setFieldText(efP(OverUnderRow), signedOneDecimal(day.prot[TotalRow] - day.prot[TargetRow]));
}
