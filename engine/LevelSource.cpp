#include "AlignOracles.h"

#include <algorithm>
#include <stdexcept>

namespace zw::align {

LevelSource::LevelSource(const std::uint32_t* a, Index m, const std::uint32_t* b, Index n,
                         const TCancelToken* cancel)
    : FA(a), FB(b), FM(m), FN(n), FCancel(cancel)
{
}

// Diagonal k = x - y exists for -n <= k <= m; level d holds those of d's parity.
Index LevelSource::KMin(Index d) const
{
    Index k = std::max(-d, -FN);
    return ((k + d) & 1) ? k + 1 : k;
}

Index LevelSource::KMax(Index d) const
{
    Index k = std::min(d, FM);
    return ((k + d) & 1) ? k - 1 : k;
}

Index LevelSource::Count(Index d) const
{
    const Index lo = KMin(d), hi = KMax(d);
    return hi >= lo ? (hi - lo) / 2 + 1 : 0;
}

// V_d[k] is the last row of diagonal k whose cell has D <= d, or -1. That
// cell is reached along a run of equal pairs from a step off a cell with
// D <= d - 1 on a neighbouring diagonal, or, on diagonal 0, from (0, 0).
void LevelSource::Compute(const LevelView& prev, Index d, std::int32_t* out) const
{
    const Index kmin = KMin(d), kmax = KMax(d);
    for (Index k = kmin; k <= kmax; k += 2) {
        Index x = -1;
        if (k + 1 <= prev.KMax) {
            // A step down from diagonal k + 1 keeps the row; the column must stay inside.
            const Index from = prev.V[(k + 1 - prev.KMin) / 2];
            if (from >= 0)
                x = std::min(from, FN + k);
        }
        if (k - 1 >= prev.KMin) {
            // A step right from diagonal k - 1 adds a row.
            const Index from = prev.V[(k - 1 - prev.KMin) / 2];
            if (from >= 0) {
                const Index src = std::min(from, FM - 1);
                if (src >= std::max<Index>(0, k - 1))
                    x = std::max(x, src + 1);
            }
        }
        if (k == 0)
            x = std::max<Index>(x, 0);
        if (x >= 0) {
            Index y = x - k;
            while (x < FM && y < FN && FA[x] == FB[y])
                ++x, ++y;
        }
        out[(k - kmin) / 2] = static_cast<std::int32_t>(x);
    }
}

bool LevelSource::Build(Index maxLevel, Index interval)
{
    FInterval = std::max<Index>(1, interval);
    FKept.clear();
    FBlock.clear();
    FBlockIndex = -1;
    FDistance = -1;

    const Index kEnd = FM - FN;
    std::vector<std::int32_t> prev, cur;
    Index prevMin = 0, prevMax = -1;
    for (Index d = 0; d <= maxLevel; ++d) {
        CheckCancel(FCancel);
        cur.resize(static_cast<size_t>(Count(d)));
        Compute({prev.data(), prevMin, prevMax}, d, cur.data());
        if (d % FInterval == 0)
            FKept.push_back(cur);
        prevMin = KMin(d);
        prevMax = KMax(d);
        if (kEnd >= prevMin && kEnd <= prevMax && ((kEnd - prevMin) & 1) == 0 &&
            cur[static_cast<size_t>((kEnd - prevMin) / 2)] >= FM) {
            FDistance = d;
            return true;
        }
        prev.swap(cur);
    }
    FReach = 0;
    for (size_t i = 0; i < prev.size(); ++i)
        if (prev[i] >= 0)
            FReach = std::max(FReach, 2 * prev[i] - (prevMin + 2 * static_cast<Index>(i)));
    FKept.clear();
    return false;
}

LevelSource::LevelView LevelSource::Level(Index d)
{
    const Index q = d / FInterval;
    if (d % FInterval == 0)
        return {FKept[static_cast<size_t>(q)].data(), KMin(d), KMax(d)};
    if (q != FBlockIndex) {
        const Index first = q * FInterval + 1;
        const Index last = std::min(q * FInterval + FInterval - 1, FDistance);
        FBlockStride = 0;
        for (Index l = first; l <= last; ++l)
            FBlockStride = std::max(FBlockStride, Count(l));
        FBlock.resize(static_cast<size_t>(FBlockStride * (last - first + 1)));
        FBlockIndex = q;
        LevelView prev{FKept[static_cast<size_t>(q)].data(), KMin(first - 1), KMax(first - 1)};
        for (Index l = first; l <= last; ++l) {
            CheckCancel(FCancel);
            std::int32_t* out = &FBlock[static_cast<size_t>((l - first) * FBlockStride)];
            Compute(prev, l, out);
            prev = {out, KMin(l), KMax(l)};
        }
    }
    return {&FBlock[static_cast<size_t>((d - q * FInterval - 1) * FBlockStride)], KMin(d), KMax(d)};
}

// D(x, y) <= d for a cell inside the grid.
bool LevelSource::AtMost(Index x, Index y, Index d)
{
    const Index k = x - y;
    if (((d - k) & 1) != 0)
        --d;  // D has the parity of k
    if (d < 0 || d < (k < 0 ? -k : k))
        return false;
    if (d >= FDistance)
        throw std::logic_error("distance level asked beyond the end's distance");
    const LevelView level = Level(d);
    return level.V[(k - level.KMin) / 2] >= x;
}

} // namespace zw::align
