/*
 * A window that edits a copy of the target plan, held in m_form, and puts it into the day only on
 * OK. The create functions build the controls once, and showForm copies the form's choices into
 * them. Each control's signal writes back into the form through the edit and editSet wrappers,
 * which do nothing while m_showing is set, so a refill is never taken for the user's change.
 * pbOK_Action asks the form for the changed plan, puts it into the day and saves the file. Cancel
 * and Escape only close the window, which deletes it along with any unsaved choices.
 */
#include "targets/frmTargets.h"

#include "model/day/CurrentDay.h"
#include "targets/TargetsCommands.h"
#include "widgets/DesignPalette.h"
#include "widgets/Messages.h"
#include "widgets/PlaceControl.h"
#include "widgets/TargetValidator.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace {

// The order of each kind popup's rows. Each row's data is the kind as an int, so kindOf and
// showKind go by that data, not by row number.
constexpr TargetKind Kinds[] = {TargetKind::AtMost, TargetKind::About, TargetKind::AtLeast};

QComboBox *kindPopup(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *popup = placeControl(new QComboBox(parent), name, {}, accessibleName);
    for (TargetKind kind : Kinds)
        popup->addItem(targetKindText(kind), int(kind));
    return popup;
}

TargetKind kindOf(const QComboBox *popup)
{
    return TargetKind(popup->currentData().toInt());
}

void showKind(QComboBox *popup, TargetKind kind)
{
    // A kind not among the rows makes findData return -1, which leaves the popup with no row
    // chosen.
    popup->setCurrentIndex(popup->findData(int(kind)));
}

QLineEdit *amountField(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *field = placeControl(new QLineEdit(parent), name, {}, accessibleName);
    field->setValidator(new TargetValidator(field));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for any target a person types ("122.5") without scrolling it.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("9999.9")) + 12);
    field->setMaximumWidth(80);
    return field;
}

QLabel *labelFor(QWidget *buddy, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// A set as its row reads, to the eye and to a screen reader.
QString setRowText(const TargetSet &set)
{
    return QStringLiteral("%1: %2 %3 g carbohydrate, %4 %5 g protein")
        .arg(set.name, targetKindText(set.kinds.carb), set.figures.carb,
             targetKindText(set.kinds.prot), set.figures.prot);
}

QString longDate(const QDate &date)
{
    return QLocale().toString(date, QLocale::LongFormat);
}

} // namespace

frmTargets *frmTargets::instance(CurrentDay &day, QWidget *owner, const QDate &date)
{
    // A default, invalid date means the day the planner shows.
    const QDate on = date.isValid() ? date : day.date();
    // Changes the user has made for one day are never dropped for another's.
    if (frmTargets *open = existing();
        open && open->m_form.day() != on && !open->m_form.isChanged()) {
        // The old window is deleted at once rather than closed, before shown() is asked for a
        // window of `on`.
        open->setAttribute(Qt::WA_DeleteOnClose, false);
        delete open;
    }
    // The lambda builds a window of `on` only if one is needed.
    return shown([&] { return new frmTargets(day, owner, on); });
}

frmTargets::frmTargets(CurrentDay &day, QWidget *owner, const QDate &date)
    : QWidget(owner, Qt::Window), m_day(day), m_form(day.targetPlan(), date, day.standingTargets())
{
    setObjectName(QStringLiteral("frmTargets"));
    // Closing deletes the window, and with it any choices in m_form that OK did not apply.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Targets"));
    keepDesignColours(this);
    createControls();
    connectControls();
    // This comes after connectControls, but showForm holds m_showing, so the signals its filling
    // fires change nothing in the form.
    showForm();
}

