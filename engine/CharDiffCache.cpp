/*
 * Keeps character difference records in a list ordered by last use, with a multimap from pair hash
 * to list position for lookup. A request is answered from its own entry, else by mirroring the
 * entry of the reversed pair, else by a fresh comparison; the last two store a new entry. The
 * list, the index and the byte total have to change together, and eviction works from the back of
 * the list until the total fits the limit.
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
        case csAdded: out.push_back({r.Character, 0, csRemoved}); break;
        case csRemoved: out.push_back({r.Character, 0, csAdded}); break;
        // Equal and changed records hold a unit from each side, so the two fields trade places: x
        // changed to y becomes y changed to x.
        default: out.push_back({r.Character_, r.Character, r.CharStatus}); break;
        }
    }
    return out;
}

} // namespace

TCharDiffCache::Entries::iterator TCharDiffCache::Find(std::uint64_t key, std::u16string_view first,
                                                        std::u16string_view second)
{
    // Different pairs can share a key, so the stored strings decide the match.
    const auto [from, to] = FIndex.equal_range(key);
    for (auto it = from; it != to; ++it)
        if (it->second->First == first && it->second->Second == second)
            return it->second;
    return FEntries.end();
}

const TCharDiffList& TCharDiffCache::Get(std::u16string_view first, std::u16string_view second)
{
    const std::uint64_t h1 = HashOf(first), h2 = HashOf(second);
    const std::uint64_t key = PairKey(h1, h2);
    if (auto it = Find(key, first, second); it != FEntries.end()) {
        // Splicing relinks the node without copying it, so the iterators held in FIndex stay
        // valid.
        FEntries.splice(FEntries.begin(), FEntries, it);
        return it->Records;
    }
    if (auto it = Find(PairKey(h2, h1), second, first); it != FEntries.end()) {
        TCharDiffList mirrored;
        try {
            // The mirrored list is complete before Insert runs, because the eviction there may
            // remove the entry it is made from.
            mirrored = Mirror(it->Records);
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        }
        return Insert(key, first, second, std::move(mirrored));
    }
    TCharDiffList records = TCharComparer::Compare(first, second);
    ++FComparisons;
    return Insert(key, first, second, std::move(records));
}

const TCharDiffList& TCharDiffCache::Insert(std::uint64_t key, std::u16string_view first,
                                            std::u16string_view second, TCharDiffList records)
{
    // Computed before records is moved from, as its capacity would no longer count afterwards. The
    // sum is stored in the entry so that Evict subtracts exactly what was added.
    const std::size_t bytes = sizeof(Entry) + 64 + (first.size() + second.size()) * sizeof(char16_t) +
                              records.capacity() * sizeof(TCharDiff);
    try {
        FEntries.push_front({std::u16string(first), std::u16string(second), key, bytes, std::move(records)});
        try {
            FIndex.emplace(key, FEntries.begin());
        } catch (...) {
            // A node without an index item could never be found again, so it is taken back out
            // before the error goes on.
            FEntries.pop_front();
            throw;
        }
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    FBytes += bytes;
    // Sparing one entry protects the new one at the front, whose records are returned by
    // reference, even when it alone exceeds the limit.
    Evict(1);
    return FEntries.front().Records;
}

void TCharDiffCache::Evict(std::size_t keep)
{
    while (FBytes > FMaxBytes && FEntries.size() > keep) {
        Entry& last = FEntries.back();
        // Several entries may share this key, so the right index item is recognised by the entry's
        // address. It has to go before pop_back destroys the node it points to.
        const auto [from, to] = FIndex.equal_range(last.Key);
        for (auto it = from; it != to; ++it)
            if (&*it->second == &last) {
                FIndex.erase(it);
                break;
            }
        FBytes -= last.Bytes;
        FEntries.pop_back();
    }
}

void TCharDiffCache::SetMaxBytes(std::size_t maxBytes)
{
    FMaxBytes = maxBytes;
    Evict(0);
}

void TCharDiffCache::Clear()
{
    FIndex.clear();
    FEntries.clear();
    FBytes = 0;
}

} // namespace zw
