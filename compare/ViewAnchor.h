#pragma once
// Where a view of a comparison stands, told by lines rather than rows, so
// that a comparison made again of the same files (F5, a file that changed on
// disk) shows the same lines. Each side keeps the line at the row or, where
// the side has a filler, the first line below it and how many rows down that
// is: a filler's own line counter names the line above it, a whole block
// away.

#include "compare/ComparisonRows.h"

#include <cstddef>
#include <cstdint>

namespace zw {

struct TViewAnchor {
    std::uint32_t Line[2] = {0, 0};  // left, right
    std::int64_t Below[2] = {0, 0};  // rows from the anchored row down to that line
};

TViewAnchor AnchorOfRow(const TComparisonRows& rows, size_t row);

// The row of an anchor in other rows. A side whose file changed since may
// have had its lines moved: the other side's lines tell the row then; else
// a side with a line at the row itself, left first.
size_t RowOfAnchor(const TComparisonRows& rows, const TViewAnchor& anchor, bool leftChanged = false,
                   bool rightChanged = false);

} // namespace zw
