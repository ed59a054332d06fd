#pragma once
// Character comparisons of changed rows, kept while they stay useful: a row
// on screen is painted again and again (scrolling, focus, both sides), and a
// long pair is costly to compare. The results are exactly those of
// TCharComparer::Compare. The reverse direction of a kept pair (the other
// side's row) is derived from it instead of being compared again: the walk is
// the same with additions and removals exchanged.

#include "Diff.h"

#include "base/LruCache.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zw {

class TCharDiffCache {
public:
    static constexpr std::size_t kDefaultMaxBytes = 64u << 20;

    explicit TCharDiffCache(std::size_t maxBytes = kDefaultMaxBytes) : FCache(maxBytes) {}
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
    void SetMaxBytes(std::size_t maxBytes) { FCache.SetMaxBytes(maxBytes); }
    std::size_t MaxBytes() const { return FCache.MaxBytes(); }
    std::size_t Bytes() const { return FCache.Bytes(); }
    std::size_t Count() const { return FCache.Count(); }
    // How often the comparer itself ran.
    std::size_t Comparisons() const { return FComparisons; }

private:
    struct Entry {
        std::u16string First, Second;
        TCharDiffList Records;
    };

    const TCharDiffList& Insert(std::uint64_t key, std::u16string_view first, std::u16string_view second,
                                TCharDiffList records);

    std::size_t FComparisons = 0;
    TLruCache<Entry> FCache;
};

} // namespace zw
