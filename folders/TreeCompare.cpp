#include "TreeCompare.h"

#include "base/Cancel.h"
#include "base/Exception.h"
#include "compare/Comparison.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace zw {

namespace {

// Pairs found but not yet handed to the sink: the walk waits beyond this.
constexpr size_t kWindow = 4096;
constexpr size_t kChunk = 128 * 1024;
// Pairs a worker takes at once, at most.
constexpr size_t kBatch = 16;
// Pairs left untaken for each worker while the calling thread judges too.
constexpr size_t kAheadPerWorker = 64;
// Folders held open at once, at most.
constexpr unsigned kHeldFolders = 256;

std::u16string Problem(const std::u16string& path, const std::u16string& reason) { return path + u": " + reason; }

void MarkUnreadable(TTreePair& pair, const std::u16string& path, const std::u16string& reason)
{
    pair.Status = TPairStatus::Unreadable;
    pair.Reason = Problem(path, reason);
}

// The read buffers of the thread that judges, made once for each thread of
// a run and freed by the scope that made them. Not a thread_local object
// that frees them itself: MinGW frees a worker's thread_local storage
// before that object's destructor runs, which then frees whatever the freed
// block holds by then and writes into it.
thread_local char* tReadBuffers = nullptr;

class TReadBuffers {
public:
    TReadBuffers()
    {
        if (!tReadBuffers) {
            FOwned = std::make_unique_for_overwrite<char[]>(2 * kChunk);
            tReadBuffers = FOwned.get();
        }
    }
    ~TReadBuffers()
    {
        if (FOwned)
            tReadBuffers = nullptr;
    }
    TReadBuffers(const TReadBuffers&) = delete;
    TReadBuffers& operator=(const TReadBuffers&) = delete;

private:
    std::unique_ptr<char[]> FOwned;  // null within another scope of the thread
};

char* ReadBuffer(int side) { return tReadBuffers + side * kChunk; }

// Whether two open files of the same size hold the same bytes, read on to
// that size (as they were when opened); false with the reason and the side
// that failed (else -1) when reading failed.
bool SameBytes(TEntryReader* const files[2], std::uint64_t size, std::u16string& reason, int& failed,
               const TCancelToken* cancel)
{
    char* const into[2] = {ReadBuffer(0), ReadBuffer(1)};
    while (size > 0) {
        CheckCancel(cancel);
        const size_t want = static_cast<size_t>(std::min<std::uint64_t>(size, kChunk));
        for (int s = 0; s < 2; ++s) {
            size_t got = 0;
            while (got < want) {
                const std::int64_t n = files[s]->Read(into[s] + got, want - got, reason);
                if (n < 0) {
                    failed = s;
                    return false;
                }
                if (n == 0)
                    return false;  // shorter than it was: changed meanwhile
                got += static_cast<size_t>(n);
            }
        }
        if (std::memcmp(into[0], into[1], want) != 0)
            return false;
        size -= want;
    }
    return true;
}

// Whether two open files hold the same bytes; false with the reason and
// the side that failed (else -1) when reading failed. A first read of each
// tells files smaller than it whole: a read that gives less than it asked
// has met the end of a file, and where both end at the same byte their
// sizes need not be asked. Else the sizes decide first, as diff's do.
bool SameContent(TEntryReader* const files[2], TTreePair& pair, std::u16string& reason, int& failed,
                 const TCancelToken* cancel)
{
    failed = -1;
    char* const into[2] = {ReadBuffer(0), ReadBuffer(1)};
    size_t got[2];
    for (int s = 0; s < 2; ++s) {
        const std::int64_t n = files[s]->Read(into[s], kChunk, reason);
        if (n < 0) {
            failed = s;
            return false;
        }
        got[s] = static_cast<size_t>(n);
    }
    if (std::memcmp(into[0], into[1], std::min(got[0], got[1])) != 0)
        return false;
    if (got[0] == got[1] && got[0] < kChunk) {
        for (int s = 0; s < 2; ++s) {
            pair.Size[s] = got[s];
            pair.SizeKnown[s] = true;
        }
        return true;
    }
    for (int s = 0; s < 2; ++s) {
        if (!files[s]->Stat(reason)) {
            failed = s;
            return false;
        }
        pair.Size[s] = files[s]->Size();
        pair.SizeKnown[s] = true;
        if (!pair.TimeKnown[s])
            pair.TimeKnown[s] = files[s]->Time(pair.Time[s]);
    }
    const std::uint64_t size = pair.Size[0];
    if (size != pair.Size[1])
        return false;
    if (got[0] == got[1] && got[0] <= size)
        return SameBytes(files, size - got[0], reason, failed, cancel);
    // A read gave less than the file holds: from the first byte again.
    for (int s = 0; s < 2; ++s)
        if (!files[s]->Rewind(reason)) {
            failed = s;
            return false;
        }
    return SameBytes(files, size, reason, failed, cancel);
}

// Where a pair's entries are found, and their paths for what is said of them.
struct TPairAt {
    const std::u16string* Tops;  // [2]
    TEntryAt At[2];

