#pragma once
// The rows of two short lists of lines compared under options, for tests.

#include "compare/Comparison.h"

#include <string>
#include <vector>

namespace zw::test {

inline TComparisonRows Rows(const std::vector<std::u16string>& left, const std::vector<std::u16string>& right,
                            const TMatchOptions& options = {})
{
    TLineStore l, r;
    for (const auto& s : left)
        l.Add(s);
    for (const auto& s : right)
        r.Add(s);
    return CompareLines(std::move(l), std::move(r), options);
}

} // namespace zw::test
