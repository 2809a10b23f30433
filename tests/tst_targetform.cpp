// What the Targets window holds: the plan as the day shown sees it, the
// user's changes to it, what keeps them from the plan, and the plan's changes
// they become, shown as the targets file writes them.

#include "TestFiles.h"
#include "model/day/TargetFile.h"
#include "model/day/TargetForm.h"

#include <QTest>

namespace {

// Tuesday, 15 December 2026, the day shown.
const QDate Shown(2026, 12, 15);
const DayTargets Standing{QStringLiteral("20"), QStringLiteral("80")};

// A targets file from lines whose fields are parted by "|".
QByteArray planText(const QStringList &lines)
{
    QByteArray text = "Plendrix targets 1\n";
    for (const QString &line : lines)
        text += QString(line).replace(u'|', u'\t').toUtf8() + '\n';
    return text;
}

TargetPlan planOf(const QByteArray &text)
{
    QString reason;
    const std::optional<TargetPlan> plan =
        readBytes(text, [&](QIODevice &device) { return readTargetPlan(device, -1, &reason); });
    if (!plan)
        qWarning("%s", qPrintable(reason));
    return plan.value_or(TargetPlan());
}

const QStringList RestAndTraining{
    "From|2026-12-01",
    "Standing|at most|about",
    "Set|Rest day|at most|20|about|80",
    "Set|Training day|at most|40|about|100",
    "Weekdays|Rest day|Training day|Rest day|Training day|Rest day|Rest day|Rest day",
};

// RestAndTraining with every line after its first as changed from the day
// shown on.
QStringList fromShown(const QStringList &changed)
{
    return RestAndTraining + QStringList{"From|2026-12-15"} + changed;
}

// The same, the change being RestAndTraining's week with each text replaced
// by the next, in turn.
QStringList fromShown(const QList<std::pair<QString, QString>> &replacements)
{
    QStringList week = RestAndTraining.mid(1);
    for (const auto &[from, to] : replacements)
        week.replaceInStrings(from, to);
    return fromShown(week);
}
using Replacements = QList<std::pair<QString, QString>>;

TargetKind kindOf(const QString &word)
{
    return word == u"most"    ? TargetKind::AtMost
           : word == u"least" ? TargetKind::AtLeast
                              : TargetKind::About;
}

// Works the form as the window does, one step a string.
void work(TargetForm &form, const QStringList &steps)
{
    TargetForm::Choices &c = form.choices();
    for (const QString &step : steps) {
        const QStringList w = step.split(u' ');
        const auto set = [&]() -> TargetSet & { return c.sets[w[1].toInt()].set; };
        const QString rest = w.mid(2).join(u' ');
        if (w[0] == u"weekdays") {
            c.byWeekday = true;
        } else if (w[0] == u"same") {
            c.byWeekday = false;
        } else if (w[0] == u"add") {
            form.addSet();
        } else if (w[0] == u"remove") {
            form.removeSet(w[1].toInt());
        } else if (w[0] == u"name") {
            set().name = rest;
        } else if (w[0] == u"carb") {
            set().figures.carb = rest;
        } else if (w[0] == u"prot") {
            set().figures.prot = rest;
        } else if (w[0] == u"carbKind") {
            set().kinds.carb = kindOf(w[2]);
        } else if (w[0] == u"day") {
            // "day 2 1": Tuesday follows set 1; -1 for the standing targets.
            c.weekdays[size_t(w[1].toInt() - 1)] = w[2].toInt();
        } else if (w[0] == u"standing") {
            c.standingKinds = {kindOf(w[1]), kindOf(w[2])};
        } else if (w[0] == u"shown") {
            c.dayShown = w[1] == u"planned" ? TargetForm::DayShown::AsPlanned
                         : w[1] == u"set"   ? TargetForm::DayShown::Set
                                            : TargetForm::DayShown::OwnFigures;
            c.daySet = w[1] == u"set" ? w[2].toInt() : TargetForm::NoSet;
            if (w[1] == u"own")
                c.ownFigures = {w[2], w[3]};
        } else {
            QFAIL(qPrintable("no such step: " + step));
        }
    }
}

} // namespace

class TestTargetForm : public QObject
{
    Q_OBJECT
private slots:
    void targetAmounts_data();
    void targetAmounts();
    void formShowsThePlanOfTheDay();
    void changesBecomeThePlans_data();
    void changesBecomeThePlans();
    void problemsKeepThePlan_data();
    void problemsKeepThePlan();
};

void TestTargetForm::targetAmounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("amount");
    QTest::newRow("whole") << "20" << true;
    QTest::newRow("decimal point") << "12.5" << true;
    QTest::newRow("comma between digits") << "2,5" << true;
    QTest::newRow("spaces around") << " 40 " << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("exponent") << "1e2" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a word") << "lots" << false;
    QTest::newRow("a unit after it") << "20g" << false;
    QTest::newRow("negative") << "-5" << false;
    QTest::newRow("negative zero") << "-0" << false;
    QTest::newRow("beyond an amount") << "1e60" << false;
    QTest::newRow("a point alone") << "." << false;
}

