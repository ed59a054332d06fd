#pragma once

#include "Aligner.h"
#include "Diff.h"
#include "MatchOptions.h"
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

// The rows of a comparison under match options: one step per row. Lines pair
// as equal when they match under the options (their texts may differ). With
// blank lines ignored, blank lines are set aside before the alignment and put
// back in their places afterwards: blank lines facing each other pair as
// equal, the rest stand alone as added or removed rows marked in Blank.
struct TLineAlignment {
    EditScript Steps;
    // Empty when no blank line stands alone; else one flag per step, set
    // where the step is a blank line that takes no part in matching.
    std::vector<bool> Blank;

    bool BlankAt(size_t step) const { return step < Blank.size() && Blank[step]; }
};

// With exact options the steps are AlignLines(first, second, options)'s.
// Throws EOutOfMemory, or ECancelled when options.Cancel is set.
TLineAlignment AlignLines(const TLineStore& first, const TLineStore& second, const TMatchOptions& match,
                          const AlignOptions& options = {}, AlignReport* report = nullptr);
// The same over the lines' ids under match's key, made already
// (InternLines(first, second, match), or through the ids of a finer key).
struct LineIds;
TLineAlignment AlignLines(const TLineStore& first, const TLineStore& second, LineIds ids, const TMatchOptions& match,
                          const AlignOptions& options = {}, AlignReport* report = nullptr);

} // namespace zw
