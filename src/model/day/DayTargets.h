#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A day's two targets as the user typed them ("20", "12.5").
struct DayTargets
{
    QString carb = QStringLiteral("20");
    QString prot = QStringLiteral("80");

    bool operator==(const DayTargets &) const = default;
};

// How a day's figure is held against its target: a limit not to pass, a
// figure to come near, or a least to reach.
enum class TargetKind
{
    AtMost,
    About,
    AtLeast,
};

// The kinds of a day's two targets. Carbohydrate is a limit on a low-carb
// day; protein is a figure to come near.
struct TargetKinds
{
    TargetKind carb = TargetKind::AtMost;
    TargetKind prot = TargetKind::About;

    bool operator==(const TargetKinds &) const = default;
};

// Both "about", as every day was judged before its targets had kinds.
inline constexpr TargetKinds AboutBoth{TargetKind::About, TargetKind::About};

// "at most", "about", "at least": how the targets file writes a kind, and
// how a person reads it; a kind read back from that text.
QString targetKindText(TargetKind kind);
std::optional<TargetKind> targetKindOf(QStringView text);
