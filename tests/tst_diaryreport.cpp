/*
 * Runs the diary report functions on kept days built in memory. standingOf, carbWithin and
 * protWithin judge one day against its own targets; weekTable lays seven days out from a given
 * first weekday, and weekText, weekHtml and weekFileName render that table; openingDate picks the
 * date the week view opens on. trendOf averages a range of whole weeks ending on a date and
 * trendSummary puts it in words, while diaryCsv writes every row for a spreadsheet. An optional
 * KindsOfDay callback changes how weekTable and trendOf judge each day. Most tests place their
 * days around the Monday constant and compare exact strings or numbers.
 */
#include "model/day/DiaryReport.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <QtTest>

#include <optional>

// Needed so that a QTest data column can hold an optional TargetKinds, with an empty value meaning
// no kinds given.
Q_DECLARE_METATYPE(std::optional<TargetKinds>)

// What the Days window shows of the diary, without a window: each day's
// standing against its own targets, the week, the trend over weeks, and the
// diary as it leaves for a spreadsheet.
class TestDiaryReport : public QObject
{
    Q_OBJECT

private slots:
    void standing_data();
    void standing();

    void weekOrder_data();
    void weekOrder();
    void openingDate_data();
    void openingDate();
    void weekCells();
    void weekText();
    void weekHtml();
    void weekBudgetLine_data();
    void weekBudgetLine();

    void trend_data();
    void trend();
    void trendSummaryWords_data();
    void trendSummaryWords();
    void kindsJudgeTheWeekAndTheTrend_data();
    void kindsJudgeTheWeekAndTheTrend();

    void csv();
    void csvInTheLocalesForm_data();
    void csvInTheLocalesForm();
    void csvFields_data();
    void csvFields();
};

namespace {

// One dish and its amounts, given as text just as a kept day stores them.
struct Dish
{
    const char *name;
    const char *carb;
    const char *prot;
};

// A kept day with the given dishes, meal by meal; a null name leaves the meal
// without a dish.
KeptDay keptDay(const QDate &date, const char *carbTarget, const char *protTarget,
                std::initializer_list<Dish> dishes)
{
    KeptDay day;
    day.date = date;
    // Every day built here names the same list file; the report tests never load it.
    day.listFile = QStringLiteral("Varnholt.dat");
    day.carbTarget = QString::fromUtf8(carbTarget);
    day.protTarget = QString::fromUtf8(protTarget);
    // m is the meal slot; it advances even for a null name, so in {Eggs, null, Ham} Ham lands in
    // meal 2, not in meal 1.
    size_t m = 0;
    for (const Dish &dish : dishes) {
        if (dish.name)
            day.meals[m] = {QString::fromUtf8(dish.name), QString::fromUtf8(dish.carb),
                            QString::fromUtf8(dish.prot)};
        ++m;
    }
    return day;
}

// One dish at breakfast carrying the whole day's amounts.
KeptDay simpleDay(const QDate &date, const char *carb, const char *prot,
                  const char *carbTarget = "20", const char *protTarget = "80")
{
    // With the default targets, the 20 and 80 that most standing rows are measured against.
    return keptDay(date, carbTarget, protTarget, {{"Bacon and eggs", carb, prot}});
}

// Days keyed by their own date, so a test can give them in any order.
KeptDays diaryOf(std::initializer_list<KeptDay> days)
{
    KeptDays diary;
    for (const KeptDay &day : days)
        diary.insert(day.date, day);
    return diary;
}

// A Monday, so the weeks below that start on a Monday begin on this date.
const QDate Monday(2026, 12, 14);

// The display column at which `part` starts in `line`, or -1.
int columnOf(const QString &line, const QString &part)
{
    const qsizetype at = line.indexOf(part);
    // The position is measured with textColumns on the text before the part, not counted in
    // characters, so lines holding wide names still compare with the heading.
    return at < 0 ? -1 : textColumns(QStringView(line).left(at));
}

} // namespace

