// Any bytes read as the targets file, written and read back: the same plan,
// and the same bytes when written again.
#include "FuzzSupport.h"
#include "model/day/TargetFile.h"

namespace {
std::optional<TargetPlan> readPlanBytes(const QByteArray &bytes)
{
    return readBytes(bytes, [](QIODevice &device) {
        QString reason;
        std::optional<TargetPlan> plan = readTargetPlan(device, MaxTargetFileBytes, &reason);
        require(plan.has_value() || !reason.isEmpty(), "a refused file says why");
        return plan;
    });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<TargetPlan> read = readPlanBytes(fuzzBytes(data, size));
    if (!read)
        return 0;
    const QByteArray written = targetPlanBytes(*read);
    const std::optional<TargetPlan> back = readPlanBytes(written);
    require(back.has_value(), "a written plan reads back");
    require(*back == *read, "the plan survives being written and read back");
    require(targetPlanBytes(*back) == written, "writing the plan again gives the same bytes");
    // A change's own date without a weekday's set or targets of its own
    // follows the standing targets under that change's kinds.
    for (auto it = read->weeks().cbegin(); it != read->weeks().cend(); ++it) {
        if (it->weekdays || read->ownTargets().contains(it.key()))
            continue;
        const DateTargets targets = read->targetsOn(it.key(), DayTargets());
        require(targets.source == TargetSource::Standing && targets.kinds == it->standingKinds,
                "a date without a set follows the standing targets");
    }
    return 0;
}
