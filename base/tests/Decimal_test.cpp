/*
 * Checks the UTF-16 text of integers, plain and with thousands separators, mostly at the edges of
 * their ranges.
 */
#include "base/Decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace zw {
namespace {

TEST(Decimal, WholeNumbersOfEveryWidthAndSign)
{
    EXPECT_EQ(Decimal(0), u"0");
    EXPECT_EQ(Decimal(-1), u"-1");
    // The magnitude is one more than int64_t can hold, so negating the value as signed would
    // overflow.
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()), u"18446744073709551615");
    EXPECT_EQ(Decimal(std::uint32_t{4000000000u}), u"4000000000");
}

TEST(Decimal, CountsAreGroupedByThousands)
{
    // 999 and 1000 straddle the first comma; 100000 must not gain a leading one.
    const std::pair<std::uint64_t, const char16_t*> cases[] = {
        {0, u"0"},           {999, u"999"},         {1000, u"1,000"},
        {4210, u"4,210"},    {50000, u"50,000"},    {100000, u"100,000"},
        {1234567, u"1,234,567"}, {std::numeric_limits<std::uint64_t>::max(), u"18,446,744,073,709,551,615"}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(Grouped(n), text) << n;
}

} // namespace
} // namespace zw
