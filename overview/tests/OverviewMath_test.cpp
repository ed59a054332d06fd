/*
 * Pins down the arithmetic between rows, pixels and the pointer on which the overview bar rests.
 * The tests share no state; most compare results worked out by hand, while the clip test checks a
 * range against the position of every row. Two scales recur: factor 1, where a row is a pixel, and
 * 631 pixels for 2000 rows, or 0.3155 pixels a row, where several rows share one. Many expected
 * values sit on a half on purpose, so a change in rounding shows up across several tests.
 */
#include "overview/OverviewMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zw {
namespace {

TEST(OverviewMath, RoundsHalvesToTheEvenNeighbour)
{
    // Halves are exact in binary, so these are true ties; 2.4999 and 2.5001 simply go to the
    // nearest whole number.
    const struct {
        long double X;
        int Expected;
    } cases[] = {{0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {12.5L, 12}, {13.5L, 14}, {2.4999L, 2}, {2.5001L, 3},
                 {-0.5L, 0}, {-1.5L, -2}, {-2.6L, -3}, {7.0L, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.X), c.Expected) << static_cast<double>(c.X);
    // Converting a NaN or a value outside int's range straight to int is undefined in C++, so
    // these results have to be chosen before the cast.
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<long double>::quiet_NaN()), 0);
    EXPECT_EQ(RoundHalfEven(1e30L), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundHalfEven(-1e30L), std::numeric_limits<int>::min());
}

TEST(OverviewMath, RowPositionsScaleByTheFactor)
{
    EXPECT_EQ(OverviewRowY(17, 1.0L), 17);
    // At 0.3155 pixels a row the last row lands on 631, one past the last pixel row of a bar 631
    // high.
    const long double f = 631.0L / 2000.0L;
    EXPECT_EQ(OverviewRowY(1999, f), 631);  // 630.6845
    EXPECT_EQ(OverviewRowY(2, 0.25L), 0);   // 0.5 goes to 0
    EXPECT_EQ(OverviewRowY(6, 0.25L), 2);   // 1.5 goes to 2
}

TEST(OverviewMath, ClipRangeHoldsExactlyTheRowsInside)
{
    const long double f = 631.0L / 2000.0L;
    // The clip's edges are both inclusive, while Last is one past the end. Row 316 (99.698) is the
    // first to round to 100 and row 381 (120.2055) the last to round to 120, which makes the range
    // 316 to 382.
    const TClipRows r = OverviewRowsInClip(2000, f, 100, 120);
    for (int row = 0; row < 2000; ++row) {
        const int y = OverviewRowY(row, f);
        EXPECT_EQ(row >= r.First && row < r.Last, y >= 100 && y <= 120) << row;
    }
    // An empty range is one whose ends are equal; the test does not fix where it lies.
    const TClipRows none = OverviewRowsInClip(0, 1.0L, 0, 100);
    EXPECT_EQ(none.First, none.Last);
    const TClipRows below = OverviewRowsInClip(10, 1.0L, 50, 60);
    EXPECT_EQ(below.First, below.Last);
}

TEST(OverviewMath, ViewFrameSpansTheVisibleRows)
{
    // The bottom is the position of the last row in view, not of the one after it: 90 + 20 - 1 =
    // 109.
    EXPECT_EQ(ViewFrameRect(90, 20, 1.0L, 74), Rect(0, 90, 74, 109));
    EXPECT_EQ(ViewFrameRect(1000, 34, 0.3155L, 73), Rect(0, 316, 73, 326));  // 315.5 -> 316, 325.9 -> 326
}

TEST(OverviewMath, FrameOfALongComparisonStaysVisible)
{
    // 100,000 rows on a 631-pixel bar, 34 rows in view: the frame's own
    // height rounds to nothing.
    const long double factor = 631.0L / 100000;
    // Rows 50,000 and 50,033 lie at about 315.5 and 315.71, so both round to the same pixel row.
    const TRect tiny = ViewFrameRect(50000, 34, factor, 73);
    ASSERT_LT(tiny.Height(), 1);
    // The default minimum height is 5. Missing height is halved downwards above the frame: 100 to
    // 102 lacks 3, so 1 goes above and 2 below. When the bar is lower than the frame, the top edge
    // wins and the bottom sticks out.
    const struct {
        TRect Frame;
        int BarHeight;
        TRect Shown;
    } cases[] = {
        {tiny, 631, Rect(0, tiny.Top - 2, 73, tiny.Top + 3)},  // centred where it would be
        {Rect(0, 0, 73, 0), 631, Rect(0, 0, 73, 5)},            // kept inside at the top
        {Rect(0, 631, 73, 631), 631, Rect(0, 626, 73, 631)},    // and at the bottom
        {Rect(0, 100, 73, 102), 631, Rect(0, 99, 73, 104)},
        {Rect(0, 100, 73, 105), 631, Rect(0, 100, 73, 105)},    // high enough: unchanged
        {Rect(0, 316, 73, 326), 631, Rect(0, 316, 73, 326)},
        {Rect(0, 1, 73, 1), 3, Rect(0, 0, 73, 5)},              // a bar lower than the frame
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisibleFrameRect(c.Frame, c.BarHeight), c.Shown) << c.Frame.Top << ".." << c.Frame.Bottom;
}

