#pragma once

#include <QValidator>

// What may enter a target field, typed, pasted or dropped. A comma goes in as
// the decimal point it stands for: the preferences keep the targets as
// "carb,protein" on a line of their own, and the targets file parts its
// fields by TABs. A control or format character (a line break, a byte order
// mark, a zero-width space or joiner, a soft hyphen) is dropped: it would
// split a file's lines, or stay invisible in the field while the number is
// read differently from what the user sees. The rest of the text stays.
class TargetValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &cursor) const override;
};
