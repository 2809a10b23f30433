#pragma once

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// What every CSV file the program reads or writes has in common: the form of
// the file, one way to write a text field and a number, one way to split a
// file into records, and the one guard against a spreadsheet taking a text
// for a formula.

// The form a CSV file is written in.
struct CsvForm
{
    QChar separator = u',';
    QChar decimalMark = u'.';
    // A UTF-8 byte-order mark first, without which a spreadsheet of the
    // desktop's own locale opens the file in an older character set.
    bool byteOrderMark = false;

    friend bool operator==(const CsvForm &, const CsvForm &) = default;
};

// Commas and decimal points in UTF-8 without a byte-order mark: what every
// program reads, whatever its locale.
inline constexpr CsvForm PortableCsv{};

// The form a spreadsheet of `locale` opens as it is: where the decimal mark
// is a comma, semicolons between fields, decimal commas and a byte-order
// mark; elsewhere the portable form.
CsvForm localeCsvForm(const QLocale &locale = QLocale());

// What begins the file: the byte-order mark if the form has one, then the
// header row of `names`.
QByteArray csvStart(const QStringList &names, const CsvForm &form);

// One record: the fields with the form's separator between them, then CR LF,
// as the CSV standard asks; spreadsheets read either line end, and a line
// break inside a quoted name then stays apart from the end of a record.
QByteArray csvRow(const QList<QByteArray> &fields, const CsvForm &form);

// A text field: with the formula guard where it needs one, and in quotes
// where the field would otherwise end early, lose its spaces or be empty.
QByteArray csvField(const QString &text, const CsvForm &form);

// An amount as the list files write it, with the form's decimal mark.
QByteArray csvNumber(float value, const CsvForm &form);

// A spreadsheet takes a cell for a formula when it begins with = + - or @
// (or their fullwidth forms), also after spaces, or with a TAB or CR. Such a
// text is written with a "'" before it. A text made of "'"s and then such a
// beginning gets one more as well, so that reading takes exactly one away and
// a name that really begins with "'" comes back as it was.
bool needsFormulaGuard(QStringView text);

// The text with its guard taken off again: the text `csvField` was given.
QString withoutFormulaGuard(QString field);

// One record of a CSV file: its fields and the line it begins on.
struct CsvRecord
{
    int line = 0;
    QStringList fields;
    QList<bool> quoted; // for each field, whether it began with a quote
    bool unclosedQuote = false;
    // A NUL outside a closed quoted field. Text holds none; only a name the
    // export wrote does, and always in quotes.
    bool strayNul = false;
};

// Splits `text` into records as RFC 4180 describes them, leniently: spaces
// around a field are not part of it unless quoted, a quote inside an
// unquoted field is an ordinary character, and text after a closing quote is
// kept. Gives each record to `take` as it is read, until `take` returns
// false; a file of millions of lines is never held as records all at once.
void readCsvRecords(QStringView text, QChar separator, const std::function<bool(CsvRecord &)> &take,
                    int firstLine = 1);

// The text of a CSV file: UTF-8, with or without a byte-order mark, or UTF-16
// with one; a file that is not UTF-8 and has no mark is read as Windows-1252,
// as older spreadsheets save "CSV", and `windows1252` says so. Nothing, with
// the reason in `reason`, when a file marked as UTF-8 is not.
std::optional<QString> csvFileText(const QByteArray &bytes, bool *windows1252, QString *reason);