void frmTargets::createControls()
{
    rbSameEveryDay = placeControl(new QRadioButton(QStringLiteral("The s&ame every day"), this),
                                  "rbSameEveryDay", {}, QStringLiteral("The same every day"));
    rbSameEveryDay->setAccessibleDescription(
        QStringLiteral("Every day follows the standing targets, typed in the planner"));
    rbByWeekday = placeControl(new QRadioButton(QStringLiteral("A set for &each weekday"), this),
                               "rbByWeekday", {}, QStringLiteral("A set for each weekday"));
    auto *mode = new QHBoxLayout;
    mode->addWidget(rbSameEveryDay);
    mode->addWidget(rbByWeekday);
    mode->addStretch();

    QLayout *sets = createSetEditor();
    QGroupBox *weekdays = createWeekdays();
    auto *middle = new QHBoxLayout;
    middle->addLayout(sets, 1);
    middle->addWidget(weekdays);

    lblFrom = placeControl(new QLabel(this), "lblFrom", {}, QStringLiteral("From when"));
    lblFrom->setText(QStringLiteral("Changes count from %1 on; the days before it keep their "
                                    "targets.")
                         .arg(longDate(m_form.day())));
    lblFrom->setWordWrap(true);

    pbOK =
        placeControl(new QPushButton(QStringLiteral("OK"), this), "pbOK", {}, QStringLiteral("OK"));
    pbOK->setAccessibleDescription(QStringLiteral("Make the changes and keep them"));
    pbCancel = placeControl(new QPushButton(QStringLiteral("Cancel"), this), "pbCancel", {},
                            QStringLiteral("Cancel"));
    pbCancel->setAccessibleDescription(QStringLiteral("Close without changing the targets"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pbOK);
    buttons->addWidget(pbCancel);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addLayout(mode);
    column->addLayout(middle, 1);
    column->addLayout(createStanding());
    column->addLayout(createDayShown());
    column->addWidget(lblFrom);
    column->addLayout(buttons);

    // The weekday popups join the tab chain in the locale's order, so a week that starts on Sunday
    // tabs to Sunday first. pmWeekday itself stays indexed with Monday as 0.
    QList<QWidget *> chain{rbSameEveryDay, rbByWeekday,   lbSets,    efSetName, pmSetCarbKind,
                           efSetCarb,      pmSetProtKind, efSetProt, pbAddSet,  pbRemoveSet};
    for (Qt::DayOfWeek day : weekdaysInOrder(QLocale()))
        chain << pmWeekday[size_t(day - 1)];
    chain << pmStandingCarbKind << pmStandingProtKind << pmDayShown << efDayCarb << efDayProt
          << pbOK << pbCancel;
    // Each call puts chain[k] right after chain[k-1], so the chain's order is the Tab order.
    for (qsizetype k = 1; k < chain.size(); ++k)
        setTabOrder(chain[k - 1], chain[k]);
}

QLayout *frmTargets::createSetEditor()
{
    lbSets = placeControl(new QListWidget(this), "lbSets", {}, QStringLiteral("Target sets"));
    // Wide enough for a set of a usual name to be read whole.
    const TargetSet usual{QStringLiteral("Training day"),
                          {QStringLiteral("100"), QStringLiteral("100")},
                          {TargetKind::AtLeast, TargetKind::AtLeast}};
    // The width is the measured text of the sample row, plus the scroll bar, plus four frame
    // widths for the frame on both sides.
    lbSets->setMinimumWidth(lbSets->fontMetrics().horizontalAdvance(setRowText(usual)) +
                            lbSets->verticalScrollBar()->sizeHint().width() +
                            4 * lbSets->frameWidth());
    efSetName =
        placeControl(new QLineEdit(this), "efSetName", {}, QStringLiteral("Name of the set"));
    pmSetCarbKind =
        kindPopup(this, "pmSetCarbKind", QStringLiteral("How the set holds carbohydrate"));
    efSetCarb = amountField(this, "efSetCarb", QStringLiteral("Carbohydrate target of the set"));
    pmSetProtKind = kindPopup(this, "pmSetProtKind", QStringLiteral("How the set holds protein"));
    efSetProt = amountField(this, "efSetProt", QStringLiteral("Protein target of the set"));
    pbAddSet = placeControl(new QPushButton(QStringLiteral("A&dd Set"), this), "pbAddSet", {},
                            QStringLiteral("Add Set"));
    pbRemoveSet = placeControl(new QPushButton(QStringLiteral("&Remove Set"), this), "pbRemoveSet",
                               {}, QStringLiteral("Remove Set"));
    pbAddSet->setAccessibleDescription(QStringLiteral("Add a set of targets to name and fill in"));
    pbRemoveSet->setAccessibleDescription(
        QStringLiteral("Remove the selected set; its weekdays follow the standing targets"));
    // Neither button is an auto-default; keyPressEvent decides what Enter does.
    for (QPushButton *button : {pbAddSet, pbRemoveSet})
        button->setAutoDefault(false);

    auto *editor = new QGridLayout;
    editor->addWidget(labelFor(efSetName, QStringLiteral("&Name:"), this), 0, 0);
    editor->addWidget(efSetName, 0, 1, 1, 2);
    editor->addWidget(labelFor(pmSetCarbKind, QStringLiteral("&Carbohydrate:"), this), 1, 0);
    editor->addWidget(pmSetCarbKind, 1, 1);
    editor->addWidget(efSetCarb, 1, 2);
    editor->addWidget(labelFor(pmSetProtKind, QStringLiteral("&Protein:"), this), 2, 0);
    editor->addWidget(pmSetProtKind, 2, 1);
    editor->addWidget(efSetProt, 2, 2);
    // The empty fourth row takes the spare height, keeping the three editing rows at the top.
    editor->setRowStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pbAddSet);
    buttons->addWidget(pbRemoveSet);
    buttons->addStretch();
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(labelFor(lbSets, QStringLiteral("&Sets:"), this));
    listColumn->addWidget(lbSets, 1);
    listColumn->addLayout(buttons);
    auto *row = new QHBoxLayout;
    row->addLayout(listColumn, 1);
    row->addLayout(editor);
    return row;
}

