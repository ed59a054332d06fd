/*
 * Checks that sizes scale by Dpi / 96 to the nearest whole pixel, and that a default-constructed
 * TScale leaves them unchanged.
 */
#include <gtest/gtest.h>

#include "base/Dpi.h"

namespace zw {
namespace {

TEST(Dpi, ScalesAsMulDivAndKeepsDesignSizesAt96)
{
    // -3 at 144 is -4.5 and gives -5: halves go away from zero.
    const struct {
        int Pixels, Dpi, Scaled;
    } cases[] = {
        {8, 96, 8},    {19, 96, 19},  {8, 120, 10},  {19, 144, 29},  // 28.5 rounds up
        {1, 144, 2},   {5, 144, 8},   {80, 192, 160}, {15, 144, 23}, // 22.5 rounds up
        {-3, 144, -5}, {0, 192, 0},   {23, 120, 29},  // 28.75
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleToDpi(c.Pixels, c.Dpi), c.Scaled) << c.Pixels << " at " << c.Dpi;
    for (int px = -50; px <= 2000; ++px)
        ASSERT_EQ(TScale{}(px), px);
}

} // namespace
} // namespace zw