    std::u16string Path(const TTreePair& pair, int side) const { return PathOf(Tops[side], pair.Relative[side]); }
};

void JudgeFiles(const TPairAt& where, const TTreeOptions& options, TTreePair& pair, const TCancelToken* cancel)
{
    if (options.Judge == TJudgement::SizeAndTime) {
        TEntryInfo info[2];
        for (int s = 0; s < 2; ++s) {
            std::u16string reason;
            if (!EntryInfo(where.At[s], info[s], reason)) {
                MarkUnreadable(pair, where.Path(pair, s), reason);
                return;
            }
            pair.Size[s] = info[s].Size;
            pair.Time[s] = info[s].Time;
            pair.SizeKnown[s] = pair.TimeKnown[s] = true;
        }
        pair.Status = info[0].Size == info[1].Size && info[0].Time == info[1].Time ? TPairStatus::Identical
                                                                                   : TPairStatus::Different;
        return;
    }
    TEntryReader readers[2];
    for (int s = 0; s < 2; ++s) {
        std::u16string reason;
        if (!readers[s].Open(where.At[s], reason)) {
            MarkUnreadable(pair, where.Path(pair, s), reason);
            return;
        }
        pair.SizeKnown[s] = readers[s].Sized();
        pair.Size[s] = readers[s].Size();
    }
    // Sizes that opening told and that differ tell the files apart unread.
    if (!pair.SizeKnown[0] || !pair.SizeKnown[1] || pair.Size[0] == pair.Size[1]) {
        TEntryReader* const files[2] = {&readers[0], &readers[1]};
        int failed = -1;
        std::u16string reason;
        const bool same = SameContent(files, pair, reason, failed, cancel);
        if (failed >= 0) {
            MarkUnreadable(pair, where.Path(pair, failed), reason);
            return;
        }
        if (same) {
            pair.Status = TPairStatus::Identical;
            return;
        }
    }
    pair.Status = TPairStatus::Different;
    if (!options.MatchGiven)
        return;
    // Closed before the text comparison opens them again.
    readers[0].Close();
    readers[1].Close();
    try {
        const TComparison comparison =
            CompareFiles(where.Path(pair, 0), where.Path(pair, 1), options.Match, cancel);
        if (comparison.Counts().Identical())
            pair.Status = TPairStatus::IdenticalUnderSwitches;
    } catch (const ECancelled&) {
        throw;
    } catch (const std::exception& e) {
        pair.Status = TPairStatus::Unreadable;
        pair.Reason = ExceptionText(e);
    }
}

void JudgeAt(const TPairAt& where, const TTreeOptions& options, TTreePair& pair, const TCancelToken* cancel)
{
    const TEntryKind l = pair.Kind[0], r = pair.Kind[1];
    pair.Reason.clear();
    if (l == TEntryKind::Missing || r == TEntryKind::Missing) {
        const int side = l == TEntryKind::Missing ? 1 : 0;
        pair.Status = side == 0 ? TPairStatus::OnlyLeft : TPairStatus::OnlyRight;
        if (options.AbsentAsEmpty && pair.Kind[side] == TEntryKind::File) {
            TEntryReader reader;
            std::u16string reason;
            if (!reader.Open(where.At[side], reason) || !reader.Stat(reason)) {
                MarkUnreadable(pair, where.Path(pair, side), reason);
                return;
            }
            pair.Size[side] = reader.Size();
            pair.SizeKnown[side] = true;
            pair.Status = reader.Size() == 0 ? TPairStatus::Identical : TPairStatus::Different;
        }
        return;
    }
    if (l == TEntryKind::Folder && r == TEntryKind::Folder) {
        pair.Status = TPairStatus::BothFolders;
        return;
    }
    if (l == TEntryKind::File && r == TEntryKind::File) {
        JudgeFiles(where, options, pair, cancel);
        return;
    }
    if (l == TEntryKind::Link && r == TEntryKind::Link) {
        std::u16string targets[2];
        for (int s = 0; s < 2; ++s) {
            std::u16string reason;
            if (!LinkTarget(where.At[s], targets[s], reason)) {
                MarkUnreadable(pair, where.Path(pair, s), reason);
                return;
            }
        }
        pair.Status = targets[0] == targets[1] ? TPairStatus::Identical : TPairStatus::Different;
        return;
    }
    pair.Status = TPairStatus::KindsDiffer;
    // A file's size tells an empty one, which diff names apart.
    for (int s = 0; s < 2; ++s) {
        TEntryInfo info;
        std::u16string reason;
        if (pair.Kind[s] == TEntryKind::File && EntryInfo(where.At[s], info, reason)) {
            pair.Size[s] = info.Size;
            pair.SizeKnown[s] = true;
        }
    }
}

} // namespace

