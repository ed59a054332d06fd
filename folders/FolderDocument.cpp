/*
 * Keeps the tree of pairs that a folder comparison shows, while two threads work for it. One walks
 * both sides and puts pairs into a shared list, the other runs copies, removals and single checks
 * in turn. Neither touches the nodes: Absorb takes over what both have left, updates nodes and
 * counts, and rebuilds the visible rows. Nodes and child lists are named by their index, list 0
 * being the top level. Refresh throws the nodes away and raises the generation, by which results
 * queued before it are recognised.
 */
#include "FolderDocument.h"

#include "EntryChanges.h"
#include "base/Cancel.h"
#include "base/Decimal.h"
#include "base/Exception.h"
#include "text/FileAccess.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace zw {

namespace {

constexpr std::uint32_t kNone = TFolderNode::kNone;

// Both kinds of equality share one counter and are hidden together.
bool IsIdentical(TPairStatus s) { return s == TPairStatus::Identical || s == TPairStatus::IdenticalUnderSwitches; }

// What the walk's judgement leaves out and the window shows: each file's
// size and time. A side that is missing makes the pair one side's only,
// although the walk compared it with an empty file (it walks a folder that
// stands on one side only, so that its contents show).
void Complete(const std::u16string tops[2], TTreePair& pair)
{
    for (int s = 0; s < 2; ++s) {
        // A known time means that the walk has looked the entry up already, so the disk is not
        // asked twice.
        if ((pair.Kind[s] != TEntryKind::File && pair.Kind[s] != TEntryKind::Link) || pair.TimeKnown[s])
            continue;
        TEntryInfo info;
        std::u16string reason;
        if (EntryInfo(PathOf(tops[s], pair.Relative[s]), info, reason)) {
            pair.Size[s] = info.Size;
            pair.Time[s] = info.Time;
            pair.SizeKnown[s] = pair.TimeKnown[s] = true;
        }
    }
    // An unreadable pair keeps its status even where one side is missing, so that the failure
    // stays in view.
    if (pair.Status != TPairStatus::Unreadable) {
        if (pair.Kind[1] == TEntryKind::Missing)
            pair.Status = TPairStatus::OnlyLeft;
        else if (pair.Kind[0] == TEntryKind::Missing)
            pair.Status = TPairStatus::OnlyRight;
    }
}

// Turns a result and its reason into an exception reading "path: reason". The reason is taken by
// reference, so callers can fill it in the same call that yields ok.
void Check(bool ok, const std::u16string& path, const std::u16string& reason)
{
    if (!ok)
        throw Exception(path + u": " + reason);
}

// An entry and all it holds made again at to, files through the safe writer.
// What is copied is read before anything is made for it, so that an entry
// gone meanwhile leaves the other side as it was.
void CopyEntry(const std::u16string& from, const std::u16string& to, TEntryKind kind, const TCancelToken& cancel)
{
    // Looked at once for each entry, so a cancelled copy ends between two entries and what was
    // copied before stays.
    CheckCancel(&cancel);
    std::u16string reason;
    const auto makeFolder = [&](const std::u16string& folder) { Check(MakeFolders(folder, reason), folder, reason); };
    const size_t slash = to.find_last_of(u'/');
    // Empty for a name without a slash and for one directly under the root, where there is no
    // folder to make.
    const std::u16string parent = slash != std::u16string::npos && slash > 0 ? to.substr(0, slash) : std::u16string();
    switch (kind) {
    case TEntryKind::File: {
        const auto bytes = ReadFileBytes(from);
        if (!parent.empty())
            makeFolder(parent);
        WriteFileSafely(to, bytes);
        return;
    }
    case TEntryKind::Link: {
        std::u16string target;
        Check(LinkTarget(from, target, reason), from, reason);
        if (!parent.empty())
            makeFolder(parent);
        TEntryInfo info;
        // A link cannot be made over an existing entry, so the old one is removed first.
        if (EntryInfo(to, info, reason))
            Check(RemoveEntry(to, reason), to, reason);
        Check(MakeLink(to, target, reason), to, reason);
        return;
    }
    case TEntryKind::Folder: {
        std::vector<TFolderEntry> entries;
        Check(ListFolder(from, entries, reason), from, reason);
        makeFolder(to);
        // The folder is merged into the one at the target: files of the same name are replaced,
        // and entries that stand there alone stay.
        for (const TFolderEntry& e : entries)
            CopyEntry(from + u'/' + e.Name, to + u'/' + e.Name, e.Kind, cancel);
        return;
    }
    default:
        return;  // devices and pipes are not copied
    }
}

} // namespace

// Two folders are no difference in themselves; what lies below them is told by DiffersBelow.
bool TFolderNode::Differs() const { return !IsIdentical(Status) && Status != TPairStatus::BothFolders; }

// What the walk's thread hands over as it goes.
struct TFolderDocument::TFound {
    // Held by the walk's callback while it adds a pair and by Absorb while it takes them.
    std::mutex Mutex;
    std::vector<TTreePair> Pairs;
    // Set by the first pair after Absorb last emptied the list, so a burst of pairs gives one
    // signal.
    bool Told = false;
};

