#pragma once
// The aligner both comparers share. It works on sequences of integers
// (interned line ids, or UTF-16 code units) and returns the steps of the
// table walk: the walk from (m, n) that pairs on equality or on a tie
// T[i][j-1] == T[i-1][j], else adds when T[i][j-1] > T[i-1][j], else removes.
// The steps come back in sequence order (first elements first).
// AlignOptions::Longest asks for the other walk: an element steps over on a
// tie instead, which keeps a longest common subsequence.
//
// The whole table is never built for large inputs: each method below knows
// exactly the table differences the walk asks about, so every method gives
// the same steps for every input.

#include <cstdint>
#include <span>
#include <vector>

namespace zw {

class TCancelToken;

enum class EditOp : std::uint8_t { Equal, Changed, Added, Removed };

using EditScript = std::vector<EditOp>;

enum class AlignMethod : std::uint8_t {
    Auto,      // chosen per input by a cost model
    Table,     // the whole length table; only for small inputs
    Levels,    // furthest-reaching distance levels: fast when the inputs are similar
    Banded,    // bit-parallel rows over a band of diagonals, widened until exact
    FullWidth, // bit-parallel rows over every column: the bound for dissimilar inputs
};

struct AlignOptions {
    AlignMethod Method = AlignMethod::Auto;
    // The common suffix is paired directly and the common prefix is taken
    // from its closed form instead of the table.
    bool TrimEnds = true;
    // Elements that occur nowhere in the other sequence's middle part leave
    // the table: their rows and columns only repeat their neighbours'.
    bool DropUnmatched = true;
    // Spacing of the kept levels or rows that the walk recomputes from;
    // 0 picks about the square root of the work.
    std::int64_t Interval = 0;
    // Looked at between pieces of work: a set token ends the call with
    // ECancelled.
    const TCancelToken* Cancel = nullptr;
    // On a tie step over the second sequence's element instead of pairing
    // the two: the walk then stays on a longest common subsequence (the
    // documented walk can give up a match) and never pairs as changed.
    bool Longest = false;
};

// What a call did, for benchmarks and tests.
struct AlignReport {
    AlignMethod Method = AlignMethod::Auto;  // the method that produced the result
    std::int64_t CoreFirst = 0;              // table rows after trimming and dropping
    std::int64_t CoreSecond = 0;             // table columns after trimming and dropping
    std::int64_t Distance = 0;               // rows + columns - 2 * LCS of that table
    int BandPasses = 0;                      // forward passes of the banded method
};

// Throws EOutOfMemory when the working memory cannot be had.
EditScript AlignSequences(std::span<const std::uint32_t> first, std::span<const std::uint32_t> second,
                          const AlignOptions& options = {}, AlignReport* report = nullptr);

} // namespace zw