QGroupBox *frmTargets::createWeekdays()
{
    // Its letter takes the keyboard to the first weekday the locale shows.
    auto *box = placeControl(new QGroupBox(QStringLiteral("&Weekdays"), this), "gbWeekdays", {},
                             QStringLiteral("Weekdays"));
    auto *grid = new QGridLayout(box);
    const QLocale locale;
    int row = 0;
    for (Qt::DayOfWeek day : weekdaysInOrder(locale)) {
        const QString name = locale.dayName(day, QLocale::LongFormat);
        // The reference fills the Monday-first array: Monday (1) goes to slot 0 and Sunday (7) to
        // slot 6, whatever grid row it takes.
        QComboBox *&popup = pmWeekday[size_t(day - 1)];
        popup = placeControl(new QComboBox(box),
                             ("pmWeekday_" + QByteArray::number(int(day))).constData(), {},
                             QStringLiteral("Targets of every %1").arg(name));
        popup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        grid->addWidget(labelFor(popup, name + u':', box), row, 0);
        grid->addWidget(popup, row, 1);
        ++row;
    }
    return box;
}

QLayout *frmTargets::createStanding()
{
    pmStandingCarbKind = kindPopup(this, "pmStandingCarbKind",
                                   QStringLiteral("How the standing targets hold carbohydrate"));
    pmStandingProtKind = kindPopup(this, "pmStandingProtKind",
                                   QStringLiteral("How the standing targets hold protein"));
    auto *row = new QHBoxLayout;
    row->addWidget(
        labelFor(pmStandingCarbKind, QStringLiteral("The s&tanding targets: carbohydrate"), this));
    row->addWidget(pmStandingCarbKind);
    row->addWidget(labelFor(pmStandingProtKind, QStringLiteral("pr&otein"), this));
    row->addWidget(pmStandingProtKind);
    row->addStretch();
    return row;
}

QLayout *frmTargets::createDayShown()
{
    // The day shown, or a day chosen in the Days window.
    const QString which =
        (m_form.day() == m_day.date() ? QStringLiteral(" shown, %1") : QStringLiteral(", %1"))
            .arg(longDate(m_form.day()));
    pmDayShown = placeControl(new QComboBox(this), "pmDayShown", {},
                              QStringLiteral("Targets of the day") + which);
    pmDayShown->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    efDayCarb = amountField(this, "efDayCarb",
                            QStringLiteral("Own carbohydrate target of the day") + which);
    efDayProt =
        amountField(this, "efDayProt", QStringLiteral("Own protein target of the day") + which);
    auto *row = new QHBoxLayout;
    row->addWidget(labelFor(pmDayShown, QStringLiteral("The da&y%1:").arg(which), this));
    row->addWidget(pmDayShown);
    row->addWidget(efDayCarb);
    row->addWidget(efDayProt);
    row->addStretch();
    return row;
}