void TestDiaryReport::standing_data()
{
    QTest::addColumn<KeptDay>("day");
    QTest::addColumn<int>("standing");
    QTest::addColumn<bool>("carbIn");
    QTest::addColumn<bool>("protIn");
    QTest::addColumn<QString>("text");

    // Standings go in as ints so that the data column needs no registered enum type.
    const int within = int(Standing::Within);
    const int over = int(Standing::Over);
    const int under = int(Standing::Under);
    // Against targets of 20 and 80, the edges fall 5 g and 20 g away: 25 and 15 g of carbohydrate,
    // 100 and 60 g of protein are within, and a tenth beyond any of them is not.
    QTest::newRow("on both targets")
        << simpleDay(Monday, "20", "80") << within << true << true << "within the targets";
    QTest::newRow("carbohydrate at the upper edge")
        << simpleDay(Monday, "25", "80") << within << true << true << "within the targets";
    QTest::newRow("carbohydrate just over")
        << simpleDay(Monday, "25.1", "80") << over << false << true
        << "over: carbohydrate 5.1 g over target, protein on target";
    QTest::newRow("carbohydrate at the lower edge")
        << simpleDay(Monday, "15", "80") << within << true << true << "within the targets";
    QTest::newRow("carbohydrate just under")
        << simpleDay(Monday, "14.9", "80") << under << false << true
        << "under: carbohydrate 5.1 g under target, protein on target";
    QTest::newRow("protein at the upper edge")
        << simpleDay(Monday, "20", "100") << within << true << true << "within the targets";
    QTest::newRow("protein just over")
        << simpleDay(Monday, "20", "100.1") << over << true << false
        << "over: carbohydrate on target, protein 20.1 g over target";
    QTest::newRow("protein at the lower edge")
        << simpleDay(Monday, "20", "60") << within << true << true << "within the targets";
    QTest::newRow("protein just under")
        << simpleDay(Monday, "20", "59.9") << under << true << false
        << "under: carbohydrate on target, protein 20.1 g under target";
    // Over weighs more than under, whichever nutrient it is.
    QTest::newRow("carbohydrate under, protein over")
        << simpleDay(Monday, "10", "110") << over << false << false
        << "over: carbohydrate 10.0 g under target, protein 30.0 g over target";
    QTest::newRow("carbohydrate over, protein under")
        << simpleDay(Monday, "30", "50") << over << false << false
        << "over: carbohydrate 10.0 g over target, protein 30.0 g under target";
    // With no food, both nutrients are under; carbohydrate is 20 under, past the 5 g edge, and
    // protein 80 under.
    QTest::newRow("both under") << simpleDay(Monday, "0", "0") << under << false << false
                                << "under: carbohydrate 20.0 g under target, protein 80.0 g "
                                   "under target";
    // The over/under field shows "+5.0": the day reads as the field does.
    QTest::newRow("over by less than the field shows")
        << simpleDay(Monday, "25.04", "80") << within << true << true << "within the targets";
    // Six amounts whose single-precision sum is a hair above 25.
    QTest::newRow("six meals summed") << keptDay(Monday, "20", "80",
                                                 {{"a", "4.1", "10"},
                                                  {"b", "4.2", "10"},
                                                  {"c", "4.3", "20"},
                                                  {"d", "4.1", "10"},
                                                  {"e", "4.2", "20"},
                                                  {"f", "4.1", "10"}})
                                      << within << true << true << "within the targets";
    QTest::newRow("a meal without a dish counts nothing")
        << keptDay(Monday, "20", "80",
                   {{"Eggs", "10", "40"}, {nullptr, "", ""}, {"Ham", "10", "40"}})
        << within << true << true << "within the targets";
    // An amount no kept dish can have (beyond single precision) counts as 0,
    // as the planner would show it.
    QTest::newRow("amount beyond single precision")
        << simpleDay(Monday, "1e39", "80") << under << false << true
        << "under: carbohydrate 20.0 g under target, protein on target";
    // Targets of 40 and 120 put 20 g of carbohydrate 20 under and 80 g of protein 40 under, both
    // past their edges.
    QTest::newRow("each day its own targets")
        << simpleDay(Monday, "20", "80", "40", "120") << under << false << false
        << "under: carbohydrate 20.0 g under target, protein 40.0 g under target";
}

void TestDiaryReport::standing()
{
    QFETCH(KeptDay, day);
    QFETCH(int, standing);
    QFETCH(bool, carbIn);
    QFETCH(bool, protIn);
    QFETCH(QString, text);

    // The day's standing and text come from standingOf, and each nutrient's verdict from its own
    // check on figuresOf; all three must agree on one row.
    const DayStanding result = standingOf(day);
    QCOMPARE(int(result.standing), standing);
    QCOMPARE(result.text, text);
    QCOMPARE(carbWithin(figuresOf(day)), carbIn);
    QCOMPARE(protWithin(figuresOf(day)), protIn);
}

void TestDiaryReport::weekOrder_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QList<bool>>("kept");

    // The diary holds Sunday 13, Monday 14 and Wednesday 16 December.
    const int monday = int(QLocale(QLocale::German, QLocale::Germany).firstDayOfWeek());
    const int sunday = int(QLocale(QLocale::English, QLocale::UnitedStates).firstDayOfWeek());
    QCOMPARE(monday, int(Qt::Monday));
    QCOMPARE(sunday, int(Qt::Sunday));
    // From the 14th: the 14th and the 16th kept, the 15th not. From the 13th: the 13th, the 14th
    // and the 16th kept.
    const QList<bool> fromMonday{true, false, true, false, false, false, false};
    const QList<bool> fromSunday{true, true, false, true, false, false, false};
    QTest::newRow("Monday first, midweek")
        << QDate(2026, 12, 16) << monday << QDate(2026, 12, 14) << fromMonday;
    QTest::newRow("Monday first, on the Monday") << Monday << monday << Monday << fromMonday;
    QTest::newRow("Monday first, on the Sunday")
        << QDate(2026, 12, 20) << monday << Monday << fromMonday;
    // With Monday first, the 13th is the last day of the week starting on the 7th, so only the
    // seventh column is kept.
    QTest::newRow("Monday first, Sunday before")
        << QDate(2026, 12, 13) << monday << QDate(2026, 12, 7)
        << QList<bool>{false, false, false, false, false, false, true};
    QTest::newRow("Sunday first, midweek")
        << QDate(2026, 12, 16) << sunday << QDate(2026, 12, 13) << fromSunday;
    QTest::newRow("Sunday first, on the Sunday")
        << QDate(2026, 12, 13) << sunday << QDate(2026, 12, 13) << fromSunday;
    QTest::newRow("Sunday first, on the Saturday")
        << QDate(2026, 12, 19) << sunday << QDate(2026, 12, 13) << fromSunday;
    // The week starting on the Saturday before the shown day runs into the next year and holds
    // none of the kept days.
    QTest::newRow("Saturday first, across a year")
        << QDate(2027, 1, 1) << int(Qt::Saturday) << QDate(2026, 12, 26) << QList<bool>(7, false);
}

