#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

// A date as a person types it, read whole, never field by field: the
// locale's short form with a two- or four-digit year ("11/20/2026" and
// "11/20/26" in English (US), "20.11.2026" in German), the same with the
// month's name ("20 Nov 2026", "Nov 20, 2026"), or ISO ("2026-11-20"). Any
// punctuation or blanks may stand between the parts; a weekday may come
// with it and must then be the date's. A two-digit year is the one of its
// century nearest to `near`. Nothing when the text is no date: parts left
// over, a day the month does not have, a year of one or three digits.
std::optional<QDate> readTypedDate(const QString &text, const QLocale &locale, const QDate &near);

// `date` as readTypedDate reads it back and a person would type it: the
// locale's short form with the year in four digits.
QString typedDateText(const QDate &date, const QLocale &locale);

// The date in full for a person, weekday first: "Friday, November 20, 2026".
QString longDateText(const QDate &date, const QLocale &locale);
