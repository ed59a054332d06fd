#pragma once
// The colours of the row statuses, shared by the lists' rows and the
// overview's ticks, and the colours of differing and ignored characters.

#include "compare/RowSource.h"
#include "base/Types.h"

#include <optional>

namespace zw {

inline constexpr TColor kChangedColor = RGBColor(255, 185, 185);
inline constexpr TColor kAddedColor = RGBColor(138, 255, 138);
inline constexpr TColor kRemovedColor = RGBColor(154, 214, 250);
inline constexpr TColor kDifferingCharColor = RGBColor(255, 0, 0);
// Characters that differ only in ways the match options ignore: visible,
// but quieter than the text around them.
inline constexpr TColor kIgnoredCharColor = RGBColor(150, 150, 150);

// The colour of one side of a row: changed, added or removed lines have
// one; equal rows, fillers and set-aside blank lines have none.
constexpr std::optional<TColor> LineColor(EditOp step, bool present, bool blank)
{
    if (!present || blank)
        return std::nullopt;
    switch (step) {
    case EditOp::Changed: return kChangedColor;
    case EditOp::Added: return kAddedColor;
    case EditOp::Removed: return kRemovedColor;
    default: return std::nullopt;
    }
}

inline std::optional<TColor> LineColor(const IRowSource& rows, TSide side, size_t row)
{
    const EditOp step = rows.Step(row);
    const bool present = side == TSide::Left ? step != EditOp::Added : step != EditOp::Removed;
    return LineColor(step, present, rows.Blank(row));
}

} // namespace zw
