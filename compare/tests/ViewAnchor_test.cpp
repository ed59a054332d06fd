// A view anchored on lines finds its row again: in the same rows for every
// row (fillers on either side included), and, after one file changed, on
// the other file's line.
#include "compare/ViewAnchor.h"

#include "compare/tests/TestComparisons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zw {
namespace {

using Lines = std::vector<std::u16string>;

std::u16string Numbered(const char16_t* stem, int i)
{
    const std::string n = std::to_string(i);
    return stem + std::u16string(n.begin(), n.end());
}

TComparisonRows Rows(const Lines& left, const Lines& right) { return test::AlignedRows(left, right); }

// 300 lines; the right file has 200 lines inserted after line 49, lacks
// lines 150 to 159, and changed line 250.
void Files(Lines& left, Lines& right, int insertedAtTop = 0)
{
    for (int i = 0; i < insertedAtTop; ++i)
        right.push_back(Numbered(u"top ", i));
    for (int i = 1; i <= 300; ++i) {
        left.push_back(Numbered(u"line ", i));
        if (i < 150 || i >= 160)
            right.push_back(i == 250 ? u"changed" : left.back());
        if (i == 49)
            for (int k = 0; k < 200; ++k)
                right.push_back(Numbered(u"new ", k));
    }
}

TEST(ViewAnchor, EveryRowIsFoundAgainInTheSameRows)
{
    Lines left, right;
    Files(left, right);
    const TComparisonRows rows = Rows(left, right);
    ASSERT_FALSE(rows.Line(TSide::Left, 99).Present) << "row 99 is a filler on the left";
    for (size_t r = 0; r < rows.Count(); ++r)
        ASSERT_EQ(RowOfAnchor(rows, AnchorOfRow(rows, r)), r) << r;
    EXPECT_EQ(RowOfAnchor(TComparisonRows(), AnchorOfRow(rows, 5)), 0u);
    EXPECT_EQ(RowOfAnchor(rows, AnchorOfRow(TComparisonRows(), 5)), 0u);
}

TEST(ViewAnchor, AfterOneFileChangedTheOtherFilesLinesStayInView)
{
    Lines left, right;
    Files(left, right);
    const TComparisonRows before = Rows(left, right);
    Lines left2, right2;
    Files(left2, right2, 7);
    const TComparisonRows after = Rows(left2, right2);
    for (const size_t r : {size_t(10), size_t(99), size_t(260), size_t(360), before.Count() - 1}) {
        const TRowLine was = before.Line(TSide::Left, r);
        const size_t now = RowOfAnchor(after, AnchorOfRow(before, r), false, true);
        const TRowLine is = after.Line(TSide::Left, now);
        EXPECT_EQ(is.Number, was.Number) << r;
        EXPECT_EQ(is.Present, was.Present) << r;
        // The rows in view move by what was inserted above them, at most.
        EXPECT_LE(now, r + 7) << r;
        EXPECT_GE(now + 7, r) << r;
    }
}

} // namespace
} // namespace zw
