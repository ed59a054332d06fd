#pragma once
// Character comparisons of changed rows, kept while they stay useful: a row
// on screen is painted again and again (scrolling, focus, both sides), and a
// long pair is costly to compare. The results are exactly those of
// TCharComparer::Compare. The reverse direction of a kept pair (the other
// side's row) is derived from it instead of being compared again: the walk is
// the same with additions and removals exchanged.

#include "Diff.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zw {

class TCharDiffCache {
public:
    static constexpr std::size_t kDefaultMaxBytes = 64u << 20;

    explicit TCharDiffCache(std::size_t maxBytes = kDefaultMaxBytes) : FMaxBytes(maxBytes) {}
    TCharDiffCache(const TCharDiffCache&) = delete;
    TCharDiffCache& operator=(const TCharDiffCache&) = delete;

    // The records of TCharComparer::Compare(first, second). The reference
    // stays valid until the next Get or Clear. Throws EOutOfMemory like the
    // comparer; the cache is unchanged then.
    const TCharDiffList& Get(std::u16string_view first, std::u16string_view second);

    // Forgets everything; for when a new comparison replaces the rows.
    void Clear();

    // The least recently used pairs go once the total passes the limit; the
    // pair just asked for always stays, however large.
    void SetMaxBytes(std::size_t maxBytes);
    std::size_t MaxBytes() const { return FMaxBytes; }
    std::size_t Bytes() const { return FBytes; }
    std::size_t Count() const { return FEntries.size(); }
    // How often the comparer itself ran.
    std::size_t Comparisons() const { return FComparisons; }

private:
    struct Entry {
        std::u16string First, Second;
        std::uint64_t Key;
        std::size_t Bytes;
        TCharDiffList Records;
    };
    using Entries = std::list<Entry>;

    Entries::iterator Find(std::uint64_t key, std::u16string_view first, std::u16string_view second);
    const TCharDiffList& Insert(std::uint64_t key, std::u16string_view first, std::u16string_view second,
                                TCharDiffList records);
    void Evict(std::size_t keep);

    std::size_t FMaxBytes;
    std::size_t FBytes = 0;
    std::size_t FComparisons = 0;
    Entries FEntries;  // most recently used first
    std::unordered_multimap<std::uint64_t, Entries::iterator> FIndex;
};

} // namespace zw
