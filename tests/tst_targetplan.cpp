// The targets each date follows: the same every day, the weekdays' sets
// through time, a date's own targets and a kept day's; where a figure
// stands under each kind of target; the week against its budget; the
// weekdays in the locale's order.

#include "model/day/DiaryReport.h"
#include "model/day/TargetPlan.h"

#include <QTest>

// Registering these types as metatypes lets QTest::addColumn and QFETCH carry them as column
// values in the data-driven slots below.
Q_DECLARE_METATYPE(TargetPlan)
Q_DECLARE_METATYPE(TargetKinds)
Q_DECLARE_METATYPE(TargetKind)
Q_DECLARE_METATYPE(TargetSource)
Q_DECLARE_METATYPE(Standing)
Q_DECLARE_METATYPE(WeekBudget)

namespace {

// Monday, 2 March 2026, and the days after it.
QDate march(int day)
{
    // The day must exist in March 2026; the rows rely on march(1) being a Sunday, march(7) a
    // Saturday and march(9), march(16) and march(30) Mondays.
    return {2026, 3, day};
}

// The standing targets handed to every targetsOn and weekBudget call below, carbohydrate first and
// protein second; a date that no set, own target or kept day reaches resolves to these 20 and 80.
const DayTargets Standing20_80{QStringLiteral("20"), QStringLiteral("80")};
// RestDay carries the standing figures, so a rest date and a standing date differ in the rows only
// by source and set name.
const TargetSet RestDay{
    QStringLiteral("Rest day"), {QStringLiteral("20"), QStringLiteral("80")}, {}};
const TargetSet TrainingDay{
    QStringLiteral("Training day"), {QStringLiteral("50"), QStringLiteral("110")}, {}};
// Refeed has an empty name and About for both kinds, which is why rows that take it expect an
// empty set name and the AboutBoth kinds.
const TargetSet Refeed{QStringLiteral(""),
                       {QStringLiteral("100"), QStringLiteral("80")},
                       {TargetKind::About, TargetKind::About}};

// Training on Monday, Wednesday and Friday, rest the other days, from 2 March.
TargetPlan weekdayPlan()
{
    // An empty second argument to putSet adds a set; setsRefused shows that a name clashing with
    // another set's, ignoring case, is refused.
    TargetPlan plan;
    plan.putSet(march(2), {}, RestDay);
    plan.putSet(march(2), {}, TrainingDay);
    const QString rest = RestDay.name;
    const QString training = TrainingDay.name;
    // The list runs Monday to Sunday: index 0 is Monday (training on 2 March) and index 6 is
    // Sunday (rest on 8 March).
    plan.setWeekdays(march(2), {training, rest, training, rest, training, rest, rest});
    return plan;
}

template <typename Edit> TargetPlan edited(TargetPlan plan, Edit edit)
{
    edit(plan);
    return plan;
}

// Builds a kept day whose only meal, in meals[0], holds the eaten amounts; with the defaults of
// "0" it eats nothing, and dayStanding and weekBudget read the day's totals from that meal.
KeptDay keptDay(const QDate &date, const char *carbTarget, const char *protTarget,
                const char *carb = "0", const char *prot = "0")
{
    KeptDay day;
    day.date = date;
    day.carbTarget = QString::fromUtf8(carbTarget);
    day.protTarget = QString::fromUtf8(protTarget);
    day.meals[0] = {QStringLiteral("Eggs"), QString::fromUtf8(carb), QString::fromUtf8(prot)};
    return day;
}

} // namespace

// Each check is split into a _data slot that lists the rows and a slot of the same name that QTest
// runs once per row.
class TestTargetPlan : public QObject
{
    Q_OBJECT
private slots:
    void targetsOfADate_data();
    void targetsOfADate();
    void changesThatChangeNothing();
    void setsRefused();

    void figureStanding_data();
    void figureStanding();
    void dayStanding_data();
    void dayStanding();

    void weekBudget_data();
    void weekBudget();
    void weekBudgetText_data();
    void weekBudgetText();

