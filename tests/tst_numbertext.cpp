/*
 * Tests the number-text helpers: writing a float in general form, reading a leading number from
 * text, reading amounts into single precision, rounding to one decimal, spelling a number under a
 * choice of decimal marks, and sorting what a user types. Each test is a pair: the `_data` slot
 * fills named rows, and QtTest then runs the matching slot once per row, which fetches the columns
 * and compares the helper's result with them.
 */
#include "model/files/NumberText.h"

#include <QtTest>

#include <cmath>
#include <limits>

// A QtTest object; every private slot runs as a test, and a slot ending in `_data` supplies the
// rows for the slot of the same name without it.
class TestNumberText : public QObject
{
    Q_OBJECT
private slots:
    void writesGeneralForm_data();
    void writesGeneralForm();
    void readsLeadingNumber_data();
    void readsLeadingNumber();
    void readsWhatItWrites_data();
    void readsWhatItWrites();
    void amountsAreFinite_data();
    void amountsAreFinite();
    void patterns_data();
    void patterns();
    void amountsBeyondSinglePrecision_data();
    void amountsBeyondSinglePrecision();
    void spellings_data();
    void spellings();
    void typedNumbers_data();
    void typedNumbers();
};

void TestNumberText::writesGeneralForm_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 12.0f << "12";
    QTest::newRow("half") << 2.5f << "2.5";
    QTest::newRow("zero") << 0.0f << "0";
    // One third is written with seven significant digits, so the text ends after seven threes.
    QTest::newRow("third") << 1.0f / 3.0f << "0.3333333";
    QTest::newRow("negative") << -1.5f << "-1.5";
    // Seven digits still fit in plain form; the next row needs nine and switches to an exponent.
    QTest::newRow("seven digits") << 1234567.0f << "1234567";
    QTest::newRow("large") << 1e8f << "1e+08";
    // 0.1f is not exactly a tenth, but seven digits round it back to "0.1".
    QTest::newRow("single precision tenth") << 0.1f << "0.1";
    // Never "inf" or "nan": the reader would take those as 0 anyway.
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << "0";
    QTest::newRow("negative infinity") << -std::numeric_limits<float>::infinity() << "0";
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << "0";
}

void TestNumberText::writesGeneralForm()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(numberText(value), text);
}

void TestNumberText::readsLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("integer") << "13" << 13.0;
    QTest::newRow("fraction") << "2.5" << 2.5;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "7." << 7.0;
    QTest::newRow("decimal comma") << "1,5" << 1.5;
    // The comma is read as a decimal mark, never as a thousands separator, so "1,000" is one.
    QTest::newRow("decimal comma, three digits") << "1,000" << 1.0;
    QTest::newRow("decimal comma, negative") << "-12,25" << -12.25;
    QTest::newRow("decimal comma and exponent") << "2,5e2" << 250.0;
    QTest::newRow("comma without digit after") << "12," << 12.0;
    // A comma followed by a space is not a decimal mark, so reading stops at 3.
    QTest::newRow("comma before a space") << "3, 4" << 3.0;
    // A comma needs a digit before it, unlike a point: ".5" reads as 0.5, but ",5" reads as 0.
    QTest::newRow("comma without digit before") << ",5" << 0.0;
    // Only the first comma is a decimal mark; the second ends the number, giving 1.2.
    QTest::newRow("second comma ends") << "1,2,3" << 1.2;
    QTest::newRow("comma after a point ends") << "1.5,3" << 1.5;
    QTest::newRow("unit suffix") << "12.5g" << 12.5;
    QTest::newRow("word") << "abc" << 0.0;
    QTest::newRow("plus sign") << "+3.5" << 3.5;
    QTest::newRow("minus sign") << "-20.0" << -20.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("exponent") << "1e+08" << 1e8;
    QTest::newRow("negative exponent") << "2.5E-1" << 0.25;
    QTest::newRow("exponent without digits") << "3e" << 3.0;
    QTest::newRow("leading spaces") << "  20" << 20.0;
    // A value too large for a double reads as 0, not as infinity.
    QTest::newRow("overflow") << "1e999" << 0.0;
    // Only ASCII digits count, so a digit from another script reads as 0.
    QTest::newRow("non-ascii digits") << QString::fromUtf8("\u0663") << 0.0;
}

void TestNumberText::readsLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // The comparison is exact, so the reader must land on the same double as the literal.
    QCOMPARE(readNumber(text), value);
}

