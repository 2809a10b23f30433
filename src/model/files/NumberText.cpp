#include "model/files/NumberText.h"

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

NumberSpelling spellNumber(QStringView text, DecimalMark marks)
{
    // By hand rather than by a regular expression: the diary reads thousands
    // of amounts when the Days window opens.
    NumberSpelling number;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto digitAt = [&](qsizetype at) {
        return at < n && text[at] >= u'0' && text[at] <= u'9';
    };
    const auto takeDigits = [&] {
        const qsizetype start = i;
        while (digitAt(i))
            number.cText += char(text[i++].unicode());
        return i - start;
    };
    const auto takeSign = [&] {
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            number.cText += char(text[i++].unicode());
    };
    takeSign();
    number.wholeDigits = takeDigits();
    number.wholeEnd = i;
    if (i < n && text[i] == u'.') {
        number.decimalMark = true;
    } else if (i < n && text[i] == u',') {
        // A comma between two digits is a decimal point to a person too:
        // "2,5" is 2.5. Anywhere else it ends what they typed ("1,000" is 1).
        number.decimalMark =
            marks == DecimalMark::PointOrComma ||
            (marks == DecimalMark::PointOrInnerComma && number.wholeDigits > 0 && digitAt(i + 1));
    }
    if (number.decimalMark) {
        number.cText += '.';
        ++i;
        number.fractionDigits = takeDigits();
    }
    if (number.wholeDigits + number.fractionDigits == 0) {
        number.cText.clear();
        return number;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        const qsizetype mantissaEnd = i;
        const std::string::size_type mantissa = number.cText.size();
        number.cText += 'e';
        ++i;
        takeSign();
        number.exponent = takeDigits() > 0;
        if (!number.exponent) {
            i = mantissaEnd;
            number.cText.resize(mantissa);
        }
    }
    number.end = i;
    return number;
}

double readNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    // Converts exactly the number the text begins with; QByteArray::toDouble
    // always uses "." whatever the user's locale.
    const NumberSpelling number = spellNumber(text.sliced(i), DecimalMark::PointOrInnerComma);
    if (number.end == 0)
        return 0.0;
    bool ok = false;
    const double value = QByteArray::fromStdString(number.cText).toDouble(&ok);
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
    const qsizetype end = spellNumber(text, DecimalMark::Point).end;
    return end > 0 && end == text.size();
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

QString amountText(const QString &text)
{
    return isAmountText(text) ? text : numberText(readAmount(text));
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
    const QStringView typed = QStringView(text).trimmed();
    if (typed.isEmpty() || typed == u".")
        return TypedNumber::Unfinished;
    // Digits and a point alone: a sign or an exponent is nothing to type
    // into an amount field.
    const NumberSpelling number = spellNumber(typed, DecimalMark::Point);
    if (number.end != typed.size() || number.exponent || typed.front() == u'+' ||
        typed.front() == u'-' || number.fractionDigits > decimals)
        return TypedNumber::Invalid;
    return TypedNumber::Number;
}
