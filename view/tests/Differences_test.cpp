#include <gtest/gtest.h>

#include "view/Differences.h"

#include <string>

namespace zw {
namespace {

// One character per row: '=' equal, anything else differs.
TRowEqual Rows(const std::string& rows)
{
    return [rows](int i) { return rows.at(static_cast<size_t>(i)) == '='; };
}

struct Step {
    const char* Rows;
    int From;
    int Next;
    int Previous;
};

TEST(Differences, StepsFromBlockToBlock)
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
        const std::string rows = s.Rows;
        const int count = static_cast<int>(rows.size());
        EXPECT_EQ(NextDifference(count, s.From, Rows(rows)), s.Next) << rows << " from " << s.From;
        EXPECT_EQ(PreviousDifference(count, s.From, Rows(rows)), s.Previous) << rows << " from " << s.From;
    }
}

TEST(Differences, PlaceCountsBlocks)
{
    const std::string rows = "=**==+=-";
    const int count = static_cast<int>(rows.size());
    EXPECT_EQ(DifferencePlace(count, 0, Rows(rows)).Index, 0) << "before the first block";
    EXPECT_EQ(DifferencePlace(count, 2, Rows(rows)).Index, 1);
    EXPECT_EQ(DifferencePlace(count, 5, Rows(rows)).Index, 2);
    EXPECT_EQ(DifferencePlace(count, 7, Rows(rows)).Index, 3);
    EXPECT_EQ(DifferencePlace(count, 7, Rows(rows)).Count, 3);
}

} // namespace
} // namespace zw
