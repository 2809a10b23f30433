/*
 * Drives the main window's two daily target fields, efC(0) and efP(0), with typed keys, clipboard
 * pastes and input-method commits, and checks the cleaned text, the cursor, and that no
 * textChanged handler ever saw a line break, comma, tab or format character. init opens a fresh
 * planner through the fixture before each test, and cleanup tears it down and empties the
 * clipboard. A last test checks that a pasted line break reaches neither a figure derived from the
 * carbohydrate target nor the prefs file written on close.
 */
#include "planner/frmMain.h"

#include "PlannerFixture.h"
#include "widgets/myLib.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <memory>

// What may enter the two daily targets, by any path.
class TestTargets : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void input_data();
    void input();
    void pastedLineBreakKeepsPrefsFile();

private:
    PlannerFixture m_fixture;
    // A reference to the fixture's window pointer, so it always names whatever window init made
    // the fixture create.
    std::unique_ptr<frmMain> &m_window = m_fixture.planner;
};

namespace {

// Any way other than "typed" or "pasted" arrives as a single input-method commit, so the whole
// string lands in one event.
void enter(QLineEdit *field, const QString &how, const QString &text)
{
    if (how == u"typed") {
        QTest::keyClicks(field, text);
    } else if (how == u"pasted") {
        QApplication::clipboard()->setText(text);
        // Ctrl+V pastes what was just put on the clipboard.
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
    }
}

} // namespace

void TestTargets::init()
{
    m_fixture.setUp();
    // The planner starts on Mine.dat, the name the prefs file check expects on its third line.
    m_fixture.newPlanner().list().startWith(QStringLiteral("Mine.dat"));
    QVERIFY(m_fixture.showActive());
}

void TestTargets::cleanup()
{
    m_fixture.tearDown();
    // Clearing the clipboard keeps one test's paste from reaching the next.
    QApplication::clipboard()->clear();
}

void TestTargets::input_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");

    // clang-format off
    QTest::newRow("spreadsheet cell pasted")  << "pasted" << "" << 0 << "30\n" << "30" << 2;
    QTest::newRow("CR LF pasted")             << "pasted" << "" << 0 << "30\r\n" << "30" << 2;
    QTest::newRow("TABs pasted")              << "pasted" << "" << 0 << "\t25\t" << "25" << 2;
    QTest::newRow("line separators pasted")   << "pasted" << "" << 0 << QString::fromUtf16(u"2\u20285\u2029")
                                              << "25" << 2;
    QTest::newRow("other controls pasted")    << "pasted" << "" << 0 << QString::fromUtf16(u"1\u0001\u001f\u007f\u0085 g")
                                              << "1 g" << 3;
    // "\n5" pasted after the 2 in "20" drops the line break, giving "250" with the cursor just
    // after the inserted 5.
    QTest::newRow("pasted into the middle")   << "pasted" << "20" << 1 << "\n5" << "250" << 2;
    QTest::newRow("line break alone pasted")  << "pasted" << "20" << 2 << "\r" << "20" << 2;
    QTest::newRow("decimal comma typed")      << "typed" << "" << 0 << "12,5" << "12.5" << 4;
    QTest::newRow("comma typed after digits") << "typed" << "20" << 2 << "," << "20." << 3;
    QTest::newRow("decimal comma pasted")     << "pasted" << "" << 0 << "12,5" << "12.5" << 4;
    // Every comma becomes a point, so "1,000" reads "1.000" rather than a thousand.
    QTest::newRow("thousands comma pasted")   << "pasted" << "" << 0 << "1,000" << "1.000" << 5;
    QTest::newRow("input method commit")      << "input method" << "" << 0 << "3\n0,5" << "30.5" << 4;
    QTest::newRow("decimal point typed")      << "typed" << "" << 0 << "2.5" << "2.5" << 3;
    QTest::newRow("plain text untouched")     << "typed" << "" << 0 << " 20g x" << " 20g x" << 6;
    QTest::newRow("byte order mark pasted")   << "pasted" << "" << 0 << QString::fromUtf16(u"\uFEFF30") << "30" << 2;
    QTest::newRow("zero-width space, joiners") << "pasted" << "" << 0 << QString::fromUtf16(u"2\u200B0\u200C.\u200D5")
                                              << "20.5" << 4;
    QTest::newRow("word joiner, soft hyphen") << "pasted" << "" << 0 << QString::fromUtf16(u"1\u20602\u00AD5") << "125" << 3;
    QTest::newRow("direction marks")          << "pasted" << "" << 0 << QString::fromUtf16(u"\u200E\u202B40\u202C\u2066")
                                              << "40" << 2;
    // Each tag character is a surrogate pair, and both halves go, leaving "35".
    QTest::newRow("tag characters, two units each") << "pasted" << "" << 0
                                              << QString::fromUtf16(u"3\U000E0041\U000E007F5") << "35" << 2;
    QTest::newRow("format character into the middle") << "pasted" << "20" << 1 << QString::fromUtf16(u"\uFEFF5")
                                              << "250" << 2;
    QTest::newRow("format character alone")   << "pasted" << "20" << 1 << QString::fromUtf16(u"\u00AD") << "20" << 1;
    QTest::newRow("format characters, input method") << "input method" << "" << 0
                                              << QString::fromUtf16(u"1\u200D2,\uFEFF5") << "12.5" << 4;
    // The cursor counts UTF-16 units: "20", the no-break space, "g" and the space make 5, and the
    // emoji adds 2, giving 7.
    QTest::newRow("visible non-ASCII kept")   << "pasted" << "" << 0 << QString::fromUtf16(u"20\u00A0g \U0001F600")
                                              << QString::fromUtf16(u"20\u00A0g \U0001F600") << 7;
    // clang-format on
}

