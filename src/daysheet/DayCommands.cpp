#include "planner/frmMain.h"

#include "daysheet/DayDialogs.h"
#include "daysheet/DaySheetPage.h"
#include "model/DayPlan.h"
#include "model/LastDayFile.h"
#include "model/ListFolder.h"
#include "model/NumberText.h"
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

// The day shown, as the last-day file keeps it.
LastDay dayShown(const frmMain &window)
{
    LastDay day;
    day.listFile = window.dietfile;
    for (int m = 0; m < MealCount; ++m) {
        const int row = window.pm(m)->currentIndex();
        if (row <= 0)
            continue;
        const FoodItem &dish = window.meal(m).at(row);
        day.dishes[size_t(m)] = dish.Name;
        day.amounts[size_t(m)] = DishAmounts{numberText(dish.Carb), numberText(dish.Prot)};
    }
    return day;
}

struct DishMatch
{
    int row = 0; // of the meal's popup; 0 for no dish, -1 when not found
    bool byNameAlone = false;
};

// Meal m's dish of the last day among the current list's `dishes`: the first
// with its name and amounts, or when none has both, the first with its name.
DishMatch findDish(const QList<FoodItem> &dishes, const LastDay &last, int m)
{
    const QString &name = last.dishes[size_t(m)];
    if (name.isEmpty())
        return {};
    const std::optional<DishAmounts> &amounts = last.amounts[size_t(m)];
    const auto rowOf = [&](auto matches) {
        const auto found = std::find_if(dishes.cbegin(), dishes.cend(), matches);
        return found == dishes.cend() ? -1 : int(found - dishes.cbegin()) + 1;
    };
    const auto sameName = [&](const FoodItem &dish) { return dish.Name == name; };
    if (amounts) {
        const int row = rowOf([&](const FoodItem &dish) {
            return sameName(dish) && numberText(dish.Carb) == amounts->carb &&
                   numberText(dish.Prot) == amounts->prot;
        });
        if (row > 0)
            return {row, false};
    }
    const int row = rowOf(sameName);
    // An older file has no amounts: its name is all there is to go by.
    return {row, row > 0 && amounts.has_value()};
}

QString partialReopenMessage(const LastDay &last, const QStringList &missing,
                             const QStringList &byNameAlone, const QString &currentList)
{
    QStringList what;
    if (!missing.isEmpty())
        what << QStringLiteral("these dishes of the last day are not in the current list, so "
                               "their meals stay empty: ") +
                    missing.join(QStringLiteral(", "));
    if (!byNameAlone.isEmpty())
        what << QStringLiteral("these dishes of the last day have other amounts in the current "
                               "list, so I chose them by their name alone: ") +
                    byNameAlone.join(QStringLiteral(", "));
    QString list = chooserRowText(last.listFile);
    if (list.isEmpty())
        list = last.listFile;
    const QString planned =
        last.listFile.compare(currentList, Qt::CaseInsensitive) == 0
            ? QStringLiteral("The day was planned with this list, \"%1\", which has changed "
                             "since.")
                  .arg(list)
            : QStringLiteral("The day was planned with the list \"%1\": choose that list and "
                             "reopen the day to get all of it.")
                  .arg(list);
    return QStringLiteral("Sorry, ") + what.join(QStringLiteral("; ")) + QStringLiteral(". ") +
           planned + QStringLiteral(" The kept day stays as it was until you choose a dish.");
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
    const QString path = myLib::programFile(LastDayFileName);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        sorry(QStringLiteral("Sorry, there is no last day to reopen yet."), this);
        return true;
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
              this);
        return true;
    }
    const std::optional<LastDay> last = readLastDay(file, MaxLastDayBytes);
    if (!last) {
        sorry(damaged, this);
        return true;
    }
    QStringList missing;
    QStringList byNameAlone;
    for (int m = 0; m < MealCount; ++m) {
        const DishMatch match = findDish(dishesOf(m), *last, m);
        const QString named = u'"' + last->dishes[size_t(m)] + QStringLiteral("\" (") +
                              QLatin1StringView(Meals[size_t(m)].initialRow0) + u')';
        if (match.row < 0)
            missing << named;
        else if (match.byNameAlone)
            byNameAlone << named;
        // As a user's choice: fields, totals and meters follow.
        selectRow(pm(m), std::max(match.row, 0));
    }
    m_partlyReopenedDay.clear();
    if (missing.isEmpty() && byNameAlone.isEmpty())
        return true;
    // What Quit would keep now is less than the file holds: it stays as it
    // is until the user makes the day their own by choosing a dish.
    m_partlyReopenedDay = lastDayBytes(dayShown(*this));
    sorry(partialReopenMessage(*last, missing, byNameAlone, dietfile), this);
    return true;
}

void frmMain::saveLastDay()
{
    const QString path = myLib::programFile(LastDayFileName);
    if (path.isEmpty())
        return;
    const LastDay day = dayShown(*this);
    // Start-up always shows an empty day: closing before choosing anything
    // must not wipe the day worth reopening.
    if (std::all_of(day.dishes.cbegin(), day.dishes.cend(),
                    [](const QString &name) { return name.isEmpty(); }))
        return;
    const QByteArray bytes = lastDayBytes(day);
    if (bytes == m_partlyReopenedDay)
        return;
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
              this);
}
