#pragma once
// Two folders compared as trees: their entries paired by the path below the
// top (as the file system tells names apart: exactly on Linux, in any letter
// case on Windows) and each pair judged. The pairs come out in the order
// diff -r takes them: a folder's names sorted, each subfolder's pairs right
// after its own.
//
// Files are judged by their bytes (read only when both sizes are equal),
// then, when match switches are given, as text under them; or only by size
// and modification time. Symbolic links and junctions are entries of their
// own: two links are the same when they hold the same target name; they are
// never followed, so no walk leaves a tree or runs in a loop.
//
// The walk runs on a thread of its own and the pairs are judged on worker
// threads as soon as they are found, while only a window of pairs is held:
// memory does not grow with the tree. The pairs reach the caller's sink on
// the calling thread, one at a time, in order.

#include "NameFilter.h"
#include "TreeEntries.h"
#include "engine/MatchOptions.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace zw {

class TCancelToken;

enum class TPairStatus : std::uint8_t {
    Identical,
    IdenticalUnderSwitches,  // bytes differ, lines match under the switches
    Different,
    OnlyLeft,
    OnlyRight,
    BothFolders,
    KindsDiffer,  // a file against a folder, a link against a file, ...
    Unreadable,   // Reason says why
};

enum class TJudgement : std::uint8_t { Content, SizeAndTime };

struct TTreeOptions {
    bool Recursive = true;
    TJudgement Judge = TJudgement::Content;
    // Lines that match under these make a pair identical under the switches.
    TMatchOptions Match;
    bool MatchGiven = false;
    // A file on one side only is compared with an empty one, and a folder on
    // one side only is walked against an empty one (diff -N).
    bool AbsentAsEmpty = false;
    // Each side's entries are filtered by its own filter (the rules of its
    // own .gitignore besides the common ones); null: none.
    const TNameFilter* Filter[2] = {nullptr, nullptr};
    // Threads that judge pairs; 0: one for each processor this process may
    // use. With 1 everything runs on the calling thread.
    unsigned Threads = 0;
};

struct TTreePair {
    // The relative path on each side, names joined by "/" (the sides differ
    // only in letter case, where the system ignores it).
    std::u16string Relative[2];
    TEntryKind Kind[2] = {TEntryKind::Missing, TEntryKind::Missing};
    TPairStatus Status = TPairStatus::Identical;
    // Asked only where the judgement needed them (always by SizeAndTime).
    std::uint64_t Size[2] = {0, 0};
    TFileTime Time[2];
    bool SizeKnown[2] = {false, false};
    // The times too (the folder's listing told them, or the judgement asked).
    bool TimeKnown[2] = {false, false};
    // Unreadable: "NAME: REASON" with NAME as shown in paths (PathOf).
    std::u16string Reason;
    // What the caller's pair work made of it (a unified diff), in its bytes.
    std::string Made;
};

struct TTreeProgress {
    std::atomic<std::uint64_t> Found{0};   // pairs found by the walk
    std::atomic<std::uint64_t> Judged{0};  // pairs judged
};

// Top folder and relative path as diff names them: "a" and "x/y" give
// "a/x/y", "a/" gives "a/x/y" too; an empty relative path gives the top.
std::u16string PathOf(const std::u16string& top, std::u16string_view relative);

using TPairSink = std::function<void(TTreePair& pair)>;
// Runs on a worker thread once a pair is judged (not for Unreadable pairs);
// it may fill Made, and an exception it throws makes the pair Unreadable
// with the exception's text.
using TPairWork = std::function<void(TTreePair& pair)>;

// Throws ECancelled once cancel is set, and whatever the sink throws, after
// every thread has ended. A top that cannot be listed is one Unreadable pair.
void CompareTrees(const std::u16string& left, const std::u16string& right, const TTreeOptions& options,
                  const TPairSink& sink, const TPairWork& work = {}, const TCancelToken* cancel = nullptr,
                  TTreeProgress* progress = nullptr);

// Judges one pair of entries already paired and with their kinds set (the
// same judgement as the walk's, for a pair checked again later on its own).
void JudgePair(const std::u16string& left, const std::u16string& right, const TTreeOptions& options,
               TTreePair& pair, const TCancelToken* cancel = nullptr);

} // namespace zw