    void weekdaysInLocaleOrder_data();
    void weekdaysInLocaleOrder();
};

// Each row resolves one date through targetsOn against Standing20_80 and names the expected
// figures, kinds, source and set name.
void TestTargetPlan::targetsOfADate_data()
{
    QTest::addColumn<TargetPlan>("plan");
    QTest::addColumn<QDate>("date");
    // The kept day's two targets, or none when the date is not kept.
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("carb");
    QTest::addColumn<QString>("prot");
    QTest::addColumn<TargetKinds>("kinds");
    QTest::addColumn<TargetSource>("source");
    QTest::addColumn<QString>("setName");

    // A default TargetKinds is what any date expects when no setStandingKinds call has reached it.
    const TargetKinds standingKinds;
    const TargetKinds about = AboutBoth;
    const auto standing = TargetSource::Standing;
    const auto weekday = TargetSource::Weekday;
    const auto own = TargetSource::DateOwn;
    const auto kept = TargetSource::KeptDay;
    const QString rest = RestDay.name;
    const QString training = TrainingDay.name;
    const QStringList none;

    QTest::newRow("the same every day, a first run") << TargetPlan() << march(5) << none << "20"
                                                     << "80" << standingKinds << standing << "";
    QTest::newRow("weekdays: a training Monday") << weekdayPlan() << march(2) << none << "50"
                                                 << "110" << standingKinds << weekday << training;
    QTest::newRow("weekdays: a rest Sunday") << weekdayPlan() << march(8) << none << "20"
                                             << "80" << standingKinds << weekday << rest;
    // 1 March comes before the weekdays start on 2 March, so it falls back to the standing targets
    // with no set name.
    QTest::newRow("weekdays: the day before they were given")
        << weekdayPlan() << march(1) << none << "20"
        << "80" << standingKinds << standing << "";

    // rest25 replaces the rest set under the same name from 16 March; the kept-day row for 17
    // March uses it as well.
    const TargetSet rest25{rest, {QStringLiteral("25"), QStringLiteral("80")}, {}};
    const TargetPlan restChanged =
        edited(weekdayPlan(), [&](TargetPlan &p) { p.putSet(march(16), rest, rest25); });
    // 10 March is a rest Tuesday before the change on the 16th, so it keeps the old 20.
    QTest::newRow("set changed: a date before the change")
        << restChanged << march(10) << none << "20"
        << "80" << standingKinds << weekday << rest;
    // 17 March is the first rest Tuesday on or after the change, so carbohydrate reads 25.
    QTest::newRow("set changed: the date of the change")
        << restChanged << march(17) << none << "25"
        << "80" << standingKinds << weekday << rest;

    // Only the name changes, so the figures stay 20/80 on both sides of 16 March while the set
    // name switches.
    const TargetPlan renamed = edited(weekdayPlan(), [&](TargetPlan &p) {
        p.putSet(march(16), rest, {QStringLiteral("Recovery"), RestDay.figures, {}});
    });
    QTest::newRow("set renamed: before") << renamed << march(10) << none << "20"
                                         << "80" << standingKinds << weekday << rest;
    QTest::newRow("set renamed: after") << renamed << march(17) << none << "20"
                                        << "80" << standingKinds << weekday << "Recovery";

    // With training removed from 16 March, a Monday from then on no longer has a set and falls to
    // the standing targets, not to the rest set.
    const TargetPlan removed =
        edited(weekdayPlan(), [&](TargetPlan &p) { p.removeSet(march(16), training); });
    QTest::newRow("set removed: a Monday before") << removed << march(9) << none << "50"
                                                  << "110" << standingKinds << weekday << training;
    QTest::newRow("set removed: a Monday after") << removed << march(16) << none << "20"
                                                 << "80" << standingKinds << standing << "";

    const TargetPlan backToSame =
        edited(weekdayPlan(), [](TargetPlan &p) { p.setSameEveryDay(march(16)); });
    QTest::newRow("back to the same every day: before")
        << backToSame << march(9) << none << "50"
        << "110" << standingKinds << weekday << training;
    QTest::newRow("back to the same every day: after") << backToSame << march(16) << none << "20"
                                                       << "80" << standingKinds << standing << "";

    // A refeed Saturday, then every day made a training day from Wednesday.
    const TargetPlan refeed = edited(weekdayPlan(), [&](TargetPlan &p) {
        // 7 March is a Saturday given its own figures; the all-training week starts on 4 March, a
        // Wednesday, after the weekdays began.
        p.setOwnTargets(march(7), Refeed);
        p.setWeekdays(march(4),
                      {training, training, training, training, training, training, training});
    });
    QTest::newRow("own figures win over the weekday") << refeed << march(7) << none << "100"
                                                      << "80" << about << own << "";
    // 6 March is a Friday under the all-training weekdays and has no own targets, so the training
    // set applies.
    QTest::newRow("own figures: the weekdays changed around them")
        << refeed << march(6) << none << "50"
        << "110" << standingKinds << weekday << training;
    // Once cleared, the Saturday follows the all-training weekdays from 4 March, hence 50/110
    // rather than the rest day's figures.
    QTest::newRow("own figures cleared")
        << edited(refeed, [](TargetPlan &p) { p.clearOwnTargets(march(7)); }) << march(7) << none
        << "50"
        << "110" << standingKinds << weekday << training;

    // A date given a set follows that set's later change only from the
    // change's date on.
    const TargetPlan ownSets = edited(weekdayPlan(), [&](TargetPlan &p) {
        // These dates name a set rather than fixed figures: the Thursday before the change
        // resolves to 50/110 and the Thursday after it to 60/120, both with source DateOwn.
        p.setOwnTargets(march(12), TrainingDay);
        p.setOwnTargets(march(19), TrainingDay);
        p.putSet(march(16), training,
                 {training, {QStringLiteral("60"), QStringLiteral("120")}, {}});
    });
    QTest::newRow("own set: before the set changed") << ownSets << march(12) << none << "50"
                                                     << "110" << standingKinds << own << training;
    QTest::newRow("own set: after the set changed") << ownSets << march(19) << none << "60"
                                                    << "120" << standingKinds << own << training;

    // A change from a date reaches a change planned after it.
    const TargetPlan planned = edited(weekdayPlan(), [&](TargetPlan &p) {
        // The week planned from 30 March is set before the rest set changes from 16 March, yet on
        // 30 March the rest set still resolves to 25.
        p.setWeekdays(march(30), {rest, rest, rest, rest, rest, rest, rest});
        p.putSet(march(16), rest, rest25);
    });
    QTest::newRow("a change reaches a later one") << planned << march(30) << none << "25"
                                                  << "80" << standingKinds << weekday << rest;
    // 16 March is a Monday and still takes the training set: the rest set's change alters figures,
    // not which set each weekday names.
    QTest::newRow("a later change keeps its own weekdays")
        << planned << march(16) << none << "50"
        << "110" << standingKinds << weekday << training;

    // The kinds change from 9 March, so 8 March still expects the default kinds.
    const TargetPlan kinds = edited(TargetPlan(), [](TargetPlan &p) {
        p.setStandingKinds(march(9), {TargetKind::AtLeast, TargetKind::AtMost});
    });
    QTest::newRow("standing kinds: before their change") << kinds << march(8) << none << "20"
                                                         << "80" << standingKinds << standing << "";
    QTest::newRow("standing kinds: from their change")
        << kinds << march(9) << none << "20"
        << "80" << TargetKinds{TargetKind::AtLeast, TargetKind::AtMost} << standing << "";

    // A kept day keeps its figures; its kinds are the ones its date has.
    const QStringList keptTargets{QStringLiteral("30"), QStringLiteral("90")};
    // A kept day always supplies its own 30/90 and source KeptDay, while set name and kinds still
    // come from whatever the date resolves to.
    QTest::newRow("kept: the same every day") << TargetPlan() << march(5) << keptTargets << "30"
                                              << "90" << standingKinds << kept << "";
    QTest::newRow("kept: a training Monday") << weekdayPlan() << march(2) << keptTargets << "30"
                                             << "90" << standingKinds << kept << training;
    // 17 March was kept at 30 before the rest set moved to 25, and the kept figures are what it
    // reports.
    QTest::newRow("kept: a set changed after it was kept")
        << restChanged << march(17) << keptTargets << "30"
        << "90" << standingKinds << kept << rest;
    // The refeed Saturday keeps the kept figures but takes the About kinds and the empty name from
    // its own targets.
    QTest::newRow("kept: a date with its own figures") << refeed << march(7) << keptTargets << "30"
                                                       << "90" << about << kept << "";
}