void TestDiaryReport::weekOrder()
{
    QFETCH(QDate, day);
    QFETCH(int, firstDay);
    QFETCH(QDate, start);
    QFETCH(QList<bool>, kept);

    const KeptDays diary =
        diaryOf({simpleDay(QDate(2026, 12, 13), "20", "80"), simpleDay(Monday, "20", "80"),
                 simpleDay(QDate(2026, 12, 16), "20", "80")});
    // The week is the one holding `day`, starting on its most recent firstDay.
    const WeekTable week = weekTable(diary, day, Qt::DayOfWeek(firstDay));
    for (size_t d = 0; d < 7; ++d) {
        QCOMPARE(week.dates[d], start.addDays(qint64(d)));
        QCOMPARE(week.kept[d], kept[qsizetype(d)]);
        for (int r = 0; r < WeekRowCount; ++r) {
            // A kept day has its figures and standing; a day not kept, nothing.
            const bool filled = kept[qsizetype(d)] && (r == WeekMealRow0 || r >= WeekCarbRow);
            QCOMPARE(week.cells[size_t(r)][d].isEmpty(), !filled);
        }
    }
}

void TestDiaryReport::openingDate_data()
{
    QTest::addColumn<KeptDays>("diary");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QDate>("opening");

    // A week planned from Saturday 12 to Wednesday 16 December.
    const KeptDays planned = diaryOf(
        {simpleDay(QDate(2026, 12, 12), "20", "80"), simpleDay(Monday, "20", "80"),
         simpleDay(QDate(2026, 12, 15), "20", "80"), simpleDay(QDate(2026, 12, 16), "20", "80")});
    const int monday = int(Qt::Monday);
    const int sunday = int(Qt::Sunday);
    const QDate lastPlanned(2026, 12, 16);
    QTest::newRow("a day of a planned week")
        << planned << QDate(2026, 12, 17) << monday << QDate(2026, 12, 17);
    // With Sunday first, the 20th starts a week with nothing kept, and the week before holds the
    // 16th, so the view opens there.
    QTest::newRow("Sunday first, on the Sunday after")
        << planned << QDate(2026, 12, 20) << sunday << lastPlanned;
    QTest::newRow("Sunday first, on the Monday after")
        << planned << QDate(2026, 12, 21) << sunday << lastPlanned;
    QTest::newRow("Monday first, on the Sunday: its week is planned")
        << planned << QDate(2026, 12, 20) << monday << QDate(2026, 12, 20);
    QTest::newRow("Monday first, on the Monday after")
        << planned << QDate(2026, 12, 21) << monday << lastPlanned;
    // The 28th's week and the week before it hold nothing, so there is no planned week to go back
    // to.
    QTest::newRow("a week left out between")
        << planned << QDate(2026, 12, 28) << monday << QDate(2026, 12, 28);
    QTest::newRow("only later days kept")
        << planned << QDate(2026, 11, 30) << monday << QDate(2026, 11, 30);
    QTest::newRow("the day shown kept alone in its week")
        << diaryOf({simpleDay(QDate(2026, 12, 20), "20", "80"),
                    simpleDay(QDate(2026, 12, 16), "20", "80")})
        << QDate(2026, 12, 20) << sunday << QDate(2026, 12, 20);
    QTest::newRow("no day kept") << KeptDays() << Monday << monday << Monday;
}

void TestDiaryReport::openingDate()
{
    QFETCH(KeptDays, diary);
    QFETCH(QDate, shown);
    QFETCH(int, firstDay);
    QFETCH(QDate, opening);
    // The leading :: reaches the free function openingDate, which this slot's own name hides.
    QCOMPARE(::openingDate(diary, shown, Qt::DayOfWeek(firstDay)), opening);
}

void TestDiaryReport::weekCells()
{
    // The same dishes on two days with other targets: each day stands
    // against its own.
    const KeptDay first = keptDay(Monday, "20", "80",
                                  {{"Bacon and eggs", "1", "21"},
                                   {nullptr, "", ""},
                                   {"Chicken salad", "6.5", "35.5"},
                                   {nullptr, "", ""},
                                   {"Steak", "0", "28.5"},
                                   {"Green beans", "11", "0"}});
    // The same dishes as the first day: carbohydrate 1 + 6.5 + 0 + 11 = 18.5 and protein 21 + 35.5
    // + 28.5 = 85.
    KeptDay second = first;
    second.date = Monday.addDays(1);
    second.carbTarget = QStringLiteral("30");
    second.protTarget = QStringLiteral("105.5");
    // Against 20 and 80, the first day is -1.5 and +5.0, inside both edges, so within. Against 30
    // and 105.5, the second day is -11.5 and -20.5, so under.
    const WeekTable week = weekTable(diaryOf({first, second}), Monday, Qt::Monday);

    const QStringList names{"Breakfast",
                            "Snack 1",
                            "Lunch",
                            "Snack 2",
                            "Dinner",
                            "Side dish",
                            "Carbohydrate",
                            "Protein",
                            "Carbohydrate target",
                            "Protein target",
                            "Carbohydrate over/under",
                            "Protein over/under",
                            "Standing"};
    const QStringList firstColumn{"Bacon and eggs", "",     "Chicken salad", "",     "Steak",
                                  "Green beans",    "18.5", "85.0",          "20.0", "80.0",
                                  "-1.5",           "+5.0", "within"};
    const QStringList secondColumn{"Bacon and eggs", "",      "Chicken salad", "",     "Steak",
                                   "Green beans",    "18.5",  "85.0",          "30.0", "105.5",
                                   "-11.5",          "-20.5", "under"};
    for (int r = 0; r < WeekRowCount; ++r) {
        QCOMPARE(week.rowNames[size_t(r)], names[r]);
        QCOMPARE(week.cells[size_t(r)][0], firstColumn[r]);
        QCOMPARE(week.cells[size_t(r)][1], secondColumn[r]);
        // The third day has nothing kept, so every row of its column is an empty string.
        QCOMPARE(week.cells[size_t(r)][2], QString());
    }
    // The file name carries the week's first date, not the date it was built for.
    QCOMPARE(weekFileName(week), QStringLiteral("Plendrix week 2026-12-14.pdf"));
}