void TestTargetForm::targetAmounts()
{
    QFETCH(QString, text);
    QTEST(isTargetAmount(text), "amount");
}

void TestTargetForm::formShowsThePlanOfTheDay()
{
    // Tuesday follows training, and the day shown is a copy of the rest day.
    const TargetPlan plan = planOf(
        planText(RestAndTraining + QStringList{"Date|2026-12-15|Rest day|at most|20|about|80"}));
    const TargetForm form(plan, Shown, Standing);
    const TargetForm::Choices &c = form.choices();
    QVERIFY(c.byWeekday);
    QCOMPARE(c.sets.size(), 2);
    QCOMPARE(c.sets[1].planned, QStringLiteral("Training day"));
    QCOMPARE(c.weekdays, (std::array<int, 7>{0, 1, 0, 1, 0, 0, 0}));
    QCOMPARE(c.dayShown, TargetForm::DayShown::Set);
    QCOMPARE(c.daySet, 0);
    QVERIFY(!form.isChanged());
    const std::optional<TargetPlan> applied = form.applied(plan, nullptr);
    QVERIFY(applied);
    QCOMPARE(*applied, plan);

    // Before the plan's first change: the same every day, no sets, and the
    // standing figures for a day of its own.
    const TargetForm before(plan, QDate(2026, 11, 30), Standing);
    QVERIFY(!before.choices().byWeekday);
    QVERIFY(before.choices().sets.isEmpty());
    QCOMPARE(before.choices().ownFigures, Standing);
    QCOMPARE(before.choices().dayShown, TargetForm::DayShown::AsPlanned);
}

void TestTargetForm::changesBecomeThePlans_data()
{
    QTest::addColumn<QStringList>("plan");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("after"); // "=" alone: the plan as it was

    const QStringList same{"="};
    QTest::newRow("nothing changed") << RestAndTraining << QStringList() << same;
    QTest::newRow("a change undone")
        << RestAndTraining << QStringList{"carb 0 25", "carb 0 20", "day 7 1", "day 7 0"} << same;
    QTest::newRow("first sets for the weekdays")
        << QStringList() << QStringList{"weekdays",
                                        "add",
                                        "name 0 Rest day",
                                        "add",
                                        "name 1 Training day",
                                        "carb 1 40",
                                        "prot 1 100",
                                        "day 1 0",
                                        "day 2 1",
                                        "day 3 0",
                                        "day 4 1",
                                        "day 5 0",
                                        "day 6 0",
                                        "day 7 0"}
        << QStringList{"From|2026-12-15", "Standing|at most|about",
                       "Set|Rest day|at most|20|about|80", "Set|Training day|at most|40|about|100",
                       "Weekdays|Rest day|Training day|Rest day|Training day|Rest day|Rest "
                       "day|Rest day"};
    QTest::newRow("a new set is named apart and starts from the standing targets")
        << QStringList() << QStringList{"add", "add", "name 0 Set 3", "add"}
        << QStringList{"From|2026-12-15", "Standing|at most|about", "Set|Set 3|at most|20|about|80",
                       "Set|Set 2|at most|20|about|80", "Set|Set 1|at most|20|about|80"};
    QTest::newRow("a comma typed as the decimal point, spaces around a name")
        << RestAndTraining << QStringList{"carb 1 42,5", "name 1  Training day "}
        << fromShown(Replacements{{"Training day|at most|40", "Training day|at most|42.5"}});
    QTest::newRow("a set renamed takes its weekdays along")
        << RestAndTraining << QStringList{"name 1 Workout"}
        << fromShown(Replacements{{"Training day", "Workout"}});
    QTest::newRow("two sets swap their names")
        << RestAndTraining << QStringList{"name 0 Training day", "name 1 Rest day"}
        << fromShown(Replacements{
               {"Rest day", "Swap"}, {"Training day", "Rest day"}, {"Swap", "Training day"}});
    QTest::newRow("a set removed: its weekdays follow the standing targets")
        << RestAndTraining << QStringList{"remove 0"}
        << fromShown({"Standing|at most|about", "Set|Training day|at most|40|about|100",
                      "Weekdays||Training day||Training day|||"});
    QTest::newRow("a set's kind") << RestAndTraining << QStringList{"carbKind 1 least"}
                                  << fromShown(Replacements{
                                         {"Training day|at most", "Training day|at least"}});
    QTest::newRow("back to the same every day")
        << RestAndTraining << QStringList{"same"}
        << fromShown({"Standing|at most|about", "Set|Rest day|at most|20|about|80",
                      "Set|Training day|at most|40|about|100"});
    QTest::newRow("the standing kinds")
        << QStringList() << QStringList{"standing about least"}
        << QStringList{"From|2026-12-15", "Standing|about|at least"};
    QTest::newRow("the day shown with figures of its own")
        << RestAndTraining << QStringList{"shown own 100 80"}
        << RestAndTraining + QStringList{"Date|2026-12-15||at most|100|about|80"};
    QTest::newRow("the day shown following a set of its own")
        << RestAndTraining << QStringList{"shown set 0"}
        << RestAndTraining + QStringList{"Date|2026-12-15|Rest day|at most|20|about|80"};
    QTest::newRow("the day shown back as planned")
        << RestAndTraining + QStringList{"Date|2026-12-15||about|100|about|80"}
        << QStringList{"shown planned"} << RestAndTraining;
    QTest::newRow("a set changed takes the day's copy of it along")
        << RestAndTraining + QStringList{"Date|2026-12-15|Rest day|at most|20|about|80"}
        << QStringList{"carb 0 22"}
        << fromShown(Replacements{{"Rest day|at most|20", "Rest day|at most|22"}}) +
               QStringList{"Date|2026-12-15|Rest day|at most|22|about|80"};
    QTest::newRow("the set the day follows removed: the day keeps its figures")
        << RestAndTraining + QStringList{"Date|2026-12-15|Training day|at most|40|about|100"}
        << QStringList{"remove 1"}
        << fromShown({"Standing|at most|about", "Set|Rest day|at most|20|about|80",
                      "Weekdays|Rest day||Rest day||Rest day|Rest day|Rest day"}) +
               QStringList{"Date|2026-12-15||at most|40|about|100"};
    // A figure changed leaves the weekdays of a change planned for later as
    // they were.
    const QStringList later =
        RestAndTraining +
        QStringList{
            "From|2027-01-04", "Standing|at most|about", "Set|Rest day|at most|20|about|80",
            "Set|Training day|at most|40|about|100",
            "Weekdays|Training day|Training day|Training day|Rest day|Rest day|Rest day|Rest day"};
    QTest::newRow("a later change keeps its weekdays")
        << later << QStringList{"prot 0 90"}
        << fromShown(
               Replacements{{"Rest day|at most|20|about|80", "Rest day|at most|20|about|90"}}) +
               later.mid(5).replaceInStrings("Rest day|at most|20|about|80",
                                             "Rest day|at most|20|about|90");
}