// The kept column holds either no entries or the carbohydrate and protein targets; only in the
// second case is a kept day built and passed as a pointer.
void TestTargetPlan::targetsOfADate()
{
    QFETCH(TargetPlan, plan);
    QFETCH(QDate, date);
    QFETCH(QStringList, kept);
    QFETCH(QString, carb);
    QFETCH(QString, prot);
    QFETCH(TargetKinds, kinds);
    QFETCH(TargetSource, source);
    QFETCH(QString, setName);

    std::optional<KeptDay> day;
    if (!kept.isEmpty())
        day = keptDay(date, kept[0].toUtf8().constData(), kept[1].toUtf8().constData());
    // A null third argument means the date has no kept day.
    const DateTargets targets = plan.targetsOn(date, Standing20_80, day ? &*day : nullptr);
    QCOMPARE(targets.figures.carb, carb);
    QCOMPARE(targets.figures.prot, prot);
    QCOMPARE(targets.kinds, kinds);
    QCOMPARE(targets.source, source);
    QCOMPARE(targets.setName, setName);
}

void TestTargetPlan::changesThatChangeNothing()
{
    // A first run stores nothing, and going back to what held before stores
    // nothing either.
    TargetPlan plan;
    // On an empty plan, switching to the same every day and setting the default kinds match what
    // already holds, so isEmpty stays true.
    plan.setSameEveryDay(march(2));
    plan.setStandingKinds(march(2), TargetKinds());
    QVERIFY(plan.isEmpty());

    plan = weekdayPlan();
    // Leaving the weekdays on 9 March and returning to the same list on that date leaves just the
    // one week begun on 2 March.
    plan.setSameEveryDay(march(9));
    plan.setWeekdays(march(9), *plan.weekOn(march(2)).weekdays);
    QCOMPARE(plan.weeks().size(), 1);

    // Figures are kept as the files write an amount, and a weekday naming no
    // set follows the standing targets.
    plan.putSet(march(9), {},
                {QStringLiteral("Light"), {QStringLiteral("2,5"), QStringLiteral(" 70")}, {}});
    // Only two weekdays are given: "light" matches the set "Light" ignoring case, and a name with
    // no set is stored as an empty string.
    plan.setWeekdays(march(9), {QStringLiteral("light"), QStringLiteral("No such set")});
    const TargetWeek week = plan.weekOn(march(9));
    // "2,5" is stored as "2.5" and " 70" as "70", and the set is found by name ignoring case.
    QCOMPARE(week.set(u"LIGHT")->figures,
             (DayTargets{QStringLiteral("2.5"), QStringLiteral("70")}));
    QCOMPARE((*week.weekdays)[0], QStringLiteral("Light"));
    QCOMPARE((*week.weekdays)[1], QString());
    // 10 March is a Tuesday, the weekday whose name matched no set, so the standing targets apply.
    QCOMPARE(plan.targetsOn(march(10), Standing20_80).source, TargetSource::Standing);
}

