// The marks the row painter draws: exactly the character comparer's walk
// with every switch off; under the switches, differences the switches ignore
// are told apart from real ones.

#include "engine/CharComparer.h"
#include "engine/CharMarkCache.h"
#include "engine/CharMarks.h"

#include <gtest/gtest.h>

#include <thread>

#include <chrono>

#include <atomic>

#include <random>
#include <string>

namespace zw {
namespace {

using W = TWhitespaceRule;

// One letter a unit: s Same, i Ignored, D Differs.
std::string Letters(const std::vector<TCharMark>& marks)
{
    std::string s;
    for (TCharMark m : marks)
        s += m == TCharMark::Same ? 's' : m == TCharMark::Ignored ? 'i' : 'D';
    return s;
}

TEST(CharMarks, ExactOptionsPaintWhatTheComparerPairs)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 500; ++round) {
        std::u16string a(rng() % 30, u'a'), b(rng() % 30, u'a');
        for (auto& c : a) c = char16_t(u'a' + rng() % 3);
        for (auto& c : b) c = char16_t(u'a' + rng() % 3);
        std::string first, second;
        for (const TCharDiff& d : TCharComparer::Compare(a, b)) {
            const char mark = d.CharStatus == csEqual ? 's' : 'D';
            if (d.CharStatus != csAdded) first += mark;
            if (d.CharStatus != csRemoved) second += mark;
        }
        for (const TMatchOptions& options : {TMatchOptions{}, TMatchOptions{W::Compare, false, true}}) {
            std::vector<TCharMark> ma, mb;
            MarkCharacters(a, b, options, ma, mb);
            ASSERT_EQ(Letters(ma), first);
            ASSERT_EQ(Letters(mb), second);
        }
    }
}

TEST(CharMarks, UnderOptions)
{
    struct Case {
        const char16_t* A;
        const char16_t* B;
        TMatchOptions Options;
        const char* MarksA;
        const char* MarksB;
    } cases[] = {
        {u"Hello", u"hello", {W::Compare, true}, "issss", "issss"},
        {u"Hallo", u"hello", {W::Compare, true}, "iDsss", "iDsss"},
        {u"\u00C4x", u"\u00E4y", {W::Compare, true}, "iD", "iD"},
        // -b: a run stands for one unit; other whitespace there is ignored
        {u"a  b", u"a\tb", {W::IgnoreChange}, "siis", "sis"},
        {u"a b", u"a b", {W::IgnoreChange}, "sss", "sss"},
        {u"a b", u"ab", {W::IgnoreChange}, "sDs", "ss"},
        {u"x = 1;  ", u"x = 2;", {W::IgnoreChange}, "ssssDsii", "ssssDs"},
        // -Z: the same trailing whitespace after paired neighbours is the same
        {u"x;  ", u"x; \t", {W::IgnoreTrailing}, "ssii", "ssii"},
        {u"x; \t", u"x; \t", {W::IgnoreTrailing}, "ssss", "ssss"},
        {u"x  ", u"y  ", {W::IgnoreTrailing}, "Dii", "Dii"},
        // -w: dropped whitespace is Same where the other side has it too
        {u"a b", u"ab", {W::IgnoreAll}, "sis", "ss"},
        {u"a b", u" a b", {W::IgnoreAll}, "sss", "isss"},
        {u"a\tb c", u"a b c", {W::IgnoreAll}, "sisss", "sisss"},
        {u"a b", u"a cb", {W::IgnoreAll}, "sis", "siDs"},
        {u"Foo Bar", u"foobar", {W::IgnoreAll, true}, "issiiss", "ississ"},
        // -i with a supplementary pair: both halves carry one mark
        {u"\U00010400x", u"\U00010428x", {W::Compare, true}, "iis", "iis"},
        {u"", u"  ", {W::IgnoreAll}, "", "ii"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        std::vector<TCharMark> a, b;
        MarkCharacters(c.A, c.B, c.Options, a, b);
        EXPECT_EQ(Letters(a), c.MarksA);
        EXPECT_EQ(Letters(b), c.MarksB);
        // The other order gives the same marks to the same lines.
        MarkCharacters(c.B, c.A, c.Options, b, a);
        EXPECT_EQ(Letters(a), c.MarksA);
        EXPECT_EQ(Letters(b), c.MarksB);
    }
}

// Lines that match under the options have no real difference, and a unit
// is Same only where the texts agree.
TEST(CharMarks, MatchingLinesHaveNoDifference)
{
    static const char16_t* pieces[] = {u"a", u"A", u" ", u"  ", u"\t", u"\u00E4", u"\u00C4", u"\u3000", u"b"};
    std::mt19937 rng(9);
    int matched = 0;
    for (int round = 0; round < 4000; ++round) {
        const TMatchOptions options{static_cast<W>(1 + round % 3), round % 2 == 0};
        std::u16string a, b;
        for (unsigned k = rng() % 6; k > 0; --k) a += pieces[rng() % std::size(pieces)];
        for (unsigned k = rng() % 6; k > 0; --k) b += pieces[rng() % std::size(pieces)];
        std::vector<TCharMark> ma, mb;
        MarkCharacters(a, b, options, ma, mb);
        ASSERT_EQ(ma.size(), a.size());
        ASSERT_EQ(mb.size(), b.size());
        if (LinesMatch(a, b, options)) {
            ++matched;
            ASSERT_EQ(Letters(ma).find('D'), std::string::npos) << round;
            ASSERT_EQ(Letters(mb).find('D'), std::string::npos) << round;
        }
        if (a == b) {
            ASSERT_EQ(Letters(ma), std::string(a.size(), 's')) << round;
        }
    }
    EXPECT_GT(matched, 200);
}

TEST(CharMarkCache, GivesEachSideItsMarksAndMarksAPairOnce)
{
    TCharMarkCache cache;
    const TMatchOptions ws{W::IgnoreAll};
    std::vector<TCharMark> a, b;
    MarkCharacters(u"a b", u"ab c", ws, a, b);
    EXPECT_EQ(cache.Own(u"a b", u"ab c", ws), a);
    EXPECT_EQ(cache.Own(u"ab c", u"a b", ws), b);  // the other side's row
    EXPECT_EQ(cache.Markings(), 1u);
    // Other options are another entry.
    MarkCharacters(u"a b", u"ab c", TMatchOptions{}, a, b);
    EXPECT_EQ(cache.Own(u"a b", u"ab c", TMatchOptions{}), a);
    EXPECT_EQ(cache.Markings(), 2u);
    EXPECT_EQ(cache.Count(), 2u);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
}

TEST(CharMarkCache, DropsTheLeastRecentlyUsedPairsBeyondTheLimit)
{
    TCharMarkCache cache(4096);
    const std::u16string big(400, u'x');
    for (char16_t c = u'a'; c < u'a' + 10; ++c)
        cache.Own(big + c, big, TMatchOptions{});
    EXPECT_LE(cache.Bytes(), 4096u);
    EXPECT_LT(cache.Count(), 10u);
    const std::size_t before = cache.Markings();
    cache.Own(big + char16_t(u'a' + 9), big, TMatchOptions{});  // the newest stays
    EXPECT_EQ(cache.Markings(), before);
    cache.Own(big + u'a', big, TMatchOptions{});  // the oldest went
    EXPECT_EQ(cache.Markings(), before + 1);
    // The pair asked for stays, however large.
    cache.SetMaxBytes(16);
    EXPECT_EQ(cache.Own(big, big + u'z', TMatchOptions{}).size(), big.size());
    EXPECT_EQ(cache.Count(), 1u);
}

} // namespace

