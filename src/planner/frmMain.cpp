#include "planner/frmMain.h"

#include "lists/ListChooser.h"
#include "planner/DishAmountDelegate.h"
#include "widgets/Canvas.h"
#include "widgets/DesignPalette.h"
#include "widgets/Messages.h"
#include "widgets/PlaceControl.h"
#include "widgets/TargetValidator.h"
#include "widgets/myLib.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int ContentWidth = 622;
constexpr int ContentHeight = 522;
constexpr int FieldWidth = 54;
constexpr int FieldHeight = 22;
constexpr int CarbFieldX = 443;
constexpr int ProtFieldX = 532;
constexpr std::array<int, MealCount> MealRowTops{70, 110, 150, 190, 230, 270};

QLineEdit *makeField(QWidget *parent, const char *name, QPoint topLeft,
                     const QString &accessibleName)
{
    auto *field = placeControl(new QLineEdit(parent), name,
                               QRect(topLeft, QSize(FieldWidth, FieldHeight)), accessibleName);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    return field;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text,
                  Qt::Alignment alignment)
{
    auto *label = placeControl(new QLabel(text, parent), name, geometry, text);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QFrame *makeRule(QWidget *parent, const char *name, const QPoint &from, int length)
{
    auto *rule = new QFrame(parent);
    rule->setObjectName(QLatin1StringView(name));
    // A 2-pixel black line whose upper pixel row sits on the given point.
    rule->setGeometry(from.x(), from.y() - 1, length + 1, 2);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, Qt::black);
    rule->setPalette(palette);
    rule->setAutoFillBackground(true);
    return rule;
}

// A field shows the part of its text around the cursor, which a new text puts
// at the end: 10.96687 would read "0.96687", and the meals would no longer add
// up to the total. An amount longer than its field shows its leading digits
// instead, and the whole of it in the tool tip.
void showLeadingDigits(QLineEdit *field)
{
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString &text) {
        field->setCursorPosition(0);
        field->setToolTip(text);
    });
}

const char *const MealFieldNames[MealCount] = {"breakfast",    "first snack", "lunch",
                                               "second snack", "dinner",      "side dish"};

} // namespace

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    showDate();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    keepDesignColours(this);
    createMenus();
    createControls();
    connectHandlers();
    updateMeters();
    // The window keeps its designed size: content plus menu bar, nothing more.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    qApp->installEventFilter(this);
}

frmMain::~frmMain()
{
    qApp->removeEventFilter(this);
}

void frmMain::createControls()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(ContentWidth, ContentHeight);
    setCentralWidget(content);

    // Controls are created in the designed stacking order.
    createTargetsAndMeals(content);
    createTotals(content);
    createMetersAndSuggestions(content);

    makeLabel(content, "StaticText6", {532, 0, 54, 20}, QStringLiteral("Protein"),
              Qt::AlignHCenter);
    pmBook = placeControl(new QComboBox(content), "pmBook", {139, 483, 462, 20},
                          QStringLiteral("Current dish list"),
                          QStringLiteral("Select a different set of dishes"));
    makeLabel(content, "StaticText7", {21, 482, 115, 20}, QStringLiteral("Current dish list:"),
              Qt::AlignLeft)
        ->setBuddy(pmBook);
    m_chooser = new ListChooser(m_list, pmBook, this);
    makeRule(content, "Line1", {443, 308}, 54);
    makeRule(content, "Line2", {533, 309}, 54);

    // The badge is the keyboard's way to the About window as well.
    Canvas4 = placeControl(new Canvas(content), "Canvas4", {268, 303, 81, 81},
                           QStringLiteral("About Plendrix"));
    Canvas4->setAccessibleDescription(QStringLiteral("The Plendrix icon"));
    Canvas4->setCursor(Qt::PointingHandCursor);
    Canvas4->setPressHandler([this] { About_Action(); });

    setKeyboardOrder();
    // Pointer movement anywhere over the window counts (see Event_MouseMove).
    content->setMouseTracking(true);
    for (QWidget *child : content->findChildren<QWidget *>())
        child->setMouseTracking(true);
}