// A change on disk made, and the pair as it stands after it.
struct TFolderDocument::TChangeDone {
    // The document's generation when the job was queued. If it has changed since, Node may mean
    // another pair and is not used.
    std::uint64_t Generation = 0;
    std::uint32_t Node = kNone;
    TTreePair Pair;
    std::u16string Problem;
    bool WalkAgain = false;  // a folder changed: its pairs are found again
};

// Changes on disk and single checks, one after another on a thread of their
// own, so that none waits for the walk.
class TFolderDocument::TJobs {
public:
    explicit TJobs(TReady ready) : FReady(std::move(ready)), FThread([this] { Loop(); }) {}
    ~TJobs()
    {
        // Cancelled before the join, so that a running job ends at its next check and is not
        // waited for to its end.
        FCancel.Cancel();
        {
            // Set under the lock, or the thread could test the flag, miss the change and then
            // sleep through the notification.
            std::lock_guard lock(FMutex);
            FQuit = true;
        }
        FCv.notify_all();
        FThread.join();
    }
    TJobs(const TJobs&) = delete;
    TJobs& operator=(const TJobs&) = delete;

    using TJob = std::function<void(TChangeDone& done, const TCancelToken& cancel)>;
    // The start value travels with its job, which fills in the pair and any problem; Take hands it
    // back.
    void Add(TChangeDone start, TJob job)
    {
        {
            std::lock_guard lock(FMutex);
            FQueue.emplace_back(std::move(start), std::move(job));
        }
        FCv.notify_all();
    }
    std::vector<TChangeDone> Take()
    {
        std::lock_guard lock(FMutex);
        return std::exchange(FDone, {});
    }

private:
    void Loop()
    {
        std::unique_lock lock(FMutex);
        for (;;) {
            FCv.wait(lock, [&] { return FQuit || !FQueue.empty(); });
            // Quitting comes before waiting jobs, so changes still in the queue are not made.
            if (FQuit)
                return;
            // Moved out before the entry is popped, and run without the lock, so that Add and Take
            // do not wait for the disk.
            auto [done, job] = std::move(FQueue.front());
            FQueue.pop_front();
            lock.unlock();
            try {
                job(done, FCancel);
            } catch (const ECancelled&) {
                // The token is cancelled in the destructor alone, so no later job is lost when the
                // thread ends here.
                return;
            } catch (const std::exception& e) {
                // A job that fails is still handed back, with its text, and the loop goes on to
                // the next one.
                done.Problem = ExceptionText(e);
            }
            lock.lock();
            FDone.push_back(std::move(done));
            // Released before the signal, since the receiver may call Take at once, which needs
            // the same lock.
            lock.unlock();
            if (FReady)
                FReady();
            lock.lock();
        }
    }

    TReady FReady;
    TCancelToken FCancel;
    std::mutex FMutex;
    std::condition_variable FCv;
    std::deque<std::pair<TChangeDone, TJob>> FQueue;
    std::vector<TChangeDone> FDone;
    bool FQuit = false;
    std::thread FThread;  // last: starts once the rest is made
};

TFolderDocument::TFolderDocument(std::u16string left, std::u16string right, TTreeOptions options,
                                 TFolderFilters filters, TReady ready)
    : FTop{std::move(left), std::move(right)}, FOptions(options), FFilters(std::move(filters)),
      FReady(std::move(ready))
{
    FJobs = std::make_unique<TJobs>(FReady);
    // Makes list 0, which Add and Rebuild count on, before the walk can deliver anything.
    Clear();
    StartWalk();
}

TFolderDocument::~TFolderDocument()
{
    StopWalk();
    // Joins the job thread. A running copy stops at its next check for cancelling.
    FJobs.reset();
}

void TFolderDocument::Clear()
{
    FNodes.clear();
    // List 0 exists even when there are no nodes. FUnsorted holds one flag for each list and has
    // to grow with FChildren. FUnfold is left alone here, so folders that were open open again
    // after a refresh.
    FChildren.assign(1, {});
    FUnsorted.assign(1, false);
    FRows.clear();
    FOpen.clear();
    FReasons.clear();
    FCounts = {};
}

void TFolderDocument::StartWalk()
{
    // A fresh object for each walk, so pairs left over from a stopped one go away with the old
    // object.
    FFound = std::make_shared<TFound>();
    FProgress = std::make_shared<TTreeProgress>();
    for (int s = 0; s < 2; ++s)
        FSideFilter[s] = SideFilter(FFilters, FTop[s]);
    FStopped = false;
    // Found pairs are told once until they are taken in; the end always.
    FWalker = std::make_unique<TJobThread>(
        [found = FFound, progress = FProgress, tops = std::array{FTop[0], FTop[1]}, options = FOptions,
         filters = std::array{FSideFilter[0], FSideFilter[1]}, ready = FReady](const TCancelToken& cancel) mutable {
            // The pointers are set here, on the thread, because they must point at the filters
            // held by the running function itself. Taken earlier, they would point at copies left
            // behind when it was moved. Null stands for a side without a filter.
            for (int s = 0; s < 2; ++s)
                options.Filter[s] = filters[s].Empty() ? nullptr : &filters[s];
            options.AbsentAsEmpty = true;
            CompareTrees(
                tops[0], tops[1], options,
                [&](TTreePair& pair) {
                    std::unique_lock lock(found->Mutex);
                    found->Pairs.push_back(std::move(pair));
                    const bool first = !std::exchange(found->Told, true);
                    // Unlocked before the signal, since what it sets off may be Absorb, which
                    // takes the same lock.
                    lock.unlock();
                    if (first && ready)
                        ready();
                },
                [&](TTreePair& pair) { Complete(tops.data(), pair); }, &cancel, progress.get());
        },
        FReady);
}

