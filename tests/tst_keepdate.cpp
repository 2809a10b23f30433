/*
 * Tests how Keep Day As reads a typed date and what it keeps. readTypedDate is checked on typed
 * text in several locales, with the Proposed date passed in. typedDateText and longDateText are
 * checked to read back through it. The dialog from askKeepDate is driven by answering(), which
 * acts once on it as a person would, and the date it returns is then checked. DateEntry's arrow
 * keys and calendar popup are tested on their own. Several tests set the default locale, and
 * cleanup puts it back to C after each one.
 */
#include "days/DateEntry.h"
#include "model/files/TypedDate.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

// The date of Keep Day As as a person types it: read whole in the locale's
// short form, with a month's name or as ISO, shown back in full with its
// weekday, and never another date than the one shown.
class TestKeepDate : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function, so a locale set by one test never reaches the next; tests
    // that set none, such as cancelKeepsNothing, run under C.
    void cleanup();

    void typedDates_data();
    void typedDates();
    void typedFormReadsBack_data();
    void typedFormReadsBack();

    void dialogKeepsTheDateShown_data();
    void dialogKeepsTheDateShown();
    void noDateNoKeep();
    void cancelKeepsNothing();
    void arrowsStepADay();
    void calendarWritesTheDate();
};

namespace {

// In the dialog rows this date shows as 12/17/2026 in en_US, 17/12/2026 in en_GB and 17.12.2026 in
// de_DE, and noDateNoKeep's hint quotes it.
const QDate Proposed(2026, 12, 17);

// Runs Keep Day As's dialog on `proposed` and, once it is up, does `act` on
// it as a person would; a dialog `act` leaves open is given up.
std::optional<QDate> answering(const std::function<void(QDialog &)> &act,
                               const QDate &proposed = Proposed)
{
    // askKeepDate does not return while its dialog is open, so the test acts from this timer's
    // ticks, which fire while that dialog runs.
    QTimer timer;
    bool acted = false;
    // Counts polls made while a dialog is up; after 100 inactive ones, about 2 seconds at 20 ms,
    // it acts on the dialog anyway.
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || (!dialog->isActiveWindow() && ++ticks < 100))
            return;
        // After act has run, any tick that still finds the dialog rejects it, so an act that never
        // closes it ends as a cancel 20 ms later.
        if (acted || ++ticks > 200) {
            dialog->reject();
            return;
        }
        acted = true;
        act(*dialog);
    });
    // Started before askKeepDate, because the dialog can only be reached while that call is under
    // way.
    timer.start(20);
    return askKeepDate(proposed, nullptr);
}

// Looked up by object name; null if there is no such field, and callers use the result unchecked.
QLineEdit *fieldOf(QDialog &dialog)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("leDate"));
}

// The label holding the reading of the field's text, such as "Friday, November 20, 2026", or the
// hint when the text is no date.
QString readingOf(QDialog &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("lblDateRead"))->text();
}

// Found by its visible text, so renaming the button makes this return null, and the callers would
// then fail.
QPushButton *keepOf(QDialog &dialog)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == u"Keep")
            return button;
    }
    return nullptr;
}

} // namespace

