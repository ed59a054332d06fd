#pragma once
// The comparison as literally defined: the whole length table, then the walk
// back from (m, n). Kept here as the yardstick for the engine.

#include "engine/Diff.h"

#include <string>
#include <vector>

namespace zw::test {

TLineDiffList ReferenceLineCompare(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b);
TCharDiffList ReferenceCharCompare(const std::u16string& a, const std::u16string& b);

} // namespace zw::test
