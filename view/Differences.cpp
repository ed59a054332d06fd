/*
 * Finds blocks by their first rows, testing one row and the row before it.
 */
#include "view/Differences.h"

#include <algorithm>

namespace zw {

namespace {

bool StartsBlock(int row, const TRowEqual& equal) { return !equal(row) && (row == 0 || equal(row - 1)); }

} // namespace

int NextDifference(int count, int from, const TRowEqual& equal)
{
    for (int row = std::max(from + 1, 0); row < count; ++row)
        if (StartsBlock(row, equal))
            return row;
    return -1;
}

int PreviousDifference(int count, int from, const TRowEqual& equal)
{
    // From inside a block this finds that block's own first row.
    for (int row = std::min(from, count) - 1; row >= 0; --row)
        if (StartsBlock(row, equal))
            return row;
    return -1;
}

TDifferencePlace DifferencePlace(int count, int row, const TRowEqual& equal)
{
    // With rows 1, 2 and 4 unequal out of five, row 3 gives Index 1 of Count 2; row 0 gives Index
    // 0.
    TDifferencePlace place;
    for (int r = 0; r < count; ++r) {
        if (!StartsBlock(r, equal))
            continue;
        ++place.Count;
        if (r <= row)
            place.Index = place.Count;
    }
    return place;
}

} // namespace zw