void TestTargetPlan::setsRefused()
{
    const TargetPlan before = weekdayPlan();
    TargetPlan plan = before;
    // The refused cases are an empty name, a name clashing with another set in different case, a
    // rename of training onto the rest day's name, and an invalid date; each returns false.
    QVERIFY(!plan.putSet(march(9), {}, {QString(), RestDay.figures, {}}));
    QVERIFY(!plan.putSet(march(9), {}, {QStringLiteral("rest DAY"), RestDay.figures, {}}));
    QVERIFY(!plan.putSet(march(9), TrainingDay.name, {RestDay.name, RestDay.figures, {}}));
    QVERIFY(!plan.putSet(QDate(), {}, {QStringLiteral("Other"), RestDay.figures, {}}));
    // A refused putSet leaves the plan equal to the copy taken before.
    QCOMPARE(plan, before);
    // A set may keep its own name in another spelling.
    QVERIFY(plan.putSet(march(9), RestDay.name, {QStringLiteral("REST DAY"), RestDay.figures, {}}));
    // 10 March is a rest Tuesday and now reports the new spelling.
    QCOMPARE(plan.targetsOn(march(10), Standing20_80).setName, QStringLiteral("REST DAY"));
}

// The tolerance of 5 widens only About: an at-most total of 20.1 is already over, and an at-least
// total of 19.9 already under.
void TestTargetPlan::figureStanding_data()
{
    QTest::addColumn<TargetKind>("kind");
    QTest::addColumn<double>("total");
    QTest::addColumn<Standing>("standing");

    // Against a target of 20 with a tolerance of 5.
    const auto within = Standing::Within;
    const auto over = Standing::Over;
    const auto under = Standing::Under;
    // Keeping name, kind, total and expected standing in one struct per row lets the loop add
    // every row the same way.
    const struct
    {
        const char *name;
        TargetKind kind;
        double total;
        Standing standing;
    } rows[] = {
        {"at most: on target", TargetKind::AtMost, 20.0, within},
        {"at most: over by less than shown", TargetKind::AtMost, 20.04, within},
        {"at most: just over", TargetKind::AtMost, 20.1, over},
        {"at most: nothing at all", TargetKind::AtMost, 0.0, within},
        {"about: the upper edge", TargetKind::About, 25.0, within},
        {"about: just over", TargetKind::About, 25.1, over},
        {"about: the lower edge", TargetKind::About, 15.0, within},
        {"about: just under", TargetKind::About, 14.9, under},
        {"at least: on target", TargetKind::AtLeast, 20.0, within},
        {"at least: under by less than shown", TargetKind::AtLeast, 19.96, within},
        {"at least: just under", TargetKind::AtLeast, 19.9, under},
        {"at least: far over", TargetKind::AtLeast, 500.0, within},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.kind << row.total << row.standing;
}

void TestTargetPlan::figureStanding()
{
    QFETCH(TargetKind, kind);
    QFETCH(double, total);
    QFETCH(Standing, standing);
    // The leading :: reaches the free function, which the slot's own name would otherwise hide.
    QCOMPARE(::figureStanding(total, 20.0, kind, 5.0), standing);
}

// standingOf gives the day's standing and text against the kinds, while carbWithin judges the
// carbohydrate figure alone; the carbIn column holds the latter.
void TestTargetPlan::dayStanding_data()
{
    QTest::addColumn<KeptDay>("day");
    QTest::addColumn<TargetKinds>("kinds");
    QTest::addColumn<Standing>("standing");
    QTest::addColumn<bool>("carbIn");
    QTest::addColumn<QString>("text");

    const TargetKinds lowCarb; // at most, about
    const TargetKinds atLeastProtein{TargetKind::AtMost, TargetKind::AtLeast};
    // 3 g against an at-most target of 20 is within, and protein eaten at its target is within
    // too.
    QTest::newRow("at most: far under is within")
        << keptDay(march(2), "20", "80", "3", "80") << lowCarb << Standing::Within << true
        << "within the targets";
    // With About for carbohydrate, the same 3 g counts as under: 20 - 3 = 17.0 g.
    QTest::newRow("about both: the same day is under")
        << keptDay(march(2), "20", "80", "3", "80") << AboutBoth << Standing::Under << false
        << "under: carbohydrate 17.0 g under target, protein on target";
    QTest::newRow("at most: over by a tenth")
        << keptDay(march(2), "20", "80", "20.1", "80") << lowCarb << Standing::Over << false
        << "over: carbohydrate 0.1 g over target, protein on target";
    QTest::newRow("at least: protein far over is within")
        << keptDay(march(2), "20", "80", "20", "150") << atLeastProtein << Standing::Within << true
        << "within the targets";
    // The text reports carbohydrate's 10.0 g gap even though at most makes it within; it is the
    // protein 0.1 g short of an at-least target that makes the day under.
    QTest::newRow("at least: protein a tenth under")
        << keptDay(march(2), "20", "80", "10", "79.9") << atLeastProtein << Standing::Under << true
        << "under: carbohydrate 10.0 g under target, protein 0.1 g under target";
    // Over weighs more than under, as it does between two "about" targets.
    QTest::newRow("carbohydrate over, protein under")
        << keptDay(march(2), "20", "80", "21", "50") << atLeastProtein << Standing::Over << false
        << "over: carbohydrate 1.0 g over target, protein 30.0 g under target";
}

void TestTargetPlan::dayStanding()
{
    QFETCH(KeptDay, day);
    QFETCH(TargetKinds, kinds);
    QFETCH(Standing, standing);
    QFETCH(bool, carbIn);
    QFETCH(QString, text);
    // Over outranks under here: 21 g against at most 20 is over while protein is 30 g short, and
    // the day is over.
    const DayStanding result = standingOf(day, kinds);
    QCOMPARE(result.standing, standing);
    QCOMPARE(result.text, text);
    QCOMPARE(carbWithin(figuresOf(day), kinds.carb), carbIn);
}

// The figures list holds eaten carbohydrate and protein, then the week's budgets, then the summed
// targets of the kept days alone.
void TestTargetPlan::weekBudget_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("keptDays");
    QTest::addColumn<QList<double>>("figures"); // carb, prot, their budgets, the kept days'

    // Monday kept as planned, Tuesday kept with targets of its own: 30/90
    // in place of the rest day's 20/80.
    QTest::newRow("a week from Monday") << march(4) << int(Qt::Monday) << march(2) << 2
                                        << QList<double>{45 + 25,
                                                         100 + 70,
                                                         50 + 30 + 50 + 20 + 50 + 20 + 20,
                                                         110 + 90 + 110 + 80 + 110 + 80 + 80,
                                                         50 + 30,
                                                         110 + 90};
    // From Sunday, 1 March: a day before the weekdays were given, standing.
    QTest::newRow("a week from Sunday")
        << march(4) << int(Qt::Sunday) << march(1) << 2
        << QList<double>{
               70, 170, 20 + 50 + 30 + 50 + 20 + 50 + 20, 80 + 110 + 90 + 110 + 80 + 110 + 80,
               80, 200};
    // 11 March is a Wednesday, so the week runs 9 to 15 March: 50+20+50+20+50+20+20 = 230
    // carbohydrate and 110+80+110+80+110+80+80 = 650 protein.
    QTest::newRow("a week with nothing kept")
        << march(11) << int(Qt::Monday) << march(9) << 0 << QList<double>{0, 0, 230, 650, 0, 0};
}