void frmMain::createTargetsAndMeals(QWidget *content)
{
    m_efC[TargetRow] =
        makeField(content, "efC_0", {CarbFieldX, 23}, QStringLiteral("Daily carbohydrate target"));
    m_efC[TargetRow]->setText(QStringLiteral("20"));
    m_efC[TargetRow]->setToolTip(QStringLiteral("Daily limit for carbs - you can change this"));
    setTextColour(m_efC[TargetRow], QColor(255, 3, 9));
    m_efP[TargetRow] =
        makeField(content, "efP_0", {ProtFieldX, 23}, QStringLiteral("Daily protein target"));
    m_efP[TargetRow]->setText(QStringLiteral("80"));
    m_efP[TargetRow]->setToolTip(QStringLiteral("Daily limit for protein - you can change this"));
    setTextColour(m_efP[TargetRow], QColor(255, 3, 6));
    for (QLineEdit *target : {m_efC[TargetRow], m_efP[TargetRow]})
        target->setValidator(new TargetValidator(target));

    makeLabel(content, "StaticText1", {294, 24, 137, 20}, QStringLiteral("Your current targets:"),
              Qt::AlignLeft);
    makeLabel(content, "StaticText2", {443, 0, 54, 20}, QStringLiteral("Carbs"), Qt::AlignHCenter);

    for (int m = 0; m < MealCount; ++m) {
        const int top = MealRowTops[size_t(m)];
        const QString meal = QLatin1StringView(MealFieldNames[m]);
        m_efC[size_t(mealRow(m))] =
            makeField(content, ("efC_" + QByteArray::number(mealRow(m))).constData(),
                      {CarbFieldX, top}, QStringLiteral("Carbohydrate of the ") + meal);
        m_efP[size_t(mealRow(m))] =
            makeField(content, ("efP_" + QByteArray::number(mealRow(m))).constData(),
                      {ProtFieldX, top}, QStringLiteral("Protein of the ") + meal);
    }
    for (int m = 0; m < MealCount; ++m) {
        m_pm[size_t(m)] =
            placeControl(new QComboBox(content), ("pm_" + QByteArray::number(m)).constData(),
                         {20, MealRowTops[size_t(m)], 393, 20}, Meals[size_t(m)].initialRow0,
                         QStringLiteral("Select from the current set of dishes"));
        m_pm[size_t(m)]->addItem(Meals[size_t(m)].initialRow0);
        m_pm[size_t(m)]->setItemDelegate(new DishAmountDelegate(&m_list, m, m_pm[size_t(m)]));
    }
}

void frmMain::createTotals(QWidget *content)
{
    m_efC[TotalRow] = makeField(content, "efC_7", {CarbFieldX, 314},
                                QStringLiteral("Carbohydrate total for the day"));
    m_efP[TotalRow] =
        makeField(content, "efP_7", {ProtFieldX, 314}, QStringLiteral("Protein total for the day"));
    m_efC[OverUnderRow] = makeField(content, "efC_8", {CarbFieldX, 355},
                                    QStringLiteral("Carbohydrate over or under the target"));
    m_efP[OverUnderRow] = makeField(content, "efP_8", {ProtFieldX, 355},
                                    QStringLiteral("Protein over or under the target"));
    for (int i = mealRow(0); i < RowCount; ++i) {
        for (QLineEdit *field : {m_efC[size_t(i)], m_efP[size_t(i)]}) {
            field->setReadOnly(true);
            setTextColour(field, Qt::black);
            showLeadingDigits(field);
        }
    }
    for (int i : {TotalRow, OverUnderRow}) {
        for (QLineEdit *field : {m_efC[size_t(i)], m_efP[size_t(i)]}) {
            QFont font = field->font();
            // Totals in bold, over/under in italics.
            font.setBold(i == TotalRow);
            font.setItalic(i == OverUnderRow);
            field->setFont(font);
        }
    }
    makeLabel(content, "StaticText3", {386, 314, 45, 20}, QStringLiteral("Total"), Qt::AlignLeft);
    makeLabel(content, "StaticText5", {358, 355, 79, 20}, QStringLiteral("Over/under"),
              Qt::AlignLeft);
}

