/*
 * Qt Test cases for how a DayPlan leaves the program: dayPlanText for plain text, dayPlanHtml for
 * the clipboard, dayPlanFileName and withPdfSuffix for the PDF, and lastDayBytes with readLastDay
 * for the kept day. They also cover textColumns and splitFigure, which the text layout relies on.
 * The helpers in the anonymous namespace build days, parse the HTML as XML into cells, and locate
 * decimal points. This lets the layout checks work in display columns rather than in characters.
 */
#include "model/day/DayPlan.h"
#include "model/day/LastDayFile.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QtTest>

// The day as it leaves the program: plain text and HTML for the clipboard, the
// PDF's file name, and the file the day is kept in for reopening.
class TestDayPlan : public QObject
{
    Q_OBJECT

private slots:
    void fullDayText();
    void renderings_data();
    void renderings();
    void longNamesWrap_data();
    void longNamesWrap();
    void columnsOfText_data();
    void columnsOfText();
    void figuresSplit_data();
    void figuresSplit();
    void fileName_data();
    void fileName();
    void pdfSuffix_data();
    void pdfSuffix();

    void lastDayRoundTrip_data();
    void lastDayRoundTrip();
    void refusesDamagedLastDay_data();
    void refusesDamagedLastDay();
};

namespace {

using Cells = QList<QStringList>;

// The amounts come as flat pairs: the carbs of meal m at 2m and its protein at 2m+1. The summary
// holds total, target and over/under, carbs before protein. Missing entries become "" through
// value(). The date is fixed at 2026-03-07, which every expected text and file name repeats.
DayPlan makeDay(const QString &list, const QStringList &dishes, const QStringList &amounts,
                const QStringList &summary)
{
    DayPlan day;
    day.listName = list;
    day.date = QDate(2026, 3, 7);
    for (int m = 0; m < MealCount; ++m) {
        day.meals[size_t(m)] = {Meals[size_t(m)].initialRow0, dishes.value(m), amounts.value(2 * m),
                                amounts.value(2 * m + 1)};
    }
    day.total = {summary.value(0), summary.value(1)};
    day.target = {summary.value(2), summary.value(3)};
    day.overUnder = {summary.value(4), summary.value(5)};
    return day;
}

DayPlan fullDay()
{
    // The figures add up. Carbs: 1+0.5+6.5+2.5+0+4 = 14.5, and 14.5-20 gives -5.5. Protein:
    // 21+7+35.5+6+48+2 = 119.5, and 119.5-80 gives +39.5.
    return makeDay(QStringLiteral("Varnholt New Diet Revolution"),
                   {"Bacon and eggs", "Cheese cubes", "Chicken salad", "Almonds",
                    "Steak with butter", "Green beans"},
                   {"1", "21", "0.5", "7", "6.5", "35.5", "2.5", "6", "0", "48", "4", "2"},
                   {"14.5", "119.5", "20", "80", "-5.5", "+39.5"});
}

// The cells of every table row of the HTML, read as XML so that escaping
// mistakes show up as parse errors or wrong cells.
Cells htmlCells(const QString &html, QString *error)
{
    Cells rows;
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"tr")
            rows.append(QStringList());
        else if (xml.isStartElement() && (xml.name() == u"td" || xml.name() == u"th"))
            rows.last().append(xml.readElementText());
    }
    // error is written only on failure, so the caller's empty string means success.
    if (xml.hasError())
        *error = xml.errorString();
    return rows;
}

// Where a figure's decimal point is, or would be: after its whole number.
qsizetype figurePoint(const QString &figure)
{
    // The pattern is an optional sign followed by ASCII digits. For "12.5" end is 2 and the point
    // is at 2. For "+.5" end is 1: '+' is no digit, but ".5" follows, so 1. For "n/a" end is 0, so
    // it gives 3, the whole size. For "-" nothing follows, so it gives 1. Fullwidth digits match
    // nothing, so such a text counts as a whole.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]*"));
    const qsizetype end = whole.match(figure).capturedLength();
    const bool number = end > 0 && figure[end - 1].isDigit();
    return number || figure.mid(end).startsWith(u'.') ? end : figure.size();
}

} // namespace

