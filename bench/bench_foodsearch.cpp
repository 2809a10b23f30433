#include "model/food/FoodTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

// The food table's search as the window runs it: at every keystroke of a few
// everyday queries typed letter by letter, the best 200 of the whole table.
// Beside it, in the same run and taking turns with it, a plain scan of the
// same names for every typed word anywhere in them (letter case ignored, no
// ranking): what a search without the table's index would cost at least.
// And the time to read the shipped table, which the window pays once.
//
// Each figure is given in wall time, which on a machine busy with other work
// includes the times this thread waited for a processor, and in processor
// time of this thread, which does not.
namespace {

constexpr int Rounds = 15;
constexpr int Shown = 200;

const char *const Queries[] = {
    "almonds",         "egg raw",         "chicken breast roasted",
    "cheddar cheese",  "spinach",         "yogurt greek plain",
    "broccoli cooked", "salmon atlantic", "butter salted",
    "avocado",         "ground beef 80",  "coconut milk",
};

struct Figures
{
    double median = 0.0;
    double worst = 0.0;
};

Figures figuresOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

// Foods whose name holds every typed word anywhere.
int plainScan(const QStringList &names, const QString &typed)
{
    const QStringList words = typed.split(u' ', Qt::SkipEmptyParts);
    int found = 0;
    for (const QString &name : names) {
        bool all = !words.isEmpty();
        for (const QString &word : words) {
            if (!name.contains(word, Qt::CaseInsensitive)) {
                all = false;
                break;
            }
        }
        found += all ? 1 : 0;
    }
    return found;
}

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Wall and processor time of one piece of work.
struct Stopwatch
{
    std::vector<double> wall;
    std::vector<double> cpu;

    template <typename Work> void time(Work work)
    {
        QElapsedTimer timer;
        const double cpuStart = cpuMs();
        timer.start();
        work();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuMs() - cpuStart);
    }

    void print(const char *what) const
    {
        const Figures w = figuresOf(wall);
        const Figures c = figuresOf(cpu);
        std::printf("%-40s %8.3f %8.3f %8.3f %8.3f\n", what, w.median, w.worst, c.median, c.worst);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString path = FoodTable::installedPath();

    Stopwatch loads;
    std::optional<FoodTable> table;
    for (int round = 0; round < Rounds; ++round) {
        QString reason;
        loads.time([&] { table = FoodTable::load(path, &reason); });
        if (!table) {
            std::fprintf(stderr, "the food table can't be read: %s\n", qPrintable(reason));
            return 1;
        }
    }
    QStringList names;
    for (int f = 0; f < table->size(); ++f)
        names.append(table->food(f).name);

    Stopwatch searches;
    Stopwatch scans;
    qsizetype keystrokes = 0;
    qsizetype kept = 0; // so that no work is left out as unused
    for (int round = 0; round < Rounds; ++round) {
        for (const char *query : Queries) {
            const QString text = QString::fromLatin1(query);
            for (qsizetype typed = 1; typed <= text.size(); ++typed) {
                const QString prefix = text.first(typed);
                searches.time([&] { kept += table->search(prefix, Shown).size(); });
                scans.time([&] { kept += plainScan(names, prefix); });
                if (round == 0)
                    ++keystrokes;
            }
        }
    }

    std::printf("food table: %d foods, %lld keystrokes of %zu queries, %d rounds (%lld)\n",
                table->size(), static_cast<long long>(keystrokes), std::size(Queries), Rounds,
                static_cast<long long>(kept));
    std::printf("%-40s %17s %17s\n", "milliseconds", "wall", "processor");
    std::printf("%-40s %8s %8s %8s %8s\n", "", "median", "worst", "median", "worst");
    loads.print("read the table (once, at first open)");
    searches.print("search a keystroke, best 200 ranked");
    scans.print("plain substring scan of the names");
    return 0;
}