void TestNumberText::readsWhatItWrites_data()
{
    QTest::addColumn<float>("value");
    QTest::newRow("third") << 1.0f / 3.0f;
    QTest::newRow("negative") << -17.25f;
    QTest::newRow("large") << 123456789.0f;
    QTest::newRow("tiny") << 0.000012345f;
    // The largest finite float must survive writing and reading back without overflowing.
    QTest::newRow("max") << 3.4028235e38f;
    // Just above a power of ten whose nearest single-precision value lies
    // below it, where seven digits are a finer step.
    QTest::newRow("above a power of ten") << 1.00000006e28f;
    QTest::newRow("above a power of ten, tiny") << 1.00000008e-38f;
}

void TestNumberText::readsWhatItWrites()
{
    QFETCH(float, value);
    // Seven digits identify a single-precision value to within one step; the
    // rounded reading must come back to the same text.
    const QString written = numberText(value);
    // Writing, reading into a float and writing again must give the same text.
    QCOMPARE(numberText(readAmount(written)), written);
}

void TestNumberText::amountsAreFinite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("amount");
    QTest::newRow("largest single precision") << "3.4028235e38" << 3.4028235e38f;
    // Past the float range the amount is 0, not infinity, for both signs.
    QTest::newRow("beyond single precision") << "1e39" << 0.0f;
    QTest::newRow("beyond single precision, negative") << "-1e+080" << 0.0f;
    QTest::newRow("beyond double precision") << "1e999" << 0.0f;
    // Too small to tell from zero in single precision, so it reads as 0.
    QTest::newRow("below the smallest step") << "1e-50" << 0.0f;
}

void TestNumberText::amountsAreFinite()
{
    QFETCH(QString, text);
    QFETCH(float, amount);
    const float read = readAmount(text);
    QVERIFY(std::isfinite(read));
    QCOMPARE(read, amount);
    // Whatever was read must also stay finite after being written and read again.
    QVERIFY(std::isfinite(readAmount(numberText(read))));
}

void TestNumberText::patterns_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("signedText");
    QTest::newRow("zero") << 0.0 << "0.0"
                          << "+0.0";
    QTest::newRow("rounds down") << 12.34 << "12.3"
                                 << "+12.3";
    QTest::newRow("whole") << 7.0 << "7.0"
                           << "+7.0";
    // 2.96 rounds up to 3.0, carrying into the whole part.
    QTest::newRow("rounds up") << 2.96 << "3.0"
                               << "+3.0";
    QTest::newRow("negative") << -20.0 << "-20.0"
                              << "-20.0";
    // -0.04 rounds to a negative zero, but the text shows it without a minus sign, and the signed
    // form shows "+0.0".
    QTest::newRow("small negative is zero") << -0.04 << "0.0"
                                            << "+0.0";
    QTest::newRow("half") << 3.5 << "3.5"
                          << "+3.5";
    // An infinite sum is shown as zero rather than as "inf".
    QTest::newRow("overflowed sum") << std::numeric_limits<double>::infinity() << "0.0"
                                    << "+0.0";
}

void TestNumberText::patterns()
{
    QFETCH(double, value);
    QFETCH(QString, plain);
    QFETCH(QString, signedText);
    QCOMPARE(oneDecimal(value), plain);
    QCOMPARE(signedOneDecimal(value), signedText);
}

void TestNumberText::amountsBeyondSinglePrecision_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("amount");
    QTest::newRow("too large") << "1e39" << 0.0f;
    QTest::newRow("too large, negative") << "-1e39" << 0.0f;
    // A decimal comma does not let an out-of-range value through: 4.0e38 is still past the float
    // range.
    QTest::newRow("too large, comma") << "4,0e38" << 0.0f;
    QTest::newRow("largest") << "3.402823e+38" << 3.402823e38f;
    // This text lies just above the largest float and rounds down to it rather than overflowing to
    // 0.
    QTest::newRow("rounds to the largest") << "3.4028235e38" << 3.4028235e38f;
    QTest::newRow("too small to tell from 0") << "1e-50" << 0.0f;
}

void TestNumberText::amountsBeyondSinglePrecision()
{
    QFETCH(QString, text);
    QFETCH(float, amount);
    QCOMPARE(readAmount(text), amount);
}

