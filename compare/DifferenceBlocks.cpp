/*
 * Builds and searches a sorted list of half-open row runs; the lookups are binary searches that
 * rely on rows having been added in rising order, which keeps both First and Last ascending.
 */
#include "compare/DifferenceBlocks.h"

#include <algorithm>

namespace zw {

void TDifferenceBlocks::Add(size_t row)
{
    if (!FBlocks.empty() && FBlocks.back().Last == row)
        ++FBlocks.back().Last;
    else
        FBlocks.push_back({row, row + 1});
}

std::optional<size_t> TDifferenceBlocks::FirstFrom(size_t row) const
{
    // Last is exclusive: with blocks 2-5 and 8-9, row 4 finds the first and row 5 already the
    // second.
    const auto it = std::upper_bound(FBlocks.begin(), FBlocks.end(), row,
                                     [](size_t r, const TRowRange& b) { return r < b.Last; });
    if (it == FBlocks.end())
        return std::nullopt;
    return static_cast<size_t>(it - FBlocks.begin());
}

std::optional<size_t> TDifferenceBlocks::Holding(size_t row) const
{
    const std::optional<size_t> block = FirstFrom(row);
    // FirstFrom may give a later block: row 6 there gets 8-9, which doesn't hold it.
    if (!block || FBlocks[*block].First > row)
        return std::nullopt;
    return block;
}

size_t TDifferenceBlocks::StartedBy(size_t row) const
{
    const auto it = std::upper_bound(FBlocks.begin(), FBlocks.end(), row,
                                     [](size_t r, const TRowRange& b) { return r < b.First; });
    return static_cast<size_t>(it - FBlocks.begin());
}

std::optional<size_t> TDifferenceBlocks::StartingAfter(std::ptrdiff_t from) const
{
    // The count of blocks started is also the index of the next one.
    const size_t next = from < 0 ? 0 : StartedBy(static_cast<size_t>(from));
    if (next >= FBlocks.size())
        return std::nullopt;
    return next;
}

std::optional<size_t> TDifferenceBlocks::StartingBefore(std::ptrdiff_t from) const
{
    if (from <= 0)
        return std::nullopt;
    // Less 1 so that a block starting at `from` itself is left out: from 8 gives block 0.
    const size_t before = StartedBy(static_cast<size_t>(from) - 1);
    if (before == 0)
        return std::nullopt;
    return before - 1;
}

} // namespace zw
