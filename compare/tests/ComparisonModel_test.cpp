/*
 * Checks a comparison built whole: records or lines go in, and encoded rows, counters, widths and
 * panel texts come out. The first test pins down the row format and the counters on one record of
 * each kind, and the next ones vary the input from empty files to a very long line. The last two
 * check the arithmetic of the view, which takes plain numbers and needs no comparison.
 */
#include "compare/ComparisonModel.h"
#include "compare/tests/RowStrings.h"
#include "compare/DisplayRow.h"
#include "compare/tests/TestComparisons.h"
#include "engine/LineComparer.h"
#include "base/Strings.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

using Rows = std::vector<std::u16string>;

using test::Chars;

// Twice the UTF-16 units, so a width measured with the other side's function comes out wrong and
// is noticed.
int DoubleChars(std::u16string_view s) { return static_cast<int>(2 * s.size()); }

TRowStrings CompareLines(std::initializer_list<const char16_t*> left, std::initializer_list<const char16_t*> right)
{
    return test::CompareLines(left, right, DoubleChars);
}

TEST(ComparisonModel, BuildsMirroredRowsWithNumbersLengthsAndEntries)
{
    // The added record carries its text in the first field, as the removed one does; its row still
    // puts it on the right.
    const TLineDiffList diffs = {
        {u"a", u"a", csEqual}, {u"b", u"", csRemoved}, {u"abc", u"abd", csChanged}, {u"x", u"", csAdded}};
    const TRowStrings c = BuildComparison(diffs, Chars, DoubleChars);
    EXPECT_EQ(c.LeftRows, (Rows{u"000000010002=a000000010002=a", u"000000020002-b000000010001#",
                               u"000000030004*abc000000020004*abd", u"000000030001#000000030002+x"}));
    ASSERT_EQ(c.RightRows.size(), c.LeftRows.size());
    for (size_t i = 0; i < c.LeftRows.size(); ++i)
        EXPECT_EQ(c.RightRows[i], MirrorRow(c.LeftRows[i]));
    EXPECT_EQ(c.LAdd, 1);
    EXPECT_EQ(c.RAdd, 1);
    EXPECT_EQ(c.LChange, 1);
    EXPECT_EQ(c.RChange, 1);
    // Fillers are not counted: the left lines are a, b and abc, the right ones a, abd and x.
    EXPECT_EQ(c.LNumber, 3);
    EXPECT_EQ(c.RNumber, 3);
    EXPECT_EQ(c.LMaxWidth, 4);     // "*abc"
    EXPECT_EQ(c.RMaxWidth, 2 * 4); // "*abd" in the right list's font
    EXPECT_FALSE(c.Identical());

    const TRowStrings leftOnly = BuildComparison(diffs, Chars, DoubleChars, TRowLists::LeftOnly);
    EXPECT_EQ(leftOnly.LeftRows, c.LeftRows);
    EXPECT_TRUE(leftOnly.RightRows.empty());
    // Leaving out the right rows must not change the right side's width or counters.
    EXPECT_EQ(leftOnly.RMaxWidth, c.RMaxWidth);
    EXPECT_EQ(leftOnly.LAdd + leftOnly.RAdd + leftOnly.LChange + leftOnly.RNumber, 1 + 1 + 1 + 3);
}

TEST(ComparisonModel, EmptyFilesGiveNoRowsAndZeroCounters)
{
    const TRowStrings c = CompareLines({}, {});
    EXPECT_TRUE(c.LeftRows.empty());
    EXPECT_TRUE(c.RightRows.empty());
    EXPECT_TRUE(c.Identical());
    EXPECT_EQ(c.LNumber + c.RNumber + c.LMaxWidth + c.RMaxWidth, 0);
    const auto texts = PanelTexts(c, u"L", u"R");
    EXPECT_EQ(texts, (std::array<std::u16string, 7>{u"L", u"0 Zeile(n) hinzugefügt", u"0 Zeile(n) geändert", u"0",
                                                     u"0 Zeile(n) hinzugefügt", u"0 Zeile(n) geändert", u"R"}));
}

