#include "app/Layout.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

TLayoutInput Client(int w, int h)
{
    TLayoutInput in;
    in.ClientWidth = w;
    in.ClientHeight = h;
    return in;
}

TEST(Layout, DesignSize)
{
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

TEST(Layout, EvenWidthLeavesAStripOfEighty)
{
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
    const TLayout below = ComputeLayout(Client(minimum.X - 1, minimum.Y - 1));
    EXPECT_TRUE(below.PanelWidths[0] < 0 || below.LeftList.Height() < 0);
    EXPECT_LT(below.LeftList.Height(), 0);
}

} // namespace
} // namespace zw