void TestDayPlan::fullDayText()
{
    // The carb column's decimal points, or where they would be, sit at the same column. So "1" and
    // "0.5" start at column 33 and "14.5" at 32. The rule is as long as the heading.
    QCOMPARE(dayPlanText(fullDay()),
             QStringLiteral("Plendrix day plan\n"
                            "List: Varnholt New Diet Revolution\n"
                            "Date: 2026-03-07\n"
                            "\n"
                            "Meal        Dish               Carbs  Protein\n"
                            "Breakfast   Bacon and eggs       1       21\n"
                            "Snack 1     Cheese cubes         0.5      7\n"
                            "Lunch       Chicken salad        6.5     35.5\n"
                            "Snack 2     Almonds              2.5      6\n"
                            "Dinner      Steak with butter    0       48\n"
                            "Side dish   Green beans          4        2\n"
                            "---------------------------------------------\n"
                            "Total                           14.5    119.5\n"
                            "Target                          20       80\n"
                            "Over/under                      -5.5    +39.5\n"));
}

void TestDayPlan::renderings_data()
{
    // The cells are as htmlCells reads them: the heading row, six meal rows, then three summary
    // rows with an empty dish cell.
    QTest::addColumn<DayPlan>("day");
    QTest::addColumn<Cells>("cells");

    const QStringList heading{"Meal", "Dish", "Carbs", "Protein"};
    QTest::newRow("full day") << fullDay()
                              << Cells{heading,
                                       {"Breakfast", "Bacon and eggs", "1", "21"},
                                       {"Snack 1", "Cheese cubes", "0.5", "7"},
                                       {"Lunch", "Chicken salad", "6.5", "35.5"},
                                       {"Snack 2", "Almonds", "2.5", "6"},
                                       {"Dinner", "Steak with butter", "0", "48"},
                                       {"Side dish", "Green beans", "4", "2"},
                                       {"Total", "", "14.5", "119.5"},
                                       {"Target", "", "20", "80"},
                                       {"Over/under", "", "-5.5", "+39.5"}};
    // A meal without a dish shows "(no dish)". Its amounts are shown as given, including "" for
    // fields never filled.
    QTest::newRow("partly empty: no dish, and fields never filled")
        << makeDay("Diet", {"Omelette", "", "", "", "Fish", ""},
                   {"2", "15", "0", "0", "", "", "", "", "3", "30", "0", "0"},
                   {"5.0", "45.0", "20", "80", "-15.0", "-35.0"})
        << Cells{heading,
                 {"Breakfast", "Omelette", "2", "15"},
                 {"Snack 1", "(no dish)", "0", "0"},
                 {"Lunch", "(no dish)", "", ""},
                 {"Snack 2", "(no dish)", "", ""},
                 {"Dinner", "Fish", "3", "30"},
                 {"Side dish", "(no dish)", "0", "0"},
                 {"Total", "", "5.0", "45.0"},
                 {"Target", "", "20", "80"},
                 {"Over/under", "", "-15.0", "-35.0"}};
    // Markup characters must survive escaping as text. Targets that are not numbers, such as "20
    // g" and "8o", are shown as given.
    QTest::newRow("accents and markup characters")
        << makeDay("Crème & <Brûlée>",
                   {"Pâté \"maison\" & <toast>", "Smørrebrød", "Jalapeño", "A&B", "<b>not bold</b>",
                    "Crêpe"},
                   {"1", "2", "1", "2", "1", "2", "1", "2", "1", "2", "1", "2"},
                   {"6.0", "12.0", "20 g", "8o", "-14.0", "+4.0"})
        << Cells{heading,
                 {"Breakfast", "Pâté \"maison\" & <toast>", "1", "2"},
                 {"Snack 1", "Smørrebrød", "1", "2"},
                 {"Lunch", "Jalapeño", "1", "2"},
                 {"Snack 2", "A&B", "1", "2"},
                 {"Dinner", "<b>not bold</b>", "1", "2"},
                 {"Side dish", "Crêpe", "1", "2"},
                 {"Total", "", "6.0", "12.0"},
                 {"Target", "", "20 g", "8o"},
                 {"Over/under", "", "-14.0", "+4.0"}};
    // Figures are shown as given, not rounded: "-0.3333333" stays whole.
    QTest::newRow("negative amounts")
        << makeDay("Corrections", {"Fibre bonus", "", "", "", "", ""},
                   {"-12.5", "-0.3333333", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
                   {"-12.5", "-0.3", "20", "80", "-32.5", "-80.3"})
        << Cells{heading,
                 {"Breakfast", "Fibre bonus", "-12.5", "-0.3333333"},
                 {"Snack 1", "(no dish)", "0", "0"},
                 {"Lunch", "(no dish)", "0", "0"},
                 {"Snack 2", "(no dish)", "0", "0"},
                 {"Dinner", "(no dish)", "0", "0"},
                 {"Side dish", "(no dish)", "0", "0"},
                 {"Total", "", "-12.5", "-0.3"},
                 {"Target", "", "20", "80"},
                 {"Over/under", "", "-32.5", "-80.3"}};
    // A monospaced font gives each of these characters two columns.
    QTest::newRow("East Asian wide characters")
        << makeDay(QString::fromUtf8("和食"),
                   {QString::fromUtf8("焼き魚定食"), QString::fromUtf8("おにぎり"),
                    QString::fromUtf8("Kimchi 김치"), QString::fromUtf8("ＦＵＬＬ width"), "Tofu",
                    QString::fromUtf8("味噌汁 🥢")},
                   {"12.5", "30", "1", "2.25", "3", "4", "0.5", "1", "10", "20", "2", "3"},
                   {"29.0", "60.3", "20", "80", "+9.0", "-19.8"})
        << Cells{heading,
                 {"Breakfast", QString::fromUtf8("焼き魚定食"), "12.5", "30"},
                 {"Snack 1", QString::fromUtf8("おにぎり"), "1", "2.25"},
                 {"Lunch", QString::fromUtf8("Kimchi 김치"), "3", "4"},
                 {"Snack 2", QString::fromUtf8("ＦＵＬＬ width"), "0.5", "1"},
                 {"Dinner", "Tofu", "10", "20"},
                 {"Side dish", QString::fromUtf8("味噌汁 🥢"), "2", "3"},
                 {"Total", "", "29.0", "60.3"},
                 {"Target", "", "20", "80"},
                 {"Over/under", "", "+9.0", "-19.8"}};
    QTest::newRow("accents as combining marks")
        << makeDay("Diet",
                   {QString::fromUtf16(u"Cre\u0300me bru\u0302le\u0301e"), "Tea",
                    QString::fromUtf16(u"Pa\u0302te\u0301"), "Nuts", "Fish", "Beans"},
                   {"1", "2", "0", "0", "1.5", "2", "3", "4", "0", "30", "2", "1"},
                   {"7.5", "39.0", "20", "80", "-12.5", "-41.0"})
        << Cells{heading,
                 {"Breakfast", QString::fromUtf16(u"Cre\u0300me bru\u0302le\u0301e"), "1", "2"},
                 {"Snack 1", "Tea", "0", "0"},
                 {"Lunch", QString::fromUtf16(u"Pa\u0302te\u0301"), "1.5", "2"},
                 {"Snack 2", "Nuts", "3", "4"},
                 {"Dinner", "Fish", "0", "30"},
                 {"Side dish", "Beans", "2", "1"},
                 {"Total", "", "7.5", "39.0"},
                 {"Target", "", "20", "80"},
                 {"Over/under", "", "-12.5", "-41.0"}};
}

void TestDayPlan::renderings()
{
    QFETCH(DayPlan, day);
    QFETCH(Cells, cells);

    QString error;
    const QString html = dayPlanHtml(day);
    QCOMPARE(htmlCells(html, &error), cells);
    QCOMPARE(error, QString());
    // The list name appears escaped in the HTML. "Crème & <Brûlée>" must appear as "Crème &amp;
    // &lt;Brûlée&gt;" between '>' and '<'.
    QVERIFY(html.contains(QStringLiteral(">List: ") + day.listName.toHtmlEscaped() + u'<'));
    QVERIFY(html.contains(QStringLiteral("Date: 2026-03-07")));

    // The text: the list and date on top, then one line per row; the label
    // and dish start where their headings start, the amounts line up on their
    // decimal points and end no later than their headings.
    const QStringList lines = dayPlanText(day).split(u'\n');
    QCOMPARE(lines.value(1), QStringLiteral("List: ") + day.listName);
    QCOMPARE(lines.value(2), QStringLiteral("Date: 2026-03-07"));
    QStringList table = lines.mid(4);
    QCOMPARE(table.takeLast(), QString()); // the text ends with a line break
    // After the trailing empty line is taken off, rows 0 to 6 are the heading and the six meals.
    // Index 7 is the rule, which no HTML cell matches.
    table.removeAt(7);                     // the rule above the totals
    QCOMPARE(table.size(), cells.size());
    const QString &heading = table[0];
    const qsizetype dishAt = heading.indexOf(QStringLiteral("Dish"));
    // This is the column where "Carbs" ends, 36 for fullDay. No carb figure may end past it.
    const int carbEnd = textColumns(heading.left(heading.indexOf(QStringLiteral("Carbs")) + 5));
    // Each entry holds the decimal-point column of the first data row's figure, -1 until set.
    // Every later figure in that column must match it.
    std::array<int, 2> points{-1, -1};
    for (qsizetype r = 0; r < cells.size(); ++r) {
        const QString &line = table[r];
        const QStringList &row = cells[r];
        QVERIFY2(line.startsWith(row[0] + u' '), qPrintable(line));
        QCOMPARE(line.mid(dishAt, row[1].size()), row[1]);
        // A line ends with its protein. When protein is empty, as in an unfilled meal, it ends
        // with the dish.
        QVERIFY2(line.endsWith(row[3].isEmpty() ? row[1] : row[3]), qPrintable(line));
        QVERIFY2(textColumns(line) <= textColumns(heading), qPrintable(line));
        if (r == 0)
            continue;
        // Figures are searched for only after the dish. A digit inside the label or the dish name
        // cannot be taken for the figure.
        qsizetype at = dishAt + row[1].size();
        for (int f = 0; f < 2; ++f) {
            const QString &figure = row[2 + f];
            if (figure.isEmpty())
                continue;
            at = line.indexOf(figure, at);
            QVERIFY2(at > 0, qPrintable(line));
            if (f == 0)
                QVERIFY2(textColumns(line.left(at + figure.size())) <= carbEnd, qPrintable(line));
            // Columns rather than characters are compared, so wide characters count two and
            // combining marks count none.
            const int point = textColumns(line.left(at + figurePoint(figure)));
            if (points[f] < 0)
                points[f] = point;
            QVERIFY2(point == points[f], qPrintable(line));
            at += figure.size();
        }
    }
}

void TestDayPlan::longNamesWrap_data()
{
    // The rows expect breaks at 30 columns. Fifteen two-column ideographs or emoji fill a line, as
    // do 30 letters each carrying a combining accent. A word longer than the column is cut at 30.
    // A line break or TAB inside a name shows as a single space.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("shown"); // the dish as the text shows it, line by line

    const QString fits = QStringLiteral("Thirty columns exactly, right.");
    QTest::newRow("fits") << fits << QStringList{fits};
    QTest::newRow("between words and after a hyphen")
        << "Slow-cooked pulled pork shoulder with coleslaw and pickles"
        << QStringList{"Slow-cooked pulled pork", "shoulder with coleslaw and", "pickles"};
    QTest::newRow("a word wider than the column")
        << "Supercalifragilisticexpialidocious-style soup"
        << QStringList{"Supercalifragilisticexpialidoc", "ious-style soup"};
    QTest::newRow("wide characters, two columns each")
        << QString::fromUtf8("焼き魚定食と味噌汁と漬物とご飯と緑茶のセット")
        << QStringList{QString::fromUtf8("焼き魚定食と味噌汁と漬物とご飯"),
                       QString::fromUtf8("と緑茶のセット")};
    QTest::newRow("letters with combining accents")
        << QString::fromUtf16(u"e\u0301").repeated(40)
        << QStringList{QString::fromUtf16(u"e\u0301").repeated(30),
                       QString::fromUtf16(u"e\u0301").repeated(10)};
    QTest::newRow("characters beyond the first plane")
        << QString::fromUtf8("🥑").repeated(20)
        << QStringList{QString::fromUtf8("🥑").repeated(15),
                       QString::fromUtf8("🥑").repeated(5)};
    QTest::newRow("a line break and a TAB in the name")
        << "Eggs\nand\tbacon" << QStringList{"Eggs and bacon"};
}

void TestDayPlan::longNamesWrap()
{
    QFETCH(QString, name);
    QFETCH(QStringList, shown);
    DayPlan day = fullDay();
    day.meals[1].dish = name;

    const QStringList lines = dayPlanText(day).split(u'\n');
    // The dish column is as wide as the widest line of a name, never more
    // than DayTextNameColumns.
    int width = textColumns(u"Steak with butter");
    for (const QString &part : shown) {
        QVERIFY(textColumns(part) <= DayTextNameColumns);
        width = std::max(width, textColumns(part));
    }
    const QString &heading = lines[4];
    // "Dish" plus width-4 spaces pads the dish column to its width. Two spaces then separate it
    // from "Carbs".
    QCOMPARE(heading, QStringLiteral("Meal        Dish") + QString(width - 4, u' ') +
                          QStringLiteral("  Carbs  Protein"));
    // The name whole, its first line on its meal's line with the figures in
    // their place below their headings, the rest in its column below.
    const QString &snack = lines[6];
    QVERIFY2(snack.startsWith(QStringLiteral("Snack 1     ") + shown[0]), qPrintable(snack));
    QCOMPARE(textColumns(snack), textColumns(heading) - 2); // "7" and no ".5"
    QVERIFY2(snack.endsWith(QStringLiteral("0.5      7")), qPrintable(snack));
    // Continuation lines are indented 12 columns, under the dish column, and hold only the rest of
    // the name.
    for (qsizetype more = 1; more < shown.size(); ++more)
        QCOMPARE(lines[6 + more], QString(12, u' ') + shown[more]);
    // The next meal follows right after the last continuation line.
    QVERIFY2(lines[6 + shown.size()].startsWith(QStringLiteral("Lunch       Chicken salad")),
             qPrintable(lines[6 + shown.size()]));
    // The HTML's cells wrap a long name; it stays whole there.
    QString error;
    // Row 2 is Snack 1: row 0 is the heading and row 1 is Breakfast.
    QCOMPARE(htmlCells(dayPlanHtml(day), &error).value(2).value(1), name);
}

void TestDayPlan::columnsOfText_data()
{
    // The counts are the display columns of a monospaced font. East Asian wide and fullwidth
    // characters and emoji count 2. Halfwidth katakana and other letters count 1. Combining marks
    // and zero-width or soft-hyphen characters count 0. Leading Hangul jamo count 2 and the vowel
    // and final jamo count 0. A character beyond the first plane counts 2 once, not per surrogate.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "Tofu" << 4;
    QTest::newRow("accent composed") << QString::fromUtf8("é") << 1;
    QTest::newRow("accent combining") << QString::fromUtf16(u"e\u0301\u0327") << 1;
    QTest::newRow("Chinese") << QString::fromUtf8("寿司") << 4;
    QTest::newRow("Hangul syllables") << QString::fromUtf8("김치") << 4;
    QTest::newRow("Hangul jamo") << QString::fromUtf16(u"\u1100\u1161\u11A8") << 2;
    QTest::newRow("fullwidth Latin") << QString::fromUtf8("ＡＢ") << 4;
    QTest::newRow("halfwidth katakana") << QString::fromUtf8("ｶﾀｶﾅ") << 4;
    QTest::newRow("ideographic space and comma") << QString::fromUtf16(u"\u3000\u3001") << 4;
    QTest::newRow("emoji") << QString::fromUtf8("🥑") << 2;
    QTest::newRow("invisible") << QString::fromUtf16(u"\u200B\uFEFF\u00AD") << 0;
    QTest::newRow("ellipsis, dashes, Greek") << QString::fromUtf8("…–—Ω") << 4;
    QTest::newRow("CJK extension B") << QString::fromUtf16(u"\U00020000") << 2;
}

void TestDayPlan::columnsOfText()
{
    QFETCH(QString, text);
    QTEST(textColumns(text), "columns");
}

void TestDayPlan::figuresSplit_data()
{
    // The whole part is what comes before the decimal point as figurePoint places it. For example
    // "1e+08" gives "1" and "1,5" gives "1". A text with no ASCII number, such as "n/a" or a lone
    // sign, is all whole part.
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("whole");
    QTest::newRow("decimal") << "12.5"
                             << "12";
    QTest::newRow("signed") << "-0.5"
                            << "-0";
    QTest::newRow("point first") << "+.5"
                                 << "+";
    QTest::newRow("with a unit") << "20 g"
                                 << "20";
    QTest::newRow("exponent") << "1e+08"
                              << "1";
    QTest::newRow("a comma is no point") << "1,5"
                                         << "1";
    QTest::newRow("no number") << "n/a"
                               << "n/a";
    QTest::newRow("sign alone") << "-"
                                << "-";
    // Digits of other scripts are no number to the program, so neither are
    // they here: such a text lines up as a whole.
    QTest::newRow("fullwidth digits")
        << QStringLiteral("\uFF11\uFF12.5") << QStringLiteral("\uFF11\uFF12.5");
}

void TestDayPlan::figuresSplit()
{
    QFETCH(QString, figure);
    QFETCH(QString, whole);
    const auto [before, rest] = splitFigure(figure);
    QCOMPARE(before, whole);
    // The two parts must join back into the figure unchanged.
    QCOMPARE(before + rest, figure);
}

void TestDayPlan::fileName_data()
{
    // The name is the list name, a space, the date and ".pdf". The characters '/', '\', ':', '<',
    // '>', '|', '?' and '*' each become '-', while accents and dots are kept. The four invisible
    // characters and the TAB each become one '-', so "Diet…1" gives "Diet----1".
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Penwarden Vegetarian"
                           << "Penwarden Vegetarian 2026-03-07.pdf";
    QTest::newRow("accents kept") << "Crème brûlée"
                                  << "Crème brûlée 2026-03-07.pdf";
    QTest::newRow("separators replaced") << "a/b\\c:d"
                                         << "a-b-c-d 2026-03-07.pdf";
    // A file dialog takes a quoted part for a name of its own.
    QTest::newRow("double quotes become single") << "Fish & Chips <Low> \"Carb\""
                                                 << "Fish & Chips -Low- 'Carb' 2026-03-07.pdf";
    QTest::newRow("what a memory stick refuses") << "a|b?c*"
                                                 << "a-b-c- 2026-03-07.pdf";
    QTest::newRow("invisible characters")
        << QString::fromUtf16(u"Diet\u200B\uFEFF\u00AD\t1") << "Diet----1 2026-03-07.pdf";
    QTest::newRow("dots kept") << "Plan 13.12."
                               << "Plan 13.12. 2026-03-07.pdf";
}

void TestDayPlan::fileName()
{
    QFETCH(QString, list);
    QFETCH(QString, expected);
    DayPlan day = fullDay();
    day.listName = list;
    QCOMPARE(dayPlanFileName(day), expected);
}

void TestDayPlan::pdfSuffix_data()
{
    // ".pdf" is added unless the last path part already ends in ".pdf" in any letter case. A
    // ".pdf" in a folder name or in the middle of the name does not count. An empty path from a
    // cancelled dialog stays empty.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no suffix") << "/home/me/Plan"
                               << "/home/me/Plan.pdf";
    QTest::newRow("a date with dots") << "Plan 13.12.2026"
                                      << "Plan 13.12.2026.pdf";
    QTest::newRow("another suffix") << "notes.txt"
                                    << "notes.txt.pdf";
    QTest::newRow("pdf inside the name") << "a.pdf.txt"
                                         << "a.pdf.txt.pdf";
    QTest::newRow("pdf in the folder only") << "/home/me/old.pdf/day"
                                            << "/home/me/old.pdf/day.pdf";
    QTest::newRow("already pdf") << "/home/me/day.pdf"
                                 << "/home/me/day.pdf";
    QTest::newRow("capitals") << "DAY.PDF"
                              << "DAY.PDF";
    QTest::newRow("mixed case") << "day.Pdf"
                                << "day.Pdf";
    QTest::newRow("cancelled stays empty") << ""
                                           << "";
}

void TestDayPlan::pdfSuffix()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(withPdfSuffix(path), expected);
}