void TestTargetPlan::weekBudget()
{
    QFETCH(QDate, day);
    QFETCH(int, firstDay);
    QFETCH(QDate, first);
    QFETCH(int, keptDays);
    QFETCH(QList<double>, figures);

    // Monday is kept at the training set's 50/110; Tuesday is kept at 30/90 in place of the rest
    // day's 20/80.
    KeptDays days;
    days.insert(march(2), keptDay(march(2), "50", "110", "45", "100"));
    days.insert(march(3), keptDay(march(3), "30", "90", "25", "70"));
    const WeekBudget budget =
        ::weekBudget(weekdayPlan(), days, day, Qt::DayOfWeek(firstDay), Standing20_80);
    QCOMPARE(budget.first, first);
    QCOMPARE(budget.keptDays, keptDays);
    // The six sums are gathered into one list in the column's order so a single comparison shows
    // every value on failure.
    const QList<double> got{budget.carb,       budget.prot,           budget.carbBudget,
                            budget.protBudget, budget.carbKeptBudget, budget.protKeptBudget};
    QCOMPARE(got, figures);
}

// Each row pairs a WeekBudget with the line the week's text should read, one decimal per figure.
void TestTargetPlan::weekBudgetText_data()
{
    QTest::addColumn<WeekBudget>("budget");
    QTest::addColumn<QString>("text");

    const auto budget = [](double carb, double carbBudget, double prot, double protBudget) {
        WeekBudget week;
        week.first = march(2);
        week.carb = carb;
        week.carbBudget = carbBudget;
        week.prot = prot;
        week.protBudget = protBudget;
        // The kept days' own targets are never the week's budget.
        week.carbKeptBudget = 1.0;
        week.protKeptBudget = 2.0;
        return week;
    };
    QTest::newRow("seven days of 20 g")
        << budget(118, 140, 610, 600)
        << "This week: 118.0 g of 140.0 g carbohydrate, 610.0 g of 600.0 g protein";
    QTest::newRow("nothing kept yet")
        << budget(0, 230, 0, 650)
        << "This week: 0.0 g of 230.0 g carbohydrate, 0.0 g of 650.0 g "
           "protein";
    // Figures as the week's table writes them: one decimal, a decimal point.
    QTest::newRow("sums of amounts with decimals")
        << budget(43.04, 142.5, 199.46, 622.26)
        << "This week: 43.0 g of 142.5 g carbohydrate, 199.5 g of 622.3 g protein";
    // A default WeekBudget, whose first date was never set, gives an empty text.
    QTest::newRow("no week") << WeekBudget() << "";

    KeptDays days;
    days.insert(march(2), keptDay(march(2), "50", "110", "45", "100"));
    days.insert(march(3), keptDay(march(3), "30", "90", "25.5", "70"));
    // Here carbohydrate is 45 + 25.5 = 70.5 of 50+30+50+20+50+20+20 = 240, and protein 170 of 660,
    // the kept Tuesday counting at its own 30/90.
    QTest::newRow("the weekdays' sets and a day's own targets")
        << ::weekBudget(weekdayPlan(), days, march(4), Qt::Monday, Standing20_80)
        << "This week: 70.5 g of 240.0 g carbohydrate, 170.0 g of 660.0 g protein";
}