void TestNumberText::spellings_data()
{
    // Every reader of amounts goes by this one spelling; they differ only in
    // which decimal marks they take.
    QTest::addColumn<QString>("text");
    QTest::addColumn<DecimalMark>("marks");
    QTest::addColumn<qsizetype>("end");
    QTest::addColumn<QString>("cText");
    // Point accepts only a point as the decimal mark; the rows below show that PointOrInnerComma
    // accepts a comma only between digits, and PointOrComma accepts one anywhere.
    const auto point = DecimalMark::Point;
    const auto inner = DecimalMark::PointOrInnerComma;
    const auto comma = DecimalMark::PointOrComma;
    // `end` is the index just past the last character taken; `cText` is that number spelled with a
    // point and a lower-case exponent.
    QTest::newRow("whole") << "12" << point << qsizetype(2) << "12";
    QTest::newRow("unit after it") << "100 g" << point << qsizetype(3) << "100";
    QTest::newRow("word after it") << "0.5 fillet" << point << qsizetype(3) << "0.5";
    QTest::newRow("signed, exponent") << "-1.5E+3x" << point << qsizetype(7) << "-1.5e+3";
    // An exponent with no digits is not taken, so only "2" is consumed.
    QTest::newRow("exponent without digits") << "2e+" << point << qsizetype(1) << "2";
    QTest::newRow("point alone") << "." << point << qsizetype(0) << "";
    // Unlike readNumber, spelling does not skip leading blanks, so nothing is taken.
    QTest::newRow("leading blank") << " 1" << point << qsizetype(0) << "";
    QTest::newRow("other script's digit")
        << QStringLiteral("\u0661") << point << qsizetype(0) << "";
    QTest::newRow("fullwidth digit") << QStringLiteral("\uFF11") << point << qsizetype(0) << "";
    QTest::newRow("comma, point only") << "1,5" << point << qsizetype(1) << "1";
    QTest::newRow("comma between digits") << "1,5" << inner << qsizetype(3) << "1.5";
    QTest::newRow("comma before nothing") << "5," << inner << qsizetype(1) << "5";
    QTest::newRow("comma first") << ",5" << inner << qsizetype(0) << "";
    QTest::newRow("spreadsheet comma") << "1,5" << comma << qsizetype(3) << "1.5";
    // With PointOrComma a trailing comma is consumed and becomes a point, giving "5.".
    QTest::newRow("spreadsheet comma last") << "5," << comma << qsizetype(2) << "5.";
    QTest::newRow("spreadsheet comma first") << ",5" << comma << qsizetype(2) << ".5";
}

void TestNumberText::spellings()
{
    QFETCH(QString, text);
    QFETCH(DecimalMark, marks);
    QFETCH(qsizetype, end);
    QFETCH(QString, cText);
    const NumberSpelling number = spellNumber(text, marks);
    QCOMPARE(number.end, end);
    QCOMPARE(QString::fromStdString(number.cText), cText);
}

void TestNumberText::typedNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<TypedNumber>("kind");
    QTest::addColumn<QString>("shown");
    // Empty text and a lone mark are Unfinished, since more typing could still make them a number.
    QTest::newRow("empty") << "" << 1 << TypedNumber::Unfinished << "";
    QTest::newRow("mark alone") << "," << 1 << TypedNumber::Unfinished << ".";
    // Surrounding spaces are kept; the comma in the typed text is replaced with a point.
    QTest::newRow("decimal comma") << " 1,5 " << 1 << TypedNumber::Number << " 1.5 ";
    QTest::newRow("point last") << "5." << 0 << TypedNumber::Number << "5.";
    QTest::newRow("point first") << ".5" << 1 << TypedNumber::Number << ".5";
    // Two decimals where one is allowed makes the input Invalid, but the text is left as typed.
    QTest::newRow("too many decimals") << "1.25" << 1 << TypedNumber::Invalid << "1.25";
    // Even when the input is Invalid, each comma is still rewritten as a point.
    QTest::newRow("two marks") << "1.2,3" << 2 << TypedNumber::Invalid << "1.2.3";
    // A sign or an exponent is Invalid in typed input, although readNumber accepts both.
    QTest::newRow("sign") << "-1" << 1 << TypedNumber::Invalid << "-1";
    QTest::newRow("exponent") << "1e5" << 1 << TypedNumber::Invalid << "1e5";
    QTest::newRow("other script's digit")
        << QStringLiteral("\u0661") << 1 << TypedNumber::Invalid << QStringLiteral("\u0661");
}

void TestNumberText::typedNumbers()
{
    QFETCH(QString, typed);
    QFETCH(int, decimals);
    // QTEST compares the result with the row's column of that name.
    QTEST(typedNumber(typed, decimals), "kind");
    // typedNumber edits its argument, so the typed text is checked after the call.
    QTEST(typed, "shown");
}

// Runs the tests without creating an application object; none of these helpers need one.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
