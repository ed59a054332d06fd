#pragma once
// A folder comparison as a window shows it, without the window: the pairs of
// two trees as a tree of their own that folds and unfolds by folder, its rows
// sorted by a column, counts of each status, the next pair that differs, and
// the changes a user makes (a copy to the other side, a side removed, the
// trees compared again).
//
// The walk and every change on disk run on threads of their own; what they
// find waits until the window's thread takes it in (Absorb), so the tree is
// only ever read and changed on that thread. OnReady tells, on a worker
// thread, that there is something to take in.

#include "FolderFilters.h"
#include "TreeCompare.h"
#include "jobs/Job.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zw {

enum class TFolderColumn : std::uint8_t { Name, Status, LeftSize, LeftTime, RightSize, RightTime };

struct TFolderCounts {
    std::uint64_t Identical = 0;  // under the switches too
    std::uint64_t Different = 0;  // a file against a folder too
    std::uint64_t OnlyLeft = 0;
    std::uint64_t OnlyRight = 0;
    std::uint64_t Unreadable = 0;
};

struct TFolderNode {
    static constexpr std::uint32_t kNone = UINT32_MAX;
    std::u16string Name;  // the left's where it has one (the sides differ in letter case at most)
    std::uint64_t Size[2] = {0, 0};
    TFileTime Time[2];
    std::uint32_t Parent = kNone;
    std::uint32_t Folder = kNone;  // its list of children, for a folder on either side
    std::uint32_t Place = 0;       // among its parent's children as sorted
    std::uint16_t Depth = 0;
    TEntryKind Kind[2] = {TEntryKind::Missing, TEntryKind::Missing};
    TPairStatus Status = TPairStatus::Identical;
    bool Expanded = false;
    bool DiffersBelow = false;  // a folder holding a pair that differs
    bool Gone = false;          // removed from both sides
    bool Differs() const;
    bool IsFolder() const { return Folder != kNone; }
    bool HasFolder() const { return Kind[0] == TEntryKind::Folder || Kind[1] == TEntryKind::Folder; }
};

class TFolderDocument {
public:
    // Called on a worker thread when found pairs or a finished change wait.
    using TReady = std::function<void()>;

    TFolderDocument(std::u16string left, std::u16string right, TTreeOptions options, TFolderFilters filters,
                    TReady ready);
    // Cancels what runs and waits for it.
    ~TFolderDocument();
    TFolderDocument(const TFolderDocument&) = delete;
    TFolderDocument& operator=(const TFolderDocument&) = delete;

    const std::u16string& Top(int side) const { return FTop[side]; }
    const TFolderFilters& Filters() const { return FFilters; }
    // The trees walked again under other filters.
    void SetFilters(TFolderFilters filters);

    // Takes in what the threads found; true when the rows changed.
    bool Absorb();
    bool Walking() const { return FWalker != nullptr; }
    // Pairs found so far (also those not yet taken in).
    std::uint64_t Found() const { return FProgress ? FProgress->Found.load() : 0; }
    // The problem a change on disk met, once (empty: none).
    std::u16string TakeProblem();
    // The walk stopped: the pairs that were found stay.
    void Cancel();
    // The last walk was stopped before its end (until the next walk).
    bool Stopped() const { return FStopped; }
    // Both trees walked again; folds as they were.
    void Refresh();
    // A pair to find again after the next walk or filter change, by its
    // path (Relative): TakeKept gives it once the walk has reached it, or
    // once the walk has ended without it (gone, or hidden now) the row
    // nearest before it where it would be by name (its parent, else none),
    // its folders unfolded.
    void Keep(std::u16string relative, bool folder);
    std::optional<std::uint32_t> TakeKept();

    size_t RowCount() const { return FRows.size(); }
    std::uint32_t NodeOf(size_t row) const { return FRows[row]; }
    const TFolderNode& Node(std::uint32_t node) const { return FNodes[node]; }
    const TFolderNode& RowNode(size_t row) const { return FNodes[FRows[row]]; }
    std::optional<size_t> RowOf(std::uint32_t node) const;
    bool HasChildren(size_t row) const;
    // The pair's path from the tops, names joined by "/"; on a side.
    std::u16string Relative(std::uint32_t node) const;
    std::u16string PathOf(std::uint32_t node, int side) const;