// Long pairs are marked on a thread of their own: null until then, the
// exact marks after, and a pair too long to mark never tried.
TEST(CharMarkCache, MarksLongPairsBehindTheCaller)
{
    TCharMarkCache cache;
    const auto letters = [](size_t n, std::uint32_t x) {
        std::u16string s(n, u'a');
        for (char16_t& c : s) {
            x = x * 1664525u + 1013904223u;
            c = static_cast<char16_t>(u'a' + (x >> 24) % 26);
        }
        return s;
    };
    // A short pair comes at once.
    EXPECT_NE(cache.OwnSoon(u"abc", u"abd", TMatchOptions{}, nullptr), nullptr);

    const std::u16string a = letters(12000, 1), b = letters(12000, 2);
    ASSERT_GT(std::uint64_t(a.size()) * b.size(), TCharMarkCache::kAtOnceCells);
    std::atomic<int> told{0};
    const auto ready = [&told] { ++told; };
    EXPECT_EQ(cache.OwnSoon(a, b, TMatchOptions{}, ready), nullptr);
    EXPECT_TRUE(cache.Marking());
    for (int i = 0; i < 2000 && told == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(told, 1);
    std::vector<TCharMark> ma, mb;
    MarkCharacters(a, b, TMatchOptions{}, ma, mb);
    const std::vector<TCharMark>* own = cache.OwnSoon(a, b, TMatchOptions{}, ready);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(*own, ma);
    ASSERT_NE(cache.OwnSoon(b, a, TMatchOptions{}, ready), nullptr);
    EXPECT_EQ(*cache.OwnSoon(b, a, TMatchOptions{}, ready), mb) << "the other side's row";
    EXPECT_FALSE(cache.Marking());
    EXPECT_EQ(cache.Markings(), 2u) << "the long pair marked once";

    // Beyond what can be marked: null, no thread, ever.
    const std::u16string huge(size_t(1) << 20, u'x'), other(size_t(1) << 19, u'y');
    EXPECT_EQ(cache.OwnSoon(huge, other, TMatchOptions{}, ready), nullptr);
    EXPECT_FALSE(cache.Marking());

    // A marking under way is cancelled by Clear, and told nothing.
    const std::u16string c = letters(300000, 5), d = letters(300000, 6);
    EXPECT_EQ(cache.OwnSoon(c, d, TMatchOptions{}, ready), nullptr);
    cache.Clear();
    EXPECT_FALSE(cache.Marking());
    EXPECT_EQ(told, 1);
}

} // namespace zw
