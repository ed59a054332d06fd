#pragma once
// Character marks of changed rows, kept while they stay useful, for the row
// painter: a row on screen is painted again and again (scrolling, focus,
// both sides), and a long pair is costly to mark. One entry holds the marks
// of both lines of a pair, since marking a pair gives both at once and the
// other side's row asks for the other half.

#include "CharMarks.h"
#include "MatchOptions.h"

#include "base/Cancel.h"
#include "base/LruCache.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_set>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

class TCharMarkCache {
public:
    static constexpr std::size_t kDefaultMaxBytes = 64u << 20;

    explicit TCharMarkCache(std::size_t maxBytes = kDefaultMaxBytes) : FCache(maxBytes) {}
    ~TCharMarkCache();  // a marking under way is cancelled and waited for
    TCharMarkCache(const TCharMarkCache&) = delete;
    TCharMarkCache& operator=(const TCharMarkCache&) = delete;

    // own's marks from MarkCharacters(own, other, options): one per code unit
    // of own. The reference stays valid until the next Own or Clear. Throws
    // EOutOfMemory like MarkCharacters; the cache is unchanged then.
    const std::vector<TCharMark>& Own(std::u16string_view own, std::u16string_view other, const TMatchOptions& options);

    // The same for a window that must not wait. A pair whose table is small
    // (at most kAtOnceCells units of one line times units of the other: a
    // few milliseconds) is marked at once. A larger one is marked on a
    // thread of its own, one pair at a time, and null comes back until it is
    // done (ready is told on that thread then, to have the rows painted
    // again): the row is drawn as wholly changed meanwhile. A pair beyond
    // kMostCells, or one whose marking ran out of memory, stays null, and is
    // never tried again: nothing loops on it.
    static constexpr std::uint64_t kAtOnceCells = std::uint64_t(1) << 26;
    static constexpr std::uint64_t kMostCells = std::uint64_t(1) << 38;
    const std::vector<TCharMark>* OwnSoon(std::u16string_view own, std::u16string_view other,
                                          const TMatchOptions& options, const std::function<void()>& ready);
    // A marking is under way on its thread.
    bool Marking() const { return FJob != nullptr; }

    // Forgets everything, and cancels a marking under way; for when a new
    // comparison replaces the rows.
    void Clear();

    // The least recently used pairs go once the total passes the limit; the
    // pair just asked for always stays, however large.
    void SetMaxBytes(std::size_t maxBytes) { FCache.SetMaxBytes(maxBytes); }
    std::size_t MaxBytes() const { return FCache.MaxBytes(); }
    std::size_t Bytes() const { return FCache.Bytes(); }
    std::size_t Count() const { return FCache.Count(); }
    // How often MarkCharacters itself ran.
    std::size_t Markings() const { return FMarkings; }

private:
    struct Entry {
        std::u16string First, Second;
        TMatchOptions Options;
        std::vector<TCharMark> FirstMarks, SecondMarks;
    };

    // The marks of own from the entry of the pair in either order, made the
    // most recently used; null when there is none.
    const std::vector<TCharMark>* Kept(std::uint64_t key, std::u16string_view own, std::u16string_view other,
                                       const TMatchOptions& options);
    const Entry& Insert(std::uint64_t key, std::u16string_view first, std::u16string_view second,
                        const TMatchOptions& options, std::vector<TCharMark> firstMarks,
                        std::vector<TCharMark> secondMarks);
    // Takes the marking's result into the cache once it has ended.
    void Collect();
    void StopJob();

    struct Job {
        std::u16string First, Second;
        TMatchOptions Options;
        std::uint64_t Key = 0;
        std::vector<TCharMark> FirstMarks, SecondMarks;
        TCancelToken Cancel;
        enum : int { Running, Done, Failed };
        std::atomic<int> State{Running};
        std::thread Thread;  // last: started once the rest exists
    };

    std::size_t FMarkings = 0;
    TLruCache<Entry> FCache;
    std::unique_ptr<Job> FJob;
    std::unordered_set<std::uint64_t> FUnmarkable;  // pairs (by key) never to be tried again
};

} // namespace zw
