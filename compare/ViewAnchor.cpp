/*
 * Remembers a view's place as line numbers and finds it again in other rows. AnchorOfRow stores
 * for both sides a line and its distance below the row; RowOfAnchor picks one side, looks its line
 * up and goes back up by that distance. Empty rows give a default anchor and row 0.
 */
#include "compare/ViewAnchor.h"

#include <algorithm>

namespace zw {

namespace {

// The row that shows the side's line itself: RowOfLine may stop at the
// fillers standing before it.
size_t RowShowing(const TComparisonRows& rows, TSide side, std::uint32_t line)
{
    size_t row = rows.RowOfLine(side, std::max<std::uint32_t>(1, line));
    while (row + 1 < rows.Count() && !rows.Line(side, row).Present)
        ++row;
    return row;
}

} // namespace

TViewAnchor AnchorOfRow(const TComparisonRows& rows, size_t row)
{
    TViewAnchor anchor;
    if (rows.Count() == 0)
        return anchor;
    row = std::min(row, rows.Count() - 1);
    for (const TSide side : {TSide::Left, TSide::Right}) {
        const int s = side == TSide::Left ? 0 : 1;
        const TRowLine at = rows.Line(side, row);
        const std::uint32_t line = at.Present ? at.Number : at.Number + 1;
        anchor.Line[s] = line;
        anchor.Below[s] = at.Present ? 0
                                     : static_cast<std::int64_t>(RowShowing(rows, side, line)) -
                                           static_cast<std::int64_t>(row);
    }
    return anchor;
}

size_t RowOfAnchor(const TComparisonRows& rows, const TViewAnchor& anchor, bool leftChanged, bool rightChanged)
{
    if (rows.Count() == 0)
        return 0;
    const bool changed[2] = {leftChanged, rightChanged};
    // Unchanged before changed, a line at the row before a filler's.
    const auto rank = [&](int s) { return (changed[s] ? 2 : 0) + (anchor.Below[s] != 0 ? 1 : 0); };
    // The lower rank wins and a tie goes left. A changed left with its own line ranks 2, an
    // unchanged right with a filler 1, so the right side is used.
    const int s = rank(1) < rank(0) ? 1 : 0;
    const TSide side = s == 0 ? TSide::Left : TSide::Right;
    const auto row = static_cast<std::int64_t>(RowShowing(rows, side, anchor.Line[s])) - anchor.Below[s];
    // The line may now stand nearer the top than Below rows, so the signed result can fall under
    // 0.
    return static_cast<size_t>(std::clamp<std::int64_t>(row, 0, static_cast<std::int64_t>(rows.Count()) - 1));
}

} // namespace zw