void TestKeepDate::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void TestKeepDate::typedDates_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    // The test compares value_or(QDate()), so an empty result and an invalid expected date count
    // as equal.
    QTest::addColumn<QDate>("read"); // invalid: no date

    const QDate date(2026, 11, 20);
    const QDate none;
    // Typed text goes through UTF-8 so the Japanese, Russian and Portuguese rows keep their
    // letters.
    const auto row = [](const char *name, const char *locale, const char *typed, QDate read) {
        QTest::newRow(name) << QString::fromLatin1(locale) << QString::fromUtf8(typed) << read;
    };
    row("US short form, four-digit year", "en_US", "11/20/2026", date);
    row("US short form, two-digit year", "en_US", "11/20/26", date);
    row("US short form, no leading zeros", "en_US", "1/5/2027", QDate(2027, 1, 5));
    row("US with blanks around", "en_US", " 11 / 20 / 2026 ", date);
    row("US ISO", "en_US", "2026-11-20", date);
    row("US month named first", "en_US", "Nov 20, 2026", date);
    row("US day before the month's name", "en_US", "5 Jan 2027", QDate(2027, 1, 5));
    row("US in full, as shown", "en_US", "Friday, November 20, 2026", date);
    row("US in capitals", "en_US", "NOVEMBER 20 2026", date);
    // "26" reads as 2026 but "99" as 1999, so a two-digit year is not always placed in the same
    // century.
    row("US two-digit year of the last century", "en_US", "1/5/99", QDate(1999, 1, 5));
    row("US day and month swapped", "en_US", "20/11/2026", none);
    row("US day the month lacks", "en_US", "2/30/2026", none);
    // 20 November 2026 is a Friday, so a full form with another weekday is refused rather than
    // trusted.
    row("US another weekday", "en_US", "Monday, November 20, 2026", none);
    row("US three-digit year", "en_US", "11/20/202", none);
    row("US five-digit year", "en_US", "11/20/20266", none);
    row("US no year", "en_US", "11/20", none);
    row("US a number left over", "en_US", "11/20/2026 7", none);
    row("US a word", "en_US", "tomorrow", none);
    // The whole text must be a date; a time after it makes it none.
    row("US a time after it", "en_US", "2026-11-20T10:00", none);
    row("US empty", "en_US", "", none);
    row("British short form", "en_GB", "20/11/2026", date);
    row("British two-digit year", "en_GB", "20/11/26", date);
    row("British month named", "en_GB", "20 November 2026", date);
    row("British ISO", "en_GB", "2026-11-20", date);
    // In en_GB the first number is the day, and there is no month 20.
    row("British given the US order", "en_GB", "11/20/2026", none);
    row("German short form", "de_DE", "20.11.2026", date);
    row("German two-digit year", "de_DE", "20.11.26", date);
    row("German without leading zeros", "de_DE", "5.1.2027", QDate(2027, 1, 5));
    row("German month named", "de_DE", "20. November 2026", date);
    row("German month abbreviated", "de_DE", "20. Nov. 2026", date);
    row("German in full, as shown", "de_DE", "Freitag, 20. November 2026", date);
    row("German ISO", "de_DE", "2026-11-20", date);
    row("German given the US order", "de_DE", "11/20/2026", none);
    row("German 31 February", "de_DE", "31.02.2026", none);
    row("Japanese with its signs", "ja_JP", "2026年11月20日", date);
    row("Russian month in the genitive", "ru_RU", "20 ноября 2026", date);
    row("Portuguese with its words", "pt_BR", "20 de novembro de 2026", date);
}

void TestKeepDate::typedDates()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QDate, read);
    const std::optional<QDate> date = readTypedDate(typed, QLocale(locale), Proposed);
    QCOMPARE(date.value_or(QDate()), read);
}

// Rows with text also check the short form's exact spelling; the other locales are checked only
// for reading back.
void TestKeepDate::typedFormReadsBack_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("en_US") << "en_US"
                           << "11/20/2026";
    QTest::newRow("en_GB") << "en_GB"
                           << "20/11/2026";
    QTest::newRow("de_DE") << "de_DE"
                           << "20.11.2026";
    QTest::newRow("C") << "C"
                       << "20 Nov 2026";
    for (const char *other : {"fr_FR", "ja_JP", "ko_KR", "hu_HU", "fi_FI", "ar_EG", "pt_BR"})
        QTest::newRow(other) << other << QString();
}

void TestKeepDate::typedFormReadsBack()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    const QLocale l(locale);
    // The dates cover a two-digit day and month, a one-digit day and month, and the leap day of
    // 2028.
    for (const QDate &date : {QDate(2026, 11, 20), QDate(2027, 1, 5), QDate(2028, 2, 29)}) {
        const QString typed = typedDateText(date, l);
        QCOMPARE(readTypedDate(typed, l, Proposed).value_or(QDate()), date);
        QCOMPARE(readTypedDate(longDateText(date, l), l, Proposed).value_or(QDate()), date);
        // The exact spelling is only compared for the first date, the one each row's text spells.
        if (date == QDate(2026, 11, 20) && !text.isEmpty())
            QCOMPARE(typed, text);
    }
}