void frmTargets::connectControls()
{
    // What the user does with a control changes the form; the form shown
    // again changes nothing.
    const auto edit = [this](auto change) {
        // The returned slot takes whatever arguments the signal sends and passes them after the
        // choices. While the form is being shown, it drops them.
        return [this, change](auto... value) {
            if (!m_showing)
                change(m_form.choices(), value...);
        };
    };
    connect(rbByWeekday, &QRadioButton::toggled, this,
            edit([this](TargetForm::Choices &c, bool on) {
                c.byWeekday = on;
                // Switching mode turns the weekday popups on or off at once.
                enableControls();
            }));
    connect(lbSets, &QListWidget::currentRowChanged, this, [this] {
        // Choosing another set only refills the set editor. m_showing keeps that filling from
        // being written into the newly chosen set.
        const QScopedValueRollback showing(m_showing, true);
        showSelectedSet();
    });
    const auto editSet = [this](auto change) {
        return [this, change](auto... value) {
            // The change goes into the set chosen in the list, and only that list row is retitled.
            // With no set chosen, an edit does nothing.
            TargetForm::Set *set = editedSet();
            if (m_showing || !set)
                return;
            change(set->set, value...);
            // m_showing is held while the row's text is reset, in case that fires a signal back
            // into the form.
            const QScopedValueRollback showing(m_showing, true);
            lbSets->currentItem()->setText(setRowText(set->set));
        };
    };
    connect(efSetName, &QLineEdit::textChanged, this,
            editSet([this](TargetSet &set, const QString &name) {
                set.name = name;
                const QScopedValueRollback showing(m_showing, true);
                // A new name must reach every popup that lists the sets, the weekdays' and the
                // day's, so the whole form is shown again. The name field is left alone because
                // its text already matches.
                showForm();
            }));
    connect(efSetCarb, &QLineEdit::textChanged, this,
            editSet([](TargetSet &set, const QString &text) { set.figures.carb = text; }));
    connect(efSetProt, &QLineEdit::textChanged, this,
            editSet([](TargetSet &set, const QString &text) { set.figures.prot = text; }));
    connect(pmSetCarbKind, &QComboBox::currentIndexChanged, this,
            editSet([this](TargetSet &set, int) { set.kinds.carb = kindOf(pmSetCarbKind); }));
    connect(pmSetProtKind, &QComboBox::currentIndexChanged, this,
            editSet([this](TargetSet &set, int) { set.kinds.prot = kindOf(pmSetProtKind); }));
    connect(pbAddSet, &QPushButton::clicked, this, [this] {
        // addSet returns the new set's index. showForm rebuilds the list, since its count changed,
        // and the new row is then chosen for naming.
        const int added = m_form.addSet();
        showForm();
        lbSets->setCurrentRow(added);
        efSetName->setFocus();
        efSetName->selectAll();
    });
    connect(pbRemoveSet, &QPushButton::clicked, this, [this] {
        const int removed = selectedSet();
        // No set is chosen when removed is -1, but showSelectedSet then disables this button.
        m_form.removeSet(removed);
        showForm();
        // This keeps the same place in the list. With three sets, removing row 2 leaves two, and
        // row min(2, 1) = 1, the new last, is chosen.
        lbSets->setCurrentRow(std::min(removed, lbSets->count() - 1));
    });
    for (size_t d = 0; d < pmWeekday.size(); ++d)
        connect(pmWeekday[d], &QComboBox::currentIndexChanged, this,
                edit([d](TargetForm::Choices &c, int row) { c.weekdays[d] = row - 1; }));
    connect(pmStandingCarbKind, &QComboBox::currentIndexChanged, this,
            edit([this](TargetForm::Choices &c, int) {
                c.standingKinds.carb = kindOf(pmStandingCarbKind);
            }));
    connect(pmStandingProtKind, &QComboBox::currentIndexChanged, this,
            edit([this](TargetForm::Choices &c, int) {
                c.standingKinds.prot = kindOf(pmStandingProtKind);
            }));
    connect(pmDayShown, &QComboBox::currentIndexChanged, this,
            edit([this](TargetForm::Choices &c, int row) {
                const qsizetype sets = c.sets.size();
                // The rows are As planned at 0, one row per set from 1, and Its own figures last.
                // With 2 sets, row 2 picks set 1 and row 3 picks the day's own figures.
                c.dayShown = row == 0      ? TargetForm::DayShown::AsPlanned
                             : row <= sets ? TargetForm::DayShown::Set
                                           : TargetForm::DayShown::OwnFigures;
                c.daySet = c.dayShown == TargetForm::DayShown::Set ? row - 1 : TargetForm::NoSet;
                const QScopedValueRollback showing(m_showing, true);
                // The day fields switch to the chosen set's figures or to the day's own. m_showing
                // keeps that new text out of ownFigures.
                showDayFigures();
            }));
    connect(efDayCarb, &QLineEdit::textChanged, this,
            edit([](TargetForm::Choices &c, const QString &text) { c.ownFigures.carb = text; }));
    connect(efDayProt, &QLineEdit::textChanged, this,
            edit([](TargetForm::Choices &c, const QString &text) { c.ownFigures.prot = text; }));
    connect(pbOK, &QPushButton::clicked, this, &frmTargets::pbOK_Action);
    // Cancel just closes, and the window's deletion drops the form's choices.
    connect(pbCancel, &QPushButton::clicked, this, &QWidget::close);
}