void TFolderDocument::StopWalk() { FWalker.reset(); }

void TFolderDocument::Cancel()
{
    if (!Walking())
        return;
    StopWalk();
    // Set before Absorb, because the rows it rebuilds depend on it: a stopped walk cannot tell
    // that a folder holds no difference.
    FStopped = true;
    Absorb();
}

void TFolderDocument::Refresh()
{
    StopWalk();
    // Jobs may still be queued or running. Their results come back with the old number and are not
    // put on nodes that have been numbered anew.
    ++FGeneration;
    Clear();
    StartWalk();
}

void TFolderDocument::SetFilters(TFolderFilters filters)
{
    // These three decide which entries are walked. HideIdentical decides just which known nodes
    // get a row, so a change to it alone needs no new walk.
    const bool walkAgain = filters.Include != FFilters.Include || filters.Exclude != FFilters.Exclude ||
                           filters.GitIgnore != FFilters.GitIgnore;
    FFilters = std::move(filters);
    if (walkAgain) {
        Refresh();
    } else {
        Rebuild();
        ResolveKept();
    }
}

std::u16string TFolderDocument::TakeProblem() { return std::exchange(FProblem, {}); }

bool TFolderDocument::Absorb()
{
    // Looked at before the pairs are taken: once it has ended, they are all
    // the walk found.
    const bool done = FWalker && FWalker->Ended();
    std::vector<TTreePair> pairs;
    {
        std::lock_guard lock(FFound->Mutex);
        // Swapped out so that the lock is held briefly. Told is reset under the same lock, so a
        // pair that comes afterwards signals again.
        pairs.swap(FFound->Pairs);
        FFound->Told = false;
    }
    bool changed = !pairs.empty();
    for (TTreePair& pair : pairs)
        Add(pair);
    if (done) {
        if (std::u16string problem = FWalker->Error(); !problem.empty())
            FProblem = std::move(problem);
        FWalker.reset();
        changed = true;  // folders without differences may hide now
    }
    // Apply may start a new walk. The results after it in this list then carry an old generation
    // and add nothing but their problem text.
    for (TChangeDone& d : FJobs->Take()) {
        Apply(d);
        changed = true;
    }
    if (changed)
        Rebuild();
    ResolveKept();
    return changed;
}

void TFolderDocument::Keep(std::u16string relative, bool folder)
{
    // A wish for the row to go to. Add sets Found when the path turns up, ResolveKept sets Row
    // once there is a row for it, and TakeKept hands that out a single time.
    FKept = TKept{std::move(relative), folder};
}

std::optional<std::uint32_t> TFolderDocument::TakeKept()
{
    if (!FKept || !FKept->Row)
        return std::nullopt;
    const std::uint32_t node = *FKept->Row;
    FKept.reset();
    return node;
}

void TFolderDocument::ResolveKept()
{
    if (!FKept || FKept->Row)
        return;
    // The pair itself can be shown while the walk still runs. A neighbour is chosen only after its
    // end, because until then the pair may yet be found.
    if (FKept->Found != kNone && !Hidden(FNodes[FKept->Found])) {
        Reveal(FKept->Found);
        FKept->Row = FKept->Found;
    } else if (!Walking()) {
        const std::optional<std::uint32_t> near = NearestKept();
        if (!near) {
            FKept.reset();  // nothing before it: the first row stays
            return;
        }
        Reveal(*near);
        FKept->Row = *near;
    }
}