void frmMain::createMetersAndSuggestions(QWidget *content)
{
    Canvas1 = placeControl(new Canvas(content), "Canvas1", {502, 23, 21, 354},
                           QStringLiteral("Carbohydrate meter"),
                           QStringLiteral("Carb meter - aim for the middle with your meal plan"));
    Canvas2 = placeControl(
        new Canvas(content), "Canvas2", {591, 23, 21, 354}, QStringLiteral("Protein meter"),
        QStringLiteral("Protein meter - aim for the middle with your meal plan"));

    // Alt+S presses it. Tab reaches it too, but a click leaves the focus
    // where it was, in the field the Edit menu works on.
    BevelButton1 =
        placeControl(new QPushButton(QStringLiteral("&Suggest Supper"), content), "BevelButton1",
                     {20, 364, 116, 22}, QStringLiteral("Suggest Supper"),
                     QStringLiteral("Click here to see a list of supper dishes which will "
                                    "get you close to perfect scores for the day"));
    BevelButton1->setFocusPolicy(Qt::TabFocus);

    lbSuggest = placeControl(new QTreeWidget(content), "lbSuggest", {20, 391, 581, 79},
                             QStringLiteral("Supper suggestions"),
                             QStringLiteral("Press 'Suggest Supper' to get a list of dishes and "
                                            "double-click on a dish to select it"));
    lbSuggest->setColumnCount(4);
    // Never shown, but read out with every figure.
    lbSuggest->setHeaderLabels({QStringLiteral("Dish"), QStringLiteral("Carbohydrate over/under"),
                                QStringLiteral("Protein over/under"), QString()});
    lbSuggest->setHeaderHidden(true);
    lbSuggest->setRootIsDecorated(false);
    lbSuggest->setSelectionMode(QAbstractItemView::SingleSelection);
    lbSuggest->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lbSuggest->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbSuggest->header()->setStretchLastSection(false);
    // Widths 80%, 10%, 10% and 0% of the inside of the list; the fourth column
    // holds the dish's position and is never seen. The viewport has no size
    // until the window is shown, so the list's own width counts. The name
    // column takes what the numbers leave, so a scroll bar that comes and goes
    // never pushes the numbers out of sight.
    const int inside = lbSuggest->width() - 2 * lbSuggest->frameWidth();
    lbSuggest->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lbSuggest->setColumnWidth(1, inside * 10 / 100);
    lbSuggest->setColumnWidth(2, inside * 10 / 100);
    lbSuggest->setColumnHidden(3, true);
}

