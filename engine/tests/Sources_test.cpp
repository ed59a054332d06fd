// The table sources asked directly: along staircase paths that run far to
// the left inside each block of recomputed rows, every difference a source
// gives must be the full table's.

#include "engine/AlignOracles.h"

#include <gtest/gtest.h>

#include <random>

namespace zw::align {
namespace {

using Seq = std::vector<std::uint32_t>;

struct Case {
    Seq A, B;
};

Case RandomCase(std::mt19937& rng, Index m, Index n, std::uint32_t letters)
{
    Case c{Seq(static_cast<size_t>(m)), Seq(static_cast<size_t>(n))};
    for (auto& v : c.A) v = rng() % letters;
    for (auto& v : c.B) v = rng() % letters;
    return c;
}

// Walks from (m, n) to row 1, moving left by up to `maxRun` columns per row,
// and checks both differences at every cell on the way. With walkCells, only
// at cells whose distance x + y - 2T is at most the end's, as on the walk.
template <class Source>
::testing::AssertionResult Staircase(const Case& c, Source& source, std::mt19937& rng, Index maxRun,
                                     bool walkCells = false)
{
    Index checked = 0;
    const Index m = static_cast<Index>(c.A.size()), n = static_cast<Index>(c.B.size());
    TableSource table(c.A.data(), m, c.B.data(), n);
    // T itself, for the sources that are told the value of the cell.
    std::vector<std::vector<Index>> T(static_cast<size_t>(m + 1), std::vector<Index>(static_cast<size_t>(n + 1), 0));
    for (Index x = 1; x <= m; ++x)
        for (Index y = 1; y <= n; ++y)
            T[x][y] = c.A[x - 1] == c.B[y - 1] ? T[x - 1][y - 1] + 1 : std::max(T[x][y - 1], T[x - 1][y]);
    if (source.Lcs() != T[m][n])
        return ::testing::AssertionFailure() << "LCS " << source.Lcs() << " instead of " << T[m][n];
    Index y = n;
    for (Index x = m; x >= 1 && y >= 1; --x) {
        const Index stop = std::max<Index>(1, y - static_cast<Index>(rng() % (maxRun + 1)));
        for (; y >= stop; --y) {
            const Index t = T[x][y];
            if (walkCells && x + y - 2 * t > m + n - 2 * T[m][n])
                continue;
            if (source.Dh(x, y, t) != table.Dh(x, y, t) || source.Dv(x, y, t) != table.Dv(x, y, t))
                return ::testing::AssertionFailure() << "cell (" << x << ", " << y << ")";
            ++checked;
        }
        y = stop;
    }
    if (checked < m / 2)
        return ::testing::AssertionFailure() << "only " << checked << " cells on the way";
    return ::testing::AssertionSuccess();
}

TEST(TableSources, BitRowsAreExactAlongEveryStaircase)
{
    std::mt19937 rng(23);
    for (auto kernel : {RowKernel::Scalar, RowKernel::Avx2, RowKernel::Avx512}) {
        if (!UseRowKernel(kernel))
            continue;
        for (int round = 0; round < 6; ++round) {
            const Case c = RandomCase(rng, 300 + rng() % 700, 900 + rng() % 1500, 2 + round % 3);
            BitRowSource source(c.A.data(), static_cast<Index>(c.A.size()), c.B.data(),
                                static_cast<Index>(c.B.size()), 4);
            const Index m = static_cast<Index>(c.A.size()), n = static_cast<Index>(c.B.size());
            source.Run(-n, m, round % 2 ? 0 : 64);
            EXPECT_TRUE(Staircase(c, source, rng, 40 + round * 30))
                << "kernel " << static_cast<int>(kernel) << " round " << round;
        }
    }
    UseRowKernel(BestRowKernel());
}

TEST(TableSources, LevelsAreExactAlongEveryStaircase)
{
    std::mt19937 rng(29);
    for (int round = 0; round < 6; ++round) {
        const Case c = RandomCase(rng, 100 + rng() % 300, 100 + rng() % 300, 2 + round % 3);
        const Index m = static_cast<Index>(c.A.size()), n = static_cast<Index>(c.B.size());
        LevelSource source(c.A.data(), m, c.B.data(), n);
        ASSERT_TRUE(source.Build(m + n, 1 + round * 3));
        EXPECT_TRUE(Staircase(c, source, rng, 2, true)) << "round " << round;
    }
}

} // namespace
} // namespace zw::align