void TestTargetForm::changesBecomeThePlans()
{
    QFETCH(QStringList, plan);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, after);
    const TargetPlan before = plan.isEmpty() ? TargetPlan() : planOf(planText(plan));
    TargetForm form(before, Shown, Standing);
    work(form, steps);
    QString problem;
    const std::optional<TargetPlan> applied = form.applied(before, &problem);
    QVERIFY2(applied, qPrintable(problem));
    if (after == QStringList{"="}) {
        QCOMPARE(*applied, before);
        return;
    }
    QCOMPARE(QString::fromUtf8(targetPlanBytes(*applied)), QString::fromUtf8(planText(after)));
}

void TestTargetForm::problemsKeepThePlan_data()
{
    QTest::addColumn<QStringList>("plan");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("problem");

    QTest::newRow("a set without a name")
        << RestAndTraining << QStringList{"name 1  "} << "Sorry, every set needs a name.";
    QTest::newRow("two sets of one name, letter case aside")
        << RestAndTraining << QStringList{"add", "name 2 REST DAY"}
        << "Sorry, two sets are named \"REST DAY\": each set needs a name of its own.";
    QTest::newRow("a figure that is no number")
        << RestAndTraining << QStringList{"prot 1 lots"}
        << "Sorry, the protein of \"Training day\" must be a number of 0 or more, not \"lots\".";
    QTest::newRow("a figure below nothing")
        << RestAndTraining << QStringList{"carb 0 -5"}
        << "Sorry, the carbohydrate of \"Rest day\" must be a number of 0 or more, not \"-5\".";
    QTest::newRow("the day's own figure left empty")
        << RestAndTraining << QStringList{"shown own 100 "}
        << "Sorry, the protein of the day's own targets must be a number of 0 or more, not \"\".";
    QTest::newRow("a name a later change holds already")
        << RestAndTraining + QStringList{"From|2027-01-04", "Standing|at most|about",
                                         "Set|Refeed|about|100|about|80"}
        << QStringList{"add", "name 2 refeed"}
        << "Sorry, the targets planned from 2027-01-04 on have a set named \"refeed\" already: "
           "give this set another name.";
}

void TestTargetForm::problemsKeepThePlan()
{
    QFETCH(QStringList, plan);
    QFETCH(QStringList, steps);
    const TargetPlan before = planOf(planText(plan));
    TargetForm form(before, Shown, Standing);
    work(form, steps);
    QString problem;
    QVERIFY(!form.applied(before, &problem));
    QTEST(problem, "problem");
}

QTEST_GUILESS_MAIN(TestTargetForm)
#include "tst_targetform.moc"