std::optional<std::uint32_t> TFolderDocument::NearestKept()
{
    // Down the kept path by its names, as the walk paired them.
    const std::u16string& path = FKept->Relative;
    std::uint32_t parent = kNone;
    // Takes one name per round: for "a/b.txt" first "a" in the top list, then "b.txt" in the list
    // of "a".
    for (size_t from = 0;;) {
        const size_t slash = path.find(u'/', from);
        const bool last = slash == std::u16string::npos;
        const std::u16string name = path.substr(from, last ? std::u16string::npos : slash - from);
        // A name with more path behind it must be a folder's; for the last one Keep was told.
        const bool folder = !last || FKept->Folder;
        const std::uint32_t list = parent == kNone ? 0 : FNodes[parent].Folder;
        // Sorted first, because the search for a neighbour below relies on the order of the rows.
        SortChildren(list);
        const std::vector<std::uint32_t>& children = FChildren[list];
        const std::string key = NameKey(name);
        std::uint32_t at = kNone;
        for (const std::uint32_t c : children)
            if (!FNodes[c].Gone && NameKey(FNodes[c].Name) == key)
                at = c;
        // A file in a kept folder's place is the nearest there is.
        if (at != kNone && (last || !FNodes[at].IsFolder()) && !Hidden(FNodes[at]))
            return at;
        // Getting here means that this is a folder and not the last name, so it has a child list
        // and slash is a real position.
        if (at != kNone && !Hidden(FNodes[at])) {
            parent = at;
            from = slash + 1;
            continue;
        }
        // Not here (or hidden): the last shown sibling before it, where the
        // rows sorted by name put it (folders first), or where it stands.
        std::uint32_t before = kNone;
        // An entry that is there but hidden stops the loop at its own place. For one that is gone,
        // folders and files are told apart first and then the names compared. With "m.txt" gone
        // from the folder "z" and the files "a.txt" and "p.txt", "z" and "a.txt" come before it,
        // and "a.txt" is taken as the last of them.
        for (const std::uint32_t c : children) {
            const TFolderNode& n = FNodes[c];
            if (c == at)
                break;
            if (at == kNone) {
                const bool isFolder = n.HasFolder();
                const bool earlier = isFolder != folder ? isFolder
                                                        : (FSortDescending ? NameKey(n.Name) > key : NameKey(n.Name) < key);
                if (!earlier)
                    continue;
            }
            if (!Hidden(n))
                before = c;
        }
        // With nothing shown before it the folder that held it is the row above. At the top level
        // there is no such row, and the caller gives the wish up.
        if (before == kNone)
            return parent == kNone ? std::nullopt : std::optional(parent);
        // The last row of what it holds, where it is unfolded.
        while (FNodes[before].Expanded && FNodes[before].IsFolder()) {
            // Goes down through the last shown child at each level, since that is the row standing
            // right above.
            SortChildren(FNodes[before].Folder);
            std::uint32_t inner = kNone;
            for (const std::uint32_t c : FChildren[FNodes[before].Folder])
                if (!Hidden(FNodes[c]))
                    inner = c;
            if (inner == kNone)
                break;
            before = inner;
        }
        return before;
    }
}

void TFolderDocument::Add(TTreePair& pair)
{
    // The side on which the entry exists supplies the path, and the open folders are compared on
    // that same side.
    const int s = pair.Kind[0] != TEntryKind::Missing ? 0 : 1;
    const std::u16string& path = pair.Relative[s];
    // FOpen is the chain of folders the walk is in, outermost first. Folders that do not hold the
    // new path are taken off, so the last one left is its parent. This needs the walk to report a
    // folder before its contents and to finish it before going on.
    while (!FOpen.empty()) {
        const std::u16string& open = FOpen.back().Relative[s];
        if (path == open) {
            // The walk could not list a folder it reported: the folder says why.
            const std::uint32_t n = FOpen.back().Node;
            // Counted out under the old status before that is overwritten, and in again under the
            // new one.
            Count(FNodes[n], -1);
            FNodes[n].Status = pair.Status;
            FReasons[n] = pair.Reason;
            Count(FNodes[n], +1);
            MarkDiffering(FNodes[n].Parent);
            return;
        }
        // The slash keeps "ab/x" from being taken for something inside the folder "a".
        if (path.size() > open.size() && path.compare(0, open.size(), open) == 0 && path[open.size()] == u'/')
            break;
        FOpen.pop_back();
    }
    const std::uint32_t id = static_cast<std::uint32_t>(FNodes.size());
    // The reference stays good to the end of the method, as nothing below adds another node.
    TFolderNode& node = FNodes.emplace_back();
    node.Parent = FOpen.empty() ? kNone : FOpen.back().Node;
    node.Depth = FOpen.empty() ? 0 : static_cast<std::uint16_t>(FNodes[node.Parent].Depth + 1);
    const size_t slash = path.find_last_of(u'/');
    // An empty path means the tops themselves, which have no name within the tree and show their
    // own path instead.
    node.Name = path.empty() ? FTop[s] : path.substr(slash == std::u16string::npos ? 0 : slash + 1);
    Update(id, pair);
    if (FKept && FKept->Found == kNone && path == FKept->Relative)
        FKept->Found = id;
    const std::uint32_t list = node.Parent == kNone ? 0 : FNodes[node.Parent].Folder;
    node.Place = static_cast<std::uint32_t>(FChildren[list].size());
    FChildren[list].push_back(id);
    // The place at the end is provisional. SortChildren sets the real one when the list is next
    // looked at.
    FUnsorted[list] = true;
    const TEntryKind l = pair.Kind[0], r = pair.Kind[1];
    // A folder facing nothing holds children just as two folders do; a folder facing a file does
    // not, and gets no list.
    const bool holds = (l == TEntryKind::Folder || l == TEntryKind::Missing) &&
                       (r == TEntryKind::Folder || r == TEntryKind::Missing) && !path.empty();
    if (holds) {
        node.Folder = static_cast<std::uint32_t>(FChildren.size());
        FChildren.emplace_back();
        FUnsorted.push_back(false);
        // Unfolded folders are remembered by path, since the node numbers do not outlive a
        // refresh.
        node.Expanded = FUnfold.contains(path);
        FOpen.push_back({id, {pair.Relative[0], pair.Relative[1]}});
    }
}

