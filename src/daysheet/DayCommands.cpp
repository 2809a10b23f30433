#include "daysheet/DayCommands.h"

#include "daysheet/DayDialogs.h"
#include "daysheet/DaySheetPage.h"
#include "daysheet/SheetPdf.h"
#include "model/day/DayMatch.h"
#include "model/day/LastDayFile.h"
#include "model/files/DataFolder.h"
#include "model/files/ListFolder.h"
#include "model/files/SafeWrite.h"
#include "model/list/CurrentList.h"
#include "widgets/Messages.h"
#include "widgets/SaveDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace {

// A last-day file is a few hundred bytes; anything far larger is not one,
// and is not worth reading into memory to find that out.
constexpr qint64 MaxLastDayBytes = 64 * 1024;

} // namespace

void copyDay(const DayPlan &day)
{
    auto *data = new QMimeData;
    data->setText(dayPlanText(day));
    data->setHtml(dayPlanHtml(day));
    QApplication::clipboard()->setMimeData(data);
}

void printDay(const DayPlan &day, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer of its own Qt prints to a file; that file gets the
    // locale's paper, a real printer keeps its own.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setPageSize(localePageSize());
    printer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    printer.setDocName(QFileInfo(dayPlanFileName(day)).completeBaseName());
    if (!askPrinter(printer, parent))
        return;
    if (!paintDaySheet(printer, day))
        sorry(QStringLiteral("Sorry, I can't seem to print the day."), parent);
}

void saveDayAsPdf(const DayPlan &day, QWidget *parent)
{
    const QString folder = documentsFolder();
    const QString path = askPdfPath(QDir(folder).filePath(dayPlanFileName(day)), parent);
    if (path.isEmpty())
        return;
    saveSheetPdf(path, daySheetPdf(day, localePageSize()), QStringLiteral("the day"), parent);
}

std::optional<DayToReopen> dayToReopen(const CurrentList &list, QWidget *parent)
{
    const QString path = myLib::programFile(LastDayFileName);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        sorry(QStringLiteral("Sorry, there is no last day to reopen yet."), parent);
        return std::nullopt;
    }
    const QString damaged =
        QStringLiteral("Sorry, the file of the last day is damaged, so there is no day to reopen.");
    QFile file(path);
    QString reason;
    if (!openRegularFile(file, MaxLastDayBytes, &reason)) {
        const QFileInfo info(path);
        sorry(info.isFile() && info.size() > MaxLastDayBytes
                  ? damaged
                  : QStringLiteral("Sorry, I can't read the last day: ") + reason,
              parent);
        return std::nullopt;
    }
    const std::optional<LastDay> last = readLastDay(file, MaxLastDayBytes);
    if (!last) {
        sorry(damaged, parent);
        return std::nullopt;
    }
    const DishesFound found = findDishes(list, *last);
    DayToReopen day;
    day.rows = found.positions;
    if (!found.whole())
        day.shortfall = shortfallMessage(QStringLiteral("the last day"), last->listFile, found,
                                         list.dietfile(), QStringLiteral("reopen the day"));
    return day;
}

void keepLastDay(const LastDay &day, QWidget *parent)
{
    const QString path = myLib::programFile(LastDayFileName);
    if (path.isEmpty())
        return;
    const QByteArray bytes = lastDayBytes(day);
    // Only a regular file is compared: opening a FIFO would wait for a writer
    // forever. The save below refuses anything else with its reason.
    if (QFile old(path); openRegularFile(old, MaxLastDayBytes, nullptr) &&
                         old.size() == bytes.size() && old.readAll() == bytes)
        return;
    QString error;
    if (!saveFile(
            path, [&](QIODevice &device) { device.write(bytes); }, &error))
        sorry(QStringLiteral("Sorry, I can't seem to save the day for reopening it later: ") +
                  error,
              parent);
}
