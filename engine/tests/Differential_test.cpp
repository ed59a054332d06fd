// The engine against the full-table reference on inputs full of ties: tiny
// alphabets make almost every cell a tie, where a wrong tie rule shows.

#include "ReferenceAligner.h"
#include "TestLists.h"
#include "engine/CharComparer.h"
#include "engine/LineComparer.h"

#include <gtest/gtest.h>

#include <random>

namespace zw {
namespace {

// The parameter is the number of different letters the random input may use.
class Differential : public ::testing::TestWithParam<int> {};

TEST_P(Differential, LinesMatchTheReference)
{
    const int alphabet = GetParam();
    // A fixed seed for each alphabet makes a failing round come out the same on the next run.
    std::mt19937 rng(1000 + alphabet);
    for (int round = 0; round < 2000; ++round) {
        // The first 1000 rounds stay at 8 lines or fewer, so a broken rule tends to show on a case
        // small enough to trace by hand. Lengths start at 0, which brings in empty lists too.
        const int maxLen = round < 1000 ? 8 : 60;
        std::vector<std::u16string> a(rng() % (maxLen + 1)), b(rng() % (maxLen + 1));
        for (auto& s : a) s = std::u16string(1, char16_t(u'a' + rng() % alphabet));
        for (auto& s : b) s = std::u16string(1, char16_t(u'a' + rng() % alphabet));
        ASSERT_EQ(TLineComparer::Compare(*test::MakeList(a), *test::MakeList(b)), test::ReferenceLineCompare(a, b))
            << "round " << round;
    }
}

TEST_P(Differential, CharactersMatchTheReference)
{
    const int alphabet = GetParam();
    // Seeds 2002 and 2003, apart from the 1002 and 1003 of the line test.
    std::mt19937 rng(2000 + alphabet);
    for (int round = 0; round < 2000; ++round) {
        const int maxLen = round < 1000 ? 8 : 80;
        std::u16string a(rng() % (maxLen + 1), u' '), b(rng() % (maxLen + 1), u' ');
        for (auto& c : a) c = char16_t(u'a' + rng() % alphabet);
        for (auto& c : b) c = char16_t(u'a' + rng() % alphabet);
        ASSERT_EQ(TCharComparer::Compare(a, b), test::ReferenceCharCompare(a, b)) << "round " << round;
    }
}

// With two or three letters, long inputs must repeat lines and characters many times over.
INSTANTIATE_TEST_SUITE_P(Alphabets, Differential, ::testing::Values(2, 3));

} // namespace
} // namespace zw