void TestTargets::input()
{
    QFETCH(QString, how);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, input);
    QFETCH(QString, after);

    // Each row runs against both the carbohydrate and the protein field, each reset to the row's
    // starting text.
    for (QLineEdit *target : {m_window->efC(0), m_window->efP(0)}) {
        target->setText(before);
        target->setFocus();
        // Key events go to the focus widget, so the test waits until the field really has focus.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        target->setCursorPosition(cursor);
        QStringList seen;
        // Every textChanged value during the entry is recorded; the connection is dropped before
        // the checks so the next field's setText is not counted.
        const auto connection = connect(target, &QLineEdit::textChanged, this,
                                        [&seen](const QString &text) { seen << text; });
        enter(target, how, input);
        disconnect(connection);

        QCOMPARE(target->text(), after);
        QTEST(target->cursorPosition(), "cursorAfter");
        // The handlers never saw the text as it came in.
        for (const QString &text : seen)
            QVERIFY2(!text.contains(u'\n') && !text.contains(u',') && !text.contains(u'\t'),
                     qPrintable(text));
        // Walking code points via toUcs4 judges a surrogate pair as one character, as format
        // characters outside the BMP need.
        for (const QString &text : seen) {
            for (const char32_t c : text.toUcs4())
                QVERIFY2(QChar::category(c) != QChar::Other_Format, qPrintable(text));
        }
    }
    // The totals come from the cleaned targets.
    QCOMPARE(m_window->efC(8)->text(), m_window->efP(8)->text());
}

// The whole carbohydrate field is replaced by a paste of "30\n"; the edit marks the file changed,
// and the row-8 field shows -30.0, so the cleaned 30 reached it.
void TestTargets::pastedLineBreakKeepsPrefsFile()
{
    QApplication::clipboard()->setText(QStringLiteral("30\n"));
    QLineEdit *carb = m_window->efC(0);
    carb->setFocus();
    carb->selectAll();
    QTest::keyClick(carb, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(m_window->FileChanged);
    QCOMPARE(m_window->efC(8)->text(), QStringLiteral("-30.0"));

    // Moving the window to 40,60 before closing lets the check see the targets, then the position,
    // then the file name as separate lines with no stray break.
    m_window->setGeometry(QRect(QPoint(40, 60), m_window->size()));
    m_window->close();
    QCOMPARE(readAll(myLib::PrefsFile()), QByteArray("30,80\n40,60\nMine.dat\n"));
}

// Widgets and the clipboard need a full QApplication.
QTEST_MAIN(TestTargets)
#include "tst_targets.moc"
