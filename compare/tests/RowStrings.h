#pragma once
// Every display row of a comparison made as a string, from the line
// comparer's records: for tests, fuzz targets and benchmarks that check the
// rows made on demand against them.

#include "compare/ComparisonModel.h"
#include "compare/Measure.h"
#include "engine/Diff.h"

#include <string>
#include <vector>

namespace zw {

// The rows of a comparison held as display strings, every one of them: for
// tests and benchmarks that check the rows made on demand against them.
struct TRowStrings : TComparisonCounts {
    std::vector<std::u16string> LeftRows;
    std::vector<std::u16string> RightRows;
    int LMaxWidth = 0; // widest left entry, status character included
    int RMaxWidth = 0;
};

enum class TRowLists { Both, LeftOnly };

// One left and one right row per record, in record order. LeftOnly leaves
// RightRows empty (the export reads the left rows alone); everything else is
// the same.
TRowStrings BuildComparison(const TLineDiffList& diffs, const TMeasure& measureLeft, const TMeasure& measureRight,
                            TRowLists lists = TRowLists::Both);

} // namespace zw