void TestDiaryReport::weekText()
{
    // A wide name, a name long enough to wrap, and figures of several widths.
    const QString wide = QStringLiteral("牛肉炒饭");
    // Monday has a wide name, a name long enough to wrap, and figures of different widths. Tuesday
    // has targets of 100 and 8, and Sunday comes from simpleDay.
    const KeptDays diary = diaryOf(
        {keptDay(Monday, "20", "80",
                 {{"牛肉炒饭", "12.5", "120"}, {"A dish whose name goes on and on", "0", "0"}}),
         keptDay(Monday.addDays(1), "100", "8", {{"Eggs", "3", "9.5"}}),
         simpleDay(Monday.addDays(6), "2", "1")});
    // The leading :: reaches the free function weekText, which this slot's own name hides; the
    // text must end in a newline and no line may end in a space.
    const QString text = ::weekText(weekTable(diary, Monday, Qt::Monday));
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("Plendrix week"));
    QCOMPARE(lines.value(1), QStringLiteral("Week: 2026-12-14 to 2026-12-20"));
    QVERIFY(text.endsWith(u'\n'));
    for (const QString &line : lines)
        QVERIFY2(!line.endsWith(u' '), qPrintable(line));

    const QString heading = lines.value(3);
    QVERIFY2(heading.trimmed().startsWith(QStringLiteral("Mon 2026-12-14")), qPrintable(heading));
    QVERIFY2(heading.endsWith(QStringLiteral("Sun 2026-12-20")), qPrintable(heading));
    // Returns the first line that starts with the row name and a space. "Carbohydrate" also
    // matches "Carbohydrate target", so this depends on the totals row coming before the target
    // rows.
    const auto line = [&](const QString &start) {
        for (const QString &l : lines) {
            if (l.startsWith(start + u' '))
                return l;
        }
        return QString();
    };

    // Every day starts where its heading starts, whatever the width of the
    // names before it.
    const int tuesday = columnOf(heading, QStringLiteral("Tue"));
    // The wide name takes more columns than characters, yet Tuesday's Eggs must still start under
    // Tuesday's heading.
    QCOMPARE(columnOf(line(QStringLiteral("Breakfast")), QStringLiteral("Eggs")), tuesday);
    QCOMPARE(columnOf(line(QStringLiteral("Breakfast")), wide), columnOf(heading, "Mon"));
    // Monday's protein of 120 is 40 over its 80, so Monday stands over. Tuesday's 3 g of
    // carbohydrate is 97 under its 100, so Tuesday stands under.
    QCOMPARE(columnOf(line(QStringLiteral("Standing")), QStringLiteral("under")), tuesday);
    QCOMPARE(columnOf(line(QStringLiteral("Standing")), QStringLiteral("over")),
             columnOf(heading, "Mon"));

    // A long name goes on over the next line, whole, in its day's column;
    // the days stay apart.
    const QString snack = line(QStringLiteral("Snack 1"));
    const int monday = columnOf(heading, QStringLiteral("Mon"));
    QCOMPARE(columnOf(snack, QStringLiteral("A dish whose name")), monday);
    QVERIFY2(!snack.contains(QStringLiteral("goes")), qPrintable(snack));
    const QString more = lines.value(lines.indexOf(snack) + 1);
    QCOMPARE(more.trimmed(), QStringLiteral("goes on and on"));
    QCOMPARE(columnOf(more, QStringLiteral("goes on and on")), monday);
    // The continuation is followed at once by the Lunch row, which has nothing on any day and so,
    // without trailing spaces, is its name alone.
    QCOMPARE(lines.value(lines.indexOf(snack) + 2), QStringLiteral("Lunch"));

    // Monday's figures line up on their points: "120.0" below "12.5".
    const int mondayPoint =
        columnOf(line(QStringLiteral("Carbohydrate")), QStringLiteral("12.5")) + 2;
    QCOMPARE(columnOf(line(QStringLiteral("Protein")), QStringLiteral("120.0")) + 3, mondayPoint);
    QCOMPARE(columnOf(line(QStringLiteral("Protein over/under")), QStringLiteral("+40.0")) + 3,
             mondayPoint);
    // Tuesday's, against "100.0" and "-97.0", end in the same column.
    const QString carbTarget = line(QStringLiteral("Carbohydrate target"));
    const QString carbOver = line(QStringLiteral("Carbohydrate over/under"));
    // "-97.0" and "100.0" are both five columns wide, so the same start means the same end.
    QCOMPARE(columnOf(carbOver, QStringLiteral("-97.0")) + 5,
             columnOf(carbTarget, QStringLiteral("100.0")) + 5);
}

