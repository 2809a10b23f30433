#include "model/LineReader.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringDecoder>

LineReader::LineReader(QIODevice &device, qint64 byteLimit)
    : m_device(device), m_byteLimit(byteLimit)
{
}

bool LineReader::readLine(QString &line)
{
    if (m_overLimit)
        return false;
    QByteArray bytes;
    char c = 0;
    bool gotAny = false;
    const auto nextChar = [this](char *out) {
        if (m_byteLimit >= 0 && m_bytesRead >= m_byteLimit) {
            // One byte more than allowed tells a file that ends right at the
            // limit from one that goes on.
            char extra = 0;
            if (m_device.getChar(&extra))
                m_overLimit = true;
            return false;
        }
        if (!m_device.getChar(out))
            return false;
        ++m_bytesRead;
        return true;
    };
    while (nextChar(&c)) {
        gotAny = true;
        if (c == '\n')
            break;
        if (c == '\r') {
            char next = 0;
            if (nextChar(&next) && next != '\n') {
                m_device.ungetChar(next);
                --m_bytesRead;
            }
            break;
        }
        bytes.append(c);
    }
    if (m_overLimit || !gotAny)
        return false;
    if (m_atStart) {
        m_atStart = false;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
    }
    // QString::fromUtf8 would drop a U+FEFF at the start of every line; only
    // the one at the start of the input is a byte-order mark.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                       QStringConverter::Flag::Stateless);
    line = decoder(bytes);
    return true;
}