void TFolderDocument::Update(std::uint32_t id, const TTreePair& pair)
{
    // Used for new pairs and for pairs checked again. The old status leaves the counts before the
    // fields change, because Count goes by the status in the node.
    TFolderNode& node = FNodes[id];
    // A new node, and one gone from both sides, is not counted yet.
    if (node.Kind[0] != TEntryKind::Missing || node.Kind[1] != TEntryKind::Missing)
        Count(node, -1);
    for (int s = 0; s < 2; ++s) {
        node.Kind[s] = pair.Kind[s];
        node.Size[s] = pair.SizeKnown[s] || pair.TimeKnown[s] ? pair.Size[s] : 0;
        node.Time[s] = pair.Time[s];
    }
    node.Status = pair.Status;
    node.Gone = pair.Kind[0] == TEntryKind::Missing && pair.Kind[1] == TEntryKind::Missing;
    // Reasons are kept apart from the nodes, and an empty one removes the entry, so that an old
    // failure does not outlive a good check.
    if (pair.Reason.empty())
        FReasons.erase(id);
    else
        FReasons[id] = pair.Reason;
    if (!node.Gone)
        Count(node, +1);
    if (node.Differs())
        MarkDiffering(node.Parent);
    else
        RecountAbove(node.Parent);
}

void TFolderDocument::Count(const TFolderNode& node, int delta)
{
    // A pair of folders returns before the counter is used. A delta of -1 becomes the largest
    // 64-bit number, and adding that wraps round to one less.
    std::uint64_t* counter = nullptr;
    switch (node.Status) {
    case TPairStatus::Identical:
    case TPairStatus::IdenticalUnderSwitches: counter = &FCounts.Identical; break;
    case TPairStatus::Different:
    case TPairStatus::KindsDiffer: counter = &FCounts.Different; break;
    case TPairStatus::OnlyLeft: counter = &FCounts.OnlyLeft; break;
    case TPairStatus::OnlyRight: counter = &FCounts.OnlyRight; break;
    case TPairStatus::Unreadable: counter = &FCounts.Unreadable; break;
    case TPairStatus::BothFolders: return;
    }
    *counter += static_cast<std::uint64_t>(static_cast<std::int64_t>(delta));
}

void TFolderDocument::MarkDiffering(std::uint32_t node)
{
    // Stops at the first folder already marked, because the folders above a marked one are marked
    // too. Many differences in one folder therefore cost a single climb.
    for (; node != kNone && !FNodes[node].DiffersBelow; node = FNodes[node].Parent)
        FNodes[node].DiffersBelow = true;
}

void TFolderDocument::RecountAbove(std::uint32_t node)
{
    // A pair that has become equal may have been the last difference in its folder, so the
    // children are looked through again.
    for (; node != kNone; node = FNodes[node].Parent) {
        bool differs = false;
        for (const std::uint32_t c : FChildren[FNodes[node].Folder]) {
            const TFolderNode& child = FNodes[c];
            differs = differs || (!child.Gone && (child.Differs() || child.DiffersBelow));
        }
        // Where the flag stays as it was nothing can change further up.
        if (differs == FNodes[node].DiffersBelow)
            return;
        FNodes[node].DiffersBelow = differs;
    }
}

bool TFolderDocument::Hidden(const TFolderNode& node) const
{
    if (node.Gone)
        return true;
    if (!FFilters.HideIdentical)
        return false;
    // Two folders hide only after a complete walk: while it runs, or when it was stopped, a
    // difference may still lie below unseen.
    if (node.Status == TPairStatus::BothFolders)
        return !node.DiffersBelow && !Walking() && !FStopped;
    return IsIdentical(node.Status);
}

void TFolderDocument::SortChildren(std::uint32_t list)
{
    // Lists are sorted when they are looked at, not when they change. Code that reads the order of
    // a list or a node's Place has to come through here first.
    if (!FUnsorted[list])
        return;
    FUnsorted[list] = false;
    std::vector<std::uint32_t>& children = FChildren[list];
    // Missing sides sort first; ties keep the walk's order (the names').
    const auto value = [&](std::uint32_t n) -> std::int64_t {
        const TFolderNode& node = FNodes[n];
        switch (FSortColumn) {
        case TFolderColumn::Name: return 0;
        case TFolderColumn::Status:
            // A folder with differences below sorts with the different files, matching the text
            // its row shows.
            return node.Status == TPairStatus::BothFolders && node.DiffersBelow
                       ? static_cast<std::int64_t>(TPairStatus::Different)
                       : static_cast<std::int64_t>(node.Status);
        case TFolderColumn::LeftSize:
        case TFolderColumn::RightSize: {
            const int s = FSortColumn == TFolderColumn::LeftSize ? 0 : 1;
            // Below the 0 of an empty file, so that a missing file and an empty one do not mix.
            return node.Kind[s] == TEntryKind::Missing ? -1 : static_cast<std::int64_t>(node.Size[s]);
        }
        case TFolderColumn::LeftTime:
        case TFolderColumn::RightTime: {
            const int s = FSortColumn == TFolderColumn::LeftTime ? 0 : 1;
            return node.Kind[s] == TEntryKind::Missing ? INT64_MIN : node.Time[s].Seconds;
        }
        }
        return 0;
    };
    const bool down = FSortDescending;
    std::sort(children.begin(), children.end(), [&](std::uint32_t a, std::uint32_t b) {
        // Folders before files, as a file manager lists them.
        const bool fa = FNodes[a].HasFolder(), fb = FNodes[b].HasFolder();
        if (fa != fb)
            return fa;
        const std::int64_t va = value(a), vb = value(b);
        if (va != vb)
            return down ? va > vb : va < vb;
        // By name all values are 0 and the node numbers decide, so the direction has to be applied
        // to them here. Folders stay in front either way.
        if (FSortColumn == TFolderColumn::Name && down)
            return a > b;
        return a < b;
    });
    // Successor and Predecessor step to a sibling by this number without searching the list.
    for (size_t i = 0; i < children.size(); ++i)
        FNodes[children[i]].Place = static_cast<std::uint32_t>(i);
}

