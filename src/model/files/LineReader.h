#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

class QIODevice;

// Reads UTF-8 text line by line from a device, accepting CR, LF and CR LF as
// line ends and skipping a byte-order mark at the very start of the input
// (only there: elsewhere U+FEFF is a character of the text). Streams: it holds
// one line and a few kilobytes read ahead of it, never more.
class LineReader
{
public:
    // Stops with overLimit() once more than `byteLimit` bytes would be needed;
    // a negative limit reads without one.
    explicit LineReader(QIODevice &device, qint64 byteLimit = -1);

    // False at the end of the input or past the limit; otherwise `line` holds
    // the next line without its line end.
    bool readLine(QString &line);

    bool overLimit() const { return m_overLimit; }
    // Some bytes read so far were no UTF-8: they read as U+FFFD, and writing
    // the text back would give other bytes.
    bool hadInvalidText() const { return m_decoder.hasError(); }

private:
    // The next bytes of the input into m_chunk; false at its end or limit.
    bool fill();

    QIODevice &m_device;
    qint64 m_byteLimit;
    qint64 m_bytesRead = 0;
    bool m_atStart = true;
    bool m_overLimit = false;
    QByteArray m_chunk;
    qsizetype m_position = 0;
    bool m_afterCr = false;
    // QString::fromUtf8 would drop a U+FEFF at the start of every line; only
    // the one at the start of the input is a byte-order mark.
    QStringDecoder m_decoder{QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                         QStringConverter::Flag::Stateless};
};