void TestDayPlan::lastDayRoundTrip_data()
{
    // The names probe the escaping: TAB, CR, LF and backslashes, a literal "\t", and names equal
    // to meal headers such as "Snack1" and "Supper". A bare "end" is also used. Only the amounts
    // rows keep amounts.
    QTest::addColumn<QString>("listFile");
    QTest::addColumn<QStringList>("dishes");
    QTest::addColumn<bool>("amounts"); // kept with each dish, or a file from before
    QTest::newRow("full day") << "Diet.dat" << QStringList{"Omelette", "Nuts",  "Salad",
                                                           "Cheese",   "Steak", "Beans"}
                              << false;
    QTest::newRow("meals without a dish")
        << "Diet.dat" << QStringList{"", "", "Salad", "", "", ""} << false;
    QTest::newRow("TAB, line breaks and backslashes in names")
        << "Odd\\list.dat" << QStringList{"a\tb",        "line\nbreak",   "cr\rhere",
                                          "back\\slash", "\\t literally", "trailing\\"}
        << false;
    QTest::newRow("accents, markup and a header's name")
        << "Crème.dat" << QStringList{"Pâté & <toast>", "Snack1", "end", "Supper", "", "Ω"}
        << false;
    QTest::newRow("amounts") << "Diet.dat" << QStringList{"Omelette", "", "Salad", "", "", "Beans"}
                             << true;
    QTest::newRow("amounts after a TAB in a name")
        << "Diet.dat" << QStringList{"a\tb", "", "1\t2", "", "x\\", ""} << true;
}