std::u16string PathOf(const std::u16string& top, std::u16string_view relative)
{
    if (relative.empty())
        return top;
    std::u16string path = top;
    if (!path.empty() && path.back() != u'/')
        path += u'/';
    path += relative;
    return path;
}

void JudgePair(const std::u16string& left, const std::u16string& right, const TTreeOptions& options,
               TTreePair& pair, const TCancelToken* cancel)
{
    const std::u16string tops[2] = {left, right};
    TPairAt where{tops, {}};
    for (int s = 0; s < 2; ++s)
        where.At[s].Path = where.Path(pair, s);
    const TReadBuffers buffers;
    JudgeAt(where, options, pair, cancel);
}

namespace {

// Who holds which handle (Linux: descriptor), each used by its owner only:
// - the walk's folders (TItem::Folder, Walk's own, a parent's): opened by the
//   walk's thread or the side lister (the same table; their hand-over is
//   ordered by the lister's lock) and closed where the last reference goes,
//   on the walk's thread (Drain drops an item once its pair reached the
//   sink, after the worker that judged it has handed it back). They are used
//   by the walk, by the calling thread where it judges pairs itself, and by
//   a worker only where it shares the table (no table of its own): the item
//   it judges holds the folder open until then.
// - a worker with a table of its own opens, reads and closes its files and
//   its own handles of the folders (TOwnFolders) in it, and never touches
//   the walk's: the same numbers there name other files. The copies of the
//   walk's handles its table took when it was made are never used, and go
//   when the worker ends.
struct TItem {
    TTreePair Pair;
    // Each side's folder, where it is held open, and the entry as listed in it.
    std::shared_ptr<const TOpenFolder> Folder[2];
    TFolderEntry Entry[2];
    bool Judged = false;  // by the walk itself (a folder it could not list)
    bool Done = false;    // handed back by a worker
};

// A worker's own handles of the folders whose entries it judges, where its
// table of open files is its own and the walk's handles mean nothing in it:
// the few folders it met last (the walk hands out a folder's pairs in a row).
class TOwnFolders {
public:
    // The folder's handle of its own; null where it cannot be opened again
    // (its entries are then reached by their paths).
    const TOpenFolder* Of(const std::shared_ptr<const TOpenFolder>& folder)
    {
        for (TSlot& slot : FSlots)
            if (!slot.Walk.owner_before(folder) && !folder.owner_before(slot.Walk))
                return slot.Own.IsOpen() ? &slot.Own : nullptr;
        TSlot& slot = FSlots[FNext];
        FNext = (FNext + 1) % FSlots.size();
        // Known by a weak reference, which keeps another folder from taking
        // its place in memory but leaves the walk's handle to be closed on
        // the walk's thread, in the table it belongs to.
        slot.Walk = folder;
        std::u16string reason;
        return slot.Own.OpenAgain(*folder, reason) ? &slot.Own : nullptr;
    }

private:
    struct TSlot {
        std::weak_ptr<const TOpenFolder> Walk;
        TOpenFolder Own;
    };
    std::array<TSlot, 4> FSlots;
    size_t FNext = 0;
};

// Ends the walk when the pipeline stops early.
struct TWalkStopped {};

// A thread that lists the right side's folder while the walk lists the
// left's: one thread for the whole walk, not one for each folder.
class TSideLister {
public:
    TSideLister() : FThread([this] { Loop(); }) {}
    ~TSideLister()
    {
        {
            std::lock_guard lock(FMutex);
            FQuit = true;
        }
        FCv.notify_all();
        FThread.join();
    }
    TSideLister(const TSideLister&) = delete;
    TSideLister& operator=(const TSideLister&) = delete;

