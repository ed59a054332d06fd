// A set cancel token ends every method of the aligner, and the interning
// before it, with ECancelled: at once when it is set beforehand, and soon
// when it is set while the work runs.

#include "TestLists.h"
#include "base/Cancel.h"
#include "engine/Aligner.h"
#include "engine/LineComparer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <random>
#include <thread>

namespace zw {
namespace {

using Clock = std::chrono::steady_clock;
using Seq = std::vector<std::uint32_t>;

Seq Random(std::mt19937& rng, size_t size, std::uint32_t letters)
{
    Seq s(size);
    for (auto& v : s) v = rng() % letters;
    return s;
}

TEST(Cancel, ASetTokenStopsEveryMethodAtOnce)
{
    std::mt19937 rng(3);
    const Seq a = Random(rng, 3000, 4), b = Random(rng, 3000, 4);
    TCancelToken token;
    token.Cancel();
    for (AlignMethod m : {AlignMethod::Auto, AlignMethod::Table, AlignMethod::Levels, AlignMethod::Banded,
                          AlignMethod::FullWidth}) {
        AlignOptions options{m};
        options.Cancel = &token;
        EXPECT_THROW(AlignSequences(a, b, options), ECancelled) << int(m);
    }
    const TLineStore first = test::MakeStore({u"a", u"b"}), second = test::MakeStore({u"b", u"c"});
    AlignOptions options;
    options.Cancel = &token;
    EXPECT_THROW(AlignLines(first, second, options), ECancelled);
    for (const TMatchOptions& match : {TMatchOptions{}, TMatchOptions{TWhitespaceRule::IgnoreAll, true, true}})
        EXPECT_THROW(AlignLines(first, second, match, options), ECancelled);
    // An unset token changes nothing.
    TCancelToken idle;
    options.Cancel = &idle;
    EXPECT_EQ(AlignLines(first, second, TMatchOptions{TWhitespaceRule::IgnoreAll}, options).Steps,
              AlignLines(first, second));
}

// Runs work on another thread, sets the token after `after`, and gives how
// long the work went on past that; negative when it ended first.
template <class Work>
double CancelLatencyMs(TCancelToken& token, std::chrono::milliseconds after, Work work)
{
    auto result = std::async(std::launch::async, [&] {
        try {
            work();
        } catch (const ECancelled&) {
            return Clock::now();
        }
        return Clock::time_point{};
    });
    std::this_thread::sleep_for(after);
    const auto set = Clock::now();
    token.Cancel();
    const Clock::time_point ended = result.get();
    if (ended == Clock::time_point{})
        return -1;
    return std::chrono::duration<double, std::milli>(ended - set).count();
}

// Limit for the delay: generous, for a machine shared with other work; the
// delay itself is printed.
constexpr double kLatencyLimitMs = 500;

TEST(Cancel, ATokenSetWhileAligningEndsEachMethodSoon)
{
    // Unrelated sequences: seconds of work for every method.
    std::mt19937 rng(4);
    const Seq a = Random(rng, 400000, 4), b = Random(rng, 400000, 4);
    for (AlignMethod m : {AlignMethod::Levels, AlignMethod::Banded, AlignMethod::FullWidth}) {
        TCancelToken token;
        AlignOptions options{m};
        options.Cancel = &token;
        const double ms = CancelLatencyMs(token, std::chrono::milliseconds(30), [&] { AlignSequences(a, b, options); });
        std::printf("method %d: cancelled %.1f ms after the token was set\n", int(m), ms);
        EXPECT_GE(ms, 0) << "the work ended before it was cancelled";
        EXPECT_LT(ms, kLatencyLimitMs);
    }
}

TEST(Cancel, AMillionLineComparisonEndsSoon)
{
    // 1,000,000 lines a side, a fifth of them edited, the right side
    // re-indented: reading aside, about a second or two of work under -w.
    std::mt19937 rng(5);
    TLineStore left, right;
    std::u16string line;
    for (int i = 0; i < 1000000; ++i) {
        line = u"    value_" + std::u16string(1, char16_t(u'a' + rng() % 26)) + u" = f(" +
               std::u16string(1 + rng() % 6, char16_t(u'0' + rng() % 10)) + u");";
        left.Add(line);
        if (rng() % 5 == 0)
            line += u" // edited";
        right.Add(u"\t" + line.substr(4));
    }
    const TMatchOptions match{TWhitespaceRule::IgnoreAll};
    for (int after : {5, 100, 400}) {
        TCancelToken token;
        AlignOptions options;
        options.Cancel = &token;
        const double ms = CancelLatencyMs(token, std::chrono::milliseconds(after),
                                          [&] { AlignLines(left, right, match, options); });
        std::printf("set after %d ms: cancelled %.1f ms later\n", after, ms);
        if (after < 400) {
            EXPECT_GE(ms, 0) << "the work ended before it was cancelled";
        }
        EXPECT_LT(ms, kLatencyLimitMs);
    }
}

} // namespace
} // namespace zw
