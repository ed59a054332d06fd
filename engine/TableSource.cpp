/*
 * Fills a table of longest common subsequence lengths, row by row: cell (i, j) covers the first i
 * values of a and the first j of b.
 */
#include "AlignOracles.h"

#include "base/Exception.h"

#include <algorithm>
#include <limits>

namespace zw::align {

TableSource::TableSource(const std::uint32_t* a, Index m, const std::uint32_t* b, Index n, const TCancelToken* cancel)
    : FRows(m + 1), FCols(n + 1)
{
    // Dividing first means FRows * FCols is multiplied only once it is known to fit Index.
    if (FRows > std::numeric_limits<Index>::max() / FCols ||
        static_cast<std::uint64_t>(FRows * FCols) > std::numeric_limits<size_t>::max() / sizeof(std::int32_t))
        throw EOutOfMemory();
    // The zeros stand for row 0 and column 0, the empty prefixes.
    FTable.assign(static_cast<size_t>(FRows * FCols), 0);
    for (Index i = 1; i <= m; ++i) {
        CheckCancel(cancel);
        std::int32_t* row = &FTable[static_cast<size_t>(i * FCols)];
        const std::int32_t* up = row - FCols;
        const std::uint32_t ai = a[i - 1];
        for (Index j = 1; j <= n; ++j)
            row[j] = ai == b[j - 1] ? up[j - 1] + 1 : std::max(row[j - 1], up[j]);
    }
}

} // namespace zw::align
