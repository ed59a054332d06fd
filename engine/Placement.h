#pragma once
// Readable placement of the blocks of a longest common subsequence. Where an
// added or removed block could stand in several places (its first line
// equals the line after it, or its last the line before), every place keeps
// the same lines equal, and a reader still sees the choice: the block goes
// where blank lines and indentation say it belongs. This is git's way
// (xdl_change_compact in git's xdiff/xdiffi.c and its indent heuristic),
// so that `-u` places blocks as `git diff` does, with one rule of ours on
// top: a block edge does not cut a line from the line it leads into (a
// decorator from its function, a comment from its code).

#include "Aligner.h"
#include "base/LineStore.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zw {

class TCancelToken;

// Which lines of one file stand in no equal row.
struct TChangedLines {
    std::vector<std::uint8_t> First;   // one flag a line of the first file
    std::vector<std::uint8_t> Second;  // and of the second
};

// The flags of steps made of equal, added and removed steps only.
TChangedLines ChangedLinesOf(const EditScript& steps, size_t firstCount, size_t secondCount);

// Slides the changed blocks of both files as git does: each block of the
// first file, then of the second, moves up and then down as far as equal
// lines let it, joining the blocks it meets; it then stands level with a
// block of the other file where one is in its range, else at the place of
// the best score (git's, and ours for lead-in lines), the lowest of equals. ids: equal exactly
// for lines that may pair; lines give the indentation. Throws ECancelled.
void PlaceBlocks(TChangedLines& changed, std::span<const std::uint32_t> firstIds,
                 std::span<const std::uint32_t> secondIds, const TLineStore& first, const TLineStore& second,
                 const TCancelToken* cancel = nullptr);

// The rows of the flags: lines in no equal row between two equal rows pair
// as changed rows in order, the rest of the longer side stands alone after
// them. A line flagged in alone (may be empty) never pairs: it stands alone
// where it is.
struct TPlacedRows {
    EditScript Steps;
    std::vector<bool> Alone;  // one flag a step where alone was given, else empty
};
TPlacedRows RowsOf(const TChangedLines& changed, const std::vector<bool>& aloneFirst = {},
                   const std::vector<bool>& aloneSecond = {});

} // namespace zw