void frmTargets::showForm()
{
    const QScopedValueRollback showing(m_showing, true);
    const TargetForm::Choices &c = m_form.choices();
    (c.byWeekday ? rbByWeekday : rbSameEveryDay)->setChecked(true);
    showSetRows();
    for (size_t d = 0; d < pmWeekday.size(); ++d)
        showSetChoices(pmWeekday[d], QStringLiteral("The standing targets"), c.weekdays[d]);
    showKind(pmStandingCarbKind, c.standingKinds.carb);
    showKind(pmStandingProtKind, c.standingKinds.prot);

    // The day popup gets the same set rows. A set is chosen in it only when the day follows a set;
    // otherwise row 0 is chosen.
    showSetChoices(pmDayShown, QStringLiteral("As planned"),
                   c.dayShown == TargetForm::DayShown::Set ? c.daySet : TargetForm::NoSet);
    // This row is added after showSetChoices chose a row, so the own-figures case has to move to
    // it explicitly.
    pmDayShown->addItem(QStringLiteral("Its own figures"));
    if (c.dayShown == TargetForm::DayShown::OwnFigures)
        pmDayShown->setCurrentIndex(pmDayShown->count() - 1);
    showDayFigures();
}

void frmTargets::showDayFigures()
{
    const TargetForm::Choices &c = m_form.choices();
    // When the day follows a set, daySet must index c.sets, since it is read here unchecked.
    const DayTargets figures =
        c.dayShown == TargetForm::DayShown::Set ? c.sets[c.daySet].set.figures : c.ownFigures;
    // A field keeps its cursor while its own text comes back to it.
    if (efDayCarb->text() != figures.carb)
        efDayCarb->setText(figures.carb);
    if (efDayProt->text() != figures.prot)
        efDayProt->setText(figures.prot);
    // The day fields are enabled for own figures only, so a set's figures shown here cannot be
    // typed over.
    enableControls();
}