void TestDayPlan::lastDayRoundTrip()
{
    QFETCH(QString, listFile);
    QFETCH(QStringList, dishes);
    QFETCH(bool, amounts);
    LastDay day;
    day.listFile = listFile;
    for (int m = 0; m < MealCount; ++m) {
        day.dishes[size_t(m)] = dishes[m];
        // Amounts as the lists write them, a different pair for each meal.
        if (amounts && !dishes[m].isEmpty())
            day.amounts[size_t(m)] = DishAmounts{QString::number(m) + QStringLiteral(".5"),
                                                 m % 2 ? QStringLiteral("1e+08") : "-3"};
    }

    QByteArray bytes = lastDayBytes(day);
    // Every meal keeps its own line whatever its dish is called.
    QCOMPARE(bytes.count('\n'), 2 + MealCount);
    QVERIFY(!bytes.contains('\r'));
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // readLastDay returns an empty optional for a file it refuses. Here it must return a day equal
    // in every meal to the one written.
    const std::optional<LastDay> read = readLastDay(buffer);
    QVERIFY(read);
    QCOMPARE(read->listFile, listFile);
    for (int m = 0; m < MealCount; ++m) {
        QCOMPARE(read->dishes[size_t(m)], dishes[m]);
        QCOMPARE(read->amounts[size_t(m)], day.amounts[size_t(m)]);
    }
}