void TestDiaryReport::weekHtml()
{
    // The first dish holds markup characters and the third holds accented letters.
    const KeptDays diary = diaryOf({keptDay(
        Monday, "20", "80",
        {{"<b>Ham & \"eggs\"</b>", "1", "20"}, {nullptr, "", ""}, {"Crème brûlée", "20", "4"}})});
    // Built for a Thursday, the table still starts on that week's Monday.
    const QString html = ::weekHtml(weekTable(diary, Monday.addDays(3), Qt::Monday));
    // Markup in a dish name is escaped as entities, while letters outside ASCII stay as they are.
    QVERIFY(html.contains(QStringLiteral("&lt;b&gt;Ham &amp; &quot;eggs&quot;&lt;/b&gt;")));
    QVERIFY(!html.contains(QStringLiteral("<b>")));
    QVERIFY(html.contains(QStringLiteral("Crème brûlée")));

    // A real table: a heading row, then a row per row of the week, each with
    // its name and seven days.
    QXmlStreamReader xml(html);
    QList<QStringList> rows;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"tr")
            rows.append(QStringList());
        else if (xml.name() == u"td" || xml.name() == u"th")
            rows.last().append(xml.readElementText());
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // One heading row, then one row for each WeekRowCount row, each with a name cell and seven day
    // cells.
    QCOMPARE(rows.size(), 1 + WeekRowCount);
    for (const QStringList &row : rows)
        QCOMPARE(row.size(), 8);
    QCOMPARE(rows[0].value(1), QStringLiteral("Mon 2026-12-14"));
    QCOMPARE(rows[0].value(7), QStringLiteral("Sun 2026-12-20"));
    QCOMPARE(rows[1].value(0), QStringLiteral("Breakfast"));
    QCOMPARE(rows[1].value(1), QStringLiteral("<b>Ham & \"eggs\"</b>"));
    QCOMPARE(rows[1].value(2), QString());
    // Carbohydrate is 1 + 20 = 21.0. Protein is 20 + 4 = 24 against 80, far under, so the day
    // stands under.
    QCOMPARE(rows[1 + WeekCarbRow].value(1), QStringLiteral("21.0"));
    QCOMPARE(rows[1 + WeekStandingRow].value(1), QStringLiteral("under"));
}

void TestDiaryReport::weekBudgetLine_data()
{
    QTest::addColumn<QString>("budget");
    QTest::newRow("a budget")
        << "This week: 118.0 g of 140.0 g carbohydrate, 610.0 g of 600.0 g protein";
    QTest::newRow("a budget with characters HTML escapes") << "This week: <b>& \"more\"</b>";
    QTest::newRow("none") << "";
}

// The week's budget is a line of its own under the table, in the text and
// in the HTML (and so the PDF) alike; a week without one has no such line.
void TestDiaryReport::weekBudgetLine()
{
    QFETCH(QString, budget);
    WeekTable week = weekTable(diaryOf({simpleDay(Monday, "18.5", "85")}), Monday, Qt::Monday);
    const QString textWithout = ::weekText(week);
    const QString htmlWithout = ::weekHtml(week);
    week.budget = budget;
    const QString text = ::weekText(week);
    const QString html = ::weekHtml(week);
    if (budget.isEmpty()) {
        // An empty budget leaves both renderings exactly as they were before it was set.
        QCOMPARE(text, textWithout);
        QCOMPARE(html, htmlWithout);
        QVERIFY(!text.contains(QStringLiteral("This week")));
        return;
    }
    // After the table, apart from it by an empty line.
    QCOMPARE(text, textWithout + u'\n' + budget + u'\n');

    // Only paragraphs after the table ends are collected; exactly one is expected, and it reads
    // back as the budget unescaped.
    QXmlStreamReader xml(html);
    QStringList paragraphs;
    bool tableDone = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"table")
            tableDone = true;
        else if (token == QXmlStreamReader::StartElement && xml.name() == u"p" && tableDone)
            paragraphs << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(paragraphs, QStringList{budget});
}

void TestDiaryReport::trend_data()
{
    QTest::addColumn<int>("weeks");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QList<QDate>>("dates");
    QTest::addColumn<double>("carbAverage");
    QTest::addColumn<double>("protAverage");
    QTest::addColumn<double>("carbTargetAverage");
    QTest::addColumn<double>("protTargetAverage");
    QTest::addColumn<int>("carbWithinDays");
    QTest::addColumn<int>("protWithinDays");

    // The diary below: each range holds its first and last day and not the
    // day before or after.
    const QDate last = Monday;
    // Each list holds the kept dates, oldest first, that fall in the range, which ends on Monday
    // and starts 7 × weeks − 1 days before it. For 1 week that is the 8th to the 14th.
    const QList<QDate> one{QDate(2026, 12, 8), last};
    const QList<QDate> four = QList<QDate>{QDate(2026, 11, 17)} + one;
    const QList<QDate> twelve = QList<QDate>{QDate(2026, 9, 22)} + four;
    const QList<QDate> year = QList<QDate>{QDate(2025, 12, 16)} + twelve;
    // 1 week: 30 g on the 8th and 20 g on Monday give 25 on average. Only Monday is within for
    // carbohydrate, while both days are within for protein.
    QTest::newRow("1 week") << 1 << QDate(2026, 12, 8) << one << 25.0 << 80.0 << 20.0 << 80.0 << 1
                            << 2;
    QTest::newRow("4 weeks") << 4 << QDate(2026, 11, 17) << four << 70.0 / 3 << 260.0 / 3 << 20.0
                             << 80.0 << 2 << 3;
    // 12 weeks adds 10 g against a target of 30, which is 20 under and so not within, and 60 g of
    // protein at its edge. Carbohydrate targets average (30 + 20 + 20 + 20) / 4.
    QTest::newRow("12 weeks") << 12 << QDate(2026, 9, 22) << twelve << 80.0 / 4 << 320.0 / 4
                              << 90.0 / 4 << 80.0 << 2 << 4;
    QTest::newRow("52 weeks") << 52 << QDate(2025, 12, 16) << year << 80.0 / 5 << 330.0 / 5
                              << 110.0 / 5 << 80.0 << 2 << 4;
}