void TestTargetPlan::weekBudgetText()
{
    QFETCH(WeekBudget, budget);
    QFETCH(QString, text);
    QCOMPARE(::weekBudgetText(budget), text);
}

// Each row names a locale and the weekday its week starts on, such as Saturday for Egyptian
// Arabic.
void TestTargetPlan::weekdaysInLocaleOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("first");
    QTest::newRow("English (US)") << "en_US" << int(Qt::Sunday);
    QTest::newRow("German") << "de_DE" << int(Qt::Monday);
    QTest::newRow("English (UK)") << "en_GB" << int(Qt::Monday);
    QTest::newRow("Arabic (Egypt)") << "ar_EG" << int(Qt::Saturday);
}

void TestTargetPlan::weekdaysInLocaleOrder()
{
    QFETCH(QString, locale);
    QFETCH(int, first);
    const std::array<Qt::DayOfWeek, 7> days = weekdaysInOrder(QLocale(locale));
    // Each weekday once, from the first day on in the order of the week.
    for (int d = 0; d < 7; ++d)
        QCOMPARE(int(days[size_t(d)]), (first - 1 + d) % 7 + 1);
}

// The model code needs no widgets, so the test runs under a GUI-less application.
QTEST_GUILESS_MAIN(TestTargetPlan)
#include "tst_targetplan.moc"
