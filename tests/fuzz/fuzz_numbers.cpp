// The number rules of dish lists and meal fields. Any text reads as a finite
// number. The text written for an amount reads back as one single-precision
// value whose own text is the same, so writing and reading again never drifts.
#include "FuzzSupport.h"
#include "model/files/NumberText.h"

#include <cmath>
#include <cstring>

namespace {
void requireStableText(float value)
{
    const QString text = numberText(value);
    const float back = readAmount(text);
    require(std::isfinite(back), "the text of a finite amount reads as a finite amount");
    require(numberText(back) == text, "an amount read from its text writes the same text");
    require(readAmount(numberText(back)) == back, "the text of an amount reads as that amount");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    require(std::isfinite(readNumber(text)), "any text reads as a finite number");
    const float amount = readAmount(text);
    require(std::isfinite(amount), "any text reads as a finite amount");
    requireStableText(amount);

    // The same bytes taken as a single-precision value reach every bit pattern,
    // not only those a short text gives.
    if (size >= sizeof(float)) {
        float value = 0.0f;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value))
            requireStableText(value);
    }
    return 0;
}
