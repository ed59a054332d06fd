#pragma once
// Sources of the length table T of two sequences A (m rows) and B (n columns)
// over dense symbols. The walk asks each source only for differences next to
// the cell it stands on:
//   Dh(x, y, t) = T[x][y] - T[x][y-1]   (1 <= x <= m, 1 <= y <= n)
//   Dv(x, y, t) = T[x][y] - T[x-1][y]   (1 <= x <= m, 1 <= y <= n)
// where t = T[x][y], which the walk tracks, and Lcs() = T[m][n].
// Internal to the engine.

#include "base/Cancel.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace zw::align {

using Index = std::int64_t;
using Word = std::uint64_t;

// Every source looks at its cancel token (which may be null) between rows or
// levels of its forward pass and between recomputed blocks, and throws
// ECancelled once it is set.

// The whole table, as literally defined.
class TableSource {
public:
    TableSource(const std::uint32_t* a, Index m, const std::uint32_t* b, Index n, const TCancelToken* cancel = nullptr);

    Index Lcs() const { return At(FRows - 1, FCols - 1); }
    int Dh(Index x, Index y, Index) const { return At(x, y) - At(x, y - 1); }
    int Dv(Index x, Index y, Index) const { return At(x, y) - At(x - 1, y); }

private:
    std::int32_t At(Index x, Index y) const { return FTable[static_cast<size_t>(x * FCols + y)]; }
    Index FRows, FCols;
    std::vector<std::int32_t> FTable;
};

// Furthest-reaching distance levels. With D(x, y) = x + y - 2 T[x][y], the
// cells of one diagonal k = x - y with D <= d form a prefix of it, ending at
// row V_d[k]; D never decreases along a diagonal. The walk from (m, n) never
// sees D rise, so levels 0 .. D(m, n) answer all its questions. Only every
// Interval-th level is kept; the walk recomputes the others a block at a
// time as it descends through them.
class LevelSource {
public:
    LevelSource(const std::uint32_t* a, Index m, const std::uint32_t* b, Index n, const TCancelToken* cancel = nullptr);

    // The forward pass. False when D(m, n) exceeds maxLevel (nothing kept then).
    bool Build(Index maxLevel, Index interval);
    Index Distance() const { return FDistance; }
    // After a failed Build: the largest x + y that the last level reached,
    // a measure of how far maxLevel edits get.
    Index Reach() const { return FReach; }

    Index Lcs() const { return (FM + FN - FDistance) / 2; }
    int Dh(Index x, Index y, Index t) { return AtMost(x, y - 1, x + y - 2 * t - 1) ? 0 : 1; }
    int Dv(Index x, Index y, Index t) { return AtMost(x - 1, y, x + y - 2 * t - 1) ? 0 : 1; }

private:
    struct LevelView {
        const std::int32_t* V;
        Index KMin, KMax;  // diagonals of the level's parity inside the grid
    };
    Index KMin(Index d) const;
    Index KMax(Index d) const;
    Index Count(Index d) const;
    void Compute(const LevelView& prev, Index d, std::int32_t* out) const;
    LevelView Level(Index d);
    bool AtMost(Index x, Index y, Index d);

    const std::uint32_t* FA;
    const std::uint32_t* FB;
    Index FM, FN;
    const TCancelToken* FCancel;
    Index FDistance = -1;
    Index FReach = 0;
    Index FInterval = 1;
    std::vector<std::vector<std::int32_t>> FKept;  // levels 0, I, 2I, ...
    std::vector<std::int32_t> FBlock;              // levels qI+1 .. qI+I-1 of block q
    Index FBlockIndex = -1;
    Index FBlockStride = 0;
};

// The word loop of the bit-parallel rows' forward pass. The widest one the
// processor has is used; tests ask for each. False when it cannot run here.
enum class RowKernel { Scalar, Avx2, Avx512 };
bool UseRowKernel(RowKernel kernel);
RowKernel BestRowKernel();