    void Start(std::function<void()> job)
    {
        {
            std::lock_guard lock(FMutex);
            FJob = std::move(job);
            FDone = false;
        }
        FCv.notify_all();
    }
    // Rethrows what the job threw.
    void Wait()
    {
        std::unique_lock lock(FMutex);
        FCv.wait(lock, [&] { return FDone; });
        if (FError)
            std::rethrow_exception(std::exchange(FError, nullptr));
    }

private:
    void Loop()
    {
        std::unique_lock lock(FMutex);
        for (;;) {
            FCv.wait(lock, [&] { return FQuit || FJob; });
            if (FQuit)
                return;
            const std::function<void()> job = std::move(FJob);
            FJob = nullptr;
            lock.unlock();
            std::exception_ptr error;
            try {
                job();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            FError = error;
            FDone = true;
            FCv.notify_all();
        }
    }

    std::mutex FMutex;
    std::condition_variable FCv;
    std::function<void()> FJob;
    std::exception_ptr FError;
    bool FDone = false, FQuit = false;
    std::thread FThread;  // last: starts once the rest is made
};

class TTreeRun {
public:
    TTreeRun(const std::u16string& left, const std::u16string& right, const TTreeOptions& options,
             const TPairSink& sink, const TPairWork& work, const TCancelToken* cancel, TTreeProgress* progress)
        : FTop{left, right}, FOptions(options), FSink(sink), FWork(work), FCancel(cancel), FProgress(progress)
    {
    }

    // The calling thread walks, hands the pairs to the sink and judges pairs
    // itself whenever the workers have enough ahead of them: one thread for
    // each processor, none of them waiting on another while there is work.
    void Run()
    {
        const unsigned threads = FOptions.Threads ? FOptions.Threads : UsableProcessors();
        if (threads <= 1) {
            FInline = true;
            WalkTop();
            return;
        }
        FAhead = kAheadPerWorker * (threads - 1);
        // Listing the right side while the walk lists the left pays for its
        // hand-overs only where a processor is left for it.
        std::unique_ptr<TSideLister> lister;
        if (threads > 2) {
            lister = std::make_unique<TSideLister>();
            FLister = lister.get();
        }
        std::vector<std::thread> workers;
        for (unsigned i = 1; i < threads; ++i)
            workers.emplace_back([&] { WorkLoop(); });
        try {
            WalkTop();
            Finish();
        } catch (const TWalkStopped&) {
        } catch (...) {
            Fail(std::current_exception());
        }
        // However the pairs stopped coming (cancelled, too), nobody waits on.
        {
            std::lock_guard lock(FMutex);
            FStop = true;
            FWorkCv.notify_all();
        }
        for (std::thread& t : workers)
            t.join();
        if (FError)
            std::rethrow_exception(FError);
    }

private:
    void Fail(std::exception_ptr error)
    {
        std::lock_guard lock(FMutex);
        if (!FError)
            FError = error;
        FStop = true;
        FWorkCv.notify_all();
        FDoneCv.notify_all();
    }

