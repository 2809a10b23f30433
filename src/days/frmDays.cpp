#include "days/frmDays.h"

#include "days/DayOpening.h"
#include "days/DaysDialogs.h"
#include "days/TrendChart.h"
#include "days/WeekSheet.h"
#include "daysheet/DayDialogs.h"
#include "daysheet/DaySheetPage.h"
#include "daysheet/SheetPdf.h"
#include "model/day/CurrentDay.h"
#include "model/day/DayMatch.h"
#include "model/day/DayPlan.h"
#include "model/day/TargetPlan.h"
#include "model/files/ListFolder.h"
#include "model/files/SafeWrite.h"
#include "model/list/CurrentList.h"
#include "targets/frmTargets.h"
#include "widgets/DesignPalette.h"
#include "widgets/Messages.h"
#include "widgets/PlaceControl.h"
#include "widgets/SaveDialog.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTextCharFormat>

#include <optional>

namespace {
// Where a day stood, as the calendar colours it: the meters' green for
// within, their red for over, and amber for under, all light enough for the
// day's number to stay readable on them.
const QColor WithinColour(186, 232, 166);
const QColor OverColour(245, 168, 160);
const QColor UnderColour(250, 214, 140);
// The selected day's column of the week.
const QColor SelectedColumn(214, 232, 248);

const int WeekChoices[] = {1, 4, 12, 52};
constexpr int DefaultWeekChoice = 1;

QColor standingColour(Standing standing)
{
    switch (standing) {
    case Standing::Within:
        return WithinColour;
    case Standing::Over:
        return OverColour;
    case Standing::Under:
        break;
    }
    return UnderColour;
}

// The folder a file the user saves is proposed in: the documents folder, or
// the home folder when there is none, as the file dialog refuses a folder
// that is not there.
QString weekdayAndDate(const QDate &date)
{
    return QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat) + u' ' + dayDateText(date);
}

} // namespace

frmDays *frmDays::instance(CurrentList &list, CurrentDay &day, QWidget *owner)
{
    const bool created = !existing();
    frmDays *window = shown([&] { return new frmDays(list, day, owner); });
    window->openDiary();
    // Once the diary is read; an open window keeps the day the user chose.
    if (created)
        window->selectDate(openingDate(window->m_days, day.date(), QLocale().firstDayOfWeek()));
    return window;
}

