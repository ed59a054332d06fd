#pragma once
// What the overview bar shows of the rows, per pixel row rather than per
// row: a bar a thousand pixels high over a million rows is painted from a
// thousand entries, made once for the rows and the bar's scale, and after a
// step only the pixel rows whose ticks changed are painted again.

#include "base/Types.h"
#include "look/Palette.h"
#include "compare/RowSource.h"

#include <optional>
#include <vector>

namespace zw {

// The tick colour of each side on each pixel row 0 .. the last row's
// position: that of the last row there that has a tick (later rows are
// painted over earlier ones), kNoTick where no row has one.
inline constexpr TColor kNoTick = -1;
struct TOverviewTicks {
    std::vector<TColor> Left, Right;
    friend bool operator==(const TOverviewTicks&, const TOverviewTicks&) = default;
};
TOverviewTicks OverviewTicks(const IRowSource& rows, long double factor, const TPalette& palette = kLightPalette);

// The first and last pixel rows (inclusive) whose ticks differ between the
// two; none when they are the same.
struct TPixelRows {
    int First = 0;
    int Last = 0;
};
std::optional<TPixelRows> ChangedTicks(const TOverviewTicks& before, const TOverviewTicks& after);

} // namespace zw
