#include "planner/frmMain.h"

#include "daysheet/DayDialogs.h"
#include "daysheet/DaySheetPage.h"
#include "model/DayPlan.h"
#include "model/LastDayFile.h"
#include "model/ListFolder.h"
#include "model/SafeWrite.h"
#include "widgets/Messages.h"
#include "widgets/myLib.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace {

// A last-day file is a few hundred bytes; anything far larger is not one,
// and is not worth reading into memory to find that out.
constexpr qint64 MaxLastDayBytes = 64 * 1024;

QAction *dayItem(QMenu *menu, QAction *before, const char *name, const QString &text,
                 const char *shortcut)
{
    auto *action = new QAction(text, menu);
    action->setObjectName(QLatin1StringView(name));
    action->setShortcut(QKeySequence(QLatin1StringView(shortcut), QKeySequence::PortableText));
    menu->insertAction(before, action);
    return action;
}

void separator(QMenu *menu, QAction *before, const char *name)
{
    menu->insertSeparator(before)->setObjectName(QLatin1StringView(name));
}

} // namespace

void frmMain::createDayCommands(QMenu *fileMenu, QAction *fileQuit, QMenu *editMenu)
{
    separator(fileMenu, fileQuit, "UntitledMenu2");
    connect(dayItem(fileMenu, fileQuit, "FileReopenLastDay", QStringLiteral("&Reopen Last Day"),
                    "Ctrl+Shift+R"),
            &QAction::triggered, this, &frmMain::FileReopenLastDay_Action);
    connect(dayItem(fileMenu, fileQuit, "FilePrintDay", QStringLiteral("&Print Day..."), "Ctrl+P"),
            &QAction::triggered, this, &frmMain::FilePrintDay_Action);
    connect(dayItem(fileMenu, fileQuit, "FileSaveDayasPDF", QStringLiteral("&Save Day as PDF..."),
                    "Ctrl+Shift+S"),
            &QAction::triggered, this, &frmMain::FileSaveDayasPDF_Action);
    separator(fileMenu, fileQuit, "UntitledMenu3");

    separator(editMenu, nullptr, "UntitledMenu4");
    connect(dayItem(editMenu, nullptr, "EditCopyDay", QStringLiteral("Copy &Day"), "Ctrl+Shift+C"),
            &QAction::triggered, this, &frmMain::EditCopyDay_Action);
}

DayPlan frmMain::currentDay() const
{
    DayPlan day;
    day.listName = chooserRowText(dietfile);
    if (day.listName.isEmpty())
        day.listName = dietfile;
    day.date = QDate::currentDate();
    for (int m = 0; m < MealCount; ++m) {
        DayMeal &shown = day.meals[size_t(m)];
        shown.meal = Meals[size_t(m)].initialRow0;
        const int row = pm(m)->currentIndex();
        if (row > 0)
            shown.dish = meal(m).at(row).Name;
        shown.carb = efC(mealRow(m))->text();
        shown.prot = efP(mealRow(m))->text();
    }
    day.total = {efC(TotalRow)->text(), efP(TotalRow)->text()};
    day.target = {efC(TargetRow)->text(), efP(TargetRow)->text()};
    day.overUnder = {efC(OverUnderRow)->text(), efP(OverUnderRow)->text()};
    return day;
}

bool frmMain::EditCopyDay_Action()
{
    const DayPlan day = currentDay();
    auto *data = new QMimeData;
    data->setText(dayPlanText(day));
    data->setHtml(dayPlanHtml(day));
    QApplication::clipboard()->setMimeData(data);
    return true;
}

bool frmMain::FilePrintDay_Action()
{
    const DayPlan day = currentDay();
    QPrinter printer(QPrinter::HighResolution);
    // Without a printer of its own Qt prints to a file; that file gets the
    // locale's paper, a real printer keeps its own.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setPageSize(localePageSize());
    printer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    printer.setDocName(QFileInfo(dayPlanFileName(day)).completeBaseName());
    if (!askPrinter(printer, this))
        return true;
    if (!paintDaySheet(printer, day))
        sorry(QStringLiteral("Sorry, I can't seem to print the day."), this);
    return true;
}

bool frmMain::FileSaveDayasPDF_Action()
{
    const DayPlan day = currentDay();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The file dialog refuses a name in a folder that is not there; a home
    // without a documents folder gets the file in the home folder itself.
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString path =
        withPdfSuffix(askPdfPath(QDir(folder).filePath(dayPlanFileName(day)), this));
    if (path.isEmpty())
        return true;
    const QByteArray pdf = daySheetPdf(day, localePageSize());
    QString error;
    if (!saveFile(
            path, [&](QIODevice &device) { device.write(pdf); }, &error))
        sorry(QStringLiteral("Sorry, I can't seem to save the day as PDF: ") + error, this);
    return true;
}

bool frmMain::FileReopenLastDay_Action()
{
    QFile file(myLib::dataFile(LastDayFileName));
    if (file.fileName().isEmpty() || !file.exists()) {
        sorry(QStringLiteral("Sorry, there is no last day to reopen yet."), this);
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        sorry(QStringLiteral("Sorry, I can't read the last day: ") + file.errorString(), this);
        return true;
    }
    const std::optional<LastDay> last =
        file.size() <= MaxLastDayBytes ? readLastDay(file) : std::nullopt;
    if (!last) {
        sorry(QStringLiteral("Sorry, the file of the last day is damaged, so there is no day to "
                             "reopen."),
              this);
        return true;
    }
    QStringList missing;
    for (int m = 0; m < MealCount; ++m) {
        const QString &name = last->dishes[size_t(m)];
        int row = 0;
        if (!name.isEmpty()) {
            const QList<FoodItem> dishes = dishesOf(m);
            const auto found =
                std::find_if(dishes.cbegin(), dishes.cend(),
                             [&](const FoodItem &dish) { return dish.Name == name; });
            if (found != dishes.cend())
                row = int(found - dishes.cbegin()) + 1;
            else
                missing << u'"' + name + QStringLiteral("\" (") +
                               QLatin1StringView(Meals[size_t(m)].initialRow0) + u')';
        }
        // As a user's choice: fields, totals and meters follow.
        selectRow(pm(m), row);
    }
    if (!missing.isEmpty()) {
        sorry(QStringLiteral("Sorry, these dishes of the last day are not in the current list, so "
                             "their meals stay empty: ") +
                  missing.join(QStringLiteral(", ")),
              this);
    }
    return true;
}

void frmMain::saveLastDay()
{
    const QString path = myLib::dataFile(LastDayFileName);
    if (path.isEmpty())
        return;
    LastDay day;
    day.listFile = dietfile;
    bool anyDish = false;
    for (int m = 0; m < MealCount; ++m) {
        const int row = pm(m)->currentIndex();
        if (row > 0) {
            day.dishes[size_t(m)] = meal(m).at(row).Name;
            anyDish = true;
        }
    }
    // Start-up always shows an empty day: closing before choosing anything
    // must not wipe the day worth reopening.
    if (!anyDish)
        return;
    const QByteArray bytes = lastDayBytes(day);
    if (QFile old(path);
        old.open(QIODevice::ReadOnly) && old.size() == bytes.size() && old.readAll() == bytes)
        return;
    QString error;
    if (!saveFile(
            path, [&](QIODevice &device) { device.write(bytes); }, &error))
        sorry(QStringLiteral("Sorry, I can't seem to save the day for reopening it later: ") +
                  error,
              this);
}