void TFolderDocument::Sort(TFolderColumn column, bool descending)
{
    FSortColumn = column;
    FSortDescending = descending;
    // Marking is enough: the lists on show are sorted by the rebuild, those of folded folders when
    // they are first needed.
    std::fill(FUnsorted.begin(), FUnsorted.end(), true);
    Rebuild();
}

void TFolderDocument::AddVisible(std::uint32_t list, std::vector<std::uint32_t>& rows)
{
    SortChildren(list);
    for (const std::uint32_t c : FChildren[list]) {
        const TFolderNode& node = FNodes[c];
        if (Hidden(node))
            continue;
        rows.push_back(c);
        // What a folder holds follows directly after it, which Expand relies on when it folds a
        // row.
        if (node.Expanded && node.IsFolder())
            AddVisible(node.Folder, rows);
    }
}

void TFolderDocument::Rebuild()
{
    FRows.clear();
    AddVisible(0, FRows);
}

// Empty for a node that is hidden or lies in a folded folder.
std::optional<size_t> TFolderDocument::RowOf(std::uint32_t node) const
{
    const auto at = std::find(FRows.begin(), FRows.end(), node);
    if (at == FRows.end())
        return std::nullopt;
    return static_cast<size_t>(at - FRows.begin());
}

bool TFolderDocument::HasChildren(size_t row) const
{
    const TFolderNode& node = RowNode(row);
    // Looks at the list as it stands, so children without a row count as well.
    return node.IsFolder() && !FChildren[node.Folder].empty();
}

std::u16string TFolderDocument::Relative(std::uint32_t node) const
{
    // Gathered from the node upwards and joined in reverse, as a node knows its parent and not its
    // path.
    std::vector<const std::u16string*> names;
    for (; node != kNone; node = FNodes[node].Parent)
        names.push_back(&FNodes[node].Name);
    std::u16string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty())
            path += u'/';
        path += **it;
    }
    return path;
}

std::u16string TFolderDocument::PathOf(std::uint32_t node, int side) const
{
    return zw::PathOf(FTop[side], Relative(node));
}

void TFolderDocument::Expand(size_t row, bool expanded)
{
    const std::uint32_t id = FRows[row];
    TFolderNode& node = FNodes[id];
    if (!node.IsFolder() || node.Expanded == expanded)
        return;
    node.Expanded = expanded;
    const std::u16string path = Relative(id);
    if (expanded) {
        FUnfold.insert(path);
        std::vector<std::uint32_t> below;
        // The new rows are put in behind the folder, without building the whole list again.
        // Folders inside that were left open show their contents too.
        AddVisible(node.Folder, below);
        FRows.insert(FRows.begin() + static_cast<std::ptrdiff_t>(row) + 1, below.begin(), below.end());
    } else {
        FUnfold.erase(path);
        size_t end = row + 1;
        // The folder's contents are the rows after it that lie deeper. With depths 1, 2, 3, 2, 1,
        // folding the first row takes away the next three and stops at the second 1.
        while (end < FRows.size() && FNodes[FRows[end]].Depth > node.Depth)
            ++end;
        FRows.erase(FRows.begin() + static_cast<std::ptrdiff_t>(row) + 1, FRows.begin() + static_cast<std::ptrdiff_t>(end));
    }
}

std::optional<size_t> TFolderDocument::Reveal(std::uint32_t id)
{
    bool changed = false;
    // Unfolds what lies above the node, not the node itself, and remembers it as if the user had
    // done so.
    for (std::uint32_t n = FNodes[id].Parent; n != kNone; n = FNodes[n].Parent)
        if (!FNodes[n].Expanded) {
            FNodes[n].Expanded = true;
            FUnfold.insert(Relative(n));
            changed = true;
        }
    if (changed)
        Rebuild();
    // Looked up after the rebuild, since unfolding shifts the rows. A node that is hidden still
    // gives nothing.
    return RowOf(id);
}

