#pragma once

#include <QString>
#include <QStringView>

#include <string>

// Amounts as written in dish lists and shown in the meal fields: the general
// form with at most seven significant digits ("12", "2.5", "0.3333333", "1e+08").
// Always "." as the decimal point; a value that is not finite is written as 0.
QString numberText(float value);

// The one way a number is spelt wherever the program reads one: an optional
// sign, ASCII digits with at most one decimal mark among them (a digit at
// least), and an optional exponent ("e" or "E", an optional sign and digits;
// an "e" without digits is no part of the number). What counts as a decimal
// mark depends on who wrote the number.
enum class DecimalMark
{
    Point,             // "." alone, as the program writes an amount
    PointOrInnerComma, // "." or a comma between two digits, as people type one
    PointOrComma,      // "." or ",", as a spreadsheet of any locale writes a cell
};

// Where the number at the start of a text ends, and its parts.
struct NumberSpelling
{
    qsizetype wholeDigits = 0; // before the decimal mark
    qsizetype wholeEnd = 0;    // after the sign and the whole digits
    bool decimalMark = false;  // a mark follows the whole digits, digits or not
    qsizetype fractionDigits = 0;
    bool exponent = false;
    qsizetype end = 0; // after the number; 0 when the text begins with none
    std::string cText; // the number with "." as its mark, as toDouble reads it
};
NumberSpelling spellNumber(QStringView text, DecimalMark marks);

// The leading number of a text: optional spaces, an optional sign, digits with
// "." as the decimal point whatever the locale, and an optional exponent. A
// comma with a digit on each side is a decimal point as well ("2,5" is 2.5,
// "1,000" is 1). Text that does not begin with a number gives 0. Every number
// a person types or a file holds is read through here.
double readNumber(QStringView text);

// readNumber rounded to the single precision in which amounts are kept; a
// number beyond that range gives 0.
float readAmount(QStringView text);

// Whether `text` is an amount as the dish-list files write one, and nothing
// else: digits with an optional sign, decimal point and exponent.
bool isAmountText(QStringView text);

// `text` as the dish-list files write an amount, so that a figure kept reads
// the same whatever the user typed ("2,5" is "2.5"). Text that is such an
// amount already stays as it is.
QString amountText(const QString &text);

// "0.0": one decimal, at least one digit before the point.
QString oneDecimal(double value);

// "+0.0": as oneDecimal, always signed.
QString signedOneDecimal(double value);

// "2", "1.5", "0.25": at most `decimals` decimals, without trailing zeros,
// with "." as the decimal point.
QString decimalText(double value, int decimals);

// A number as a person types it into an amount field: digits with at most
// one decimal mark and at most `decimals` digits after it. "." and "," are
// each a decimal mark in every locale and never a group separator, as the
// planner's targets read them: "1,5" and "1.5" are both one and a half. The
// mark is turned into "." in `text`, the form the program shows everywhere;
// readNumber then gives the value.
enum class TypedNumber
{
    Invalid,    // no number, whatever is typed next
    Unfinished, // empty, or a decimal mark alone
    Number,
};
TypedNumber typedNumber(QString &text, int decimals);
