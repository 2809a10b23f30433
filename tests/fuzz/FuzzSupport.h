#pragma once

#include <QBuffer>
#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// A broken property ends the run like a crash, so libFuzzer keeps the input
// that broke it.
inline void require(bool holds, const char *property)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// Runs `read` on the bytes as a read-only device.
template <typename Read> auto readBytes(const QByteArray &bytes, Read read)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer);
}

// What `write` puts on a device.
template <typename Write> QByteArray writtenBytes(Write write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return buffer.data();
}

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Without -max_len, libFuzzer lets inputs grow to its longest seed and at
// least 4 KB. A target whose every input costs in proportion to its length
// calls this from LLVMFuzzerInitialize to say how long an input is worth
// trying; a -max_len on the command line still wins.
inline void defaultMaxLen(int *argc, char ***argv, const char *flag)
{
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0)
            return;
    }
    static std::vector<char *> args;
    args.assign(*argv, *argv + *argc);
    args.push_back(const_cast<char *>(flag));
    args.push_back(nullptr);
    *argv = args.data();
    ++*argc;
}
