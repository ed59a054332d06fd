#include "Aligner.h"

#include "ui/Exception.h"

#include <algorithm>
#include <limits>
#include <new>

namespace zw {

EditScript AlignSequences(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b)
{
    const size_t m = a.size();
    const size_t n = b.size();
    const size_t cols = n + 1;
    if (m + 1 > std::numeric_limits<size_t>::max() / sizeof(std::int32_t) / cols)
        throw EOutOfMemory();

    // T[i][j]: length of a longest common subsequence of a[0..i) and b[0..j).
    std::vector<std::int32_t> T;
    try {
        T.assign((m + 1) * cols, 0);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    auto at = [&](size_t i, size_t j) -> std::int32_t& { return T[i * cols + j]; };
    for (size_t i = 1; i <= m; ++i)
        for (size_t j = 1; j <= n; ++j)
            at(i, j) = a[i - 1] == b[j - 1] ? at(i - 1, j - 1) + 1 : std::max(at(i, j - 1), at(i - 1, j));

    EditScript ops;
    ops.reserve(std::max(m, n));
    size_t i = m, j = n;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && (a[i - 1] == b[j - 1] || at(i, j - 1) == at(i - 1, j))) {
            ops.push_back(a[i - 1] == b[j - 1] ? EditOp::Equal : EditOp::Changed);
            --i;
            --j;
        } else if (j > 0 && (i == 0 || at(i, j - 1) > at(i - 1, j))) {
            ops.push_back(EditOp::Added);
            --j;
        } else {
            ops.push_back(EditOp::Removed);
            --i;
        }
    }
    std::reverse(ops.begin(), ops.end());
    return ops;
}

} // namespace zw
