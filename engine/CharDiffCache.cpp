/*
 * Answers character comparisons of string pairs from a cache, so that the comparer runs only when
 * neither the pair nor its reverse is held. Get looks under the pair's own key, then under the key
 * with the sides exchanged, and compares last. A mirrored result passes through Insert just as a
 * fresh one does, so each direction gets an entry of its own.
 */
#include "CharDiffCache.h"

#include "CharComparer.h"
#include "base/Exception.h"

#include <functional>
#include <new>

namespace zw {

namespace {

std::uint64_t PairKey(std::uint64_t first, std::uint64_t second)
{
    // Order matters: (a, b) and (b, a) are different pairs.
    return first * 0x9E3779B97F4A7C15ull ^ (second + 0x632BE59BD9B4E019ull + (first << 6) + (first >> 2));
}

std::uint64_t HashOf(std::u16string_view s) { return std::hash<std::u16string_view>{}(s); }

// The records of the other direction: the walk is the same step for step,
// with the sides exchanged, so an addition becomes a removal and back.
TCharDiffList Mirror(const TCharDiffList& records)
{
    TCharDiffList out;
    out.reserve(records.size());
    for (const TCharDiff& r : records) {
        switch (r.CharStatus) {
        // Character holds the step's own unit under both statuses, so only the status turns: {x,
        // 0, +} becomes {x, 0, -}.
        case csAdded: out.push_back({r.Character, 0, csRemoved}); break;
        case csRemoved: out.push_back({r.Character, 0, csAdded}); break;
        default: out.push_back({r.Character_, r.Character, r.CharStatus}); break;
        }
    }
    return out;
}

} // namespace

const TCharDiffList& TCharDiffCache::Get(std::u16string_view first, std::u16string_view second)
{
    const std::uint64_t h1 = HashOf(first), h2 = HashOf(second);
    const std::uint64_t key = PairKey(h1, h2);
    if (const Entry* kept = FCache.Use(key, [&](const Entry& e) { return e.First == first && e.Second == second; }))
        return kept->Records;
    if (const Entry* reverse =
            FCache.Peek(PairKey(h2, h1), [&](const Entry& e) { return e.First == second && e.Second == first; })) {
        // The copy is complete before Insert runs, which may drop the entry that reverse points
        // into.
        TCharDiffList mirrored;
        try {
            mirrored = Mirror(reverse->Records);
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        }
        return Insert(key, first, second, std::move(mirrored));
    }
    TCharDiffList records = TCharComparer::Compare(first, second);
    // Counted after the comparer returns, so neither a throwing run nor a mirrored result adds to
    // it.
    ++FComparisons;
    return Insert(key, first, second, std::move(records));
}

const TCharDiffList& TCharDiffCache::Insert(std::uint64_t key, std::u16string_view first,
                                            std::u16string_view second, TCharDiffList records)
{
    // Capacity rather than size, since that is what the vector occupies; it is read here, before
    // the lambda moves records away.
    const std::size_t bytes = sizeof(Entry) + 64 + (first.size() + second.size()) * sizeof(char16_t) +
                              records.capacity() * sizeof(TCharDiff);
    return FCache
        .Insert(key, bytes,
                [&] { return Entry{std::u16string(first), std::u16string(second), std::move(records)}; })
        .Records;
}

void TCharDiffCache::Clear() { FCache.Clear(); }

} // namespace zw