    // On a worker with a table of open files of its own, own holds its
    // handles of the folders; else the walk's are used.
    void Judge(TItem& item, TOwnFolders* own)
    {
        TTreePair& pair = item.Pair;
        TPairAt where{FTop, {}};
        for (int s = 0; s < 2; ++s) {
            const TOpenFolder* folder = item.Folder[s] && own ? own->Of(item.Folder[s]) : item.Folder[s].get();
            if (folder)
                where.At[s] = {folder, &item.Entry[s], {}};
            else
                where.At[s].Path = where.Path(pair, s);
        }
        JudgeAt(where, FOptions, pair, FCancel);
        if (FWork && pair.Status != TPairStatus::Unreadable) {
            try {
                FWork(pair);
            } catch (const ECancelled&) {
                throw;
            } catch (const std::exception& e) {
                pair.Status = TPairStatus::Unreadable;
                pair.Reason = ExceptionText(e);
            }
        }
        if (FProgress)
            FProgress->Judged.fetch_add(1, std::memory_order_relaxed);
    }

    size_t Unclaimed() const { return FPopped + FQueue.size() - FClaimed; }

    // Up to most pairs not yet taken, oldest first; the lock is held.
    void Claim(size_t most, std::vector<TItem*>& batch)
    {
        const size_t take = std::min(most, Unclaimed());
        batch.clear();
        for (size_t k = 0; k < take; ++k, ++FClaimed)
            batch.push_back(FQueue[FClaimed - FPopped].get());
    }

    // Judges a batch claimed under lock, which it releases meanwhile; true
    // when the oldest pair of the run is among them.
    bool JudgeBatch(std::unique_lock<std::mutex>& lock, const std::vector<TItem*>& batch, TOwnFolders* own)
    {
        lock.unlock();
        for (TItem* item : batch)
            if (!item->Judged)
                Judge(*item, own);
        lock.lock();
        bool front = false;
        for (TItem* item : batch) {
            item->Done = true;
            front = front || item == FQueue.front().get();
        }
        return front;
    }

    // Hands the judged pairs at the front to the sink, in order; the lock is
    // held, and released while the sink runs.
    void Drain(std::unique_lock<std::mutex>& lock)
    {
        while (!FQueue.empty() && FQueue.front()->Done) {
            std::unique_ptr<TItem> item = std::move(FQueue.front());
            FQueue.pop_front();
            ++FPopped;
            lock.unlock();
            // Once cancelled, no more pairs reach the sink.
            CheckCancel(FCancel);
            FSink(item->Pair);
            lock.lock();
        }
        if (FStop)
            throw TWalkStopped{};
    }

    // Judges or waits until the run is down to limit pairs held and ahead
    // pairs not taken; the lock is held.
    void Settle(std::unique_lock<std::mutex>& lock, size_t limit, size_t ahead)
    {
        Drain(lock);
        while (FQueue.size() > limit || Unclaimed() > ahead) {
            if (Unclaimed() > 0) {
                Claim(kBatch, FBatch);
                JudgeBatch(lock, FBatch, nullptr);
            } else {
                FConsumerWaiting = true;
                FDoneCv.wait(lock, [&] { return FStop || FQueue.front()->Done; });
                FConsumerWaiting = false;
            }
            Drain(lock);
        }
    }

    void Emit(std::unique_ptr<TItem> item)
    {
        CheckCancel(FCancel);
        if (FProgress)
            FProgress->Found.fetch_add(1, std::memory_order_relaxed);
        if (FInline) {
            if (!item->Judged)
                Judge(*item, nullptr);
            FSink(item->Pair);
            return;
        }
        std::unique_lock lock(FMutex);
        if (FStop)
            throw TWalkStopped{};
        FQueue.push_back(std::move(item));
        // Waking costs a system call: only a worker that sleeps is woken,
        // once, and once there is a batch for it.
        if (FIdleWorkers > FWaking && Unclaimed() > kBatch) {
            ++FWaking;
            FWorkCv.notify_one();
        }
        Settle(lock, kWindow, FAhead);
    }

    // The walk has ended: the rest of the pairs judged and handed on.
    void Finish()
    {
        std::unique_lock lock(FMutex);
        if (FIdleWorkers > 0)
            FWorkCv.notify_all();
        Settle(lock, 0, 0);
    }

