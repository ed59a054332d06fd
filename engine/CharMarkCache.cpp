/*
 * Keeps the character marks of line pairs in a list ordered by last use, indexed by a hash of both
 * lines and the match options. One entry serves both directions: a hit in either order moves it to
 * the front and returns the half that belongs to the asking line. A miss marks the pair, stores
 * both halves and then evicts from the back while the byte total is over the limit.
 */
#include "CharMarkCache.h"

#include "base/Exception.h"

#include <functional>
#include <new>

namespace zw {

namespace {

std::uint64_t HashOf(std::u16string_view s) { return std::hash<std::u16string_view>{}(s); }

// The same for both orders of a pair, so that the other side's row finds
// the entry its partner made.
std::uint64_t PairKey(std::u16string_view a, std::u16string_view b, const TMatchOptions& options)
{
    // The options are packed into separate bits: a Whitespace value of 1 with IgnoreCase set and
    // IgnoreBlankLines clear gives 4 | 2 | 0 = 6.
    const std::uint64_t options64 = static_cast<std::uint64_t>(options.Whitespace) << 2 |
                                    std::uint64_t(options.IgnoreCase) << 1 | std::uint64_t(options.IgnoreBlankLines);
    // Addition is what makes the key independent of the order of the lines. Unrelated pairs may
    // still collide, which Find settles by comparing the options and the full text.
    return (HashOf(a) + HashOf(b)) * 0x9E3779B97F4A7C15ull ^ options64;
}

} // namespace

TCharMarkCache::Entries::iterator TCharMarkCache::Find(std::uint64_t key, std::u16string_view first,
                                                        std::u16string_view second, const TMatchOptions& options)
{
    const auto [from, to] = FIndex.equal_range(key);
    for (auto it = from; it != to; ++it) {
        const Entry& e = *it->second;
        if (e.Options == options &&
            ((e.First == first && e.Second == second) || (e.First == second && e.Second == first)))
            return it->second;
    }
    return FEntries.end();
}

const std::vector<TCharMark>& TCharMarkCache::Own(std::u16string_view own, std::u16string_view other,
                                                  const TMatchOptions& options)
{
    const std::uint64_t key = PairKey(own, other, options);
    if (auto it = Find(key, own, other, options); it != FEntries.end()) {
        FEntries.splice(FEntries.begin(), FEntries, it);
        // After Own("ab", "ac"), a call of Own("ac", "ab") finds the same entry; First is "ab",
        // not own, so SecondMarks is returned.
        return it->First == own ? it->FirstMarks : it->SecondMarks;
    }
    std::vector<TCharMark> ownMarks, otherMarks;
    MarkCharacters(own, other, options, ownMarks, otherMarks);
    ++FMarkings;
    // Each code unit is charged for its text and its one mark, since both lines are stored with
    // their marks.
    const std::size_t bytes = sizeof(Entry) + 64 + (own.size() + other.size()) * (sizeof(char16_t) + sizeof(TCharMark));
    try {
        FEntries.push_front({std::u16string(own), std::u16string(other), options, key, bytes, std::move(ownMarks),
                             std::move(otherMarks)});
        try {
            FIndex.emplace(key, FEntries.begin());
        } catch (...) {
            // Undoes the insertion so that list and index still agree; FBytes has not been raised
            // yet.
            FEntries.pop_front();
            throw;
        }
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    FBytes += bytes;
    Evict(1);
    // The new entry was stored with own as First, so its marks are the first half.
    return FEntries.front().FirstMarks;
}

void TCharMarkCache::Evict(std::size_t keep)
{
    while (FBytes > FMaxBytes && FEntries.size() > keep) {
        Entry& last = FEntries.back();
        const auto [from, to] = FIndex.equal_range(last.Key);
        // Matches by address, because entries with the same key may differ in text or options.
        for (auto it = from; it != to; ++it)
            if (&*it->second == &last) {
                FIndex.erase(it);
                break;
            }
        FBytes -= last.Bytes;
        FEntries.pop_back();
    }
}

void TCharMarkCache::SetMaxBytes(std::size_t maxBytes)
{
    FMaxBytes = maxBytes;
    Evict(0);
}

void TCharMarkCache::Clear()
{
    // The index holds iterators into the list, so both are emptied together. FMarkings is left
    // alone and goes on counting across clears.
    FIndex.clear();
    FEntries.clear();
    FBytes = 0;
}

} // namespace zw
