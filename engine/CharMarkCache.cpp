/*
 * Serves the character marks of one line of a pair, computing them on the calling thread or, for a
 * large pair, on a worker thread. Both ways end in Insert, which stores the marks of both lines
 * under a key that ignores their order. The worker writes only to its own job; a later OwnSoon for
 * a large pair moves the result into the cache on the caller's thread.
 */
#include "CharMarkCache.h"

#include <functional>

namespace zw {

namespace {

std::uint64_t HashOf(std::u16string_view s) { return std::hash<std::u16string_view>{}(s); }

// The same for both orders of a pair, so that the other side's row finds
// the entry its partner made.
std::uint64_t PairKey(std::u16string_view a, std::u16string_view b, const TMatchOptions& options)
{
    // The two flags take bits 0 and 1 and the whitespace rule the bits above them: a rule of value
    // 1 with only IgnoreCase set gives 4 | 2 = 6.
    const std::uint64_t options64 = static_cast<std::uint64_t>(options.Whitespace) << 2 |
                                    std::uint64_t(options.IgnoreCase) << 1 | std::uint64_t(options.IgnoreBlankLines);
    return (HashOf(a) + HashOf(b)) * 0x9E3779B97F4A7C15ull ^ options64;
}

} // namespace

const std::vector<TCharMark>* TCharMarkCache::Kept(std::uint64_t key, std::u16string_view own,
                                                   std::u16string_view other, const TMatchOptions& options)
{
    const Entry* e = FCache.Use(key, [&](const Entry& k) {
        return k.Options == options && ((k.First == own && k.Second == other) || (k.First == other && k.Second == own));
    });
    if (!e)
        return nullptr;
    return e->First == own ? &e->FirstMarks : &e->SecondMarks;
}

const TCharMarkCache::Entry& TCharMarkCache::Insert(std::uint64_t key, std::u16string_view first,
                                                    std::u16string_view second, const TMatchOptions& options,
                                                    std::vector<TCharMark> firstMarks,
                                                    std::vector<TCharMark> secondMarks)
{
    const std::size_t bytes =
        sizeof(Entry) + 64 + (first.size() + second.size()) * (sizeof(char16_t) + sizeof(TCharMark));
    return FCache.Insert(key, bytes, [&] {
        return Entry{std::u16string(first), std::u16string(second), options, std::move(firstMarks),
                     std::move(secondMarks)};
    });
}

const std::vector<TCharMark>& TCharMarkCache::Own(std::u16string_view own, std::u16string_view other,
                                                  const TMatchOptions& options)
{
    const std::uint64_t key = PairKey(own, other, options);
    if (const std::vector<TCharMark>* kept = Kept(key, own, other, options))
        return *kept;
    std::vector<TCharMark> ownMarks, otherMarks;
    MarkCharacters(own, other, options, ownMarks, otherMarks);
    ++FMarkings;
    return Insert(key, own, other, options, std::move(ownMarks), std::move(otherMarks)).FirstMarks;
}

const std::vector<TCharMark>* TCharMarkCache::OwnSoon(std::u16string_view own, std::u16string_view other,
                                                      const TMatchOptions& options,
                                                      const std::function<void()>& ready)
{
    // Widened before multiplying. Two lines of 10,000 units make 100,000,000 cells, above
    // kAtOnceCells (67,108,864), so they go to the thread.
    const std::uint64_t cells = std::uint64_t(own.size()) * other.size();
    if (cells <= kAtOnceCells)
        return &Own(own, other, options);
    // Comes before the lookup, so that a marking that has just ended is found by Kept and leaves
    // FJob free for the next pair.
    Collect();
    const std::uint64_t key = PairKey(own, other, options);
    if (const std::vector<TCharMark>* kept = Kept(key, own, other, options))
        return kept;
    if (cells > kMostCells || FUnmarkable.count(key) || FJob)
        return nullptr;
    auto job = std::make_unique<Job>();
    // The job copies both lines, since the caller's views may end while the thread still reads
    // them.
    job->First = own;
    job->Second = other;
    job->Options = options;
    job->Key = key;
    // The job is on the heap, so this reference still holds after FJob takes over the pointer.
    Job& j = *job;
    j.Thread = std::thread([&j, ready] {
        try {
            MarkCharacters(j.First, j.Second, j.Options, j.FirstMarks, j.SecondMarks, &j.Cancel);
            j.State = Job::Done;
        } catch (...) {
            // Out of memory or cancelled: no marks.
            j.State = Job::Failed;
        }
        // Told only after State is set, so that a repaint caused by ready can collect the result.
        if (ready && !j.Cancel.Cancelled())
            ready();
    });
    FJob = std::move(job);
    return nullptr;
}

void TCharMarkCache::Collect()
{
    if (!FJob || FJob->State == Job::Running)
        return;
    FJob->Thread.join();
    std::unique_ptr<Job> job = std::move(FJob);
    if (job->State == Job::Failed) {
        // StopJob drops its job without coming here, so a pair cancelled by Clear is not listed
        // and can be tried again.
        FUnmarkable.insert(job->Key);
        return;
    }
    ++FMarkings;
    Insert(job->Key, job->First, job->Second, job->Options, std::move(job->FirstMarks), std::move(job->SecondMarks));
}

void TCharMarkCache::StopJob()
{
    if (!FJob)
        return;
    FJob->Cancel.Cancel();
    // Destroying a std::thread that is still joinable ends the program, so the join must come
    // before the reset.
    FJob->Thread.join();
    FJob.reset();
}

TCharMarkCache::~TCharMarkCache() { StopJob(); }

void TCharMarkCache::Clear()
{
    StopJob();
    FUnmarkable.clear();
    FCache.Clear();
}

} // namespace zw
