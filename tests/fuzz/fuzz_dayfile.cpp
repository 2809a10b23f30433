// Any bytes read as a kept day's file, written and read back: the same day,
// and the same bytes when written again.
#include "FuzzSupport.h"
#include "model/day/KeptDay.h"

namespace {
std::optional<KeptDay> readDayBytes(const QByteArray &bytes, const QDate &expectedDate = {})
{
    return readBytes(bytes, [&](QIODevice &device) {
        return readKeptDay(device, MaxKeptDayBytes, expectedDate);
    });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<KeptDay> read = readDayBytes(fuzzBytes(data, size));
    if (!read)
        return 0;
    require(read->date.isValid(), "a kept day has a date");
    const QByteArray written = keptDayBytes(*read);
    const std::optional<KeptDay> back = readDayBytes(written, read->date);
    require(back.has_value(), "a written day reads back");
    require(*back == *read, "the day survives being written and read back");
    require(keptDayBytes(*back) == written, "writing the day again gives the same bytes");
    return 0;
}