std::uint32_t TFolderDocument::Successor(std::uint32_t n, bool intoChildren)
{
    // No node means the start: the first one at the top level, or none in an empty tree.
    if (n == kNone) {
        SortChildren(0);
        return FChildren[0].empty() ? kNone : FChildren[0].front();
    }
    const TFolderNode& node = FNodes[n];
    // Goes into pairs of two folders only. A folder on one side counts as one difference, and its
    // contents are not stepped through one by one.
    if (intoChildren && node.Status == TPairStatus::BothFolders && node.IsFolder()) {
        SortChildren(node.Folder);
        if (!FChildren[node.Folder].empty())
            return FChildren[node.Folder].front();
    }
    // Without a next sibling here, the nearest folder above that has one supplies it. Running out
    // of parents means the end of the tree.
    for (; n != kNone; n = FNodes[n].Parent) {
        const std::uint32_t list = FNodes[n].Parent == kNone ? 0 : FNodes[FNodes[n].Parent].Folder;
        SortChildren(list);
        if (FNodes[n].Place + 1 < FChildren[list].size())
            return FChildren[list][FNodes[n].Place + 1];
    }
    return kNone;
}

std::uint32_t TFolderDocument::LastBelow(std::uint32_t n)
{
    // The same condition under which Successor goes down, so both directions pass the same nodes.
    while (FNodes[n].Status == TPairStatus::BothFolders && FNodes[n].IsFolder()) {
        SortChildren(FNodes[n].Folder);
        const std::vector<std::uint32_t>& children = FChildren[FNodes[n].Folder];
        if (children.empty())
            break;
        n = children.back();
    }
    return n;
}

std::uint32_t TFolderDocument::Predecessor(std::uint32_t n)
{
    if (n == kNone) {
        SortChildren(0);
        return FChildren[0].empty() ? kNone : LastBelow(FChildren[0].back());
    }
    const std::uint32_t list = FNodes[n].Parent == kNone ? 0 : FNodes[FNodes[n].Parent].Folder;
    SortChildren(list);
    // The node before is the last one inside the previous sibling; a first child has its folder
    // before it.
    if (FNodes[n].Place > 0)
        return LastBelow(FChildren[list][FNodes[n].Place - 1]);
    return FNodes[n].Parent;
}

std::optional<size_t> TFolderDocument::NextDifferent(std::optional<size_t> row, bool backward)
{
    // Without a valid row the search starts at the first node, or at the last one when going
    // backward.
    std::uint32_t n = row && *row < FRows.size() ? FRows[*row] : kNone;
    for (;;) {
        // Steps through nodes and not rows, so that differences in folded folders are found;
        // Reveal then opens the way to them.
        n = backward ? Predecessor(n) : Successor(n, true);
        if (n == kNone)
            return std::nullopt;
        if (FNodes[n].Differs() && !Hidden(FNodes[n]))
            return Reveal(n);
    }
}

std::u16string TFolderDocument::StatusText(const TFolderNode& node) const
{
    switch (node.Status) {
    case TPairStatus::Identical: return u"identical";
    case TPairStatus::IdenticalUnderSwitches: return u"identical under the switches";
    case TPairStatus::Different: return u"different";
    case TPairStatus::OnlyLeft: return u"only left";
    case TPairStatus::OnlyRight: return u"only right";
    case TPairStatus::KindsDiffer: return u"different kinds";
    case TPairStatus::Unreadable: return u"unreadable";
    case TPairStatus::BothFolders:
        if (node.DiffersBelow)
            return u"different";
        // Until the whole tree below is walked, nothing says it is.
        return Walking() || FStopped ? u"" : u"identical";
    }
    return {};
}

std::u16string TFolderDocument::Reason(std::uint32_t node) const
{
    const auto at = FReasons.find(node);
    return at == FReasons.end() ? std::u16string() : at->second;
}

std::u16string TFolderDocument::CountsText() const
{
    std::u16string text;
    // A stopped walk says so in the words of every cancelled piece of work.
    if (Walking())
        text = u"Comparing: " + Grouped(Found()) + u" pairs found; ";
    else if (FStopped)
        text = ECancelled().Message() + u": " + Grouped(Found()) + u" pairs found (F5 compares again); ";
    text += Grouped(FCounts.Different) + u" different, " + Grouped(FCounts.OnlyLeft) + u" only left, " +
            Grouped(FCounts.OnlyRight) + u" only right, " + Grouped(FCounts.Identical) + u" identical";
    if (FCounts.Unreadable)
        text += u", " + Grouped(FCounts.Unreadable) + u" unreadable";
    return text;
}

std::u16string TFolderDocument::RowName(size_t row) const
{
    const std::uint32_t id = FRows[row];
    const TFolderNode& node = FNodes[id];
    // Builds the row in words, such as "a/b.txt, different, left 1 byte, right 12 bytes". Sizes
    // are given for files only, and a reason comes last.
    std::u16string text = Relative(id);
    if (node.IsFolder())
        text += u", folder";
    const std::u16string status = StatusText(node);
    if (!status.empty())
        text += u", " + status;
    static const char16_t* const sides[2] = {u", left ", u", right "};
    for (int s = 0; s < 2; ++s)
        if (node.Kind[s] == TEntryKind::File)
            text += sides[s] + Grouped(node.Size[s]) + (node.Size[s] == 1 ? u" byte" : u" bytes");
    const std::u16string reason = Reason(id);
    if (!reason.empty())
        text += u", " + reason;
    return text;
}

