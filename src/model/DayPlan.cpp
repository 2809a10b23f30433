/*
 * Renders a DayPlan as aligned plain text, as an HTML page and as a PDF file name. dayRows()
 * builds one table (a heading, a row per meal, then Total, Target and Over/under), so the text and
 * the HTML show the same cells. The text pads each column to its widest cell, right-aligns the two
 * amount columns and draws a dash rule before the first summary row. The HTML escapes every cell
 * and uses th for the heading row and for the summary labels. The file name joins the list name
 * and the ISO date, with characters that file names commonly reject replaced.
 */
#include "model/DayPlan.h"

#include <QList>

#include <algorithm>

namespace {

// One row of the day's table: a label, a dish, then the two amounts, which
// are right-aligned. Text and HTML are both drawn from these rows.
struct Row
{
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

constexpr bool rightAligned(size_t column)
{
    // Columns 0 and 1 hold the label and the dish; 2 and 3 hold the carbohydrate and protein
    // amounts.
    return column >= 2;
}

QString htmlCell(const char *tag, size_t column, const QString &text)
{
    const QString open = QLatin1StringView(tag);
    const QString align = rightAligned(column) ? QStringLiteral(" align=\"right\"")
                                               : QStringLiteral(" align=\"left\"");
    // Only the cell text is escaped; the tag comes from a fixed literal.
    return u'<' + open + align + u'>' + text.toHtmlEscaped() + QStringLiteral("</") + open + u'>';
}

} // namespace

QString dayDateText(const QDate &date)
{
    // The ISO form, year-month-day, is used in the text, the HTML and the file name alike.
    return date.toString(Qt::ISODate);
}

QString dayPlanText(const DayPlan &day)
{
    const QList<Row> rows = dayRows(day);
    // Each width ends as the length of the longest cell in its column over all rows.
    std::array<qsizetype, 4> widths{};
    for (const Row &row : rows) {
        for (size_t c = 0; c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row.cells[c].size());
    }
    QString text = DayTitle + u'\n' + QStringLiteral("List: ") + day.listName + u'\n' +
                   QStringLiteral("Date: ") + dayDateText(day.date) + QStringLiteral("\n\n");
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const Row &row = rows[r];
        // The heading row is always first, so rows[r - 1] exists whenever a summary row is met;
        // the rule is drawn only once, above Total.
        if (row.kind == Row::Summary && rows[r - 1].kind != Row::Summary) {
            // The 6 covers the three two-space separators, so the rule spans a full padded line:
            // widths 6, 10, 5 and 7 give 34 dashes.
            const qsizetype rule = widths[0] + widths[1] + widths[2] + widths[3] + 6;
            text += QString(rule, u'-') + u'\n';
        }
        QString line;
        for (size_t c = 0; c < widths.size(); ++c) {
            if (c > 0)
                line += QStringLiteral("  ");
            const int width = int(widths[c]);
            line += rightAligned(c) ? row.cells[c].rightJustified(width)
                                    : row.cells[c].leftJustified(width);
        }
        // Trailing blanks only make pasted text look ragged.
        while (line.endsWith(u' '))
            line.chop(1);
        text += line + u'\n';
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
            // Heading cells and the labels of Total, Target and Over/under become th; all other
            // cells become td.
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
    // Double quotes become single quotes, and slashes, backslashes, colons, angle brackets, bars,
    // question marks, asterisks and control or format characters become dashes: a list named "A/B"
    // gives a name starting "A-B ".
    for (QChar &c : name) {
        if (c == u'"')
            c = u'\'';
        else if (QStringView(u"/\\:<>|?*").contains(c) || c.category() == QChar::Other_Control ||
                 c.category() == QChar::Other_Format)
            c = u'-';
    }
    // Trimming drops the leading blank that an empty list name would leave.
    return name.trimmed() + QStringLiteral(".pdf");
}

QString withPdfSuffix(const QString &path)
{
    // An empty path is returned as it is, and any letter case of ".pdf" counts as the suffix, so
    // "Plan.PDF" is left unchanged.
    if (path.isEmpty() || path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".pdf");
}
