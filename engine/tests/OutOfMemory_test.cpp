// Memory that cannot be had: every allocation above a threshold fails. The
// comparers must answer with EOutOfMemory and leave nothing behind, whichever
// allocation it was; the cache must stay as it was.

#include "TestLists.h"
#include "engine/CharComparer.h"
#include "engine/CharDiffCache.h"
#include "engine/LineComparer.h"
#include "base/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <random>

namespace {
// The largest size_t value means no limit, since no request can exceed it.
std::size_t gFailAbove = static_cast<std::size_t>(-1);
long gLive = 0;
} // namespace

// Replaces the global allocator for the whole test program. The other forms below forward here and
// to the plain delete, so gLive stays balanced whichever form is used.
void* operator new(std::size_t size)
{
    // The limit applies to each single request, not to the running total.
    if (size > gFailAbove)
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhausted memory, so one byte is requested
    // instead.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    ++gLive;
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept
{
    // Deleting null is legal and was never counted, so it must not lower gLive.
    if (p) {
        --gLive;
        std::free(p);
    }
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace zw {
namespace {

// Lifts the limit on scope exit, also during unwinding, so the catch handlers and test macros
// already allocate freely.
class LimitedMemory {
public:
    explicit LimitedMemory(std::size_t failAbove) { gFailAbove = failAbove; }
    ~LimitedMemory() { gFailAbove = static_cast<std::size_t>(-1); }
};

std::vector<std::u16string> RandomLines(std::mt19937& rng, int count, int letters)
{
    std::vector<std::u16string> lines(static_cast<size_t>(count));
    for (auto& l : lines)
        l = std::u16string(1 + rng() % 3, char16_t(u'a' + rng() % letters));
    return lines;
}

TEST(OutOfMemory, EveryMethodThrowsAndLeavesNothing)
{
    std::mt19937 rng(41);
    const auto a = test::MakeList(RandomLines(rng, 3000, 3));
    const auto b = test::MakeList(RandomLines(rng, 3200, 3));
    int thrown = 0;
    for (AlignMethod method :
         {AlignMethod::Auto, AlignMethod::Table, AlignMethod::Levels, AlignMethod::Banded, AlignMethod::FullWidth}) {
        for (std::size_t limit : {std::size_t(512), std::size_t(8) << 10, std::size_t(64) << 10, std::size_t(1) << 20}) {
            const long before = gLive;
            try {
                LimitedMemory limited(limit);
                CompareLines(*a, *b, {method});
            } catch (const EOutOfMemory& e) {
                ++thrown;
                EXPECT_EQ(e.Message(), u"Zu wenig Arbeitsspeicher");
            }
            // Read after the handler has ended, when the result or the exception is gone and only
            // leaked blocks could raise the count.
            EXPECT_EQ(gLive, before) << "method " << static_cast<int>(method) << ", limit " << limit;
        }
    }
    // Five methods at four limits make 20 runs, so at most five may finish without throwing.
    EXPECT_GE(thrown, 15);  // the small limits stop every method
}

TEST(OutOfMemory, CharacterComparerAndCacheThrowAndKeepTheirState)
{
    // Each text takes 6000 bytes as UTF-16, more than the 4096-byte limit below, and is built
    // before that limit applies.
    const std::u16string left(3000, u'a'), right = std::u16string(1500, u'b') + std::u16string(1500, u'a');
    TCharDiffCache cache;
    // Gives the cache one entry, so the failing Get has something it could damage.
    cache.Get(u"kept", u"pair");
    const long before = gLive;
    const size_t bytes = cache.Bytes();
    {
        LimitedMemory limited(4 << 10);
        EXPECT_THROW(TCharComparer::Compare(left, right), EOutOfMemory);
        EXPECT_THROW(cache.Get(left, right), EOutOfMemory);
    }
    EXPECT_EQ(gLive, before);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bytes(), bytes);
    // The pair that failed must now give the correct records, so no partial entry may remain from
    // the failed attempt.
    EXPECT_EQ(cache.Get(left, right), TCharComparer::Compare(left, right));
}

} // namespace
} // namespace zw