void TestDiaryReport::trend()
{
    QFETCH(int, weeks);
    QFETCH(QDate, first);
    QFETCH(QList<QDate>, dates);
    QFETCH(double, carbAverage);
    QFETCH(double, protAverage);
    QFETCH(double, carbTargetAverage);
    QFETCH(double, protTargetAverage);
    QFETCH(int, carbWithinDays);
    QFETCH(int, protWithinDays);

    // The same five days in every range, and for each range the day before
    // its first and the day after its last.
    KeptDays diary = diaryOf({
        simpleDay(QDate(2025, 12, 16), "0", "10", "20", "80"),   // neither within
        simpleDay(QDate(2026, 9, 22), "10", "60", "30", "80"),   // protein at its edge
        simpleDay(QDate(2026, 11, 17), "20", "100", "20", "80"), // both within, protein +20
        simpleDay(QDate(2026, 12, 8), "30", "80", "20", "80"),   // carbohydrate over
        simpleDay(Monday, "20", "80", "20", "80"),               // on target
    });
    // Days just outside the range carry 99 g, so counting either of them would move every average.
    for (const QDate &outside : {first.addDays(-1), Monday.addDays(1)})
        diary.insert(outside, simpleDay(outside, "99", "99"));
    // trendOf covers `weeks` whole weeks ending on Monday; first and last are the range's bounds,
    // not the first and last kept days.
    const Trend trend = trendOf(diary, Monday, weeks);
    QCOMPARE(trend.first, first);
    QCOMPARE(trend.last, Monday);
    QCOMPARE(qsizetype(trend.points.size()), dates.size());
    for (size_t i = 0; i < trend.points.size(); ++i) {
        QCOMPARE(trend.points[i].date, dates[qsizetype(i)]);
        // Each point carries the day's figures, the same as figuresOf gives for that kept day.
        QCOMPARE(trend.points[i].figures.carbTarget,
                 figuresOf(diary.value(dates[qsizetype(i)])).carbTarget);
    }
    QCOMPARE(trend.carbAverage, carbAverage);
    QCOMPARE(trend.protAverage, protAverage);
    QCOMPARE(trend.carbTargetAverage, carbTargetAverage);
    QCOMPARE(trend.protTargetAverage, protTargetAverage);
    QCOMPARE(trend.carbWithinDays, carbWithinDays);
    QCOMPARE(trend.protWithinDays, protWithinDays);

    // No day kept in the range: nothing to average.
    const Trend empty = trendOf(diary, QDate(2020, 1, 1), weeks);
    QVERIFY(empty.points.empty());
    QCOMPARE(empty.carbAverage, 0.0);
    QCOMPARE(empty.protTargetAverage, 0.0);
    QCOMPARE(empty.carbWithinDays, 0);
    QVERIFY(trendOf(KeptDays(), Monday, weeks).points.empty());
}

void TestDiaryReport::trendSummaryWords_data()
{
    QTest::addColumn<KeptDays>("diary");
    QTest::addColumn<int>("weeks");
    QTest::addColumn<QString>("summary");

    QTest::newRow("no day") << KeptDays() << 4 << "4 weeks to 2026-12-14: no day kept.";
    // 21.26 shows as 21.3 and is within 5 of 20. With a single day, both nutrients read "target"
    // rather than a range.
    QTest::newRow("one day") << diaryOf({simpleDay(Monday, "21.26", "80")}) << 1
                             << "1 week to 2026-12-14: 1 day kept. Carbohydrate 21.3 g a day on "
                                "average (target 20.0 g), within its target on 1 day. Protein "
                                "80.0 g a day on average (target 80.0 g), within its target on "
                                "1 day.";
    QTest::newRow("several days")
        << diaryOf({simpleDay(Monday, "20", "50"), simpleDay(Monday.addDays(-1), "30", "70", "25"),
                    simpleDay(Monday.addDays(-30), "40", "90")})
        << 52
        << "52 weeks to 2026-12-14: 3 days kept. Carbohydrate 30.0 g a day on average (targets "
           "from 20.0 to 25.0 g, 21.7 g on average), within its target on 2 days. Protein 70.0 g "
           "a day on average (target 80.0 g), within its target on 2 days.";
    QTest::newRow("a refeed day among rest days")
        << diaryOf({simpleDay(Monday, "20", "80"),
                    simpleDay(Monday.addDays(-1), "100", "80", "100"),
                    simpleDay(Monday.addDays(-2), "20", "90", "20", "100")})
        << 1
        << "1 week to 2026-12-14: 3 days kept. Carbohydrate 46.7 g a day on average (targets from "
           "20.0 to 100.0 g, 46.7 g on average), within its target on 3 days. Protein 83.3 g a "
           "day on average (targets from 80.0 to 100.0 g, 86.7 g on average), within its target "
           "on 3 days.";
    // Targets that differ only beyond what is shown read as one.
    QTest::newRow("targets the same to one decimal")
        << diaryOf({simpleDay(Monday, "20", "80", "20.01"),
                    simpleDay(Monday.addDays(-1), "20", "80", "20.04")})
        << 1
        << "1 week to 2026-12-14: 2 days kept. Carbohydrate 20.0 g a day on average (target "
           "20.0 g), within its target on 2 days. Protein 80.0 g a day on average (target 80.0 "
           "g), within its target on 2 days.";
}

void TestDiaryReport::trendSummaryWords()
{
    QFETCH(KeptDays, diary);
    QFETCH(int, weeks);
    QFETCH(QString, summary);
    QCOMPARE(trendSummary(trendOf(diary, Monday, weeks)), summary);
}

