#include "LastDayFile.h"

#include "LineReader.h"

#include <QIODevice>

namespace {

constexpr QLatin1StringView Signature("Plendrix last day");

QString escaped(const QString &name)
{
    QString text;
    text.reserve(name.size());
    for (QChar c : name) {
        switch (c.unicode()) {
        case u'\\':
            text += QStringLiteral("\\\\");
            break;
        case u'\t':
            text += QStringLiteral("\\t");
            break;
        case u'\n':
            text += QStringLiteral("\\n");
            break;
        case u'\r':
            text += QStringLiteral("\\r");
            break;
        default:
            text += c;
        }
    }
    return text;
}

std::optional<QString> unescaped(QStringView text)
{
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            name += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\':
            name += u'\\';
            break;
        case u't':
            name += u'\t';
            break;
        case u'n':
            name += u'\n';
            break;
        case u'r':
            name += u'\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return name;
}

} // namespace

QByteArray lastDayBytes(const LastDay &day)
{
    QString text = Signature + u'\n' + escaped(day.listFile) + u'\n';
    for (int m = 0; m < MealCount; ++m)
        text += Meals[size_t(m)].header + u'\t' + escaped(day.dishes[size_t(m)]) + u'\n';
    return text.toUtf8();
}

std::optional<LastDay> readLastDay(QIODevice &device)
{
    LineReader reader(device);
    QString line;
    if (!reader.readLine(line) || line != Signature)
        return std::nullopt;
    LastDay day;
    if (!reader.readLine(line))
        return std::nullopt;
    const std::optional<QString> listFile = unescaped(line);
    if (!listFile)
        return std::nullopt;
    day.listFile = *listFile;
    for (int m = 0; m < MealCount; ++m) {
        const QString prefix = Meals[size_t(m)].header + u'\t';
        if (!reader.readLine(line) || !line.startsWith(prefix))
            return std::nullopt;
        const std::optional<QString> dish = unescaped(QStringView(line).sliced(prefix.size()));
        if (!dish)
            return std::nullopt;
        day.dishes[size_t(m)] = *dish;
    }
    return day;
}
