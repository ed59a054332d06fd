#pragma once
// A file that git left with conflict markers, taken apart again into the
// three files of the merge: the lines outside conflicts stand in all three;
// inside, the lines after "<<<<<<<" are LOCAL's, after "|||||||" (the diff3
// styles) BASE's, after "=======" REMOTE's, up to ">>>>>>>". The chunks are
// the file's own: its conflicts where the markers stand, not merged again
// (without a base part a side left empty would merge clean).

#include "base/LineStore.h"
#include "engine/Merge3.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zw {

struct TMarkedConflicts {
    std::array<TLineStore, 3> Lines;        // LOCAL, BASE, REMOTE
    std::array<std::u16string, 3> Labels;  // as the markers name them
    std::vector<TMergeChunk> Chunks;
    int MarkerSize = 7;
    size_t Conflicts = 0;
    bool BaseParts = false;  // the diff3 styles' "|||||||" was seen
};

// None when the lines hold no conflict, or markers out of order (a
// conflict not closed, a "=======" outside one): no file git left so.
std::optional<TMarkedConflicts> SplitMarkedConflicts(const TLineStore& lines);

} // namespace zw