    // Each worker takes a few pairs at a time, so that the lock and the
    // wake-ups are shared among them.
    void WorkLoop()
    {
        const TReadBuffers buffers;
        // Threads that open and close files at this rate would queue on a
        // table they share.
        std::unique_ptr<TOwnFolders> own;
        if (OwnFileTable())
            own = std::make_unique<TOwnFolders>();
        std::vector<TItem*> batch;
        std::unique_lock lock(FMutex);
        for (;;) {
            if (!FStop && Unclaimed() == 0) {
                ++FIdleWorkers;
                FWorkCv.wait(lock, [&] { return FStop || Unclaimed() > 0; });
                --FIdleWorkers;
                FWaking -= FWaking > 0 ? 1 : 0;
            }
            if (FStop)
                return;
            Claim(std::clamp<size_t>(Unclaimed() / 4, 1, kBatch), batch);
            bool front = false;
            try {
                front = JudgeBatch(lock, batch, own.get());
            } catch (...) {
                if (lock.owns_lock())
                    lock.unlock();
                Fail(std::current_exception());
                return;
            }
            if (front && FConsumerWaiting)
                FDoneCv.notify_one();
        }
    }

    // A folder to list, counted among those held open while it is.
    std::shared_ptr<TOpenFolder> NewFolder()
    {
        return std::shared_ptr<TOpenFolder>(new TOpenFolder, [held = &FHeld](TOpenFolder* f) {
            if (f->IsOpen())
                held->fetch_sub(1, std::memory_order_relaxed);
            delete f;
        });
    }

    // Opens and lists a side's folder (none where it is not a folder on
    // that side), reached through its parent where that is held open.
    bool Listed(int side, const std::u16string& relative, TEntryKind kind, const TOpenFolder* parent,
                const TFolderEntry* entry, std::shared_ptr<TOpenFolder>& folder, std::vector<TFolderEntry>& entries,
                std::u16string& problem)
    {
        entries.clear();
        if (kind != TEntryKind::Folder)
            return true;
        const std::u16string path = PathOf(FTop[side], relative);
        folder = NewFolder();
        std::u16string reason;
        if (folder->Open(path, parent, entry, reason)) {
            // Its entries are reached through it while it is held, up to
            // a number of folders that no system's limit of open files
            // comes near: past that, by their paths.
            const bool hold = FHeld.fetch_add(1, std::memory_order_relaxed) < kHeldFolders;
            const bool ok = folder->List(entries, reason);
            if (!ok || !hold) {
                folder->Close();
                FHeld.fetch_sub(1, std::memory_order_relaxed);
            }
            if (ok)
                return true;
        }
        problem = Problem(path, reason);
        return false;
    }

    void WalkTop()
    {
        TTreePair top;
        top.Kind[0] = top.Kind[1] = TEntryKind::Folder;
        const TOpenFolder* const parents[2] = {nullptr, nullptr};
        const TFolderEntry* const entries[2] = {nullptr, nullptr};
        Walk(top, parents, entries);
    }

    static std::u16string Below(const std::u16string& folder, const std::u16string& name)
    {
        return folder.empty() ? name : folder + u'/' + name;
    }

    bool Excluded(int side, const std::u16string& relative, TEntryKind kind) const
    {
        const TNameFilter* filter = FOptions.Filter[side];
        return filter && filter->Excluded(relative, kind == TEntryKind::Folder);
    }

