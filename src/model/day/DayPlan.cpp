/*
 * Lays out a planned day as plain text, as HTML and as a PDF file name. dayRows turns a DayPlan
 * into a heading row, one row per meal and three summary rows, and both dayPlanText and
 * dayPlanHtml are drawn from those rows. The text form measures widths in display columns through
 * charColumns and textColumns, wraps long dish names with wrapToColumns, and lines figures up on
 * their decimal point through splitFigure. The HTML form leaves wrapping and cell widths to the
 * table and only escapes and aligns each cell.
 */
#include "model/day/DayPlan.h"

#include "model/files/FileSuffix.h"
#include "model/files/NumberText.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// One row of the day's table: a label, a dish, then the two amounts, which
// are right-aligned. Text and HTML are both drawn from these rows.
struct Row
{
    // Heading figures are never split at the point. The first Summary row gets a rule line before
    // it in text, and a Summary row's label becomes a header cell in HTML.
    enum Kind
    {
        Heading,
        Meal,
        Summary
    };
    Kind kind;
    std::array<QString, 4> cells;
};

QList<Row> dayRows(const DayPlan &day)
{
    QList<Row> rows{{Row::Heading,
                     {QStringLiteral("Meal"), QStringLiteral("Dish"), QStringLiteral("Carbs"),
                      QStringLiteral("Protein")}}};
    for (const DayMeal &meal : day.meals) {
        rows.append(
            {Row::Meal,
             {meal.meal, meal.dish.isEmpty() ? QString(NoDish) : meal.dish, meal.carb, meal.prot}});
    }
    rows.append({Row::Summary, {QStringLiteral("Total"), {}, day.total.carb, day.total.prot}});
    rows.append({Row::Summary, {QStringLiteral("Target"), {}, day.target.carb, day.target.prot}});
    rows.append(
        {Row::Summary, {QStringLiteral("Over/under"), {}, day.overUnder.carb, day.overUnder.prot}});
    return rows;
}

// Only the carbs and protein columns, 2 and 3, are right-aligned.
constexpr bool rightAligned(size_t column)
{
    return column >= 2;
}

