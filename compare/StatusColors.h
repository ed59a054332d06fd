#pragma once
// The colours of the row statuses, shared by the lists' rows and the
// overview's ticks, and the colour of differing characters.

#include "base/Types.h"
#include "engine/Diff.h"

#include <optional>

namespace zw {

inline constexpr TColor kChangedColor = RGBColor(255, 185, 185);
inline constexpr TColor kAddedColor = RGBColor(138, 255, 138);
inline constexpr TColor kRemovedColor = RGBColor(154, 214, 250);
inline constexpr TColor kDifferingCharColor = RGBColor(255, 0, 0);

// The colour of a changed, added or removed row; none for equal rows and fillers.
constexpr std::optional<TColor> StatusColor(char16_t status)
{
    switch (status) {
    case csChanged: return kChangedColor;
    case csAdded: return kAddedColor;
    case csRemoved: return kRemovedColor;
    default: return std::nullopt;
    }
}

} // namespace zw
