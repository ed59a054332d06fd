/*
 * Builds the overview's two columns of tick colours, one entry per pixel row, and finds which
 * pixel rows differ between two such results. OverviewTicks walks the difference blocks and places
 * each row with OverviewRowY; ChangedTicks then compares an earlier and a later result, so a
 * caller can limit repainting to the span between.
 */
#include "overview/OverviewTicks.h"

#include "overview/OverviewMath.h"

#include <algorithm>

namespace zw {

namespace {

// Pixel rows past this are off any bar: a few rows at a huge factor.
constexpr int kMostPixelRows = 1 << 16;

TColor TickOf(const IRowSource& rows, size_t row, EditOp step, bool present, const TPalette& palette)
{
    const auto color = OverviewLineColor(step, present, rows.Blank(row), palette);
    return color ? *color : kNoTick;
}

} // namespace

TOverviewTicks OverviewTicks(const IRowSource& rows, long double factor, const TPalette& palette)
{
    TOverviewTicks ticks;
    // Row positions are computed from an int, so the count is capped before the casts below.
    const int count = static_cast<int>(std::min<size_t>(rows.RowCount(), static_cast<size_t>(INT32_MAX)));
    if (count == 0)
        return ticks;
    // One more than the last row's position: 1000 rows at factor 0.1 put row 999 at 100, giving
    // 101 entries.
    const int height = std::clamp(OverviewRowY(count - 1, factor) + 1, 0, kMostPixelRows);
    ticks.Left.assign(static_cast<size_t>(height), kNoTick);
    ticks.Right.assign(static_cast<size_t>(height), kNoTick);
    // Only rows that differ have a tick: the blocks are read, the equal
    // stretches between them not at all.
    for (const TRowRange& block : rows.Blocks().All()) {
        for (size_t row = block.First; row < block.Last && row < static_cast<size_t>(count); ++row) {
            const int y = OverviewRowY(static_cast<int>(row), factor);
            // Rows beyond the capped height have no entry to write to.
            if (y < 0 || y >= height)
                continue;
            const EditOp step = rows.Step(row);
            const auto at = static_cast<size_t>(y);
            // When several rows share a pixel, the last one with a colour wins; a row without one
            // leaves the earlier tick standing. An added row has no left line and a removed row no
            // right line.
            if (const TColor c = TickOf(rows, row, step, step != EditOp::Added, palette); c != kNoTick)
                ticks.Left[at] = c;
            if (const TColor c = TickOf(rows, row, step, step != EditOp::Removed, palette); c != kNoTick)
                ticks.Right[at] = c;
        }
    }
    return ticks;
}

std::optional<TPixelRows> ChangedTicks(const TOverviewTicks& before, const TOverviewTicks& after)
{
    const size_t n = std::max(before.Left.size(), after.Left.size());
    // Pixels past the end of the shorter result read as kNoTick, so growth by empty pixels alone
    // is no change.
    const auto at = [](const std::vector<TColor>& v, size_t y) { return y < v.size() ? v[y] : kNoTick; };
    std::optional<TPixelRows> changed;
    for (size_t y = 0; y < n; ++y) {
        if (at(before.Left, y) == at(after.Left, y) && at(before.Right, y) == at(after.Right, y))
            continue;
        if (!changed)
            changed = TPixelRows{static_cast<int>(y), static_cast<int>(y)};
        // Last is inclusive and the span has no gaps: changes at 3 and 9 give 3 to 9.
        changed->Last = static_cast<int>(y);
    }
    return changed;
}

} // namespace zw
