// Every method of the aligner against the full-table walk: exhaustively on
// short sequences, on random tie-heavy ones, and on generated source-like
// files of a few thousand lines.

#include "ReferenceAligner.h"
#include "TestLists.h"
#include "engine/AlignOracles.h"
#include "engine/Aligner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace zw {
namespace {

using Seq = std::vector<std::uint32_t>;

struct Config {
    AlignMethod Method;
    bool TrimEnds, DropUnmatched;
    std::int64_t Interval;
};

// Each method bare and with the trimming, at intervals that make the walk
// recompute often.
const Config kConfigs[] = {
    {AlignMethod::Auto, true, true, 0},
    {AlignMethod::Table, false, false, 0},
    {AlignMethod::Table, true, true, 0},
    {AlignMethod::Levels, false, false, 1},
    {AlignMethod::Levels, true, true, 0},
    {AlignMethod::Levels, true, false, 3},
    {AlignMethod::Banded, false, false, 1},
    {AlignMethod::Banded, true, true, 0},
    {AlignMethod::Banded, false, true, 2},
    {AlignMethod::FullWidth, false, false, 0},
    {AlignMethod::FullWidth, true, true, 1},
    // Long blocks: the walk crosses many words in one, so the recomputation
    // has to widen to the left.
    {AlignMethod::Banded, true, true, 700},
    {AlignMethod::FullWidth, false, false, 1000},
};

std::string Name(const Config& c)
{
    static const char* const names[] = {"Auto", "Table", "Levels", "Banded", "FullWidth"};
    return std::string(names[static_cast<int>(c.Method)]) + (c.TrimEnds ? " trim" : "") +
           (c.DropUnmatched ? " drop" : "") + " interval " + std::to_string(c.Interval);
}

std::string Show(const Seq& s)
{
    std::string out;
    for (auto v : s) out += v < 26 ? char('a' + v) : '#';
    return out;
}

// Stops at the first differing config so one fault does not flood the log.
::testing::AssertionResult AllMethodsMatch(const Seq& a, const Seq& b)
{
    for (const bool longest : {false, true}) {
        const EditScript expected = test::ReferenceAlign(a, b, longest);
        const auto equal = static_cast<size_t>(std::count(expected.begin(), expected.end(), EditOp::Equal));
        if (longest && equal != test::LcsLength(a, b))
            return ::testing::AssertionFailure() << "the longest walk misses a match on '" << Show(a) << "'";
        for (const Config& c : kConfigs) {
            AlignOptions options{c.Method, c.TrimEnds, c.DropUnmatched, c.Interval};
            options.Longest = longest;
            if (AlignSequences(a, b, options) != expected)
                return ::testing::AssertionFailure() << Name(c) << (longest ? " longest" : "") << " differs on '"
                                                     << Show(a) << "' / '" << Show(b) << "'";
        }
    }
    return ::testing::AssertionSuccess();
}

// All sequences over `letters` symbols of length 0 .. maxLength.
std::vector<Seq> AllSequences(std::uint32_t letters, int maxLength)
{
    std::vector<Seq> all{{}};
    for (size_t from = 0; from < all.size(); ++from) {
        if (static_cast<int>(all[from].size()) == maxLength)
            continue;
        for (std::uint32_t l = 0; l < letters; ++l) {
            Seq next = all[from];
            next.push_back(l);
            all.push_back(next);
        }
    }
    return all;
}

TEST(AlignMethods, ExhaustiveOverTwoLetters)
{
    const auto all = AllSequences(2, 6);
    for (const Seq& a : all)
        for (const Seq& b : all)
            ASSERT_TRUE(AllMethodsMatch(a, b));
}

TEST(AlignMethods, ExhaustiveOverThreeLetters)
{
    const auto all = AllSequences(3, 4);
    for (const Seq& a : all)
        for (const Seq& b : all)
            ASSERT_TRUE(AllMethodsMatch(a, b));
}

TEST(AlignMethods, RandomTieHeavySequences)
{
    std::mt19937 rng(42);
    for (int round = 0; round < 400; ++round) {
        const std::uint32_t letters = 2 + rng() % 4;
        Seq a(rng() % 260), b(rng() % 260);
        for (auto& v : a) v = rng() % letters;
        for (auto& v : b) v = rng() % letters;
        if (round % 3 == 0)  // long shared ends around a noisy middle
            for (int k = 0; k < 30; ++k) {
                const std::uint32_t v = rng() % letters;
                a.insert(a.begin(), v), b.insert(b.begin(), v);
                a.push_back(v + 1), b.push_back(v + 1);
            }
        ASSERT_TRUE(AllMethodsMatch(a, b)) << "round " << round;
    }
}

// A stand-in for source text, as line ids: frequent lines (blank, braces,
// returns), a middle class of repeated statements, and unique lines.
Seq SourceLikeLines(std::mt19937& rng, int count, std::uint32_t& nextUnique)
{
    Seq lines;
    for (int i = 0; i < count; ++i) {
        const unsigned r = rng() % 100;
        lines.push_back(r < 15 ? 0 : r < 25 ? 1 + rng() % 3 : r < 45 ? 10 + rng() % 200 : nextUnique++);
    }
    return lines;
}

// Edits about `percent` of the lines: changes, deletions, insertions and
// moved blocks.
Seq Edit(std::mt19937& rng, Seq lines, int percent, std::uint32_t& nextUnique)
{
    const int edits = std::max<int>(1, static_cast<int>(lines.size()) * percent / 100);
    for (int e = 0; e < edits && !lines.empty(); ++e) {
        const size_t at = rng() % lines.size();
        switch (rng() % 8) {
        case 0: case 1: case 2: lines[at] = nextUnique++; break;
        case 3: lines[at] = 10 + rng() % 200; break;
        case 4: lines.erase(lines.begin() + at, lines.begin() + std::min(lines.size(), at + 1 + rng() % 3)); break;
        case 5: {
            const Seq added = SourceLikeLines(rng, 1 + rng() % 3, nextUnique);
            lines.insert(lines.begin() + at, added.begin(), added.end());
            break;
        }
        case 6: lines.insert(lines.begin() + at, 0); break;
        default: {
            const size_t len = std::min<size_t>(lines.size() - at, 5 + rng() % 20);
            Seq block(lines.begin() + at, lines.begin() + at + len);
            lines.erase(lines.begin() + at, lines.begin() + at + len);
            const size_t to = lines.empty() ? 0 : rng() % lines.size();
            lines.insert(lines.begin() + to, block.begin(), block.end());
        }
        }
    }
    return lines;
}

TEST(AlignMethods, GeneratedSourceLikeFiles)
{
    std::mt19937 rng(7);
    for (const int percent : {1, 5, 20, 60}) {
        std::uint32_t nextUnique = 1000;
        const Seq a = SourceLikeLines(rng, 2500, nextUnique);
        const Seq b = Edit(rng, a, percent, nextUnique);
        ASSERT_TRUE(AllMethodsMatch(a, b)) << percent << "% edited";
    }
}

TEST(AlignMethods, DissimilarTinyAlphabetFiles)
{
    std::mt19937 rng(99);
    Seq a(1500), b(1700);
    for (auto& v : a) v = rng() % 2;
    for (auto& v : b) v = rng() % 2;
    ASSERT_TRUE(AllMethodsMatch(a, b));
}

// The vector loops of the bit-parallel rows against the plain one, on rows
// wide enough for them, where this processor has them.
TEST(AlignMethods, EveryRowKernelGivesTheSameSteps)
{
    std::mt19937 rng(17);
    std::uint32_t nextUnique = 1000;
    const Seq source = SourceLikeLines(rng, 2000, nextUnique);
    const Seq edited = Edit(rng, source, 20, nextUnique);
    Seq x(1900), y(2100);
    for (auto& v : x) v = rng() % 3;
    for (auto& v : y) v = rng() % 3;
    int ran = 0;
    for (auto kernel : {align::RowKernel::Scalar, align::RowKernel::Avx2, align::RowKernel::Avx512}) {
        if (!align::UseRowKernel(kernel))
            continue;
        ++ran;
        EXPECT_TRUE(AllMethodsMatch(source, edited)) << "kernel " << static_cast<int>(kernel);
        EXPECT_TRUE(AllMethodsMatch(x, y)) << "kernel " << static_cast<int>(kernel);
    }
    align::UseRowKernel(align::BestRowKernel());
    EXPECT_GE(ran, 1);
}

// The cost model must send similar inputs to the levels and dissimilar ones
// to the band, widening it when the first guess is too narrow; the results
// above already say each choice is exact.
TEST(AlignMethods, AutomaticChoiceFollowsTheDistance)
{
    std::mt19937 rng(5);
    std::uint32_t nextUnique = 1000;
    const Seq a = SourceLikeLines(rng, 3000, nextUnique);
    AlignReport similar;
    AlignSequences(a, Edit(rng, a, 1, nextUnique), {}, &similar);
    EXPECT_EQ(similar.Method, AlignMethod::Levels);

    Seq x(3000), y(3000);
    for (auto& v : x) v = rng() % 3;
    for (auto& v : y) v = rng() % 3;
    AlignReport dissimilar;
    AlignSequences(x, y, {}, &dissimilar);
    EXPECT_EQ(dissimilar.Method, AlignMethod::Banded);

    // Lengths far apart: the distance is at least their difference, too
    // much for the levels, so the band starts from it.
    const Seq shortFile(y.begin(), y.begin() + 200);
    AlignReport lopsided;
    EXPECT_EQ(AlignSequences(x, shortFile, {}, &lopsided), test::ReferenceAlign(x, shortFile));
    EXPECT_EQ(lopsided.Method, AlignMethod::Banded);

    AlignReport widened;
    EXPECT_EQ(AlignSequences(x, y, {AlignMethod::Banded}, &widened), test::ReferenceAlign(x, y));
    EXPECT_GT(widened.BandPasses, 1);
}

TEST(AlignMethods, DroppedLinesLeaveTheTable)
{
    // Lines found nowhere in the other middle part are neither rows nor columns.
    AlignReport report;
    AlignSequences(Seq{0, 1, 2, 3, 9}, Seq{0, 4, 3, 5, 9}, {}, &report);
    EXPECT_EQ(report.CoreFirst, 1);   // 3
    EXPECT_EQ(report.CoreSecond, 1);  // 3
}

} // namespace
} // namespace zw