TEST(OverviewMath, ListsOverflowWhenRowsDoNotAllFitWholly)
{
    // 33 rows of 19 take 627 of the 631 pixels; 34 would need 646.
    EXPECT_FALSE(ListsOverflow(33, 631, 19));  // 33 whole rows fit
    EXPECT_TRUE(ListsOverflow(34, 631, 19));
    EXPECT_FALSE(ListsOverflow(0, 0, 19));
    EXPECT_FALSE(ListsOverflow(0, -5, 19));
    // A row height of 0 gives no count of rows that fit, and is taken as no overflow.
    EXPECT_FALSE(ListsOverflow(5, 100, 0));
}

TEST(OverviewMath, PointerCentresTheViewAndIsClamped)
{
    // The top is Y / Factor - ShowCount / 2, kept between 0 and Rows - ShowCount + 1, here 181.
    // The one extra is there because ShowCount also counts a row seen only in part.
    const struct {
        int Y, ShowCount, Rows;
        long double Factor, Ex;
        int Top;
    } cases[] = {
        {100, 20, 200, 1.0L, 90.0L, 90},
        {23, 21, 200, 1.0L, 12.5L, 12},
        {24, 21, 200, 1.0L, 13.5L, 14},
        {0, 20, 200, 1.0L, 0.0L, 0},
        {5000, 20, 200, 1.0L, 181.0L, 181},
        {-40, 20, 200, 1.0L, 0.0L, 0},
    };
    for (const auto& c : cases) {
        const TPointerTop t = TopFromPointer(c.Y, c.ShowCount, c.Factor, c.Rows);
        EXPECT_EQ(t.TopLineEx, c.Ex) << c.Y;
        EXPECT_EQ(t.TopLine, c.Top) << c.Y;
    }
    const TPointerTop compressed = TopFromPointer(100, 34, 631.0L / 2000.0L, 2000);
    EXPECT_NEAR(static_cast<double>(compressed.TopLineEx), 100 / 0.3155 - 17, 1e-9);
    EXPECT_EQ(compressed.TopLine, 300);
    // A bar of no height: the factor is 0 and the division gives no number.
    EXPECT_EQ(TopFromPointer(0, 20, 0.0L, 200).TopLine, 0);
    // 10 / 0 is infinite rather than NaN, so it is clamped to the last top row.
    EXPECT_EQ(TopFromPointer(10, 20, 0.0L, 200).TopLine, 181);
}

TEST(OverviewMath, LineColoursAndHalves)
{
    EXPECT_EQ(OverviewLineColor(EditOp::Changed, true, false), RGBColor(255, 185, 185));
    EXPECT_EQ(OverviewLineColor(EditOp::Added, true, false), RGBColor(138, 255, 138));
    EXPECT_EQ(OverviewLineColor(EditOp::Removed, true, false), RGBColor(154, 214, 250));
    EXPECT_FALSE(OverviewLineColor(EditOp::Equal, true, false));
    // The second argument tells whether the side has a line in the row, the third whether the line
    // is blank.
    EXPECT_FALSE(OverviewLineColor(EditOp::Removed, false, false));  // the filler facing a removed line
    EXPECT_FALSE(OverviewLineColor(EditOp::Added, true, true));      // a blank line set aside
    // The halves end 5 pixels either side of the middle: 37 - 5 = 32 and 37 + 5 = 42.
    EXPECT_EQ(OverviewLeftSpan(74).From, 0);
    EXPECT_EQ(OverviewLeftSpan(74).To, 32);
    EXPECT_EQ(OverviewRightSpan(74).From, 42);
    EXPECT_EQ(OverviewRightSpan(74).To, 74);
}

} // namespace
} // namespace zw