void frmTargets::showSetRows()
{
    const QList<TargetForm::Set> &sets = m_form.choices().sets;
    const int selected = lbSets->currentRow();
    // Only a change in the number of sets rebuilds the list. Otherwise the rows are retitled in
    // place, so the selection is not lost.
    if (lbSets->count() != sets.size()) {
        lbSets->clear();
        for (const TargetForm::Set &set : sets)
            lbSets->addItem(setRowText(set.set));
    } else {
        for (int i = 0; i < sets.size(); ++i)
            lbSets->item(i)->setText(setRowText(sets[i].set));
    }
    // The old row is kept while it still exists; otherwise the first row is chosen. With no sets
    // there is no row 0, and the list has no current row.
    lbSets->setCurrentRow(selected >= 0 && selected < sets.size() ? selected : 0);
    // This is called directly, because setCurrentRow with an unchanged row emits no signal to
    // refill the editor.
    showSelectedSet();
}

void frmTargets::showSelectedSet()
{
    const TargetForm::Set *set = editedSet();
    // With no set chosen, the fields show an empty set and are disabled below.
    const TargetSet shown = set ? set->set : TargetSet{};
    // A field keeps its cursor while its own text comes back to it.
    if (efSetName->text() != shown.name)
        efSetName->setText(shown.name);
    showKind(pmSetCarbKind, shown.kinds.carb);
    if (efSetCarb->text() != shown.figures.carb)
        efSetCarb->setText(shown.figures.carb);
    showKind(pmSetProtKind, shown.kinds.prot);
    if (efSetProt->text() != shown.figures.prot)
        efSetProt->setText(shown.figures.prot);
    for (QWidget *control : std::initializer_list<QWidget *>{efSetName, pmSetCarbKind, efSetCarb,
                                                             pmSetProtKind, efSetProt, pbRemoveSet})
        control->setEnabled(set != nullptr);
}

void frmTargets::showSetChoices(QComboBox *popup, const QString &none, int chosen)
{
    // Clearing and refilling fire currentIndexChanged. Callers hold m_showing, so the weekday and
    // day choices are not overwritten.
    popup->clear();
    popup->addItem(none);
    for (const TargetForm::Set &set : m_form.choices().sets)
        popup->addItem(set.set.name);
    // A chosen value of -1 shows the `none` row; set k shows at row k + 1.
    popup->setCurrentIndex(chosen + 1);
}

void frmTargets::enableControls()
{
    const TargetForm::Choices &c = m_form.choices();
    for (QComboBox *popup : pmWeekday)
        popup->setEnabled(c.byWeekday);
    const bool own = c.dayShown == TargetForm::DayShown::OwnFigures;
    efDayCarb->setEnabled(own);
    efDayProt->setEnabled(own);
}

int frmTargets::selectedSet() const
{
    return lbSets->currentRow();
}

TargetForm::Set *frmTargets::editedSet()
{
    const int row = selectedSet();
    QList<TargetForm::Set> &sets = m_form.choices().sets;
    // The result is null when the list has no current row (-1) or the row lies past the form's
    // sets.
    return row >= 0 && row < sets.size() ? &sets[row] : nullptr;
}

void frmTargets::pbOK_Action()
{
    QString problem;
    // applied gives the current plan with the form's changes. If they cannot be made, it gives
    // nothing and a problem text to show.
    const std::optional<TargetPlan> after = m_form.applied(m_day.targetPlan(), &problem);
    if (!after) {
        sorry(problem, this);
        return;
    }
    // Nothing changed, nothing written: an earlier failed save is tried again.
    if (*after != m_day.targetPlan()) {
        m_day.changeTargetPlan([&after](TargetPlan &plan) { plan = *after; });
        // The plan has the changes now, whether or not the file does: a
        // window kept open by a failed save must not make them twice.
        m_form = TargetForm(m_day.targetPlan(), m_form.day(), m_day.standingTargets());
        showForm();
    }
    // The window closes only once the file is written. After a failed save it stays open, showing
    // the rebuilt form.
    if (saveTargetPlan(m_day, this))
        close();
}

void frmTargets::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape does what Cancel does.
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A push button with the keyboard does its own; anywhere else it is
        // OK.
        if (auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget()))
            button->click();
        else
            pbOK_Action();
        return;
    default:
        break;
    }
    // Other keys get the widget's usual handling.
    QWidget::keyPressEvent(event);
}
