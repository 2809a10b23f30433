#pragma once

#include "model/day/DiaryReport.h"

#include <QByteArray>
#include <QPageSize>

// The week as a one-page PDF document in landscape: the table of weekHtml as
// real text, shrunk to fit the page when it would not.
QByteArray weekPdf(const WeekTable &week, const QPageSize &pageSize);
