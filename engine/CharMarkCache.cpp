#include "CharMarkCache.h"

namespace zw {

const std::vector<TCharMark>& TCharMarkCache::Own(std::u16string_view own, std::u16string_view other,
                                                  const TMatchOptions& options)
{
    for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
        if (it->Own == own && it->Other == other && it->Options == options) {
            FEntries.splice(FEntries.begin(), FEntries, it);
            return FEntries.front().Marks;
        }
    }
    Entry e{std::u16string(own), std::u16string(other), options, {}, 0};
    std::vector<TCharMark> otherMarks;
    MarkCharacters(own, other, options, e.Marks, otherMarks);
    e.Bytes = 2 * (own.size() + other.size()) + e.Marks.size() + sizeof(Entry);
    FBytes += e.Bytes;
    FEntries.push_front(std::move(e));
    // The pair just asked for always stays, however large.
    // A few hundred pairs hold every row a window shows several times over.
    while ((FBytes > FMaxBytes || FEntries.size() > 256) && FEntries.size() > 1) {
        FBytes -= FEntries.back().Bytes;
        FEntries.pop_back();
    }
    return FEntries.front().Marks;
}

void TCharMarkCache::Clear()
{
    FEntries.clear();
    FBytes = 0;
}

} // namespace zw
