#include "PlanBruteForce.h"
#include "model/ranking/PlanRanking.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

// Planning all six meals of an empty day against targets 20 and 80, on lists
// of one-decimal amounts (many plans share a score, as on real lists), with
// the ranking's own time beside that of trying every combination. Times are
// processor time on one core; memory is the process's peak so far. The last
// lines have amounts to three decimals, where the search falls back to
// splitting the meals in halves: first with targets some plans still meet
// exactly, then with targets off the amounts' thousandths, which none meets.
namespace {

// Processor time of this thread, so that other work on the machine does not
// count, in milliseconds.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The most memory the process has held so far, in megabytes.
double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

PlanQuery sixOpenMeals(int dishes, quint32 seed, int decimals = 1, double carbTarget = 20.0)
{
    const int scale = decimals == 1 ? 10 : 1000;
    QRandomGenerator random(seed);
    PlanQuery query;
    query.carbOver = -carbTarget;
    query.protOver = -80.0;
    query.open.fill(true);
    for (auto &meal : query.dishes) {
        for (int k = 0; k < dishes; ++k)
            meal.append({QString::number(k + 1), float(random.bounded(12 * scale)) / float(scale),
                         float(random.bounded(40 * scale)) / float(scale)});
    }
    return query;
}

// Median of `runs` timings, in milliseconds.
double timeRanking(const PlanQuery &query, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuMs();
        const QList<RankedPlan> plans = rankPlans(query);
        times.push_back(cpuMs() - start);
        if (plans.size() != query.count)
            std::fprintf(stderr, "unexpected plan count %lld\n", qlonglong(plans.size()));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One ranking of `query` with the default limits: processor time, and
// whether the work budget cut it short.
double timeOnce(const PlanQuery &query, bool &exact)
{
    RankingControl control;
    const double start = cpuMs();
    const QList<RankedPlan> plans = rankPlans(query, PlanSearchLimits{}, &control);
    const double ms = cpuMs() - start;
    exact = control.exact;
    if (plans.size() != query.count)
        std::fprintf(stderr, "unexpected plan count %lld\n", qlonglong(plans.size()));
    return ms;
}

void report(const QByteArray &name, const PlanQuery &query, double &worst)
{
    bool exact = true;
    const double ms = timeOnce(query, exact);
    worst = std::max(worst, ms);
    std::printf("%-40s %10.3f ms%s\n", name.constData(), ms, exact ? "" : " (budget: not exact)");
}

// Lists found hard before: a carbohydrate target of 0, one far-out amount that
// stretches the search's grid, a far-out target, dishes whose carbohydrate
// equals their protein (every plan between the targets ties), and random
// one-decimal lists. The worst of each size comes last.
void hardLists(int dishes, int randomLists)
{
    const QByteArray size = QByteArray::number(dishes);
    double worst = 0.0;
    {
        PlanQuery query = sixOpenMeals(dishes, 7, 1, 0.0);
        report("6 x " + size + ", targets 0 and 80", query, worst);
    }
    for (const float carb : {9999.0f, 99999.0f}) {
        PlanQuery query = sixOpenMeals(dishes, 8);
        query.dishes[4][dishes / 2].Carb = carb;
        report("6 x " + size + ", one dinner " + QByteArray::number(carb) + " g", query, worst);
    }
    {
        PlanQuery query = sixOpenMeals(dishes, 9, 1, 1000000.0);
        report("6 x " + size + ", target 1,000,000", query, worst);
    }
    {
        PlanQuery query = sixOpenMeals(dishes, 10);
        for (auto &meal : query.dishes) {
            for (FoodItem &dish : meal)
                dish.Prot = dish.Carb;
        }
        report("6 x " + size + ", carbohydrate = protein", query, worst);
    }
    // No plan meets these targets, so nothing ends the search early: on
    // 6 x 1,000 the work budget does.
    report("6 x " + size + ", target off thousandths", sixOpenMeals(dishes, 300, 3, 20.0005),
           worst);
    double randomWorst = 0.0;
    for (int i = 0; i < randomLists; ++i) {
        bool exact = true;
        randomWorst =
            std::max(randomWorst, timeOnce(sixOpenMeals(dishes, quint32(100 + i)), exact));
        if (!exact)
            std::printf("%-40s random list %d ended by the budget\n", "", i);
    }
    worst = std::max(worst, randomWorst);
    std::printf(
        "%-40s %10.3f ms\n",
        ("6 x " + size + ", worst of " + QByteArray::number(randomLists) + " random").constData(),
        randomWorst);
    std::printf("%-40s %10.3f ms\n", ("6 x " + size + ", worst of all above").constData(), worst);
    std::printf("%-40s %10.1f MB peak\n", "", peakMb());
}

} // namespace

int main()
{
    // Figures show as they come, also when the output goes to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const PlanQuery twenty = sixOpenMeals(20, 1);
    const double start = cpuMs();
    const QList<RankedPlan> tried = rankPlansByTrial(twenty);
    const double trialMs = cpuMs() - start;
    const double rankMs = timeRanking(twenty, 21);
    const bool same = [&] {
        const QList<RankedPlan> ranked = rankPlans(twenty);
        for (qsizetype i = 0; i < ranked.size(); ++i) {
            if (i >= tried.size() || ranked[i].positions != tried[i].positions ||
                ranked[i].score != tried[i].score)
                return false;
        }
        return ranked.size() == tried.size();
    }();
    std::printf("%-40s %10.3f ms\n", "day plan 6 x 20, every combination", trialMs);
    std::printf("%-40s %10.3f ms\n", "day plan 6 x 20", rankMs);
    std::printf("%-40s %10.0f x (same %d plans: %s)\n", "day plan 6 x 20, speed-up",
                trialMs / rankMs, int(tried.size()), same ? "yes" : "NO");
    std::printf("%-40s %10.1f MB peak\n", "", peakMb());
    for (const auto &[dishes, runs] : {std::pair{60, 21}, std::pair{300, 3}}) {
        const QByteArray name = QByteArray("day plan 6 x ") + QByteArray::number(dishes);
        std::printf("%-40s %10.3f ms\n", name.constData(),
                    timeRanking(sixOpenMeals(dishes, quint32(dishes)), runs));
        std::printf("%-40s %10.1f MB peak\n", "", peakMb());
    }
    std::printf("%-40s %10.3f ms\n", "day plan 6 x 300, three decimals",
                timeRanking(sixOpenMeals(300, 300, 3), 1));
    std::printf("%-40s %10.1f MB peak\n", "", peakMb());
    std::printf("%-40s %10.3f ms\n", "day plan 6 x 300, target off thousandths",
                timeRanking(sixOpenMeals(300, 300, 3, 20.0005), 1));
    std::printf("%-40s %10.1f MB peak\n", "", peakMb());
    hardLists(300, 30);
    hardLists(1000, 10);
    return same ? 0 : 1;
}