// proposedText is how the Proposed date should fill the field in each locale before anything is
// typed.
void TestKeepDate::dialogKeepsTheDateShown_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("proposedText");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QDate>("kept");
    QTest::newRow("en_US, short form") << "en_US"
                                       << "12/17/2026"
                                       << "11/20/2026"
                                       << "Friday, November 20, 2026" << QDate(2026, 11, 20);
    QTest::newRow("en_US, typed over with the month's name")
        << "en_US"
        << "12/17/2026"
        << "5 Jan 2027"
        << "Tuesday, January 5, 2027" << QDate(2027, 1, 5);
    QTest::newRow("en_GB, short form") << "en_GB"
                                       << "17/12/2026"
                                       << "20/11/2026"
                                       << "Friday, 20 November 2026" << QDate(2026, 11, 20);
    QTest::newRow("de_DE, two-digit year") << "de_DE"
                                           << "17.12.2026"
                                           << "20.11.26"
                                           << "Freitag, 20. November 2026" << QDate(2026, 11, 20);
    QTest::newRow("de_DE, ISO") << "de_DE"
                                << "17.12.2026"
                                << "2027-01-05"
                                << "Dienstag, 5. Januar 2027" << QDate(2027, 1, 5);
}

void TestKeepDate::dialogKeepsTheDateShown()
{
    QFETCH(QString, locale);
    QFETCH(QString, proposedText);
    QFETCH(QString, typed);
    QFETCH(QString, reading);
    QFETCH(QDate, kept);
    // askKeepDate takes no locale, so the dialog follows the default one.
    QLocale::setDefault(QLocale(locale));
    QString proposedShown;
    QString selected;
    QString read;
    bool keepEnabled = false;
    // Values are only recorded inside the lambda; a failing QVERIFY there returns from the lambda
    // alone, answering then rejects the dialog, and the comparisons below report the failure.
    const std::optional<QDate> date = answering([&](QDialog &dialog) {
        QLineEdit *field = fieldOf(dialog);
        proposedShown = field->text();
        selected = field->selectedText();
        QVERIFY(field->hasFocus());
        // Typed over the proposed date as it stands, selected.
        QTest::keyClicks(field, typed);
        read = readingOf(dialog);
        keepEnabled = keepOf(dialog)->isEnabled();
        // The field's accessible description carries the reading, so a screen reader hears the
        // date as it is read.
        QCOMPARE(field->accessibleDescription(), read);
        QTest::keyClick(field, Qt::Key_Return);
    });
    QCOMPARE(proposedShown, proposedText);
    QCOMPARE(selected, proposedText);
    QCOMPARE(read, reading);
    QVERIFY(keepEnabled);
    QCOMPARE(date.value_or(QDate()), kept);
}

// 13/45/2026 is no date in en_US: the hint shows, Keep is off, and Return leaves the dialog up;
// the second entry in enabled is the dialog's visibility.
void TestKeepDate::noDateNoKeep()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QStringList readings;
    QList<bool> enabled;
    const std::optional<QDate> date = answering([&](QDialog &dialog) {
        QLineEdit *field = fieldOf(dialog);
        QTest::keyClicks(field, QStringLiteral("13/45/2026"));
        readings << readingOf(dialog);
        enabled << keepOf(dialog)->isEnabled();
        // Return keeps nothing while the text is no date.
        QTest::keyClick(field, Qt::Key_Return);
        enabled << dialog.isVisible();
        field->clear();
        readings << readingOf(dialog);
        QTest::keyClicks(field, QStringLiteral("12/24/2026"));
        enabled << keepOf(dialog)->isEnabled();
        keepOf(dialog)->click();
    });
    QCOMPARE(readings, QStringList({"Not a date: type it as 12/17/2026 or 2026-12-17",
                                    "Not a date: type it as 12/17/2026 or 2026-12-17"}));
    QCOMPARE(enabled, QList<bool>({false, true, true}));
    QCOMPARE(date.value_or(QDate()), QDate(2026, 12, 24));
}

