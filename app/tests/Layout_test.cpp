/*
 * Checks ComputeLayout and MinimumClientSize by numbers alone, without a window. Each test fills a
 * TLayoutInput, computes a TLayout and compares its rectangles and its seven status bar panel
 * widths. Clients 999 and 1000 pixels wide are pinned to exact pixels, while other tests sweep
 * widths, display scales and format widths and check relations that must hold throughout, such as
 * the panels adding up to the client width. The minimum size is fed back into ComputeLayout, so
 * the two functions have to agree on where the room runs out.
 */
#include "app/Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

namespace zw {
namespace {

// Sets the size only; the other measures keep the defaults of TLayoutInput, which are those of the
// design at 96 DPI.
TLayoutInput Client(int w, int h)
{
    TLayoutInput in;
    in.ClientWidth = w;
    in.ClientHeight = h;
    return in;
}

TEST(Layout, DesignSize)
{
    // Across, the numbers close without a gap: the right list ends at 540 + 451 = 991, 8 short of
    // 999, and the panels add up to 999. The overview keeps 4 pixels from either list: 459 to 463
    // and 536 to 540.
    const TLayout l = ComputeLayout(Client(999, 693));
    EXPECT_EQ(l.LeftBox, Bounds(8, 8, 424, 23));
    EXPECT_EQ(l.RightBox, Bounds(540, 8, 424, 23));
    EXPECT_EQ(l.LeftList, Bounds(8, 35, 451, 631));
    EXPECT_EQ(l.RightList, Bounds(540, 35, 451, 631));
    EXPECT_EQ(l.Overview, Bounds(463, 35, 73, 631));
    EXPECT_EQ(l.LeftBrowse, Bounds(436, 7, 23, 25));
    EXPECT_EQ(l.Compare, Bounds(465, 7, 69, 25));
    EXPECT_EQ(l.RightBrowse, Bounds(968, 7, 23, 25));
    EXPECT_EQ(l.PanelWidths, (std::array<int, 7>{136, 150, 150, 127, 150, 150, 136}));
}

// Each file's format sits between its name box and its "..." button,
// overlapping neither, and the boxes keep the rest of their room.
TEST(Layout, TheFormatsSitBetweenEachBoxAndItsButton)
{
    for (const int dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        TLayoutInput in = DesignLayoutInput(dpi);
        // The same input without a format gives the box its full width. At 96 DPI that box runs
        // from 8 to 432; a format 120 wide must then take 312 to 432, so its room comes out of the
        // box and the button at 436 stays put.
        const TLayout plain = ComputeLayout(in);
        in.FormatWidth = TScale{dpi}(120);
        const TLayout l = ComputeLayout(in);
        for (const auto& [box, format, button, was] : {std::tuple{l.LeftBox, l.LeftFormat, l.LeftBrowse, plain.LeftBox},
                                                      std::tuple{l.RightBox, l.RightFormat, l.RightBrowse, plain.RightBox}}) {
            EXPECT_EQ(format.Width(), in.FormatWidth);
            EXPECT_GT(format.Left, box.Right);
            EXPECT_LE(format.Right, button.Left);
            EXPECT_GE(format.Top, box.Top);
            EXPECT_LE(format.Bottom, box.Bottom);
            EXPECT_EQ(box.Left, was.Left);
            EXPECT_EQ(format.Right, was.Right);
        }
    }
}

TEST(Layout, EvenWidthLeavesAStripOfEighty)
{
    // One more pixel of width makes both lists a pixel wider, two in all, so the strip between
    // them shrinks from 81 to 80 and the overview from 73 to 72.
    const TLayout l = ComputeLayout(Client(1000, 693));
    EXPECT_EQ(l.LeftList.Width(), 452);
    EXPECT_EQ(l.RightList.Left, 540);
    EXPECT_EQ(l.Overview.Left, 464);
    EXPECT_EQ(l.Overview.Width(), 72);
    EXPECT_EQ(l.RightList.Left - l.LeftList.Right, 80);
}

TEST(Layout, PanelsFillTheWidthAndNothingIsNegativeFromTheMinimumOn)
{
    const TLayoutInput design;
    const TPoint minimum = MinimumClientSize(design);
    // At 726 the name panels are down to nothing: the four counters take 600 and the middle panel
    // 126. At a height of 62 the lists are exactly 0 high.
    EXPECT_EQ(minimum, (TPoint{726, 62}));
    for (int w = minimum.X; w < 2600; ++w) {
        const TLayout l = ComputeLayout(Client(w, minimum.Y));
        int sum = 0;
        for (int p : l.PanelWidths) {
            EXPECT_GE(p, 0) << w;
            sum += p;
        }
        EXPECT_EQ(sum, w);
        for (const TRect& r : {l.LeftBox, l.RightBox, l.LeftList, l.RightList, l.Overview})
            EXPECT_TRUE(r.Width() >= 0 && r.Height() >= 0) << w;
    }
    // One pixel less each way has to go negative, which shows that the minimum is tight and that
    // ComputeLayout itself does not clamp.
    const TLayout below = ComputeLayout(Client(minimum.X - 1, minimum.Y - 1));
    EXPECT_TRUE(below.PanelWidths[0] < 0 || below.LeftList.Height() < 0);
    EXPECT_LT(below.LeftList.Height(), 0);
}

TEST(Layout, ScalesWithTheDisplay)
{
    // The worked example (client 999 x 693 at 96 DPI) at 100%, 150% and 200%:
    // every rectangle is the documented one scaled, give or take the pixels
    // that halving odd widths moves between the lists and the overview.
    const struct {
        // A pointer to member lets one loop check every rectangle; l.*r.Field picks the one the
        // table row names.
        TRect TLayout::*Field;
        TRect Documented;
    } rects[] = {
        {&TLayout::LeftBox, Bounds(8, 8, 424, 23)},      {&TLayout::RightBox, Bounds(540, 8, 424, 23)},
        {&TLayout::LeftList, Bounds(8, 35, 451, 631)},   {&TLayout::RightList, Bounds(540, 35, 451, 631)},
        {&TLayout::Overview, Bounds(463, 35, 73, 631)},  {&TLayout::LeftBrowse, Bounds(436, 7, 23, 25)},
        {&TLayout::Compare, Bounds(465, 7, 69, 25)},     {&TLayout::RightBrowse, Bounds(968, 7, 23, 25)},
    };
    const int panels[7] = {136, 150, 150, 127, 150, 150, 136};
    for (int dpi : {96, 144, 192}) {
        const TLayout l = ComputeLayout(DesignLayoutInput(dpi));
        // At 96 DPI nothing is rounded, so the match must be exact.
        const int slack = dpi == 96 ? 0 : 2;
        for (const auto& r : rects) {
            const TRect got = l.*r.Field, want = r.Documented;
            EXPECT_NEAR(got.Left, ScaleToDpi(want.Left, dpi), slack) << dpi;
            EXPECT_NEAR(got.Top, ScaleToDpi(want.Top, dpi), slack) << dpi;
            EXPECT_NEAR(got.Width(), ScaleToDpi(want.Width(), dpi), slack) << dpi;
            EXPECT_NEAR(got.Height(), ScaleToDpi(want.Height(), dpi), slack) << dpi;
        }
        int sum = 0;
        for (int i = 0; i < 7; ++i) {
            EXPECT_NEAR(l.PanelWidths[i], ScaleToDpi(panels[i], dpi), slack) << dpi << " panel " << i;
            sum += l.PanelWidths[i];
        }
        // No slack here: whatever rounding moves between panels, the total must still be the
        // scaled client width.
        EXPECT_EQ(sum, ScaleToDpi(999, dpi)) << "the panels fill the width";
    }
}

TEST(Layout, MinimumKeepsThreeRowsAndTheNamePanels)
{
    TLayoutInput in;
    in.MinListHeight = 3 * 19 + 2 + 17;  // three rows, the border, a horizontal scroll bar
    in.MinNamePanelWidth = 40;
    const TPoint minimum = MinimumClientSize(in);
    in.ClientWidth = minimum.X;
    in.ClientHeight = minimum.Y;
    const TLayout l = ComputeLayout(in);
    // Equality, not just enough room: the minimum height gives the list 57 + 2 + 17 = 76 pixels,
    // and taking one pixel away below must break it.
    EXPECT_EQ(l.LeftList.Height(), in.MinListHeight);
    EXPECT_GE(std::min(l.PanelWidths[0], l.PanelWidths[6]), 40);
    EXPECT_LT(std::min(l.PanelWidths[0], l.PanelWidths[6]), 42) << "and not wider than needed";
    --in.ClientHeight;
    EXPECT_LT(ComputeLayout(in).LeftList.Height(), in.MinListHeight);
}

// A window smaller than it asks to be (1280 x 1024 at 200%): every control
// and panel still inside the client area, the counters giving way; at the
// asked size and above they keep their widths.
TEST(Layout, ANarrowWindowAtAnyScaleKeepsEveryControlAndPanelInside)
{
    for (const int dpi : {96, 144, 192})
    for (const int format : {0, 120}) {
        TLayoutInput in = DesignLayoutInput(dpi);
        in.FormatWidth = TScale{dpi}(format);
        in.MinListHeight = 3 * TScale{dpi}(19);
        in.MinNamePanelWidth = TScale{dpi}(16);
        // Passing false gives the smaller floor, below which nothing is promised; between floor
        // and asked the counters may shrink, but the name panels may not go under their minimum.
        const TPoint asked = MinimumClientSize(in), floor = MinimumClientSize(in, false);
        ASSERT_LT(floor.X, asked.X) << dpi;
        in.ClientHeight = asked.Y;
        // Steps of 3 visit odd and even widths alike, and the 40 pixels past the asked width make
        // sure the branch for full counters is reached.
        for (in.ClientWidth = floor.X; in.ClientWidth <= asked.X + 40; in.ClientWidth += 3) {
            SCOPED_TRACE(std::to_string(dpi) + " DPI, " + std::to_string(in.ClientWidth) + " wide, format " +
                         std::to_string(format));
            const TLayout l = ComputeLayout(in);
            for (const TRect& r : {l.LeftBox, l.LeftBrowse, l.Compare, l.RightBox, l.RightBrowse, l.LeftList,
                                   l.Overview, l.RightList, l.LeftFormat, l.RightFormat}) {
                EXPECT_GE(r.Left, 0);
                // An empty rectangle is allowed, an inverted one is not.
                EXPECT_LE(r.Left, r.Right);
                EXPECT_LE(r.Right, in.ClientWidth);
                EXPECT_LE(r.Bottom, in.ClientHeight - in.StatusBarHeight);
            }
            int sum = 0;
            for (const int w : l.PanelWidths) {
                EXPECT_GE(w, 0);
                sum += w;
            }
            EXPECT_EQ(sum, in.ClientWidth) << "the panels fill the status bar and no more";
            EXPECT_GE(std::min(l.PanelWidths[0], l.PanelWidths[6]), in.MinNamePanelWidth);
            if (in.ClientWidth >= asked.X) {
                EXPECT_EQ(l.PanelWidths[1], in.Panel1Width);
                EXPECT_EQ(l.PanelWidths[5], in.Panel5Width);
            }
        }
    }
}

} // namespace
} // namespace zw
