#include "planner/frmMain.h"

#include "model/day/MeterGeometry.h"
#include "model/files/NumberText.h"
#include "widgets/AsUser.h"
#include "widgets/Canvas.h"

#include <QComboBox>
#include <QLineEdit>

void frmMain::setFieldText(QLineEdit *field, const QString &text)
{
    ::setFieldText(field, text);
}

void frmMain::selectRow(QComboBox *popup, int row)
{
    ::selectRow(popup, row);
}

void frmMain::pm_Change(int m)
{
    const int row = pm(m)->currentIndex();
    // A popup being emptied or rebuilt has no row selected; nothing to show then.
    if (row < 0)
        return;
    // The user's choice is a request to the day; the day's own changes are
    // only shown. Either way the fields show the meal as the day has it: its
    // dish's amounts, or "0".
    if (!m_showing)
        m_day.choose(m, row);
    setFieldText(efC(mealRow(m)), m_day.carbText(mealRow(m)));
    setFieldText(efP(mealRow(m)), m_day.protText(mealRow(m)));
    DoTotal();
    updateMeters();
}

void frmMain::efC_TextChange(int i)
{
    if (i == TargetRow)
        targetChanged(0);
}

void frmMain::efP_TextChange(int i)
{
    if (i == TargetRow)
        targetChanged(1);
}

void frmMain::targetChanged(int column)
{
    // Typed, the targets are the day's own (and the kept day holds them), and
    // a change of the preferences; a kept day's shown is neither.
    if (!m_showing) {
        FileChanged = true;
        if (column == 0)
            m_day.setCarbTarget(efC(TargetRow)->text());
        else
            m_day.setProtTarget(efP(TargetRow)->text());
    }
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

void frmMain::DoTotal()
{
    const DayNumbers day = m_day.numbers();
    setFieldText(efC(TotalRow), oneDecimal(day.carb[TotalRow]));
    setFieldText(efC(OverUnderRow), signedOneDecimal(day.carb[TotalRow] - day.carb[TargetRow]));
    setFieldText(efP(TotalRow), oneDecimal(day.prot[TotalRow]));
    setFieldText(efP(OverUnderRow), signedOneDecimal(day.prot[TotalRow] - day.prot[TargetRow]));
}