void frmMain::setKeyboardOrder()
{
    // Targets, meal amounts row by row, meal popups, totals, suggestions, list
    // chooser, the badge.
    QList<QWidget *> order{m_efC[TargetRow], m_efP[TargetRow]};
    for (int m = 0; m < MealCount; ++m)
        order << m_efC[size_t(mealRow(m))] << m_efP[size_t(mealRow(m))];
    for (QComboBox *popup : m_pm)
        order << popup;
    order << m_efC[TotalRow] << m_efP[TotalRow] << m_efC[OverUnderRow] << m_efP[OverUnderRow]
          << BevelButton1 << lbSuggest << pmBook << Canvas4;
    for (int k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}

void frmMain::connectHandlers()
{
    // The day is the model: the popups and targets show it, and what the user
    // does with them becomes a request to it (pm_Change, targetChanged).
    connect(&m_day, &CurrentDay::changed, this, &frmMain::showDay);
    connect(&m_day, &CurrentDay::dateChanged, this, &frmMain::showDate);
    connect(&m_day.keeper(), &DayKeeper::failed, this,
            [this](const QString &message) { sorry(message, this); });
    followList();

    for (int i = 0; i < RowCount; ++i) {
        connect(m_efC[size_t(i)], &QLineEdit::textChanged, this, [this, i] { efC_TextChange(i); });
        connect(m_efP[size_t(i)], &QLineEdit::textChanged, this, [this, i] { efP_TextChange(i); });
    }
    for (int m = 0; m < MealCount; ++m)
        connect(m_pm[size_t(m)], &QComboBox::currentIndexChanged, this,
                [this, m] { pm_Change(m); });
    connect(pmBook, &QComboBox::currentIndexChanged, this, &frmMain::pmBook_Change);
    // Another list is a change of the preferences.
    connect(m_chooser, &ListChooser::switched, this, [this] { FileChanged = true; });
    connect(BevelButton1, &QPushButton::clicked, this, &frmMain::BevelButton1_Action);
    Canvas1->setPaintHandler([this](QPainter &g) { Canvas1_Paint(g); });
    Canvas2->setPaintHandler([this](QPainter &g) { Canvas2_Paint(g); });
    Canvas4->setPaintHandler([this](QPainter &g) { Canvas4_Paint(g); });
    Canvas4->setMouseDownHandler([this](int x, int y) { return Canvas4_MouseDown(x, y); });
}

void frmMain::followList()
{
    // The list first, then its rows: a meal's rows are rebuilt after it, as
    // row 0 reset and selected (which runs pm_Change), then one row per dish.
    connect(&m_list, &CurrentList::appended, this, [this] {
        for (int m = 0; m < MealCount; ++m)
            addDishRows(m);
    });
    connect(&m_list, &CurrentList::replaced, this, [this] {
        for (int m = 0; m < MealCount; ++m)
            resetMealPopup(m);
        for (int m = 0; m < MealCount; ++m)
            addDishRows(m);
    });
    connect(&m_list, &CurrentList::mealReplaced, this, [this](int m) {
        resetMealPopup(m);
        addDishRows(m);
    });
    // No row 0 either: a new list's meals get theirs from the editor's pages,
    // and an emptied popup has no selection, so the day's figures stay as
    // shown.
    connect(&m_list, &CurrentList::emptied, this, [this] {
        for (QComboBox *popup : m_pm)
            popup->clear();
    });
}

void frmMain::addDishRows(int m)
{
    QComboBox *popup = pm(m);
    // Positions follow rows; row 0 belongs to the meal itself.
    for (int position = std::max(1, popup->count()); position <= m_list.dishCount(m); ++position)
        popup->addItem(m_list.meal(m).at(position).Name);
}

void frmMain::resetMealPopup(int m)
{
    QComboBox *popup = pm(m);
    {
        // The intermediate states of the rebuild are nobody's business.
        const QSignalBlocker blocker(popup);
        popup->clear();
        popup->addItem(Meals[size_t(m)].rebuiltRow0);
    }
    // The meal lost its dish to the list, not to the user (the day knows).
    const QScopedValueRollback showing(m_showing, true);
    selectRow(popup, m_day.choice(m));
}

void frmMain::showDay()
{
    const QScopedValueRollback showing(m_showing, true);
    for (int m = 0; m < MealCount; ++m) {
        const int position = m_day.choice(m);
        QComboBox *popup = pm(m);
        // A popup still being rebuilt for the list gets its row from the list.
        if (position < 0 || position >= popup->count())
            continue;
        // A meal the day set again ("no dish" over no dish) still shows it.
        if (popup->currentIndex() != position ||
            efC(mealRow(m))->text() != m_day.carbText(mealRow(m)) ||
            efP(mealRow(m))->text() != m_day.protText(mealRow(m)))
            selectRow(popup, position);
    }
    const DayTargets targets = m_day.targets();
    if (efC(TargetRow)->text() != targets.carb)
        setFieldText(efC(TargetRow), targets.carb);
    if (efP(TargetRow)->text() != targets.prot)
        setFieldText(efP(TargetRow), targets.prot);
}

void frmMain::showDate()
{
    QString title = QStringLiteral("Plendrix - low carb meal planner");
    // The designed title on an ordinary day; another day says which it is,
    // and a screen reader reads the window's title as its name.
    if (m_day.date() != m_day.startDate())
        title += QStringLiteral(" - ") + QLocale().toString(m_day.date(), QLocale::LongFormat);
    setWindowTitle(title);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        Event_Close();
    }
    event->accept();
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application: sees pointer movement over every control.
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (watched == lbSuggest->viewport() &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            lbSuggest_DoubleClick();
        break;
    case QEvent::Wheel:
        // A notch of the wheel while the pointer merely passes over a closed
        // popup would switch the list or change a dish behind the user's
        // back; an open popup's list gets the wheel itself.
        if (qobject_cast<QComboBox *>(watched))
            return true;
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == lbSuggest && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            lbSuggest_DoubleClick();
            return true;
        }
        // Alt with a letter belongs to the menus. One that opens no menu
        // must not reach a closed popup, which would take the letter as the
        // start of a dish's name and change the choice.
        if (qobject_cast<QComboBox *>(watched) && !key->text().isEmpty() &&
            (key->modifiers() & Qt::AltModifier))
            return true;
        break;
    }
    case QEvent::Shortcut:
        // Alt+S: the keyboard goes on to the suggestions it asked for.
        if (watched == BevelButton1)
            lbSuggest->setFocus(Qt::ShortcutFocusReason);
        break;
    // Real movement only: a window appearing under a still pointer is no
    // sign the user looked at the settings.
    case QEvent::MouseMove:
    case QEvent::HoverMove:
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == this)
            Event_MouseMove();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::Event_MouseMove()
{
    FileChanged = true;
}
