/*
 * Maps each TargetKind to its words and back through the one KindNames table, so both directions
 * always agree.
 */
#include "model/day/DayTargets.h"

namespace {

struct KindName
{
    TargetKind kind;
    QLatin1StringView text;
};
constexpr KindName KindNames[] = {
    {TargetKind::AtMost, QLatin1StringView("at most")},
    {TargetKind::About, QLatin1StringView("about")},
    {TargetKind::AtLeast, QLatin1StringView("at least")},
};

} // namespace

QString targetKindText(TargetKind kind)
{
    for (const KindName &name : KindNames) {
        if (name.kind == kind)
            return name.text;
    }
    return {};
}

std::optional<TargetKind> targetKindOf(QStringView text)
{
    for (const KindName &name : KindNames) {
        // Exact, case-sensitive match: "At most" or " about" gives no kind.
        if (text == name.text)
            return name.kind;
    }
    return std::nullopt;
}
