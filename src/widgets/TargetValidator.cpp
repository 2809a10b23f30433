/*
 * Cleans a target field's text on every edit. It drops control and format characters, turns commas
 * into points, and moves the cursor back by the characters removed before it. The result is always
 * accepted.
 */
#include "widgets/TargetValidator.h"

#include <algorithm>

namespace {

bool isInvisible(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || c == 0x2028 ||
           c == 0x2029;
}

} // namespace

QValidator::State TargetValidator::validate(QString &input, int &cursor) const
{
    QString clean;
    clean.reserve(input.size());
    int cleanCursor = cursor;
    for (qsizetype k = 0; k < input.size();) {
        // Format characters beyond the first plane come as surrogate pairs.
        char32_t c = input.at(k).unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(c) && k + 1 < input.size() && input.at(k + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(input.at(k), input.at(k + 1));
            length = 2;
        }
        if (isInvisible(c)) {
            // Only removed characters before the cursor move it, and min keeps the shift within
            // them. Example: with the cursor at 5 and a zero-width space at 2, the cursor becomes
            // 4.
            if (k < cursor)
                cleanCursor -= int(std::min<qsizetype>(length, cursor - k));
        } else if (c == u',') {
            clean.append(u'.');
        } else {
            clean.append(input.mid(k, length));
        }
        k += length;
    }
    input = clean;
    cursor = cleanCursor;
    return Acceptable;
}