    void Expand(size_t row, bool expanded);
    // The row's ancestors unfolded so that it shows; its row.
    std::optional<size_t> Reveal(std::uint32_t node);
    void Sort(TFolderColumn column, bool descending);
    TFolderColumn SortColumn() const { return FSortColumn; }
    bool SortDescending() const { return FSortDescending; }
    // The next pair that differs after the row (before it: backward) in the
    // order of the rows with every folder unfolded, revealed; none at the end.
    std::optional<size_t> NextDifferent(std::optional<size_t> row, bool backward);

    TFolderCounts Counts() const { return FCounts; }
    // What the status column says: "different", "only left", ...
    std::u16string StatusText(const TFolderNode& node) const;
    // Why the pair could not be compared (empty: it could).
    std::u16string Reason(std::uint32_t node) const;
    // "3 different, 1 only left, 2 only right, 120 identical", and while the
    // walk runs, or once it was stopped, how many pairs it found.
    std::u16string CountsText() const;
    // The row as a screen reader says it:
    // "src/main.c, different, left 4,210 bytes, right 4,388 bytes".
    std::u16string RowName(size_t row) const;

    // Copying the row's pair from a side to the other: what to ask the user
    // first (the other side's entry would be replaced), empty when nothing
    // is in the way; false when the copy cannot be made (why in problem).
    bool CanCopy(size_t row, int from, std::u16string& ask, std::u16string& problem) const;
    void Copy(size_t row, int from);
    // The row's entry on a side removed (to the Recycle Bin on Windows).
    bool CanRemove(size_t row, int side) const;
    void Remove(size_t row, int side);
    // The pair judged again on its own, without waiting for the walk.
    void Recheck(size_t row);

private:
    struct TFound;
    class TJobs;
    struct TChangeDone;

    void StartWalk();
    void StopWalk();
    void Clear();
    void Add(TTreePair& pair);
    void Count(const TFolderNode& node, int delta);
    void MarkDiffering(std::uint32_t node);
    void RecountAbove(std::uint32_t node);
    void Update(std::uint32_t node, const TTreePair& pair);
    void Rebuild();
    void ResolveKept();
    std::optional<std::uint32_t> NearestKept();
    void AddVisible(std::uint32_t node, std::vector<std::uint32_t>& rows);
    void SortChildren(std::uint32_t folder);
    bool Hidden(const TFolderNode& node) const;
    std::uint32_t Successor(std::uint32_t node, bool intoChildren);
    std::uint32_t Predecessor(std::uint32_t node);
    std::uint32_t LastBelow(std::uint32_t node);
    void Apply(TChangeDone& done);
    void Queue(std::uint32_t node, std::function<void(const TCancelToken&)> change);
    TTreePair PairOf(std::uint32_t node) const;

    std::u16string FTop[2];
    TTreeOptions FOptions;
    TFolderFilters FFilters;
    TNameFilter FSideFilter[2];
    TReady FReady;

    // A deque: a million nodes are never moved at once as the tree grows.
    std::deque<TFolderNode> FNodes;
    std::vector<std::vector<std::uint32_t>> FChildren;  // [0]: the tops' pairs
    std::vector<bool> FUnsorted;
    std::vector<std::uint32_t> FRows;
    struct TOpenFolder {
        std::uint32_t Node;
        std::u16string Relative[2];
    };
    std::vector<TOpenFolder> FOpen;  // the folders the walk is in, outermost first
    TFolderColumn FSortColumn = TFolderColumn::Name;
    bool FSortDescending = false;
    TFolderCounts FCounts;
    // Kept over a refresh: folders unfolded, by path.
    std::unordered_set<std::u16string> FUnfold;
    std::unordered_map<std::uint32_t, std::u16string> FReasons;  // few: kept apart from the nodes
    std::u16string FProblem;
    struct TKept {
        std::u16string Relative;
        bool Folder = false;
        std::uint32_t Found = TFolderNode::kNone;  // by the walk as it came
        std::optional<std::uint32_t> Row;          // resolved: the node to select
    };
    std::optional<TKept> FKept;
    std::uint64_t FGeneration = 0;  // a refresh makes the nodes others

    std::shared_ptr<TFound> FFound;  // shared with the walk's thread
    std::shared_ptr<TTreeProgress> FProgress;
    std::unique_ptr<TJobThread> FWalker;  // until its end is taken in
    bool FStopped = false;
    std::unique_ptr<TJobs> FJobs;
};


} // namespace zw
