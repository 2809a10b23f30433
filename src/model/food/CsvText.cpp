#include "model/food/CsvText.h"

#include "model/files/NumberText.h"

#include <QStringDecoder>

namespace {

constexpr QChar FormulaGuard = u'\'';

bool isFormulaSign(QChar c)
{
    return QStringView(u"=+-@\uFF1D\uFF0B\uFF0D\uFF20").contains(c);
}

QString guarded(const QString &text)
{
    return needsFormulaGuard(text) ? FormulaGuard + text : text;
}

bool isBlank(QChar c, QChar separator)
{
    return (c == u' ' || c == u'\t') && c != separator;
}

QString fromWindows1252(QByteArrayView bytes)
{
    // Where Windows-1252 differs from Latin-1. The five bytes it leaves
    // undefined stay the control characters of Latin-1, as browsers read them.
    static constexpr char16_t High[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? High[b - 0x80] : char16_t(b));
    }
    return text;
}

} // namespace

CsvForm localeCsvForm(const QLocale &locale)
{
    if (locale.decimalPoint() != u",")
        return PortableCsv;
    return {u';', u',', true};
}

QByteArray csvStart(const QStringList &names, const CsvForm &form)
{
    QList<QByteArray> header;
    for (const QString &name : names)
        header << csvField(name, form);
    return (form.byteOrderMark ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray()) +
           csvRow(header, form);
}

QByteArray csvRow(const QList<QByteArray> &fields, const CsvForm &form)
{
    return fields.join(char(form.separator.unicode())) + "\r\n";
}

QByteArray csvField(const QString &text, const CsvForm &form)
{
    const QString field = guarded(text);
    // Spaces around an unquoted field are not part of it to a reader, and a
    // NUL outside quotes makes the file look like no text at all.
    const bool plain = !field.isEmpty() && field == field.trimmed() &&
                       !field.contains(form.separator) && !field.contains(u'"') &&
                       !field.contains(u'\n') && !field.contains(u'\r') &&
                       !field.contains(QChar(0));
    QByteArray bytes = field.toUtf8();
    if (plain)
        return bytes;
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

QByteArray csvNumber(float value, const CsvForm &form)
{
    QString text = numberText(value);
    text.replace(u'.', form.decimalMark);
    return text.toUtf8();
}

bool needsFormulaGuard(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == FormulaGuard)
        ++i;
    if (i < n && (text[i] == u'\t' || text[i] == u'\r'))
        return true;
    while (i < n && text[i].isSpace())
        ++i;
    return i < n && isFormulaSign(text[i]);
}

QString withoutFormulaGuard(QString field)
{
    if (field.startsWith(FormulaGuard) && needsFormulaGuard(field))
        field.remove(0, 1);
    return field;
}

std::optional<QString> csvFileText(const QByteArray &bytes, bool *windows1252, QString *reason)
{
    *windows1252 = false;
    // Past the byte-order mark, a U+FEFF is a character of the text.
    const auto decode = [](QStringConverter::Encoding encoding, QByteArrayView body,
                           bool *ok = nullptr) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder.decode(body);
        if (ok)
            *ok = !decoder.hasError();
        return text;
    };
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xFE"))
        return decode(QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return decode(QStringConverter::Utf16BE, view.sliced(2));
    const bool marked = view.startsWith("\xEF\xBB\xBF");
    bool utf8 = false;
    QString text = decode(QStringConverter::Utf8, marked ? view.sliced(3) : view, &utf8);
    if (utf8)
        return text;
    // A file marked as UTF-8 that is not is damaged; an unmarked one is in
    // the character set older spreadsheets save "CSV" in.
    if (marked) {
        *reason = QStringLiteral("it is not text in UTF-8 (a spreadsheet saves that as \"CSV "
                                 "UTF-8\" or with the character set \"Unicode (UTF-8)\")");
        return std::nullopt;
    }
    *windows1252 = true;
    return fromWindows1252(view);
}

void readCsvRecords(QStringView text, QChar separator, const std::function<bool(CsvRecord &)> &take,
                    int firstLine)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = firstLine;
    // A line break of any system: CR LF, LF or CR alone. Returns its length.
    const auto lineBreak = [&](qsizetype at) -> qsizetype {
        if (at >= n)
            return 0;
        if (text[at] == u'\r')
            return at + 1 < n && text[at + 1] == u'\n' ? 2 : 1;
        return text[at] == u'\n' ? 1 : 0;
    };
    // The lines a quoted stretch runs over.
    const auto linesIn = [](QStringView stretch) {
        int lines = 0;
        for (qsizetype k = 0; k < stretch.size(); ++k) {
            if (stretch[k] == u'\n' ||
                (stretch[k] == u'\r' && (k + 1 == stretch.size() || stretch[k + 1] != u'\n')))
                ++lines;
        }
        return lines;
    };
    // One record, refilled for each line: a file of a million short lines
    // then costs no allocation per line.
    CsvRecord record;
    while (i < n) {
        // Blank lines end no record and begin none.
        qsizetype next = i;
        while (next < n && isBlank(text[next], separator))
            ++next;
        if (const qsizetype br = lineBreak(next)) {
            i = next + br;
            ++line;
            continue;
        }
        record.line = line;
        record.fields.clear();
        record.quoted.clear();
        record.unclosedQuote = false;
        record.strayNul = false;
        bool recordEnds = false;
        while (!recordEnds) {
            while (i < n && isBlank(text[i], separator))
                ++i;
            QString field;
            bool quoted = false;
            if (i < n && text[i] == u'"') {
                quoted = true;
                ++i;
                bool closed = false;
                while (i < n) {
                    const qsizetype quote = text.indexOf(u'"', i);
                    const QStringView stretch = text.sliced(i, (quote < 0 ? n : quote) - i);
                    field += stretch;
                    line += linesIn(stretch);
                    if (quote < 0) {
                        i = n;
                        break;
                    }
                    i = quote + 1;
                    if (i < n && text[i] == u'"') {
                        field += u'"'; // a doubled quote is one quote
                        ++i;
                        continue;
                    }
                    closed = true;
                    break;
                }
                record.unclosedQuote = !closed;
                record.strayNul = record.strayNul || (!closed && field.contains(QChar(0)));
            }
            // The unquoted field, or whatever follows a closing quote.
            const qsizetype start = i;
            while (i < n && text[i] != separator && text[i] != u'\n' && text[i] != u'\r')
                ++i;
            const QStringView rest = text.sliced(start, i - start).trimmed();
            record.strayNul = record.strayNul || rest.contains(QChar(0));
            if (quoted)
                field += rest;
            else
                field = rest.toString();
            record.fields.append(field);
            record.quoted.append(quoted);
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            recordEnds = true;
            if (const qsizetype br = lineBreak(i)) {
                i += br;
                ++line;
            }
        }
        if (!take(record))
            return;
    }
}
