#pragma once

#include <QString>

class QIODevice;

// Reads UTF-8 text line by line from a device, accepting CR, LF and CR LF as
// line ends and skipping a byte-order mark. Streams: it never holds more than
// one line.
class LineReader
{
public:
    explicit LineReader(QIODevice &device);

    // False at the end of the input; otherwise `line` holds the next line
    // without its line end.
    bool readLine(QString &line);

private:
    QIODevice &m_device;
    bool m_atStart = true;
};
