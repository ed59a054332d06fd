/*
 * Pins down scrolling arithmetic for long row lists whose scroll bar is limited to 32767. A scroll
 * code or thumb position is first turned into a target row, which may lie outside the list, and
 * ClampScrollIndex then brings it into range. Row counts above 32767 go through MulDiv scaling, so
 * those expectations depend on its rounding.
 */
#include "view/ScrollMath.h"

#include <gtest/gtest.h>

#include <climits>

namespace zw {
namespace {

// The result -1 is ambiguous: 1 * 1 / -2 legitimately rounds to it, while a zero divisor or an
// overflow returns it as failure.
TEST(ScrollMath, MulDivRoundsHalvesAwayFromZeroAndReportsFailureAsMinusOne)
{
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {32767, 30, 40000, 25},         // page of the scaled bar
        {40029, 16384, 32767, 20015},   // thumb position back to a row
        {32767, 20001, 40000, 16384},   // row to thumb position
        {1, 1, 2, 1},        {3, 1, 2, 2},        {-1, 1, 2, -1},      {-3, 1, 2, -2},
        {1, 1, -2, -1},      {-1, -1, 2, 1},      {5, 0, 7, 0},
        {1, 1, 0, -1},                   // division by zero
        {INT_MAX, 2, 1, -1},             // overflow
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, // the 64-bit product does not overflow
    };
    for (const Case& t : cases)
        EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expected) << t.a << " * " << t.b << " / " << t.c;
}

TEST(ScrollMath, ClampKeepsTheIndexBetweenZeroAndTheLastFullPage)
{
    EXPECT_EQ(ClampScrollIndex(-5, 100, 5), 0);
    EXPECT_EQ(ClampScrollIndex(98, 100, 5), 95);
    EXPECT_EQ(ClampScrollIndex(95, 100, 5), 95);
    EXPECT_EQ(ClampScrollIndex(40, 100, 5), 40);
    // The last full page would start at 2 - 5 = -3, so the lower bound of zero has to win.
    EXPECT_EQ(ClampScrollIndex(3, 2, 5), 0); // fewer rows than fit
    EXPECT_EQ(ClampScrollIndex(0, 0, 0), 0);
}

TEST(ScrollMath, ScrollCodesAfterClampingOnAHundredRowsWithFiveVisible)
{
    struct Case {
        int code, current, pos, expected;
    };
    const Case cases[] = {
        {0, 93, 0, 92}, {1, 93, 0, 94}, {2, 93, 0, 88},
        {3, 93, 0, 95}, // page down from 93 stops at 95, not 98
        {4, 10, 40, 40}, {5, 10, 97, 95}, {6, 93, 0, 0},
        {7, 0, 0, 95},  // bottom
        {0, 0, 0, 0},   {2, 3, 0, 0},
    };
    for (const Case& t : cases) {
        auto target = ScrollCodeTarget(t.code, t.current, 100, 5, t.pos);
        // ASSERT leaves the test here, so an empty optional is never dereferenced below.
        ASSERT_TRUE(target.has_value()) << "code " << t.code;
        EXPECT_EQ(ClampScrollIndex(*target, 100, 5), t.expected) << "code " << t.code;
    }
}

TEST(ScrollMath, EndScrollAndUnknownCodesChangeNothing)
{
    // An empty result differs from returning the current row 10, so callers can tell an ignored
    // code from a move.
    for (int code : {8, 9, -1, 100, -32768})
        EXPECT_FALSE(ScrollCodeTarget(code, 10, 100, 5, 0).has_value()) << code;
}

TEST(ScrollMath, BarSettingIsExactUpTo32767AndScaledAbove)
{
    EXPECT_EQ(ScrollBarSetting(100, 5, 10), (TScrollBarSetting{99, 5, 10}));
    EXPECT_EQ(ScrollBarSetting(0, 5, 0), (TScrollBarSetting{-1, 5, 0}));
    EXPECT_EQ(ScrollBarSetting(32767, 30, 32737), (TScrollBarSetting{32766, 30, 32737}));
    EXPECT_EQ(ScrollBarSetting(32768, 30, 0), (TScrollBarSetting{32767, 30, 0}));
    // Position is 32767 * 20001 / 40000 = 16384.3, rounded to 16384.
    EXPECT_EQ(ScrollBarSetting(40000, 30, 20001), (TScrollBarSetting{32767, 25, 16384}));
    EXPECT_EQ(ScrollBarSetting(40000, 30, 39970), (TScrollBarSetting{32767, 25, 32742}));
}

TEST(ScrollMath, ThumbMapsBackExactlyBelowTheScaleAndApproximatelyAbove)
{
    EXPECT_EQ(ThumbToIndex(1234, 32767, 30), 1234);
    EXPECT_EQ(ThumbToIndex(16384, 40000, 30), 20015);
    EXPECT_EQ(ThumbToIndex(32742, 40000, 30), 39998);
    // The thumb maps to 39998, past the last full page at 40000 - 30 = 39970, so the clamp is
    // still needed after the conversion.
    EXPECT_EQ(ClampScrollIndex(ThumbToIndex(32742, 40000, 30), 40000, 30), 39970);
    EXPECT_EQ(ThumbToIndex(0, 40000, 30), 0);
}

TEST(ScrollMath, WheelMovesThreeWhateverTheDelta)
{
    // Only the sign of the delta counts: positive moves up, negative moves down, and zero stays
    // put.
    EXPECT_EQ(WheelTarget(10, 120), 7);
    EXPECT_EQ(WheelTarget(10, 1), 7);
    EXPECT_EQ(WheelTarget(10, 480), 7);
    EXPECT_EQ(WheelTarget(10, -120), 13);
    EXPECT_EQ(WheelTarget(10, 0), 10);
}

} // namespace
} // namespace zw
