#include "model/NumberText.h"

#include <QByteArray>

#include <cmath>
#include <string>

QString numberText(float value)
{
    // Nothing the reader would turn into something else: "inf" and "nan" read
    // back as 0, so they are written as 0.
    if (!std::isfinite(value))
        value = 0.0f;
    QString text = QString::number(double(value), 'g', 7);
    // Next to a few powers of ten the single-precision value nearest to the
    // seven-digit text prints as other seven digits ("1e+28" reads back as
    // 9.999999e+27). Writing what the reader will hold keeps a saved list the
    // same through every later save.
    for (int step = 0; step < 3; ++step) {
        const QString again = QString::number(double(readAmount(text)), 'g', 7);
        if (again == text)
            break;
        text = again;
    }
    return text;
}

double readNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;

    // Collect the longest prefix that forms a number and convert exactly that;
    // QByteArray::toDouble always uses "." whatever the user's locale.
    std::string number;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number += char(text[i++].unicode());
    bool digits = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        number += char(text[i++].unicode());
        digits = true;
    }
    // A comma between two digits is a decimal point too, as many people type
    // it: "2,5" is 2.5. Anywhere else it ends the number ("1,000" is 1).
    const bool decimalComma = digits && i + 1 < n && text[i] == u',' && text[i + 1].isDigit() &&
                              text[i + 1].unicode() < 128;
    if (i < n && (text[i] == u'.' || decimalComma)) {
        number += '.';
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            number += char(text[i++].unicode());
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += char(text[j++].unicode());
        bool expDigits = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            exponent += char(text[j++].unicode());
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    bool ok = false;
    const double value = QByteArray::fromStdString(number).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

float readAmount(QStringView text)
{
    const float amount = float(readNumber(text));
    // Beyond the single-precision range the amount would be infinite; like any
    // other text that is no usable amount it counts as 0.
    return std::isfinite(amount) ? amount : 0.0f;
}

bool isAmountText(QStringView text)
{
    // By hand rather than by a regular expression: the diary reads thousands
    // of these when the Days window opens.
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    const qsizetype end = text.size();
    const auto skipDigits = [&] {
        const qsizetype start = i;
        while (i < end && isDigit(text[i]))
            ++i;
        return i - start;
    };
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = skipDigits();
    if (i < end && text[i] == u'.') {
        ++i;
        digits += skipDigits();
    }
    if (digits == 0)
        return false;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (skipDigits() == 0)
            return false;
    }
    return i == end;
}

namespace {
QString fixedOne(double value)
{
    // A sum of amounts near the single-precision limit can overflow; like an
    // amount that does not fit, it shows as 0 rather than "inf".
    if (!std::isfinite(value))
        value = 0.0;
    QString text = QString::number(value, 'f', 1);
    // A small negative value that rounds to zero reads as zero, not "-0.0".
    if (text == u"-0.0")
        text = QStringLiteral("0.0");
    return text;
}
} // namespace

QString oneDecimal(double value)
{
    return fixedOne(value);
}

QString signedOneDecimal(double value)
{
    const QString text = fixedOne(value);
    return text.startsWith(u'-') ? text : u'+' + text;
}

QString decimalText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    return text;
}

TypedNumber typedNumber(QString &text, int decimals)
{
    text.replace(u',', u'.');
    const QStringView number = QStringView(text).trimmed();
    bool point = false;
    int digits = 0;
    int decimalDigits = 0;
    for (QChar c : number) {
        if (c == u'.' && !point) {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            ++digits;
            decimalDigits += point ? 1 : 0;
        } else {
            return TypedNumber::Invalid;
        }
    }
    if (decimalDigits > decimals)
        return TypedNumber::Invalid;
    return digits > 0 ? TypedNumber::Number : TypedNumber::Unfinished;
}
