#include "engine/CharComparer.h"
#include "engine/CharDiffCache.h"

#include <gtest/gtest.h>

#include <random>

namespace zw {
namespace {

std::u16string RandomText(std::mt19937& rng, size_t maxLength, int letters)
{
    std::u16string s(rng() % (maxLength + 1), u' ');
    for (auto& c : s) c = char16_t(u'a' + rng() % letters);
    return s;
}

TEST(CharDiffCache, GivesWhatTheComparerGivesInBothDirections)
{
    // Tie-heavy pairs: where a mirrored result could differ from a fresh
    // comparison, it would show here.
    std::mt19937 rng(3);
    TCharDiffCache cache;
    for (int round = 0; round < 500; ++round) {
        const std::u16string a = RandomText(rng, 12, 2 + round % 3), b = RandomText(rng, 12, 2 + round % 3);
        ASSERT_EQ(cache.Get(a, b), TCharComparer::Compare(a, b)) << "round " << round;
        ASSERT_EQ(cache.Get(b, a), TCharComparer::Compare(b, a)) << "round " << round;
        ASSERT_EQ(cache.Get(a, b), TCharComparer::Compare(a, b)) << "round " << round;
    }
}

TEST(CharDiffCache, ComparesAPairOnceWhileItIsKept)
{
    TCharDiffCache cache;
    const std::u16string left = u"int count = first + 1;", right = u"int total = first + 2;";
    for (int paint = 0; paint < 5; ++paint) {
        cache.Get(left, right);  // the left list's row
        cache.Get(right, left);  // the right list's row
    }
    EXPECT_EQ(cache.Comparisons(), 1u);
    EXPECT_EQ(cache.Count(), 2u);
}

TEST(CharDiffCache, KeysTellSplitsAndOrderApart)
{
    TCharDiffCache cache;
    EXPECT_EQ(cache.Get(u"ab", u"c"), TCharComparer::Compare(u"ab", u"c"));
    EXPECT_EQ(cache.Get(u"a", u"bc"), TCharComparer::Compare(u"a", u"bc"));
    EXPECT_EQ(cache.Get(u"", u"abc"), TCharComparer::Compare(u"", u"abc"));
    EXPECT_EQ(cache.Get(u"abc", u""), TCharComparer::Compare(u"abc", u""));
    EXPECT_EQ(cache.Comparisons(), 3u);  // the last one is the mirror of the one before
}

TEST(CharDiffCache, DropsTheLeastRecentlyUsedPairsBeyondTheLimit)
{
    TCharDiffCache cache;
    const std::u16string x(200, u'x');
    cache.Get(x + u"1", x + u"2");
    const size_t one = cache.Bytes();
    cache.SetMaxBytes(3 * one + one / 2);  // room for three pairs of this size
    cache.Get(x + u"3", x + u"4");
    cache.Get(x + u"5", x + u"6");
    cache.Get(x + u"1", x + u"2");          // used again: now the most recent
    cache.Get(x + u"7", x + u"8");          // pushes out 3/4, the least recently used
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_LE(cache.Bytes(), cache.MaxBytes());
    const size_t before = cache.Comparisons();
    cache.Get(x + u"1", x + u"2");
    EXPECT_EQ(cache.Comparisons(), before);
    cache.Get(x + u"3", x + u"4");
    EXPECT_EQ(cache.Comparisons(), before + 1);

    cache.SetMaxBytes(0);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

TEST(CharDiffCache, KeepsThePairAskedForEvenWhenItAloneIsTooLarge)
{
    TCharDiffCache cache(16);
    const auto& records = cache.Get(u"abc", u"abd");
    EXPECT_EQ(records, TCharComparer::Compare(u"abc", u"abd"));
    EXPECT_EQ(cache.Count(), 1u);
    cache.Get(u"xyz", u"xy");
    EXPECT_EQ(cache.Count(), 1u);  // the older one made room
}

TEST(CharDiffCache, ClearForgetsEverything)
{
    TCharDiffCache cache;
    cache.Get(u"old", u"new");
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
    cache.Get(u"old", u"new");
    EXPECT_EQ(cache.Comparisons(), 2u);
}

} // namespace
} // namespace zw
