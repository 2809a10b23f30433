#include "LineReader.h"

#include <QByteArray>
#include <QIODevice>

LineReader::LineReader(QIODevice &device) : m_device(device) {}

bool LineReader::readLine(QString &line)
{
    QByteArray bytes;
    char c = 0;
    bool gotAny = false;
    while (m_device.getChar(&c)) {
        gotAny = true;
        if (c == '\n')
            break;
        if (c == '\r') {
            char next = 0;
            if (m_device.getChar(&next) && next != '\n')
                m_device.ungetChar(next);
            break;
        }
        bytes.append(c);
    }
    if (!gotAny)
        return false;
    if (m_atStart) {
        m_atStart = false;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
    }
    line = QString::fromUtf8(bytes);
    return true;
}