TTreePair TFolderDocument::PairOf(std::uint32_t node) const
{
    TTreePair pair;
    const std::u16string relative = Relative(node);
    for (int s = 0; s < 2; ++s) {
        pair.Relative[s] = relative;
        pair.Kind[s] = FNodes[node].Kind[s];
    }
    return pair;
}

bool TFolderDocument::CanCopy(size_t row, int from, std::u16string& ask, std::u16string& problem) const
{
    ask.clear();
    problem.clear();
    const TFolderNode& node = RowNode(row);
    // Sides are numbered 0 for left and 1 for right, so 1 - from is the other one.
    const int to = 1 - from;
    static const char16_t* const sides[2] = {u"left", u"right"};
    const std::u16string name = Relative(FRows[row]);
    const TEntryKind kind = node.Kind[from];
    if (kind != TEntryKind::File && kind != TEntryKind::Folder && kind != TEntryKind::Link) {
        problem = std::u16string(u"The ") + sides[from] + u" side holds no \u201C" + name + u"\u201D to copy.";
        return false;
    }
    // Nothing would be replaced, so ask stays empty and the copy needs no question. True with text
    // in ask means there is one to put first; false comes with a problem.
    if (node.Kind[to] == TEntryKind::Missing)
        return true;
    if (node.Kind[to] != kind) {
        problem = std::u16string(u"\u201C") + name + u"\u201D is of another kind on the " + sides[to] +
                  u" side: it is not replaced.";
        return false;
    }
    if (kind == TEntryKind::Folder)
        ask = std::u16string(u"Copy the folder \u201C") + name + u"\u201D to the " + sides[to] +
              u" side, replacing the files of the same names there?";
    else
        ask = std::u16string(u"Replace \u201C") + name + u"\u201D on the " + sides[to] + u" side with the " +
              sides[from] + u" side's?";
    return true;
}

void TFolderDocument::Queue(std::uint32_t node, std::function<void(const TCancelToken&)> change)
{
    TChangeDone start;
    start.Generation = FGeneration;
    start.Node = node;
    start.Pair = PairOf(node);
    // Changing a folder changes pairs below it that this single check does not see, so the trees
    // are walked again afterwards.
    start.WalkAgain = FNodes[node].IsFolder();
    // The job gets its own copies of the tops and options, as it runs on the other thread and must
    // not read the document.
    FJobs->Add(std::move(start), [change = std::move(change), tops = std::array{FTop[0], FTop[1]},
                                  options = FOptions](TChangeDone& done, const TCancelToken& cancel) {
        // An empty change means a plain check of the pair.
        if (change) {
            try {
                change(cancel);
            } catch (const ECancelled&) {
                // Cancelling has to reach the job loop, which ends on it. Other failures are
                // noted, and the pair is judged all the same, since a change may have been made in
                // part.
                throw;
            } catch (const std::exception& e) {
                done.Problem = ExceptionText(e);
            }
        }
        // The pair as it stands now, whatever the change did.
        for (int s = 0; s < 2; ++s) {
            // The kinds noted when the job was queued are replaced by what is on disk now, before
            // the pair is judged.
            TEntryInfo info;
            std::u16string reason;
            EntryInfo(zw::PathOf(tops[s], done.Pair.Relative[s]), info, reason);
            done.Pair.Kind[s] = info.Kind == TEntryKind::Missing ? TEntryKind::Missing : info.Kind;
        }
        TTreeOptions judge = options;
        judge.AbsentAsEmpty = false;
        JudgePair(tops[0], tops[1], judge, done.Pair, &cancel);
        // Adds sizes and times, and turns a pair with one side missing into one side's only.
        Complete(tops.data(), done.Pair);
    });
}

void TFolderDocument::Apply(TChangeDone& done)
{
    // Added line by line, and before the generation is looked at: a failure matters to the user
    // even when its node is gone.
    if (!done.Problem.empty())
        FProblem += (FProblem.empty() ? u"" : u"\n") + done.Problem;
    if (done.Generation != FGeneration)
        return;
    if (done.WalkAgain) {
        // Makes the nodes anew, so there is no node left to update.
        Refresh();
        return;
    }
    Update(done.Node, done.Pair);
}

void TFolderDocument::Copy(size_t row, int from)
{
    const std::uint32_t node = FRows[row];
    const TEntryKind kind = FNodes[node].Kind[from];
    // Worked out now, because rows and nodes may have changed by the time the job runs.
    const std::u16string source = PathOf(node, from), target = PathOf(node, 1 - from);
    Queue(node, [=](const TCancelToken& cancel) { CopyEntry(source, target, kind, cancel); });
}

bool TFolderDocument::CanRemove(size_t row, int side) const { return RowNode(row).Kind[side] != TEntryKind::Missing; }

void TFolderDocument::Remove(size_t row, int side)
{
    const std::uint32_t node = FRows[row];
    const std::u16string path = PathOf(node, side);
    // The path is captured by value, since the job outlives this call.
    Queue(node, [path](const TCancelToken&) {
        std::u16string reason;
        Check(RemoveEntry(path, reason), path, reason);
    });
}

void TFolderDocument::Recheck(size_t row) { Queue(FRows[row], {}); }

} // namespace zw
