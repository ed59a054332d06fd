#include <gtest/gtest.h>

#include "compare/ComparisonRows.h"
#include "compare/DifferenceBlocks.h"
#include "engine/LineComparer.h"

#include <random>
#include <string>

namespace zw {
namespace {

// One character per row: '=' equal, anything else differs.
TDifferenceBlocks Blocks(const std::string& rows)
{
    return TDifferenceBlocks::Of(rows.size(), [&rows](size_t i) { return rows[i] != '='; });
}

// The first row of the block a lookup found; -1 for none.
int FirstRow(const TDifferenceBlocks& blocks, std::optional<size_t> block)
{
    return block ? static_cast<int>(blocks[*block].First) : -1;
}

struct Step {
    const char* Rows;
    int From;
    int Next;
    int Previous;
};

TEST(DifferenceBlocks, StepsFromBlockToBlock)
{
    const Step steps[] = {
        {"", -1, -1, -1},              // nothing to compare
        {"=====", -1, -1, -1},         // no differences
        {"*==+-=#", -1, 0, -1},        // first block at the very top
        {"*==+-=#", 0, 3, -1},         // from inside the first block
        {"*==+-=#", 3, 6, 0},          // a block of two kinds of rows is one block
        {"*==+-=#", 4, 6, 3},          // from the middle of a block: back to its start
        {"*==+-=#", 6, -1, 3},         // at the last block, which ends the rows
        {"*==+-=#", 7, -1, 6},         // from after the last row
        {"==*", -1, 2, -1},            // a block at the very end
        {"==*", 2, -1, -1},
        {"=*=", 1, -1, -1},            // the only block
    };
    for (const Step& s : steps) {
        const TDifferenceBlocks blocks = Blocks(s.Rows);
        EXPECT_EQ(FirstRow(blocks, blocks.StartingAfter(s.From)), s.Next) << s.Rows << " from " << s.From;
        EXPECT_EQ(FirstRow(blocks, blocks.StartingBefore(s.From)), s.Previous) << s.Rows << " from " << s.From;
    }
}

TEST(DifferenceBlocks, PlaceCountsBlocks)
{
    const TDifferenceBlocks blocks = Blocks("=**==+=-");
    EXPECT_EQ(blocks.StartedBy(0), 0u) << "before the first block";
    EXPECT_EQ(blocks.StartedBy(2), 1u);
    EXPECT_EQ(blocks.StartedBy(5), 2u);
    EXPECT_EQ(blocks.StartedBy(7), 3u);
    EXPECT_EQ(blocks.Count(), 3u);
}

// The lookups against walks over the rows, for every row of every pattern
// of up to eight rows: a block's edges, neighbours and the ends all occur.
TEST(DifferenceBlocks, LookupsAgreeWithWalksOverEveryShortPattern)
{
    for (size_t n = 0; n <= 8; ++n) {
        for (unsigned bits = 0; bits < (1u << n); ++bits) {
            std::string rows;
            for (size_t i = 0; i < n; ++i)
                rows += bits >> i & 1 ? '*' : '=';
            const TDifferenceBlocks blocks = Blocks(rows);
            const auto differs = [&](int r) { return r >= 0 && r < static_cast<int>(n) && rows[r] == '*'; };
            const auto starts = [&](int r) { return differs(r) && !differs(r - 1); };
            int started = 0;
            for (int row = -1; row <= static_cast<int>(n); ++row) {
                SCOPED_TRACE(rows + " row " + std::to_string(row));
                int next = -1, previous = -1, start = row, end = row;
                for (int r = row + 1; r < static_cast<int>(n) && next < 0; ++r)
                    next = starts(r) ? r : -1;
                for (int r = std::min(row, static_cast<int>(n)) - 1; r >= 0 && previous < 0; --r)
                    previous = starts(r) ? r : -1;
                while (differs(start - 1))
                    --start;
                while (differs(end))
                    ++end;
                started += starts(row);
                EXPECT_EQ(FirstRow(blocks, blocks.StartingAfter(row)), next);
                EXPECT_EQ(FirstRow(blocks, blocks.StartingBefore(row)), previous);
                if (row < 0)
                    continue;
                const auto holding = blocks.Holding(static_cast<size_t>(row));
                EXPECT_EQ(holding.has_value(), differs(row));
                if (holding)
                    EXPECT_EQ(blocks[*holding], (TRowRange{static_cast<size_t>(start), static_cast<size_t>(end)}));
                // The block holding the row, else the next one.
                EXPECT_EQ(FirstRow(blocks, blocks.FirstFrom(static_cast<size_t>(row))), differs(row) ? start : next);
                EXPECT_EQ(blocks.StartedBy(static_cast<size_t>(row)), static_cast<size_t>(started));
            }
        }
    }
}

} // namespace
} // namespace zw
