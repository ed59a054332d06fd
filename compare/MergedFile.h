#pragma once
// The merged file as git merge-file writes it: the lines outside conflicts,
// and for each conflict
//   <<<<<<< LOCAL-LABEL
//   LOCAL's lines
//   ||||||| BASE-LABEL      (diff3 and zdiff3 only)
//   BASE's lines
//   =======
//   REMOTE's lines
//   >>>>>>> REMOTE-LABEL
// Every line keeps its own text and end, and is written in LOCAL's encoding
// after LOCAL's byte-order mark; the result ends with a line end when its
// last line does. A conflict part whose last line has no end gets one, so
// that every marker starts a line. Marker lines end in CR LF exactly where
// git 2.39 ends them so (xmerge.c's is_cr_needed): the line before the
// conflict ends in CR LF in LOCAL and in REMOTE (or cannot tell), and BASE's
// first line does; else in LF.

#include "Merge.h"

#include <span>
#include <string>

namespace zw {

inline constexpr int kDefaultMarkerSize = 7;

struct TMergeMarkers {
    std::u16string Labels[3];  // LOCAL, BASE, REMOTE
    int Size = kDefaultMarkerSize;
};

// How a conflict is settled: left open (written with markers), or taken
// from LOCAL, REMOTE, both (in either order) or BASE. Both sides, as git's
// --union: the first side's last line gets a line end when it has none.
enum class TConflictChoice : std::uint8_t { Open, Local, Remote, LocalThenRemote, RemoteThenLocal, Base };

struct TMergedFile {
    TLineStore Lines;    // each with the end it is written with
    TTextFormat Format;  // LOCAL's, but for the final line end
    size_t Conflicts = 0;  // left open
};

// The end of a conflict's marker lines (and of a part's last line that has
// none) by git's rule above.
TLineEnd MarkerEnd(const TMerge& merge, const TMergeChunk& conflict);

// choices: one for each conflict in order; conflicts beyond them stay open.
TMergedFile MakeMergedFile(const TMerge& merge, const TMergeMarkers& markers,
                           std::span<const TConflictChoice> choices = {});

} // namespace zw
