#pragma once
// The character marks of row pairs, kept while they stay useful: a row on
// screen is painted again and again (scrolling, focus, both sides), and a
// long pair is costly to compare. The least recently used pairs go once the
// kept marks pass a byte limit.

#include "CharMarks.h"

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

class TCharMarkCache {
public:
    static constexpr std::size_t kDefaultMaxBytes = 64u << 20;

    explicit TCharMarkCache(std::size_t maxBytes = kDefaultMaxBytes) : FMaxBytes(maxBytes) {}
    TCharMarkCache(const TCharMarkCache&) = delete;
    TCharMarkCache& operator=(const TCharMarkCache&) = delete;

    // The marks of own's code units against other under options. The
    // reference stays valid until the next call or Clear.
    const std::vector<TCharMark>& Own(std::u16string_view own, std::u16string_view other,
                                      const TMatchOptions& options);
    void Clear();
    std::size_t Count() const { return FEntries.size(); }

private:
    struct Entry {
        std::u16string Own, Other;
        TMatchOptions Options;
        std::vector<TCharMark> Marks;
        std::size_t Bytes = 0;
    };
    std::size_t FMaxBytes;
    std::size_t FBytes = 0;
    std::list<Entry> FEntries;  // most recently used first
};

} // namespace zw
