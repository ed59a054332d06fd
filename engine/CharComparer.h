#pragma once

#include "Aligner.h"
#include "Diff.h"

#include <string_view>

namespace zw {

// Aligns the UTF-16 code units of two strings with the same walk as the line
// comparer: exact code units, ties paired as changed.
class TCharComparer {
public:
    TCharComparer() = delete;
    // Throws EOutOfMemory when the working memory cannot be had.
    static TCharDiffList Compare(std::u16string_view aString1, std::u16string_view aString2);
};

// The same with the aligner's method chosen by the caller (benchmarks, tests).
TCharDiffList CompareChars(std::u16string_view first, std::u16string_view second, const AlignOptions& options,
                           AlignReport* report = nullptr);

} // namespace zw
