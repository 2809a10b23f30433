// Any bytes read as the preferences file, written and read back: the same
// targets, window position and current list.
#include "FuzzSupport.h"
#include "model/files/Prefs.h"

namespace {
Prefs readPrefsBytes(const QByteArray &bytes)
{
    return readBytes(bytes, [](QIODevice &device) { return readPrefs(device); });
}

// The file starts with the carbohydrate target, so a target that begins with
// U+FEFF cannot be told from a byte-order mark: the format cannot hold it.
QString withoutLeadingMarks(QString text)
{
    while (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Prefs read = readPrefsBytes(fuzzBytes(data, size));
    const QByteArray written = writtenBytes([&](QIODevice &device) { writePrefs(device, read); });
    const Prefs back = readPrefsBytes(written);

    require(withoutLeadingMarks(back.carbTarget) == withoutLeadingMarks(read.carbTarget),
            "the carbohydrate target text survives");
    require(back.protTarget == read.protTarget, "the protein target text survives");
    require(back.left == read.left && back.top == read.top, "the window position survives");
    require(back.dietfile == read.dietfile, "the current list survives");
    return 0;
}
