#pragma once
// Three-way merge of line sequences: LOCAL and REMOTE are each aligned with
// BASE (the ids come from one table, so equal ids are matching lines in all
// three), and every line of the three falls into one chunk of a single
// partition of all three files:
//   Unchanged  neither side changed these base lines
//   Local      only LOCAL changed them: LOCAL's lines are taken
//   Remote     only REMOTE changed them: REMOTE's lines are taken
//   Both       both made the same change (or, inside a conflict's extent,
//              lines both sides have alike): taken once
//   Conflict   the sides changed the same or adjacent base lines differently
// The rules are those of git's merge-file at its default level (xdiff's
// xmerge.c, "zealous, alphanumeric"): adjacent or overlapping changes
// conflict unless identical; a conflict's two sides are compared again and
// only what differs stays in conflict; conflicts fewer than four lines apart,
// or apart only by lines without an ASCII letter or digit, are joined. The
// diff3 style keeps every overlap whole; zdiff3 only moves common lines at a
// conflict's two ends out of it.

#include "MatchOptions.h"
#include "base/LineStore.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace zw {

class TCancelToken;

enum class TMergeStyle : std::uint8_t { Merge, Diff3, ZDiff3 };

enum class TMergeKind : std::uint8_t { Unchanged, Local, Remote, Both, Conflict };

// Which file's lines a chunk that is not in conflict is written from.
enum class TMergeSide : std::uint8_t { Local, Remote };

struct TMergeRange {
    std::uint32_t First = 0;
    std::uint32_t Count = 0;
    std::uint32_t End() const { return First + Count; }
    friend bool operator==(const TMergeRange&, const TMergeRange&) = default;
};

struct TMergeChunk {
    TMergeKind Kind = TMergeKind::Unchanged;
    TMergeRange Base, Local, Remote;
    // Unchanged and Both: the side whose lines stand in the result. They
    // match under the options but may differ in what the options ignore;
    // git writes them from LOCAL, but from REMOTE right before a change
    // that only REMOTE made (and when LOCAL changed nothing at all).
    TMergeSide Text = TMergeSide::Local;
    friend bool operator==(const TMergeChunk&, const TMergeChunk&) = default;
};

// How far a merge has come, for a display on another thread.
enum TMergeStage : int { MergeStarting, MergeAligning, MergeResolving, MergeDone };

struct TMergeOptions {
    TMergeStyle Style = TMergeStyle::Merge;
    // How each side is aligned with BASE, and a conflict's two sides with
    // each other. Readable places blocks as git's diff does, by the lines'
    // indentation, and needs the lines the ids stand for; without them the
    // placement is the table walk's.
    TPlacement Placement = TPlacement::Readable;
    const TLineStore* Base = nullptr;
    const TLineStore* Local = nullptr;
    const TLineStore* Remote = nullptr;
    // Whether LOCAL's line has an ASCII letter or digit (conflicts apart
    // only by lines without are joined); null: every line has.
    std::function<bool(std::uint32_t line)> LocalHasAlnum;
    const TCancelToken* Cancel = nullptr;  // ECancelled once set
    std::atomic<int>* Stage = nullptr;     // a TMergeStage, when given
};

// The chunks in order; each file's ranges follow one another and cover it.
// Throws ECancelled and EOutOfMemory.
std::vector<TMergeChunk> MergeSequences(std::span<const std::uint32_t> base, std::span<const std::uint32_t> local,
                                        std::span<const std::uint32_t> remote, const TMergeOptions& options = {});

size_t ConflictCount(const std::vector<TMergeChunk>& chunks);

} // namespace zw