    // The pairs within a folder pair (either side may be missing), each
    // side's folder the entry within its parent (none for the tops).
    void Walk(const TTreePair& folder, const TOpenFolder* const parents[2], const TFolderEntry* const within[2])
    {
        std::vector<TFolderEntry> entries[2];
        std::shared_ptr<TOpenFolder> open[2];
        std::u16string problems[2];
        bool listed[2];
        const auto list = [&](int s) {
            listed[s] = Listed(s, folder.Relative[s], folder.Kind[s], parents[s], within[s], open[s], entries[s],
                               problems[s]);
        };
        if (FLister && folder.Kind[0] == TEntryKind::Folder && folder.Kind[1] == TEntryKind::Folder) {
            // Both trees are walked at once.
            FLister->Start([&] { list(1); });
            list(0);
            FLister->Wait();
        } else {
            list(0);
            list(1);
        }
        for (int s = 0; s < 2; ++s) {
            if (listed[s])
                continue;
            auto item = std::make_unique<TItem>();
            item->Pair = folder;
            item->Pair.Status = TPairStatus::Unreadable;
            item->Pair.Reason = problems[s];
            item->Judged = true;
            Emit(std::move(item));
        }
        if (!listed[0] || !listed[1])
            return;
        const TOpenFolder* const held[2] = {open[0] && open[0]->IsOpen() ? open[0].get() : nullptr,
                                            open[1] && open[1]->IsOpen() ? open[1].get() : nullptr};
        size_t i = 0, j = 0;
        std::vector<TFolderEntry>& l = entries[0];
        std::vector<TFolderEntry>& r = entries[1];
        while (i < l.size() || j < r.size()) {
            auto item = std::make_unique<TItem>();
            TTreePair& pair = item->Pair;
            const bool takeLeft = j == r.size() || (i < l.size() && l[i].Key <= r[j].Key);
            const bool takeRight = i == l.size() || (j < r.size() && r[j].Key <= l[i].Key);
            TFolderEntry* taken[2] = {nullptr, nullptr};
            const auto take = [&](int s, TFolderEntry& e) {
                taken[s] = &e;
                pair.Relative[s] = Below(folder.Relative[s], e.Name);
                pair.Kind[s] = e.Kind;
                if (e.Stated) {
                    pair.Size[s] = e.Size;
                    pair.Time[s] = e.Time;
                    pair.TimeKnown[s] = true;
                }
            };
            if (takeLeft)
                take(0, l[i++]);
            if (takeRight)
                take(1, r[j++]);
            for (int s = 0; s < 2; ++s)
                if (pair.Kind[s] != TEntryKind::Missing && Excluded(s, pair.Relative[s], pair.Kind[s])) {
                    pair.Kind[s] = TEntryKind::Missing;
                    pair.Relative[s].clear();
                    taken[s] = nullptr;
                }
            if (pair.Kind[0] == TEntryKind::Missing && pair.Kind[1] == TEntryKind::Missing)
                continue;
            // A side that is missing is named by the other's path, as diff names it.
            for (int s = 0; s < 2; ++s)
                if (pair.Kind[s] == TEntryKind::Missing)
                    pair.Relative[s] = pair.Relative[1 - s];
            const bool descend = FOptions.Recursive && Descends(pair);
            TTreePair next;
            if (descend) {
                // The entries stay here, for the folders' own walk.
                next.Relative[0] = pair.Relative[0];
                next.Relative[1] = pair.Relative[1];
                next.Kind[0] = pair.Kind[0];
                next.Kind[1] = pair.Kind[1];
            } else {
                for (int s = 0; s < 2; ++s)
                    if (taken[s] && held[s]) {
                        item->Folder[s] = open[s];
                        item->Entry[s] = std::move(*taken[s]);
                    }
            }
            Emit(std::move(item));
            if (descend)
                Walk(next, held, taken);
        }
    }

    bool Descends(const TTreePair& pair) const
    {
        const TEntryKind l = pair.Kind[0], r = pair.Kind[1];
        if (l == TEntryKind::Folder && r == TEntryKind::Folder)
            return true;
        return FOptions.AbsentAsEmpty && ((l == TEntryKind::Folder && r == TEntryKind::Missing) ||
                                          (r == TEntryKind::Folder && l == TEntryKind::Missing));
    }

    const std::u16string FTop[2];
    const TTreeOptions& FOptions;
    const TPairSink& FSink;
    const TPairWork& FWork;
    const TCancelToken* FCancel;
    TTreeProgress* FProgress;
    bool FInline = false;
    TSideLister* FLister = nullptr;
    size_t FAhead = 0;
    std::vector<TItem*> FBatch;  // the calling thread's
    std::atomic<unsigned> FHeld{0};  // folders held open

    std::mutex FMutex;
    std::condition_variable FWorkCv, FDoneCv;
    std::deque<std::unique_ptr<TItem>> FQueue;
    size_t FClaimed = 0, FPopped = 0;
    unsigned FIdleWorkers = 0, FWaking = 0;
    bool FConsumerWaiting = false;
    bool FStop = false;
    std::exception_ptr FError;
};

} // namespace

void CompareTrees(const std::u16string& left, const std::u16string& right, const TTreeOptions& options,
                  const TPairSink& sink, const TPairWork& work, const TCancelToken* cancel, TTreeProgress* progress)
{
    const TReadBuffers buffers;  // the calling thread judges too
    TTreeRun(left, right, options, sink, work, cancel, progress).Run();
    CheckCancel(cancel);
}

} // namespace zw
