#include "TestFiles.h"
#include "days/TrendChart.h"
#include "days/frmDays.h"
#include "model/day/CurrentDay.h"
#include "model/day/Diary.h"
#include "model/day/DiaryReport.h"
#include "model/files/DataFolder.h"
#include "model/files/NumberText.h"
#include "model/list/CurrentList.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

// Opening the Days window over ten years of kept days (3,650 files), against
// reading the same files' bytes alone, measured side by side in one run: the
// rounds take turns, so a machine busy with other work slows every part
// alike. Each figure is the median of the rounds, in processor time of this
// thread (file reads from the page cache included) and in wall time.
namespace {

constexpr int KeptDayCount = 3650;
constexpr int Rounds = 15;
const QDate NewestDay(2026, 12, 14);

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Ten years of days as a dieter keeps them: most meals chosen from a few
// dozen dishes with everyday names, a snack or the side dish often left out,
// the targets changed now and then.
void keepTenYears(const QString &folder)
{
    static const char *const Names[MealCount][6] = {
        {"Bacon and eggs", "Spinach omelette with feta", "Greek yoghurt with walnuts",
         "Smoked salmon on cucumber", "Scrambled eggs with chives", "Chia pudding"},
        {"Cheese cubes", "Almonds", "Celery with cream cheese", "Beef jerky", "Boiled egg",
         "Macadamia nuts"},
        {"Chicken salad", "Tuna niçoise without potatoes", "Cobb salad", "Zucchini noodles pesto",
         "Lettuce-wrapped burger", "Crème fraîche soup"},
        {"Pork rinds", "Olives", "Salami roll-ups", "Cottage cheese", "Pecans", "Dark chocolate"},
        {"Steak with butter", "Roast chicken thighs", "Salmon with dill sauce",
         "Lamb chops with rosemary", "Cauliflower cheese bake", "Pork belly with cabbage"},
        {"Green beans", "Broccoli with butter", "Side salad", "Asparagus", "Sauerkraut",
         "Mushrooms in garlic"},
    };
    QRandomGenerator random(20261214);
    QDir().mkpath(folder);
    for (int i = 0; i < KeptDayCount; ++i) {
        KeptDay day;
        day.date = NewestDay.addDays(-i);
        day.listFile = QStringLiteral("Varnholt New Diet Revolution.dat");
        day.carbTarget = i % 400 < 200 ? QStringLiteral("20") : QStringLiteral("30");
        day.protTarget = QStringLiteral("80");
        for (int m = 0; m < MealCount; ++m) {
            if ((m == MealSnack1 || m == MealSnack2 || m == MealSideDish) && random.bounded(3) == 0)
                continue;
            day.meals[size_t(m)] = {QString::fromUtf8(Names[m][random.bounded(6)]),
                                    numberText(float(random.bounded(80)) / 10.0f),
                                    numberText(float(random.bounded(400)) / 10.0f)};
        }
        writeAll(QDir(folder).filePath(keptDayFileName(day.date)), keptDayBytes(day));
    }
}

struct Part
{
    const char *name;
    std::function<void()> run;
    std::vector<double> cpu = {};
    std::vector<double> wall = {};
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    // The window is drawn off screen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const TempHome home;
    if (!myLib::setUpDataFolder(QStringLiteral("Plendrix")).isEmpty())
        return 2;
    const QString folder = diaryFolder();
    // Without a data folder the days would land in the working folder.
    if (folder.isEmpty())
        return 2;
    keepTenYears(folder);
    const Qt::DayOfWeek firstDay = QLocale().firstDayOfWeek();

    // What the parts leave behind, so that no work is optimised away and each
    // part is seen to have done it all.
    qsizetype bytesRead = 0;
    qsizetype daysRead = 0;
    QString summary;
    QString windowSummary;

    std::vector<Part> parts;
    // (a) The files' bytes alone: the folder listed, each file read whole.
    parts.push_back({"(a) the files' bytes alone", [&] {
                         const QDir dir(folder);
                         qsizetype bytes = 0;
                         for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
                             QFile file(dir.filePath(name));
                             if (file.open(QIODevice::ReadOnly))
                                 bytes += file.readAll().size();
                         }
                         bytesRead = bytes;
                     }});
    // (b) The model's part of opening the Days window: the diary read, the
    // 52-week trend and its words, the week of the last day.
    parts.push_back({"(b) diary, 52-week trend, week", [&] {
                         const DiaryContents diary = readDiary(folder);
                         const Trend trend = trendOf(diary.days, NewestDay, 52);
                         const WeekTable week = weekTable(diary.days, NewestDay, firstDay);
                         summary = trendSummary(trend) + QStringLiteral(" Last day: ") +
                                   week.cells[WeekStandingRow][0] + u'.';
                         daysRead = diary.days.size() + diary.skipped.size();
                     }});
    // Of (b), the files read into kept days, without the report.
    parts.push_back(
        {"    of which the diary read alone", [&] { daysRead = readDiary(folder).days.size(); }});
    // Of that, the kept days read from bytes already in memory: what is left
    // is the folder's listing and the files' opening.
    QList<std::pair<QDate, QByteArray>> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        files.append({keptDayFileDate(name), readAll(QDir(folder).filePath(name))});
    parts.push_back({"    of which the bytes read as days", [&] {
                         KeptDays days;
                         for (const auto &[date, bytes] : files) {
                             QBuffer buffer;
                             buffer.setData(bytes);
                             buffer.open(QIODevice::ReadOnly);
                             if (const auto day = readKeptDay(buffer, MaxKeptDayBytes, date))
                                 days.insert(date, *day);
                         }
                         daysRead = days.size();
                     }});
    // (c) The Days window itself, as File > Days... opens it over the same
    // folder: the diary read and shown in the calendar, the week and the
    // trend, then 52 weeks chosen and the whole window drawn.
    CurrentList list;
    CurrentDay day(list, NewestDay);
    parts.push_back({"(c) the Days window, 52 weeks, drawn", [&] {
                         frmDays *window = frmDays::instance(list, day, nullptr);
                         window->cbWeeks->setCurrentIndex(window->cbWeeks->findData(52));
                         const QPixmap drawn = window->grab();
                         daysRead = drawn.isNull() ? 0 : window->days().size();
                         windowSummary = window->chartTrend->accessibleDescription();
                         delete window;
                     }});

    // One round first, so that every part finds the files in the page cache.
    for (Part &part : parts)
        part.run();
    for (int round = 0; round < Rounds; ++round) {
        for (Part &part : parts) {
            QElapsedTimer wall;
            wall.start();
            const double cpu = cpuMs();
            part.run();
            part.cpu.push_back(cpuMs() - cpu);
            part.wall.push_back(double(wall.nsecsElapsed()) / 1e6);
        }
    }

    std::printf("%d kept days, %lld bytes; %lld days read by the diary\n", KeptDayCount,
                qlonglong(bytesRead), qlonglong(daysRead));
    std::printf("%-40s %12s %12s %15s\n", "", "processor", "wall", "each against (a)");
    const double baseCpu = median(parts.front().cpu);
    const double baseWall = median(parts.front().wall);
    for (const Part &part : parts) {
        const double cpu = median(part.cpu);
        const double wall = median(part.wall);
        std::printf("%-40s %9.3f ms %9.3f ms %5.2f x %5.2f x\n", part.name, cpu, wall,
                    cpu / baseCpu, wall / baseWall);
    }
    std::printf("%s\n", qPrintable(summary));
    std::printf("The window: %s\n", qPrintable(windowSummary));
    return daysRead == KeptDayCount ? 0 : 1;
}
