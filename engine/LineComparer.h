#pragma once

#include "Aligner.h"
#include "Diff.h"
#include "base/LineStore.h"
#include "base/Strings.h"

namespace zw {

// Aligns the lines of two lists: exact equality only, and on a tie the two
// current lines are paired as changed rather than dropped.
class TLineComparer {
public:
    TLineComparer() = delete;
    // Throws EOutOfMemory when the working memory cannot be had.
    static TLineDiffList Compare(const TStrings& aStrings1, const TStrings& aStrings2);
};

// The same with the aligner's method chosen by the caller (benchmarks, tests).
TLineDiffList CompareLines(const TStrings& first, const TStrings& second, const AlignOptions& options,
                           AlignReport* report = nullptr);

// The steps alone for lines held in line stores: the records' text is in
// the stores already, so nothing is copied (EOutOfMemory as above). Gives
// exactly the steps behind TLineComparer::Compare's records.
EditScript AlignLines(const TLineStore& first, const TLineStore& second, const AlignOptions& options = {},
                      AlignReport* report = nullptr);

} // namespace zw