TEST(ComparisonModel, IdenticalFilesNumberBothSidesAlike)
{
    const TRowStrings c = CompareLines({u"x", u"=y", u""}, {u"x", u"=y", u""});
    // Text that begins with a status character simply follows the real one, as "==y" with length
    // 3. An empty line still has length 1, for its status.
    EXPECT_EQ(c.LeftRows, (Rows{u"000000010002=x000000010002=x", u"000000020003==y000000020003==y",
                               u"000000030001=000000030001="}));
    EXPECT_EQ(c.LeftRows, c.RightRows);
    EXPECT_EQ(PanelTexts(c, u"", u"")[3], u"0");
}

TEST(ComparisonModel, LinesOnlyOnOneSideFaceFillers)
{
    const TRowStrings c = CompareLines({u"a", u"b", u"c"}, {});
    EXPECT_EQ(c.LAdd, 3);
    EXPECT_EQ(c.RAdd, 0);
    EXPECT_EQ(c.LNumber, 3);
    EXPECT_EQ(c.RNumber, 0);
    for (const auto& row : c.RightRows) {
        const TDisplayRow r = DecodeRow(row);
        // No right line comes before these fillers, so their number is 0.
        EXPECT_EQ(r.Own.Number, 0u);
        EXPECT_EQ(r.Own.Entry, u"#");
        EXPECT_EQ(r.Other.Status(), u'-');
    }
    const auto texts = PanelTexts(c, u"l", u"r");
    EXPECT_EQ(texts[1], u"3 Zeile(n) hinzugefügt");
    // Three neighbouring lines give 1 here, so the middle text is not a count of lines.
    EXPECT_EQ(texts[3], u"1");
    EXPECT_EQ(texts[4], u"0 Zeile(n) hinzugefügt");
}

TEST(ComparisonModel, ALineOfAHundredThousandCharactersSurvives)
{
    const std::u16string longLine(100000, u'q');
    const TLineDiffList diffs = {{longLine, longLine + u"!", csChanged}};
    const TRowStrings c = BuildComparison(diffs, Chars, Chars);
    const TDisplayRow left = DecodeRow(c.LeftRows[0]);
    EXPECT_EQ(left.Own.Text(), longLine);
    EXPECT_EQ(left.Other.Text(), longLine + u"!");
    EXPECT_EQ(DecodeRow(c.RightRows[0]).Own.Text(), longLine + u"!");
    // The status character adds one to the 100,000 units.
    EXPECT_EQ(c.LMaxWidth, 100001);
    EXPECT_EQ(c.RMaxWidth, 100002);
}

TEST(ComparisonModel, ContentWidthAddsTheGutterAndFour)
{
    // The number 2000 takes four digits. Below, 0 still takes one, which DoubleChars measures as
    // 2.
    EXPECT_EQ(ContentWidth(2000, 100, Chars), 4 + 100 + 4);
    EXPECT_EQ(ContentWidth(0, 0, DoubleChars), 2 + 0 + 4);
}

TEST(ComparisonModel, ViewMetricsCompressOnlyWhenRowsOutnumberPixels)
{
    const TViewMetrics many = ComputeViewMetrics({2000, 631, 73, 5, 631, 19});
    EXPECT_EQ(many.Factor, 631.0L / 2000.0L);
    EXPECT_NEAR(static_cast<double>(many.Factor), 0.3155, 1e-12);
    // A partly visible row counts: 631 / 19 is 33.2 and gives 34, while 627 / 19 below is exactly
    // 33.
    EXPECT_EQ(many.ShowCount, 34);
    EXPECT_EQ(many.TopLine, 5);
    EXPECT_EQ(many.TopLineEx, 5.0L);
    EXPECT_EQ(many.OverviewHeight, 631);
    EXPECT_EQ(many.OverviewWidth, 73);

    const TViewMetrics few = ComputeViewMetrics({100, 631, 73, 0, 627, 19});
    EXPECT_EQ(few.Factor, 1.0L);
    EXPECT_EQ(few.OverviewHeight, 100);
    EXPECT_EQ(few.ShowCount, 33);

    // Without rows the factor must stay 1, as dividing by their number is impossible.
    const TViewMetrics none = ComputeViewMetrics({0, 631, 73, 0, 0, 19});
    EXPECT_EQ(none.Factor, 1.0L);
    EXPECT_EQ(none.OverviewHeight, 0);
    EXPECT_EQ(none.ShowCount, 0);
}

} // namespace
} // namespace zw
