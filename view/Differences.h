#pragma once
// Differences as blocks: a block is a run of consecutive rows that are not
// equal. Moving from one to the next looks only at the rows between, so a
// step costs the distance travelled, not the length of the comparison.

#include <functional>

namespace zw {

// Whether row i (0 <= i < count) is equal on both sides.
using TRowEqual = std::function<bool(int row)>;

// The first row of the first block that starts after row `from`; -1 when
// there is none. from may be -1 (before the first row).
int NextDifference(int count, int from, const TRowEqual& equal);

// The first row of the last block that starts before row `from`; -1 when
// there is none. from may be count (after the last row).
int PreviousDifference(int count, int from, const TRowEqual& equal);

// Which block row lies in or follows (1-based), and how many there are:
// for "difference k of n". Counting walks all rows.
struct TDifferencePlace {
    int Index = 0;
    int Count = 0;
};
TDifferencePlace DifferencePlace(int count, int row, const TRowEqual& equal);

} // namespace zw