// Bit-parallel rows: bit y-1 of row x is set when T[x][y] == T[x][y-1]. Row
// x follows from row x-1 by one multi-word addition whose carry into bit y
// is T[x][y] - T[x-1][y], so the walk needs one stored bit and one carry per
// question. A pass covers the diagonals kLo <= x - y <= kHi (every column
// when the band is wide enough): cells outside get lower bounds, which leave
// every cell with an optimal path inside the band exact.
//
// The walk gets its rows back by recomputation: every Interval-th row is
// kept whole, and of every row the carry into every ColumnStep-th word, so a
// block of rows is recomputed only over the columns the walk crosses in it.
class BitRowSource {
public:
    BitRowSource(const std::uint32_t* a, Index m, const std::uint32_t* b, Index n, std::uint32_t symbols,
                 const TCancelToken* cancel = nullptr);

    // One forward pass; returns the distance m + n - 2 T[m][n] of the band.
    Index Run(Index kLo, Index kHi, Index interval);

    Index Lcs() const { return FLcs; }
    int Dh(Index x, Index y, Index)
    {
        const RowView& r = RowFor(x, y);
        return static_cast<int>(~(r.V[(y - 1) / 64 - r.First] >> ((y - 1) & 63)) & 1);
    }
    int Dv(Index x, Index y, Index)
    {
        const RowView& r = RowFor(x, y);
        return static_cast<int>((r.Carry[(y - 1) / 64 - r.First] >> ((y - 1) & 63)) & 1);
    }

private:
    struct RowView {
        const Word* V;      // the row's words, indexed from its first computed word
        const Word* Carry;  // carry out of each bit: T[x][y] - T[x-1][y] at bit y-1
        Index First, Last;  // computed word range
    };
    struct Edges {
        Index Lo, Hi;        // words
        Word LoMask, HiMask; // match bits inside the band in words Lo and Hi
    };
    Edges RowEdges(Index x) const;
    const Word* MaskFor(Index x, Index lo, Index hi);
    void ClearMask(Index x, Index lo, Index hi);
    Word* ColumnCarries(Index x) { return &FColumnCarries[static_cast<size_t>((x - 1) * FColumnStride)]; }
    void LoadBlock(Index q, Index from, Index cut);
    const RowView& RowFor(Index x, Index y);

    const std::uint32_t* FA;
    const std::uint32_t* FB;
    Index FM, FN, FWords;
    const TCancelToken* FCancel;
    std::vector<Index> FOccStart;   // positions in B of each symbol: FOccPos[FOccStart[s] ..]
    std::vector<std::int32_t> FOccPos;
    std::vector<std::int32_t> FDenseMask;  // symbol -> index of its whole mask, or -1
    std::vector<Word> FDenseMasks;
    std::vector<Word> FSparse;      // scratch mask, all zero between rows
    // Per symbol, the first position at or right of the last row's words:
    // rows run down and bands right, so it only moves forward. Valid when
    // its stamp is the current one (a new pass or block starts afresh).
    std::vector<std::int32_t> FCursor;
    std::vector<std::uint32_t> FCursorStamp;
    std::uint32_t FStamp = 0;
    const std::int32_t* SparseBegin(std::uint32_t s, Index lo);
    void Prefetch(Index x) const;
    std::vector<Word> FRow;         // scratch row

    Index FKLo = 0, FKHi = 0, FInterval = 1, FLcs = 0;
    std::vector<std::vector<Word>> FKept;  // row qI for q >= 1, its words from RowEdges(qI).Lo
    int FColumnShift = 3;                  // the column step is 1 << FColumnShift words
    Index FColumnStep() const { return Index(1) << FColumnShift; }
    Index FColumnStride = 0;               // words of carry bits per row
    std::vector<Word> FColumnCarries;      // per row: bit c = carry into word (Lo / step + c) * step

    Index FBlock = -1, FBlockFirstRow = 1, FBlockLastRow = 0, FBlockFrom = 0, FBlockCut = -1;
    std::vector<RowView> FRows;
    std::vector<Word> FBlockWords;
};

} // namespace zw::align
