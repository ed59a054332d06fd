#pragma once

#include "Diff.h"
#include "ui/Strings.h"

namespace zw {

// Aligns the lines of two lists: exact equality only, and on a tie the two
// current lines are paired as changed rather than dropped.
class TLineComparer {
public:
    TLineComparer() = delete;
    // Throws EOutOfMemory when the working memory cannot be had.
    static TLineDiffList Compare(const TStrings& aStrings1, const TStrings& aStrings2);
};

} // namespace zw
