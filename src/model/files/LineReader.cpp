/*
 * Reads the device in chunks of at most 4096 bytes, capped by what remains of the byte limit.
 * readLine walks each chunk to the next CR or LF and gathers a line across chunk ends. It carries
 * a CR over in m_afterCr, so a following LF, even at the start of the next chunk, is skipped
 * rather than read as an empty line.
 */
#include "model/files/LineReader.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

namespace {
constexpr qint64 ChunkBytes = 4096;
}

LineReader::LineReader(QIODevice &device, qint64 byteLimit)
    : m_device(device), m_byteLimit(byteLimit)
{
}

bool LineReader::fill()
{
    m_chunk.clear();
    m_position = 0;
    qint64 wanted = ChunkBytes;
    if (m_byteLimit >= 0) {
        wanted = std::min(wanted, m_byteLimit - m_bytesRead);
        if (wanted <= 0) {
            // One byte more than allowed tells an input that ends right at
            // the limit from one that goes on.
            char extra = 0;
            if (m_device.getChar(&extra))
                m_overLimit = true;
            return false;
        }
    }
    m_chunk = m_device.read(wanted);
    m_bytesRead += m_chunk.size();
    return !m_chunk.isEmpty();
}

bool LineReader::readLine(QString &line)
{
    if (m_overLimit)
        return false;
    QByteArray bytes;
    bool gotAny = false;
    for (;;) {
        if (m_position == m_chunk.size() && !fill())
            break;
        const char *data = m_chunk.constData();
        const qsizetype size = m_chunk.size();
        // The LF of a CR LF whose CR ended the line before.
        if (m_afterCr) {
            m_afterCr = false;
            if (data[m_position] == '\n') {
                ++m_position;
                continue;
            }
        }
        gotAny = true;
        qsizetype end = m_position;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        bytes.append(data + m_position, end - m_position);
        // With no line end in this chunk, the bytes are kept and reading goes on. Text ending
        // without a line end still gives its last line, and text ending in one gives no empty line
        // after it.
        if (end == size) {
            m_position = size;
            continue;
        }
        m_afterCr = data[end] == '\r';
        m_position = end + 1;
        break;
    }
    // Past the limit, even a line already gathered is dropped.
    if (m_overLimit || !gotAny)
        return false;
    if (m_atStart) {
        m_atStart = false;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
    }
    line = m_decoder(bytes);
    return true;
}