// Returns 0, 1 or 2 display columns for one code point: 0 for marks and format characters that
// draw on the character before them, 2 for wide characters.
int charColumns(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return 0;
    default:
        break;
    }
    // Hangul jamo vowels and finals join the syllable before them.
    if (c >= 0x1160 && c <= 0x11FF)
        return 0;
    // The East Asian Wide and Fullwidth ranges, with the emoji that are wide.
    static constexpr std::pair<char32_t, char32_t> Wide[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
        {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
        {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
        {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
        {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
        {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
        {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
        {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
        {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
        {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
        {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
        {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
        {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
        {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
        {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    // The ranges are sorted and do not overlap, so lower_bound finds the first range ending at or
    // after c, and c is wide only if it is also at or after that range's start. For 0x3042 this
    // finds {0x3041, 0x33FF} and gives 2; for 0x2000 it finds {0x231A, 0x231B}, which starts
    // later, and gives 1.
    const auto *range = std::lower_bound(
        std::begin(Wide), std::end(Wide), c,
        [](const std::pair<char32_t, char32_t> &r, char32_t u) { return r.second < u; });
    return range != std::end(Wide) && c >= range->first ? 2 : 1;
}

QString trimmedEnd(QString text)
{
    // Only spaces are removed: wrapToColumns has already turned control characters into spaces.
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// Trailing blanks only make pasted text look ragged.
QString withoutTrailingBlanks(const QString &line)
{
    return trimmedEnd(line) + u'\n';
}

// How much of `text`, in whole characters as a reader sees them (a letter
// with its accents, a pair of surrogates), fits in `columns`.
qsizetype fittingLength(const QString &text, int columns)
{
    // Stepping by graphemes keeps an accent with its letter and a surrogate pair together when a
    // word is cut.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // end grows while the prefix still fits. It stays 0 when even the first grapheme is too wide,
    // for example a wide character in a 1-column limit, and the caller then forces at least one
    // unit.
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        if (textColumns(QStringView(text).left(next)) > columns)
            break;
        end = next;
    }
    return end;
}

} // namespace

QStringList wrapToColumns(const QString &text, int columns)
{
    // A line break or TAB in a name would break the table's columns.
    QString name = text;
    for (QChar &c : name) {
        // A TAB or line break becomes a space, so the name still wraps at that point but cannot
        // break the table's lines.
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    const auto fits = [columns](const QString &line) {
        return textColumns(trimmedEnd(line)) <= columns;
    };
    QStringList lines;
    QString line;
    // The pieces between line-break opportunities keep their trailing spaces, so joining them back
    // rebuilds the text.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, name);
    qsizetype start = 0;
    for (qsizetype next = breaks.toNextBoundary(); next > 0; next = breaks.toNextBoundary()) {
        QString piece = name.mid(start, next - start);
        start = next;
        // fits measures without trailing blanks, so a space at the end of a piece never pushes a
        // line over the limit.
        if (fits(line + piece)) {
            line += piece;
            continue;
        }
        if (!trimmedEnd(line).isEmpty())
            lines << trimmedEnd(line);
        // A word wider than the column is broken between its characters.
        while (!fits(piece)) {
            // At least one unit is taken each time, so the loop always makes progress even when
            // fittingLength returns 0.
            const qsizetype end = std::max<qsizetype>(fittingLength(piece, columns), 1);
            lines << piece.left(end);
            piece = piece.mid(end);
        }
        line = piece;
    }
    // Empty text still gives one empty line, so dayPlanText can always take names[r].first().
    if (!trimmedEnd(line).isEmpty() || lines.isEmpty())
        lines << trimmedEnd(line);
    return lines;
}

QString paddedToColumns(const QString &text, int columns, bool right)
{
    // Text already wider than `columns` gets no blanks and is returned as it is.
    const QString blanks(std::max(0, columns - textColumns(text)), u' ');
    return right ? blanks + text : text + blanks;
}

std::pair<QString, QString> splitFigure(const QString &figure)
{
    const NumberSpelling number = spellNumber(figure, DecimalMark::Point);
    // The split falls at wholeEnd, so the part before the point aligns right and the rest aligns
    // left. A figure that spellNumber finds with neither whole digits nor a decimal mark goes
    // entirely into the left part.
    const qsizetype split =
        number.wholeDigits == 0 && !number.decimalMark ? figure.size() : number.wholeEnd;
    return {figure.left(split), figure.mid(split)};
}

namespace {

QString htmlCell(const char *tag, size_t column, const QString &text)
{
    const QString open = QLatin1StringView(tag);
    const QString align = rightAligned(column) ? QStringLiteral(" align=\"right\"")
                                               : QStringLiteral(" align=\"left\"");
    // The text is escaped, so a dish name holding "<" or "&" shows literally.
    return u'<' + open + align + u'>' + text.toHtmlEscaped() + QStringLiteral("</") + open + u'>';
}

} // namespace

QString dayDateText(const QDate &date)
{
    // ISO form, year-month-day, for both the shown date and the file name.
    return date.toString(Qt::ISODate);
}

int textColumns(QStringView text)
{
    int columns = 0;
    // Counting by code point through toUcs4 makes a surrogate pair count as one character,
    // measured by charColumns.
    for (const char32_t c : text.toUcs4())
        columns += charColumns(c);
    return columns;
}

QString dayPlanText(const DayPlan &day)
{
    const QList<Row> rows = dayRows(day);
    // A long name would push the figures of every row far to the right: it
    // goes on over the lines below its own, and the HTML's cells wrap it.
    QList<QStringList> names;
    for (const Row &row : rows)
        names << wrapToColumns(row.cells[1], DayTextNameColumns);

    // Every column is as wide as its widest cell. A figure column is as wide
    // as its widest part before the point and its widest part after it.
    std::array<int, 4> widths{};
    std::array<int, 4> wholeWidths{};
    std::array<int, 4> restWidths{};
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const Row &row = rows[r];
        for (size_t c = 0; c < widths.size(); ++c) {
            // The dish column is measured by its wrapped lines, not by the full name.
            for (const QString &part : c == 1 ? names[r] : QStringList{row.cells[c]})
                widths[c] = std::max(widths[c], textColumns(part));
            // Heading texts are not split, but the widths loop above still widens the column to
            // fit them.
            if (rightAligned(c) && row.kind != Row::Heading) {
                const auto [whole, rest] = splitFigure(row.cells[c]);
                wholeWidths[c] = std::max(wholeWidths[c], textColumns(whole));
                restWidths[c] = std::max(restWidths[c], textColumns(rest));
            }
        }
    }
    for (size_t c = 0; c < widths.size(); ++c)
        widths[c] = std::max(widths[c], wholeWidths[c] + restWidths[c]);

    QString text = DayTitle + u'\n' + QStringLiteral("List: ") + day.listName + u'\n' +
                   QStringLiteral("Date: ") + dayDateText(day.date) + QStringLiteral("\n\n");
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const Row &row = rows[r];
        // The rule goes only before the first summary row; rows[r - 1] always exists because row 0
        // is the heading. The extra 6 covers the three two-space gaps between columns.
        if (row.kind == Row::Summary && rows[r - 1].kind != Row::Summary) {
            const int rule = widths[0] + widths[1] + widths[2] + widths[3] + 6;
            text += QString(rule, u'-') + u'\n';
        }
        QString line;
        for (size_t c = 0; c < widths.size(); ++c) {
            if (c > 0)
                line += QStringLiteral("  ");
            if (c == 1) {
                // Only the first wrapped line of the name stands beside the row's figures.
                line += paddedToColumns(names[r].first(), widths[c], false);
            } else if (!rightAligned(c)) {
                line += paddedToColumns(row.cells[c], widths[c], false);
            } else if (row.kind == Row::Heading) {
                line += paddedToColumns(row.cells[c], widths[c], true);
            } else {
                const auto [whole, rest] = splitFigure(row.cells[c]);
                line += paddedToColumns(paddedToColumns(whole, wholeWidths[c], true) +
                                            paddedToColumns(rest, restWidths[c], false),
                                        widths[c], true);
            }
        }
        text += withoutTrailingBlanks(line);
        // The rest of a long name, in its column.
        for (qsizetype more = 1; more < names[r].size(); ++more)
            text += withoutTrailingBlanks(QString(widths[0] + 2, u' ') + names[r][more]);
    }
    return text;
}

QString dayPlanHtml(const DayPlan &day)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"/><title>") + DayTitle +
                   QStringLiteral("</title></head><body>\n<h2>") + DayTitle +
                   QStringLiteral("</h2>\n<p>List: ") + day.listName.toHtmlEscaped() +
                   QStringLiteral("<br/>Date: ") + dayDateText(day.date) +
                   QStringLiteral("</p>\n<table border=\"1\" cellspacing=\"0\" "
                                  "cellpadding=\"4\">\n");
    for (const Row &row : dayRows(day)) {
        html += QStringLiteral("<tr>");
        for (size_t c = 0; c < row.cells.size(); ++c) {
            // The heading cells and each summary row's label use th; every other cell uses td.
            const bool header = row.kind == Row::Heading || (row.kind == Row::Summary && c == 0);
            html += htmlCell(header ? "th" : "td", c, row.cells[c]);
        }
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n</body></html>\n");
}

QString dayPlanFileName(const DayPlan &day)
{
    QString name = day.listName + u' ' + dayDateText(day.date);
    for (QChar &c : name) {
        // Double quotes become single quotes, and path separators, other characters that file
        // names commonly forbid, control and format characters become "-". For example, a list
        // named "A/B" gives "A-B", then a space, the date and ".pdf".
        if (c == u'"')
            c = u'\'';
        else if (QStringView(u"/\\:<>|?*").contains(c) || c.category() == QChar::Other_Control ||
                 c.category() == QChar::Other_Format)
            c = u'-';
    }
    return name.trimmed() + QStringLiteral(".pdf");
}

QString withPdfSuffix(const QString &path)
{
    return withSuffix(path, QLatin1StringView("pdf"));
}