void TestDiaryReport::kindsJudgeTheWeekAndTheTrend_data()
{
    QTest::addColumn<KeptDay>("day");
    QTest::addColumn<std::optional<TargetKinds>>("kinds"); // nothing: none given
    QTest::addColumn<QString>("standing");
    QTest::addColumn<int>("carbWithinDays");
    QTest::addColumn<int>("protWithinDays");

    // 11.3 g of carbohydrate against 20 g, protein on its target of 80 g.
    const KeptDay light = simpleDay(Monday, "11.3", "80");
    const TargetKinds lowCarb; // carbohydrate at most, protein about
    QTest::newRow("carbohydrate at most: far under is within")
        << light << std::optional(lowCarb) << "within" << 1 << 1;
    QTest::newRow("both about: the same day is under")
        << light << std::optional(AboutBoth) << "under" << 0 << 1;
    QTest::newRow("none given: about")
        << light << std::optional<TargetKinds>() << "under" << 0 << 1;
    // With "at most", carbohydrate gets no margin above the target, so a tenth over is already
    // over.
    QTest::newRow("carbohydrate at most: a tenth over")
        << simpleDay(Monday, "20.1", "80") << std::optional(lowCarb) << "over" << 0 << 1;
    const TargetKinds atLeastProtein{TargetKind::AtMost, TargetKind::AtLeast};
    QTest::newRow("protein at least: far over is within")
        << simpleDay(Monday, "18", "150") << std::optional(atLeastProtein) << "within" << 1 << 1;
    // 150 g is 70 over 80, so protein counts as within only when its kind is "at least".
    QTest::newRow("protein about: the same day is over")
        << simpleDay(Monday, "18", "150") << std::optional(lowCarb) << "over" << 1 << 0;
}

// The week's standing row and the trend's counts hold each day to the kinds
// its date is given.
void TestDiaryReport::kindsJudgeTheWeekAndTheTrend()
{
    QFETCH(KeptDay, day);
    QFETCH(std::optional<TargetKinds>, kinds);
    QFETCH(QString, standing);
    QFETCH(int, carbWithinDays);
    QFETCH(int, protWithinDays);
    const KeptDays diary = diaryOf({day});
    // Left empty when no kinds are given; the rows expect an empty callback to judge both targets
    // as "about".
    KindsOfDay kindsOf;
    if (kinds)
        kindsOf = [&](const KeptDay &kept) {
            // Asked of the day itself, as the window asks its targets plan.
            [&] { QCOMPARE(kept, day); }();
            return *kinds;
        };
    const WeekTable week = weekTable(diary, Monday, Qt::Monday, kindsOf);
    QCOMPARE(week.cells[WeekStandingRow][0], standing);
    // The trend is taken over one week ending on Monday, so it holds the same single day as the
    // week table.
    const Trend trend = trendOf(diary, Monday, 1, kindsOf);
    QCOMPARE(trend.carbWithinDays, carbWithinDays);
    QCOMPARE(trend.protWithinDays, protWithinDays);
}

void TestDiaryReport::csv()
{
    // Given newest first, written oldest first; a meal without a dish keeps
    // its row with the dish and amounts empty.
    KeptDays diary;
    // The days go in newest first, yet the rows come out oldest first.
    diary.insert(Monday, keptDay(Monday, "20", "80.5",
                                 {{"Bacon and eggs", "1", "21"},
                                  {nullptr, "", ""},
                                  {"Chicken salad", "6.5", "35.5"},
                                  {nullptr, "", ""},
                                  {"Steak", "0", "48"},
                                  {"Green beans", "4", "2"}}));
    diary.insert(QDate(2025, 1, 2), simpleDay(QDate(2025, 1, 2), "0.25", "10", "30", "100"));
    // Each day gives six rows with the day's targets repeated. Amounts are written as kept, so
    // 0.25 and 80.5 keep their text, and every line ends in CRLF.
    const QByteArray expected =
        "date,meal,dish,carbohydrate,protein,carbohydrate target,protein target\r\n"
        "2025-01-02,Breakfast,Bacon and eggs,0.25,10,30,100\r\n"
        "2025-01-02,Snack 1,,,,30,100\r\n"
        "2025-01-02,Lunch,,,,30,100\r\n"
        "2025-01-02,Snack 2,,,,30,100\r\n"
        "2025-01-02,Dinner,,,,30,100\r\n"
        "2025-01-02,Side dish,,,,30,100\r\n"
        "2026-12-14,Breakfast,Bacon and eggs,1,21,20,80.5\r\n"
        "2026-12-14,Snack 1,,,,20,80.5\r\n"
        "2026-12-14,Lunch,Chicken salad,6.5,35.5,20,80.5\r\n"
        "2026-12-14,Snack 2,,,,20,80.5\r\n"
        "2026-12-14,Dinner,Steak,0,48,20,80.5\r\n"
        "2026-12-14,Side dish,Green beans,4,2,20,80.5\r\n";
    QCOMPARE(diaryCsv(diary), expected);
    // An empty diary still gives the header line.
    QCOMPARE(diaryCsv(KeptDays()),
             QByteArray("date,meal,dish,carbohydrate,protein,carbohydrate target,protein "
                        "target\r\n"));
}

