#pragma once
// The comparison as literally defined: the whole length table, then the walk
// back from (m, n). Kept here as the yardstick for the engine.

#include "engine/Aligner.h"
#include "engine/Diff.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zw::test {

TLineDiffList ReferenceLineCompare(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b);
TCharDiffList ReferenceCharCompare(const std::u16string& a, const std::u16string& b);
// longest: the walk of AlignOptions::Longest.
EditScript ReferenceAlign(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                          bool longest = false);

} // namespace zw::test
