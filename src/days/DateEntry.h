#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QToolButton;

// A date typed as a whole text, as a person writes it (model/TypedDate.h),
// with what the text reads as shown beneath it in full, weekday first, and a
// calendar to pick from. The date it gives is always the one shown: while
// the text reads as no date it gives none and says how to type one.
// Up and Down in the field step a day; Alt+Down or F4 opens the calendar.
class DateEntry : public QWidget
{
    Q_OBJECT
public:
    // Starts on `date`, its text selected so that typing replaces it; a
    // two-digit year is read as the one nearest to it.
    DateEntry(const QDate &date, const QString &accessibleName, QWidget *parent);

    std::optional<QDate> date() const { return m_date; }
    void setDate(const QDate &date);

    QLineEdit *field() const { return m_field; }
    QLabel *reading() const { return m_reading; }
    QToolButton *calendarButton() const { return m_calendarButton; }

    // Shows the calendar under the field on the date read (or the first
    // one); choosing a day there writes it in the field.
    QCalendarWidget *openCalendar();

signals:
    void dateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void read();
    // What the text must be, said while it is no date.
    QString howToType() const;

    QLineEdit *m_field = nullptr;
    QToolButton *m_calendarButton = nullptr;
    QLabel *m_reading = nullptr;
    QDate m_near;
    std::optional<QDate> m_date;
};

// The question of Keep Day As: the date to keep the day shown under,
// starting from `proposed`. Keep stays disabled while the text is no date.
// Nothing when the user cancels.
std::optional<QDate> askKeepDate(const QDate &proposed, QWidget *parent);