void TestDiaryReport::csvInTheLocalesForm_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("csv");
    // The German form starts with three bytes that csvFields checks the default form never has. It
    // separates fields with semicolons and writes decimal commas, so "Bacon, eggs" needs no quotes
    // while "Soup; clear" does.
    QTest::newRow("German")
        << QLocale(QLocale::German, QLocale::Germany)
        << QByteArray("\xEF\xBB\xBF"
                      "date;meal;dish;carbohydrate;protein;carbohydrate target;protein target\r\n"
                      "2026-12-14;Breakfast;Bacon, eggs;2,5;21;20;80,5\r\n"
                      "2026-12-14;Snack 1;;;;20;80,5\r\n"
                      "2026-12-14;Lunch;\"Soup; clear\";0,25;-1;20;80,5\r\n"
                      "2026-12-14;Snack 2;;;;20;80,5\r\n"
                      "2026-12-14;Dinner;'\xEF\xBC\x9D"
                      "1;0;48;20;80,5\r\n"
                      "2026-12-14;Side dish;;;;20;80,5\r\n");
    // The US form has no leading bytes, separates fields with commas and quotes the dish that
    // holds a comma. In both forms, the -1 amount gets no apostrophe, while the dish starting with
    // the escaped character does.
    QTest::newRow("English (US)")
        << QLocale(QLocale::English, QLocale::UnitedStates)
        << QByteArray("date,meal,dish,carbohydrate,protein,carbohydrate target,protein target\r\n"
                      "2026-12-14,Breakfast,\"Bacon, eggs\",2.5,21,20,80.5\r\n"
                      "2026-12-14,Snack 1,,,,20,80.5\r\n"
                      "2026-12-14,Lunch,Soup; clear,0.25,-1,20,80.5\r\n"
                      "2026-12-14,Snack 2,,,,20,80.5\r\n"
                      "2026-12-14,Dinner,'\xEF\xBC\x9D"
                      "1,0,48,20,80.5\r\n"
                      "2026-12-14,Side dish,,,,20,80.5\r\n");
}

// The form a spreadsheet of the user's locale opens as it is.
void TestDiaryReport::csvInTheLocalesForm()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, csv);
    // The current default is saved, and restored before the comparison, so a failed comparison
    // cannot leave the locale changed for later slots.
    const QLocale before;
    QLocale::setDefault(locale);
    const QByteArray written = diaryCsv(diaryOf({keptDay(Monday, "20", "80.5",
                                                         {{"Bacon, eggs", "2.5", "21"},
                                                          {nullptr, "", ""},
                                                          {"Soup; clear", "0.25", "-1"},
                                                          {nullptr, "", ""},
                                                          {"\xEF\xBC\x9D"
                                                           "1",
                                                           "0", "48"}})}),
                                        localeCsvForm());
    QLocale::setDefault(before);
    QCOMPARE(written, csv);
}

void TestDiaryReport::csvFields_data()
{
    QTest::addColumn<QString>("dish");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("plain") << "Ham" << QByteArray("Ham");
    // A field holding a comma, a quote, a line break or a carriage return is quoted, with its
    // quotes doubled.
    QTest::newRow("comma") << "Ham, eggs" << QByteArray("\"Ham, eggs\"");
    QTest::newRow("quotes") << "Ham \"Black Forest\"" << QByteArray("\"Ham \"\"Black Forest\"\"\"");
    QTest::newRow("line break") << "Ham\neggs" << QByteArray("\"Ham\neggs\"");
    QTest::newRow("carriage return") << "Ham\reggs" << QByteArray("\"Ham\reggs\"");
    QTest::newRow("not UTF-16 or Latin-1")
        << "Crème brûlée 🍮" << QString("Crème brûlée 🍮").toUtf8();
    // A dish whose first non-space character is =, +, -, @, a tab, a carriage return or a
    // fullwidth equals or minus gets a leading apostrophe. If it also needs quotes, the apostrophe
    // goes inside them.
    QTest::newRow("formula") << "=HYPERLINK(\"x\")" << QByteArray("\"'=HYPERLINK(\"\"x\"\")\"");
    QTest::newRow("plus") << "+1 egg" << QByteArray("'+1 egg");
    QTest::newRow("minus") << "-fat cheese" << QByteArray("'-fat cheese");
    QTest::newRow("at") << "@home salad" << QByteArray("'@home salad");
    QTest::newRow("tab") << "\tsalad" << QByteArray("'\tsalad");
    QTest::newRow("formula with a comma") << "=1,2" << QByteArray("\"'=1,2\"");
    // A sign that does not begin the field changes nothing.
    QTest::newRow("sign inside") << "Ham-and-eggs = 2" << QByteArray("Ham-and-eggs = 2");
    QTest::newRow("leading carriage return") << "\rsalad" << QByteArray("\"'\rsalad\"");
    // Once the apostrophe leads the field, the spaces after it are no longer leading, so no quotes
    // are added; "  salad" with no apostrophe is quoted to keep its leading spaces.
    QTest::newRow("spaces before equals") << "  =1+1" << QByteArray("'  =1+1");
    QTest::newRow("fullwidth equals") << "\uFF1D1+1" << QString("'\uFF1D1+1").toUtf8();
    QTest::newRow("fullwidth minus after a space") << " \uFF0D1" << QString("' \uFF0D1").toUtf8();
    QTest::newRow("leading spaces kept in quotes") << "  salad" << QByteArray("\"  salad\"");
}

void TestDiaryReport::csvFields()
{
    QFETCH(QString, dish);
    QFETCH(QByteArray, field);

    KeptDay day = simpleDay(Monday, "2.5", "3");
    day.meals[0].dish = dish;
    const QByteArray csv = diaryCsv(diaryOf({day}));
    // Only the breakfast row is checked; the rest of the day has fixed amounts and the default
    // targets of 20 and 80.
    const QByteArray row = "\r\n2026-12-14,Breakfast," + field + ",2.5,3,20,80\r\n";
    QVERIFY2(csv.contains(row), csv.constData());
    QVERIFY(!csv.startsWith("\xEF\xBB\xBF"));
}

// No widget is involved, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestDiaryReport)
#include "tst_diaryreport.moc"
