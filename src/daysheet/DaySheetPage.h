#pragma once

#include "model/day/DayPlan.h"

#include <QByteArray>
#include <QPageSize>

class QPagedPaintDevice;

// The paper the locale expects: Letter where US measures are used, A4
// elsewhere.
QPageSize localePageSize();

// Draws the day on one page of `device` (a printer or a PDF writer) as real
// text and vector shapes, with the long date in the system locale's words.
// False when the device could not be painted on or finished.
bool paintDaySheet(QPagedPaintDevice &device, const DayPlan &day);

// The day as a one-page PDF document; empty when it could not be drawn.
QByteArray daySheetPdf(const DayPlan &day, const QPageSize &pageSize);
