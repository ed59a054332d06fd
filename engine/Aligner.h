#pragma once
// The aligner both comparers share. It works on sequences of integers
// (interned line ids, or UTF-16 code units) and returns the steps of the
// table walk: the walk from (m, n) that pairs on equality or on a tie
// T[i][j-1] == T[i-1][j], else adds when T[i][j-1] > T[i-1][j], else removes.
// The steps come back in sequence order (first elements first).

#include <cstdint>
#include <span>
#include <vector>

namespace zw {

enum class EditOp : std::uint8_t { Equal, Changed, Added, Removed };

using EditScript = std::vector<EditOp>;

// Throws EOutOfMemory when the working memory cannot be had.
EditScript AlignSequences(std::span<const std::uint32_t> first, std::span<const std::uint32_t> second);

} // namespace zw