frmDays::frmDays(CurrentList &list, CurrentDay &day, QWidget *owner)
    : QWidget(owner, Qt::Window), m_list(list), m_day(day), m_keeper(day.keeper())
{
    setObjectName(QStringLiteral("frmDays"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Days"));
    keepDesignColours(this);
    createControls();
    setMinimumSize(MinimumSize.expandedTo(layout()->minimumSize()));
    QSize size = DefaultSize;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize().expandedTo(minimumSize()));
    resize(size);
    calDays->setSelectedDate(m_day.date());
    connect(&m_keeper, &DayKeeper::kept, this, &frmDays::dayKept);
    // Kinds and weekdays' targets change where days stand and the week's
    // budget; a kept day's own figures never change.
    connect(&m_day, &CurrentDay::targetPlanChanged, this, &frmDays::showAll);
}

void frmDays::createControls()
{
    QLayout *calendar = createCalendarPane();
    QLayout *trend = createTrendPane();
    createWeekTable();
    QLayout *buttons = createButtons();

    auto *top = new QHBoxLayout;
    top->addLayout(calendar);
    top->addSpacing(12);
    top->addLayout(trend, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addLayout(top, 1);
    column->addWidget(tblWeek);
    column->addWidget(lblBudget);
    column->addLayout(buttons);

    // As the eye reads the window: the calendar, the trend beside it, the
    // week below, then the buttons.
    setTabChain({calDays, cbWeeks, chartTrend, tblWeek, pbOpen, pbDelete, pbTargets, pbCopyWeek,
                 pbPdf, pbCsv, pbClose});
    calDays->setFocus();
}

// The month calendar with the selected day's standing below it.
QLayout *frmDays::createCalendarPane()
{
    calDays = placeControl(new QCalendarWidget(this), "calDays", {}, QStringLiteral("Kept days"));
    calDays->setFirstDayOfWeek(QLocale().firstDayOfWeek());
    calDays->setGridVisible(true);
    calDays->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calDays->setMinimumWidth(300);
    // The keyboard works in the calendar's table, so that is what a screen
    // reader announces; it says what the calendar is.
    if (auto *view = calDays->findChild<QTableView *>())
        view->setAccessibleName(calDays->accessibleName());
    connect(calDays, &QCalendarWidget::selectionChanged, this, &frmDays::showSelection);
    connect(calDays, &QCalendarWidget::currentPageChanged, this, &frmDays::markCalendar);

    lblStanding = placeControl(new QLabel(this), "lblStanding", {},
                               QStringLiteral("Standing of the selected day"));
    lblStanding->setWordWrap(true);
    lblStanding->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *calendarColumn = new QVBoxLayout;
    calendarColumn->addWidget(calDays, 1);
    calendarColumn->addWidget(lblStanding);
    return calendarColumn;
}

// The trend of the weeks up to the selected day, with its span and its words.
QLayout *frmDays::createTrendPane()
{
    auto *lblWeeks = placeControl(new QLabel(QStringLiteral("&Trend over:"), this), "lblWeeks", {},
                                  QStringLiteral("Trend over"));
    cbWeeks =
        placeControl(new QComboBox(this), "cbWeeks", {}, QStringLiteral("Weeks of the trend"));
    for (int weeks : WeekChoices)
        cbWeeks->addItem(
            weeks == 1 ? QStringLiteral("1 week") : QStringLiteral("%1 weeks").arg(weeks), weeks);
    cbWeeks->setCurrentIndex(DefaultWeekChoice);
    lblWeeks->setBuddy(cbWeeks);
    connect(cbWeeks, &QComboBox::currentIndexChanged, this, &frmDays::showTrend);

    chartTrend = placeControl(new TrendChart(this), "chartTrend", {},
                              QStringLiteral("Trend of the daily carbohydrate and protein"));
    lblTrend = placeControl(new QLabel(this), "lblTrend", {}, QStringLiteral("Trend in words"));
    lblTrend->setWordWrap(true);
    lblTrend->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *weeksRow = new QHBoxLayout;
    weeksRow->addWidget(lblWeeks);
    weeksRow->addWidget(cbWeeks);
    weeksRow->addStretch();
    auto *trendColumn = new QVBoxLayout;
    trendColumn->addLayout(weeksRow);
    trendColumn->addWidget(chartTrend, 1);
    trendColumn->addWidget(lblTrend);
    return trendColumn;
}

void frmDays::createWeekTable()
{
    tblWeek = placeControl(new QTableWidget(WeekRowCount, 7, this), "tblWeek", {},
                           QStringLiteral("Week of the selected day"));
    tblWeek->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblWeek->setSelectionMode(QAbstractItemView::SingleSelection);
    // Whole names: a long one wraps onto more lines of its row, and the
    // table asks for the height of all its rows, so that the window's
    // height beyond it goes to the chart and none is left empty.
    tblWeek->setWordWrap(true);
    tblWeek->setTextElideMode(Qt::ElideNone);
    tblWeek->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tblWeek->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tblWeek->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    tblWeek->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(tblWeek->verticalHeader(), &QHeaderView::sectionResized, tblWeek,
            [this] { tblWeek->updateGeometry(); });
    tblWeek->setTabKeyNavigation(false);
    // A day of the week, chosen in the table, becomes the selected day.
    connect(tblWeek, &QTableWidget::cellActivated, this, [this](int, int column) {
        if (column >= 0 && column < 7)
            selectDate(m_week.dates[size_t(column)]);
    });

    // A line under the table rather than a row of it: every column of the
    // table is one day and each cell is read out with its day, while the
    // budget belongs to the whole week.
    lblBudget = placeControl(new QLabel(this), "lblBudget", {},
                             QStringLiteral("The week against its budget"));
    lblBudget->setWordWrap(true);
    lblBudget->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

QLayout *frmDays::createButtons()
{
    // A button is named as it reads, without its shortcut's mark.
    const auto button = [this](const QString &text, const char *name, const QString &description) {
        QPushButton *pb =
            placeControl(new QPushButton(text, this), name, {}, QString(text).remove(u'&'));
        pb->setAccessibleDescription(description);
        pb->setAutoDefault(false);
        return pb;
    };
    pbOpen = button(QStringLiteral("&Open in Planner"), "pbOpen",
                    QStringLiteral("Show the selected kept day in the planner"));
    pbDelete = button(QStringLiteral("&Delete Day"), "pbDelete",
                      QStringLiteral("Remove the selected kept day from the diary"));
    pbTargets = button(QStringLiteral("&Targets of Day..."), "pbTargets",
                       QStringLiteral("Give the selected day targets of its own, or change the "
                                      "targets from that day on"));
    pbCopyWeek = button(QStringLiteral("&Copy Week"), "pbCopyWeek",
                        QStringLiteral("Copy the week as text and as a table"));
    pbPdf = button(QStringLiteral("Save Week as &PDF..."), "pbPdf",
                   QStringLiteral("Save the week as a one-page PDF file"));
    pbCsv = button(QStringLiteral("&Export Diary as CSV..."), "pbCsv",
                   QStringLiteral("Save every kept day as a table for a spreadsheet"));
    pbClose = button(QStringLiteral("Close"), "pbClose", QStringLiteral("Close this window"));
    connect(pbOpen, &QPushButton::clicked, this, &frmDays::pbOpen_Action);
    connect(pbDelete, &QPushButton::clicked, this, &frmDays::pbDelete_Action);
    connect(pbTargets, &QPushButton::clicked, this, &frmDays::pbTargets_Action);
    connect(pbCopyWeek, &QPushButton::clicked, this, &frmDays::pbCopyWeek_Action);
    connect(pbPdf, &QPushButton::clicked, this, &frmDays::pbPdf_Action);
    connect(pbCsv, &QPushButton::clicked, this, &frmDays::pbCsv_Action);
    connect(pbClose, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pbOpen);
    buttons->addWidget(pbDelete);
    buttons->addWidget(pbTargets);
    buttons->addStretch();
    buttons->addWidget(pbCopyWeek);
    buttons->addWidget(pbPdf);
    buttons->addWidget(pbCsv);
    buttons->addSpacing(12);
    buttons->addWidget(pbClose);
    return buttons;
}

void frmDays::openDiary()
{
    // The day shown belongs in the diary before the diary is shown.
    m_keeper.keepNow();
    DiaryContents diary = readDiary(m_keeper.folder());
    m_days = std::move(diary.days);
    markCalendar();
    showSelection();
    if (!diary.skipped.isEmpty())
        sorry(skippedDaysMessage(diary.skipped), this);
}

void frmDays::dayKept(const QDate &date)
{
    const std::optional<KeptDay> kept = readKeptDayOf(m_keeper.folder(), date).day;
    if (kept)
        m_days.insert(date, *kept);
    else
        m_days.remove(date);
    markDay(date);
    showSelection();
}

void frmDays::markCalendar()
{
    // An invalid date clears every date's format at once.
    calDays->setDateTextFormat(QDate(), QTextCharFormat());
    // Only the month shown, with the days of the months before and after it
    // that its six weeks show: ten years of days would cost a calendar
    // update each.
    const QDate month(calDays->yearShown(), calDays->monthShown(), 1);
    const QDate first = month.addDays(-7);
    const QDate last = month.addMonths(1).addDays(14);
    for (auto it = m_days.lowerBound(first); it != m_days.cend() && it.key() <= last; ++it)
        markDay(it.key());
}

void frmDays::markDay(const QDate &date)
{
    QTextCharFormat format;
    if (const auto kept = m_days.constFind(date); kept != m_days.cend()) {
        const DayStanding standing = standingOf(*kept, kindsOf(*kept));
        format.setBackground(standingColour(standing.standing));
        format.setFontWeight(QFont::Bold);
        format.setToolTip(dayDateText(date) + QStringLiteral(": ") + standing.text);
    }
    calDays->setDateTextFormat(date, format);
}

QString frmDays::standingText(const QDate &date) const
{
    const auto kept = m_days.constFind(date);
    return dayDateText(date) + QStringLiteral(": ") +
           (kept == m_days.cend() ? QStringLiteral("no day kept")
                                  : standingOf(*kept, kindsOf(*kept)).text);
}

TargetKinds frmDays::kindsOf(const KeptDay &day) const
{
    return m_day.targetsOn(day.date, &day).kinds;
}

KindsOfDay frmDays::kindsOfDay() const
{
    return [this](const KeptDay &day) { return kindsOf(day); };
}

void frmDays::showAll()
{
    markCalendar();
    showSelection();
}

QDate frmDays::selectedDate() const
{
    return calDays->selectedDate();
}

void frmDays::selectDate(const QDate &date)
{
    calDays->setSelectedDate(date);
}

void frmDays::showSelection()
{
    const QDate date = selectedDate();
    const QString standing = standingText(date);
    lblStanding->setText(standing);
    calDays->setAccessibleDescription(standing);
    if (auto *view = calDays->findChild<QTableView *>())
        view->setAccessibleDescription(standing);
    const bool kept = m_days.contains(date);
    pbOpen->setEnabled(kept);
    pbDelete->setEnabled(kept);
    showWeek();
    showTrend();
}

void frmDays::showWeek()
{
    const QDate selected = selectedDate();
    const Qt::DayOfWeek firstDay = QLocale().firstDayOfWeek();
    m_week = weekTable(m_days, selected, firstDay, kindsOfDay());
    // Every day of the week counts with its targets, kept or not: the budget
    // is what the week allows, so midweek it shows what is left of it.
    m_week.budget = weekBudgetText(
        weekBudget(m_day.targetPlan(), m_days, selected, firstDay, m_day.standingTargets()));
    lblBudget->setText(m_week.budget);
    tblWeek->setAccessibleDescription(m_week.budget);
    QStringList rows(m_week.rowNames.cbegin(), m_week.rowNames.cend());
    tblWeek->setVerticalHeaderLabels(rows);
    for (int column = 0; column < 7; ++column) {
        const QDate date = m_week.dates[size_t(column)];
        const bool isSelected = date == selected;
        const bool kept = m_week.kept[size_t(column)];
        auto *heading = new QTableWidgetItem(
            QLocale().dayName(date.dayOfWeek(), QLocale::ShortFormat) + u'\n' + dayDateText(date));
        QFont font = tblWeek->horizontalHeader()->font();
        font.setBold(isSelected);
        heading->setFont(font);
        heading->setData(Qt::AccessibleTextRole,
                         weekdayAndDate(date) +
                             (isSelected ? QStringLiteral(", the selected day") : QString()));
        tblWeek->setHorizontalHeaderItem(column, heading);
        std::optional<Standing> standing;
        if (kept) {
            const KeptDay day = m_days.value(date);
            standing = standingOf(day, kindsOf(day)).standing;
        }
        for (int row = 0; row < WeekRowCount; ++row) {
            const QString value = m_week.cells[size_t(row)][size_t(column)];
            auto *cell = new QTableWidgetItem(value);
            if (row >= WeekCarbRow && row != WeekStandingRow)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (row == WeekStandingRow && standing)
                cell->setBackground(standingColour(*standing));
            else if (isSelected)
                cell->setBackground(SelectedColumn);
            const QString said = !kept             ? QStringLiteral("no day kept")
                                 : value.isEmpty() ? QStringLiteral("no dish")
                                                   : value;
            cell->setData(Qt::AccessibleTextRole, rows[row] + QStringLiteral(", ") +
                                                      weekdayAndDate(date) + QStringLiteral(": ") +
                                                      said);
            if (!value.isEmpty())
                cell->setToolTip(value);
            tblWeek->setItem(row, column, cell);
        }
    }
}

void frmDays::showTrend()
{
    const int weeks = cbWeeks->currentData().toInt();
    const Trend trend = trendOf(m_days, selectedDate(), weeks > 0 ? weeks : 4, kindsOfDay());
    chartTrend->setTrend(trend);
    lblTrend->setText(trendSummary(trend));
}

void frmDays::pbOpen_Action()
{
    const auto kept = m_days.constFind(selectedDate());
    if (kept == m_days.cend())
        return;
    openDay(m_day, m_list, kept->date, this);
}

void frmDays::pbTargets_Action()
{
    frmTargets::instance(m_day, parentWidget(), selectedDate());
}

void frmDays::pbDelete_Action()
{
    const QDate date = selectedDate();
    if (!m_days.contains(date))
        return;
    if (!askYesNo(QStringLiteral("Delete the day of %1?").arg(dayDateText(date)),
                  QStringLiteral("The dishes kept for that day are removed from the diary. This "
                                 "cannot be undone."),
                  this))
        return;
    QString error;
    if (!removeKeptDay(m_keeper.folder(), date, &error)) {
        sorry(QStringLiteral("Sorry, I can't delete the day of %1: ").arg(dayDateText(date)) +
                  error,
              this);
        return;
    }
    m_days.remove(date);
    markDay(date);
    showSelection();
}

void frmDays::pbCopyWeek_Action()
{
    auto *data = new QMimeData;
    data->setText(weekText(m_week));
    data->setHtml(weekHtml(m_week));
    QApplication::clipboard()->setMimeData(data);
}

void frmDays::pbPdf_Action()
{
    const QString path = askPdfPath(QDir(documentsFolder()).filePath(weekFileName(m_week)), this,
                                    QStringLiteral("Save Week as PDF"));
    if (path.isEmpty())
        return;
    saveSheetPdf(path, weekPdf(m_week, localePageSize()), QStringLiteral("the week"), this);
}

void frmDays::pbCsv_Action()
{
    exportDiaryCsv(m_days, this);
}

void frmDays::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