void TestDayPlan::refusesDamagedLastDay_data()
{
    // Each row damages one part of an otherwise valid file. readLastDay must refuse every one with
    // an empty optional.
    QTest::addColumn<QByteArray>("file");
    const QByteArray meals =
        "Breakfast\tEggs\nSnack1\t\nLunch\t\nSnack2\t\nSupper\t\nSide dish\t\n";
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a dish list") << QByteArray("Breakfast\nEggs\t1\t2\nSnack1\nend\nDiet.dat\n");
    QTest::newRow("preferences") << QByteArray("20,80\n20,50\nDiet.dat\n");
    // Only the first 30 bytes of the meal lines are kept, so the file stops partway through the
    // meals.
    QTest::newRow("cut short") << "Plendrix last day\nDiet.dat\n" + meals.left(30);
    QTest::newRow("meals out of order")
        << QByteArray("Plendrix last day\nDiet.dat\nSnack1\t\nBreakfast\tEggs\nLunch\t\n"
                      "Snack2\t\nSupper\t\nSide dish\t\n");
    // "\q" is used as an escape sequence the reader must refuse.
    QTest::newRow("unknown escape")
        << "Plendrix last day\nDiet.dat\n" + QByteArray(meals).replace("Eggs", "E\\qgs");
    // The length is given because the data starts with a NUL: 4 bytes plus the 18-byte header line
    // make 22. Without it, the constructor would stop at the first byte.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01Plendrix last day\n", 22);
    QTest::newRow("an amount that is no number")
        << "Plendrix last day\nDiet.dat\n" + QByteArray(meals).replace("Eggs", "Eggs\t1\tlots");
    QTest::newRow("one amount only")
        << "Plendrix last day\nDiet.dat\n" + QByteArray(meals).replace("Eggs", "Eggs\t1");
    QTest::newRow("three amounts")
        << "Plendrix last day\nDiet.dat\n" + QByteArray(meals).replace("Eggs", "Eggs\t1\t2\t3");
    // The breakfast line carries amounts but an empty dish name.
    QTest::newRow("amounts without a dish")
        << "Plendrix last day\nDiet.dat\n" + QByteArray(meals).replace("Eggs", "\t1\t2");
}

void TestDayPlan::refusesDamagedLastDay()
{
    QFETCH(QByteArray, file);
    QBuffer buffer(&file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(!readLastDay(buffer));
}

QTEST_GUILESS_MAIN(TestDayPlan)
#include "tst_dayplan.moc"