// No locale is set, so the dialog runs under C; Escape rejects it and nothing is returned, even
// though the typed text was a date.
void TestKeepDate::cancelKeepsNothing()
{
    const std::optional<QDate> date = answering([](QDialog &dialog) {
        QTest::keyClicks(fieldOf(dialog), QStringLiteral("2026-11-20"));
        QTest::keyClick(fieldOf(dialog), Qt::Key_Escape);
    });
    QVERIFY(!date);
}

// Up and Down step from the date read; from 31/12/2026 Up crosses into 01/01/2027, and two Downs
// then reach 30/12/2026.
void TestKeepDate::arrowsStepADay()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    DateEntry entry(QDate(2026, 12, 31), QStringLiteral("Date"), nullptr);
    QTest::keyClick(entry.field(), Qt::Key_Up);
    QCOMPARE(entry.field()->text(), QStringLiteral("01/01/2027"));
    QCOMPARE(entry.date().value_or(QDate()), QDate(2027, 1, 1));
    QTest::keyClick(entry.field(), Qt::Key_Down);
    QTest::keyClick(entry.field(), Qt::Key_Down);
    QCOMPARE(entry.date().value_or(QDate()), QDate(2026, 12, 30));
    QCOMPARE(entry.reading()->text(), QStringLiteral("Wednesday, 30 December 2026"));
    // No date to step from: nothing changes.
    entry.field()->setText(QStringLiteral("soon"));
    QTest::keyClick(entry.field(), Qt::Key_Up);
    QCOMPARE(entry.field()->text(), QStringLiteral("soon"));
    QVERIFY(!entry.date());
}

// The calendar is a child named calDate of the entry, opened by Alt+Down or openCalendar on the
// date read, and it is gone again once Escape or a chosen day closes it.
void TestKeepDate::calendarWritesTheDate()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QWidget window;
    auto *entry = new DateEntry(Proposed, QStringLiteral("Date"), &window);
    window.show();
    // The window must be exposed for the field to take focus and for the popup to show.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    entry->field()->setFocus();
    // Alt+Down opens it on the date read.
    QTest::keyClick(entry->field(), Qt::Key_Down, Qt::AltModifier);
    auto *calendar = entry->findChild<QCalendarWidget *>(QStringLiteral("calDate"));
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), Proposed);
    // en_US weeks begin on Sunday, so the calendar follows the locale.
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Sunday);
    // Escape leaves the date as it was.
    QTest::keyClick(calendar->findChild<QTableView *>(), Qt::Key_Escape);
    QTRY_VERIFY(!entry->findChild<QCalendarWidget *>(QStringLiteral("calDate")));
    QCOMPARE(entry->date().value_or(QDate()), Proposed);

    calendar = entry->openCalendar();
    QTRY_VERIFY(calendar->isVisible());
    calendar->setSelectedDate(QDate(2027, 1, 5));
    // Emitted directly, as if the day were chosen in the grid; the field then holds the en_US
    // short form without leading zeros.
    emit calendar->activated(QDate(2027, 1, 5));
    QCOMPARE(entry->field()->text(), QStringLiteral("1/5/2027"));
    QCOMPARE(entry->reading()->text(), QStringLiteral("Tuesday, January 5, 2027"));
    QCOMPARE(entry->date().value_or(QDate()), QDate(2027, 1, 5));
    QTRY_VERIFY(!entry->findChild<QCalendarWidget *>(QStringLiteral("calDate")));

    // The button says what it is to a screen reader.
    QCOMPARE(entry->calendarButton()->accessibleName(), QStringLiteral("Calendar"));
    QVERIFY(!entry->calendarButton()->accessibleDescription().isEmpty());
}

// QTEST_MAIN creates a QApplication, which these widget tests need.
QTEST_MAIN(TestKeepDate)
#include "tst_keepdate.moc"
