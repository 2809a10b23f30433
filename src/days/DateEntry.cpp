/*
 * Builds a text field, a calendar button and a label beneath them. Each change of the text is read
 * again through readTypedDate against the starting date. The result, or the hint for typing one,
 * becomes the label and the field's accessible description before dateChanged is emitted. The
 * widget filters its field's keys for day steps and the calendar, and the calendar popup's keys
 * for Escape. askKeepDate puts one in a dialog whose Keep button follows whether a date is read.
 */
#include "days/DateEntry.h"

#include "model/files/TypedDate.h"
#include "widgets/PlaceControl.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// m_near stays the starting date for the widget's whole life; every reading and the typing hint
// are measured against it.
DateEntry::DateEntry(const QDate &date, const QString &accessibleName, QWidget *parent)
    : QWidget(parent), m_near(date)
{
    m_field = placeControl(new QLineEdit(this), "leDate", {}, accessibleName);
    m_calendarButton =
        placeControl(new QToolButton(this), "tbCalendar", {}, QStringLiteral("Calendar"),
                     QStringLiteral("Choose the date in a calendar (Alt+Down)"));
    m_calendarButton->setText(QStringLiteral("Ca&lendar..."));
    m_calendarButton->setAccessibleDescription(m_calendarButton->toolTip());
    m_reading = placeControl(new QLabel(this), "lblDateRead", {}, QStringLiteral("Date read"));
    m_reading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for the longer of what it says from the start, so that the window
    // keeps its size while the text is typed.
    m_reading->setMinimumWidth(m_reading->fontMetrics().horizontalAdvance(howToType()));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_field, 0, 0);
    grid->addWidget(m_calendarButton, 0, 1);
    grid->addWidget(m_reading, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    // The filter sees Up, Down, F4 and Alt+Down before the line edit does, so they can step the
    // date or open the calendar instead of moving the cursor.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &DateEntry::read);
    connect(m_calendarButton, &QToolButton::clicked, this, &DateEntry::openCalendar);
    // Comes after the textChanged connection so that the starting text is read like a typed one,
    // giving m_date and the label their first values.
    setDate(date);
}

void DateEntry::setDate(const QDate &date)
{
    // Only the text is written; m_date follows from reading it back, so the date given is always
    // the date the text reads as.
    m_field->setText(typedDateText(date, QLocale()));
    m_field->selectAll();
}

void DateEntry::read()
{
    const QLocale locale;
    // A null optional here means the text reads as no date; the label then shows the typing hint.
    m_date = readTypedDate(m_field->text(), locale, m_near);
    const QString reading = m_date ? longDateText(*m_date, locale) : howToType();
    m_reading->setText(reading);
    m_field->setAccessibleDescription(reading);
    emit dateChanged();
}

// With m_near on 5 March 2024, the second form is 2024-03-05.
QString DateEntry::howToType() const
{
    // An example in the locale's own form, and the form every locale reads.
    return QStringLiteral("Not a date: type it as %1 or %2")
        .arg(typedDateText(m_near, QLocale()), m_near.toString(Qt::ISODate));
}

QCalendarWidget *DateEntry::openCalendar()
{
    // A new popup each time; WA_DeleteOnClose removes it when it closes, by choosing, Escape or
    // clicking away.
    auto *calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calDate"));
    calendar->setAccessibleName(QStringLiteral("Calendar"));
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setFirstDayOfWeek(QLocale().firstDayOfWeek());
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(true);
    // Opens on the date read, or on the starting date while the text is no date.
    calendar->setSelectedDate(m_date.value_or(m_near));
    // Lets eventFilter catch Escape in the popup, which is the only watched object other than the
    // field.
    calendar->installEventFilter(this);
    const auto choose = [this, calendar](const QDate &date) {
        // Writing the text triggers read(), so the chosen day reaches m_date and dateChanged like
        // a typed one.
        setDate(date);
        calendar->close();
        m_field->setFocus();
    };
    connect(calendar, &QCalendarWidget::clicked, this, choose);
    // activated covers Enter and double-click, and clicked covers a single click; both choose the
    // same way.
    connect(calendar, &QCalendarWidget::activated, this, choose);
    // A Popup is a top-level window, so the field's lower-left corner is mapped to global
    // coordinates.
    calendar->move(m_field->mapToGlobal(QPoint(0, m_field->height())));
    calendar->show();
    calendar->setFocus();
    return calendar;
}

bool DateEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched != m_field) {
        // The calendar's Escape leaves the date as it was.
        if (key->key() == Qt::Key_Escape) {
            // Closing deletes the popup through WA_DeleteOnClose without touching the text.
            static_cast<QWidget *>(watched)->close();
            m_field->setFocus();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    const bool alt = key->modifiers() & Qt::AltModifier;
    // F4 opens the calendar with any modifiers; Down needs Alt held, possibly with others.
    if (key->key() == Qt::Key_F4 || (alt && key->key() == Qt::Key_Down)) {
        openCalendar();
        return true;
    }
    // Only unmodified Up and Down step the date; Up adds a day, so 28 Feb 2024 becomes 29 Feb
    // 2024.
    if (key->modifiers() == Qt::NoModifier &&
        (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        // While the text reads as no date the key is still swallowed, and nothing changes.
        if (m_date)
            setDate(m_date->addDays(key->key() == Qt::Key_Up ? 1 : -1));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<QDate> askKeepDate(const QDate &proposed, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgKeepDayAs"));
    dialog.setWindowTitle(QStringLiteral("Keep Day As"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label =
        placeControl(new QLabel(QStringLiteral("&Keep the day shown as the day of:"), &dialog),
                     "lblKeepDate", {}, QStringLiteral("Keep the day shown as the day of"));
    auto *entry = new DateEntry(proposed, QStringLiteral("Date to keep the day as"), &dialog);
    entry->setObjectName(QStringLiteral("deKeepDate"));
    // The label's mnemonic (Alt+K) moves focus into the entry's text field.
    label->setBuddy(entry->field());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton *keep = buttons->button(QDialogButtonBox::Ok);
    keep->setText(QStringLiteral("Keep"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Nothing but the date shown can be kept.
    const auto follow = [entry, keep] { keep->setEnabled(entry->date().has_value()); };
    QObject::connect(entry, &DateEntry::dateChanged, &dialog, follow);
    // Run once by hand because the entry has already read its starting date before this connection
    // existed.
    follow();
    layout->addWidget(label);
    layout->addWidget(entry);
    layout->addWidget(buttons);
    entry->field()->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The date read when the dialog was accepted.
    return entry->date();
}
