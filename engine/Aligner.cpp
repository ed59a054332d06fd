#include "Aligner.h"

#include "AlignOracles.h"
#include "base/Cancel.h"
#include "base/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <unordered_map>

namespace zw {

using align::Index;

namespace {

// The part of the inputs between the common prefix and the common suffix,
// over dense symbols, and the rows and columns of its table: the elements
// that occur in the other part (or all of them when nothing is dropped).
struct Core {
    Index Prefix = 0, Suffix = 0;
    std::vector<std::uint32_t> A, B;            // the middle parts, dense symbols
    std::vector<std::uint8_t> KeptA, KeptB;     // 1: element is a row / column
    std::vector<std::uint32_t> RowsA, ColsB;    // the kept elements in order
    std::uint32_t Symbols = 0;
};

Core MakeCore(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, const AlignOptions& options)
{
    Core core;
    const Index m = static_cast<Index>(a.size()), n = static_cast<Index>(b.size());
    if (options.TrimEnds) {
        while (core.Suffix < m && core.Suffix < n && a[m - 1 - core.Suffix] == b[n - 1 - core.Suffix])
            ++core.Suffix;
        while (core.Prefix < m - core.Suffix && core.Prefix < n - core.Suffix &&
               a[core.Prefix] == b[core.Prefix])
            ++core.Prefix;
    }
    const auto midA = a.subspan(core.Prefix, m - core.Suffix - core.Prefix);
    const auto midB = b.subspan(core.Prefix, n - core.Suffix - core.Prefix);
    CheckCancel(options.Cancel);

    // Dense symbols: line ids and code units are small, so a direct map
    // usually does; anything else goes through a hash map.
    std::uint32_t maxValue = 0;
    for (std::uint32_t v : midA) maxValue = std::max(maxValue, v);
    for (std::uint32_t v : midB) maxValue = std::max(maxValue, v);
    core.A.resize(midA.size());
    core.B.resize(midB.size());
    const Index total = static_cast<Index>(midA.size() + midB.size());
    if (static_cast<Index>(maxValue) <= 4 * total + 65536) {
        std::vector<std::uint32_t> dense(static_cast<size_t>(maxValue) + 1, ~0u);
        auto map = [&](std::span<const std::uint32_t> in, std::vector<std::uint32_t>& out) {
            for (size_t i = 0; i < in.size(); ++i) {
                std::uint32_t& d = dense[in[i]];
                if (d == ~0u)
                    d = core.Symbols++;
                out[i] = d;
            }
        };
        map(midA, core.A);
        map(midB, core.B);
    } else {
        std::unordered_map<std::uint32_t, std::uint32_t> dense;
        dense.reserve(static_cast<size_t>(total));
        auto map = [&](std::span<const std::uint32_t> in, std::vector<std::uint32_t>& out) {
            for (size_t i = 0; i < in.size(); ++i)
                out[i] = dense.try_emplace(in[i], core.Symbols).first->second, core.Symbols = static_cast<std::uint32_t>(dense.size());
        };
        map(midA, core.A);
        map(midB, core.B);
    }

    CheckCancel(options.Cancel);
    core.KeptA.assign(core.A.size(), 1);
    core.KeptB.assign(core.B.size(), 1);
    if (options.DropUnmatched) {
        std::vector<std::uint8_t> inA(core.Symbols, 0), inB(core.Symbols, 0);
        for (std::uint32_t s : core.A) inA[s] = 1;
        for (std::uint32_t s : core.B) inB[s] = 1;
        for (size_t i = 0; i < core.A.size(); ++i) core.KeptA[i] = inB[core.A[i]];
        for (size_t j = 0; j < core.B.size(); ++j) core.KeptB[j] = inA[core.B[j]];
    }
    CheckCancel(options.Cancel);
    for (size_t i = 0; i < core.A.size(); ++i)
        if (core.KeptA[i]) core.RowsA.push_back(core.A[i]);
    for (size_t j = 0; j < core.B.size(); ++j)
        if (core.KeptB[j]) core.ColsB.push_back(core.B[j]);
    return core;
}

// The walk from the end of the middle part back to the prefix. Between the
// prefix and the suffix T = Prefix + T' with T' the table of the middle part;
// a dropped row repeats the row above it and a dropped column the column
// left of it, so T' is the table of the kept elements read at the kept
// counts x and y. Records come in walk order (last first).
template <class Source>
std::pair<Index, Index> WalkCore(const Core& core, Source& source, EditScript& reversed, const AlignOptions& options)
{
    const TCancelToken* cancel = options.Cancel;
    Index i = static_cast<Index>(core.A.size()), j = static_cast<Index>(core.B.size());
    Index x = static_cast<Index>(core.RowsA.size()), y = static_cast<Index>(core.ColsB.size());
    Index t = source.Lcs();  // T'[x][y]
    while (i > 0 && j > 0) {
        if ((i & 0xFFFF) == 0)
            CheckCancel(cancel);
        if (core.A[i - 1] == core.B[j - 1]) {
            reversed.push_back(EditOp::Equal);
            --i, --j, --x, --y, --t;
            continue;
        }
        const bool row = core.KeptA[i - 1] != 0, col = core.KeptB[j - 1] != 0;
        // T[i][j-1] - T[i-1][j] read from T': the two cells differ from
        // (x, y) only where a kept element is stepped over.
        int diff;
        if (row && col)
            diff = source.Dv(x, y, t) - source.Dh(x, y, t);
        else if (col)
            diff = x == 0 ? 0 : -source.Dh(x, y, t);
        else if (row)
            diff = y == 0 ? 0 : source.Dv(x, y, t);
        else
            diff = 0;
        if (options.Longest) {
            // Off the diagonal T is the larger neighbour's, so t stays.
            if (diff >= 0)
                reversed.push_back(EditOp::Added), y -= col, --j;
            else
                reversed.push_back(EditOp::Removed), x -= row, --i;
        } else if (diff == 0) {
            reversed.push_back(EditOp::Changed);
            // On a tie T'[x][y-1] == T'[x-1][y] == t; only the diagonal
            // step can lose one more.
            if (row && col && y > 1)
                t -= source.Dv(x, y - 1, t);
            x -= row, y -= col, --i, --j;
        } else if (diff > 0) {
            reversed.push_back(EditOp::Added);
            y -= col, --j;
        } else {
            reversed.push_back(EditOp::Removed);
            x -= row, --i;
        }
    }
    return {i, j};
}

// The walk where one index is inside the common prefix: T[i][j] = min(i, j).
void WalkPrefix(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, Index i, Index j,
                EditScript& reversed)
{
    while (i > 0 || j > 0) {
        const Index left = std::min(i, j - 1), up = std::min(i - 1, j);
        if (i > 0 && j > 0 && (a[i - 1] == b[j - 1] || left == up)) {
            reversed.push_back(a[i - 1] == b[j - 1] ? EditOp::Equal : EditOp::Changed);
            --i, --j;
        } else if (j > 0 && (i == 0 || left > up)) {
            reversed.push_back(EditOp::Added);
            --j;
        } else {
            reversed.push_back(EditOp::Removed);
            --i;
        }
    }
}

// A lower bound of the distance read from the counts alone: every copy of
// a symbol that one side has more of than the other is added or removed.
// It is never below |m - n|.
Index CountBound(const Core& core)
{
    std::vector<std::int32_t> balance(core.Symbols, 0);
    for (std::uint32_t s : core.RowsA) ++balance[s];
    for (std::uint32_t s : core.ColsB) --balance[s];
    Index bound = 0;
    for (std::int32_t c : balance) bound += c < 0 ? -c : c;
    return bound;
}

Index SquareRootInterval(Index work)
{
    return std::max<Index>(1, static_cast<Index>(std::sqrt(static_cast<double>(work) / 2.0)));
}

// The diagonals that hold every cell the walk reads when D(m, n) <= d: they
// lie within |k| + |k - kEnd| <= d, and an optimal path to any of them or to
// a neighbour stays within two of that range.
std::pair<Index, Index> BandFor(Index d, Index m, Index n)
{
    const Index kEnd = m - n;
    const Index spare = std::max<Index>(0, (d - (kEnd < 0 ? -kEnd : kEnd)) / 2);
    return {std::max(-n, std::min<Index>(0, kEnd) - spare - 2), std::min(m, std::max<Index>(0, kEnd) + spare + 2)};
}

// Costs measured on this kind of machine (forward pass and the walk's
// recomputation together): the levels about 4.5 ns * D^2, a band about
// 80 ns per row plus 0.5 ns per 64 columns of it.
constexpr double kLevelNs = 4.5;
constexpr double kRowNs = 80.0;
constexpr double kWordNs = 0.5;

// The distance up to which the levels are expected to beat a band of the
// same width: where kLevelNs * D^2 = m * (kRowNs + kWordNs * D / 64). Beyond
// it the levels give up and the band takes over.
Index LevelBudget(Index m, Index n)
{
    const double rows = static_cast<double>(m);
    const double b = rows * kWordNs / 64.0, c = rows * kRowNs;
    const double d = (b + std::sqrt(b * b + 4.0 * kLevelNs * c)) / (2.0 * kLevelNs);
    return static_cast<Index>(std::min(std::max(d, 64.0), static_cast<double>(m + n)));
}

// Rows between kept rows: the walk recomputes a block only over the columns
// it crosses, about a diagonal's worth, so kept rows (m / r of `words`) and
// a block (r rows of r / 64 words, twice) weigh the same at r^3 = 16 m words.
// The walk's recomputation is the slower of the two (a word at a time,
// where the forward pass takes eight), so the kept rows may take more: up
// to four bytes a row, which puts them every 2 * words rows.
Index RowInterval(Index m, Index words)
{
    const Index w = std::max<Index>(words, 1);
    const double balanced = std::cbrt(16.0 * static_cast<double>(m) * static_cast<double>(w));
    const Index r = std::min(static_cast<Index>(balanced), std::max<Index>(64, 2 * w));
    return std::clamp<Index>(r, 1, std::max<Index>(m, 1));
}

std::pair<Index, Index> RunBanded(const Core& core, align::BitRowSource& source, Index firstGuess, bool fullWidth,
                                  const AlignOptions& options, AlignReport& report, EditScript& reversed)
{
    const Index m = static_cast<Index>(core.RowsA.size()), n = static_cast<Index>(core.ColsB.size());
    Index guess = std::max<Index>(firstGuess, 0);
    for (;;) {
        auto [lo, hi] = fullWidth ? std::pair<Index, Index>{-n, m} : BandFor(guess, m, n);
        // A band over most of the columns costs about what all of them do,
        // and all of them need no second pass.
        if (5 * (hi - lo) >= 3 * (m + n))
            lo = -n, hi = m;
        const Index interval = options.Interval;
        const Index rowsInterval = interval > 0 ? interval : RowInterval(m, std::min((hi - lo) / 64 + 2, n / 64 + 1));
        const Index distance = source.Run(lo, hi, rowsInterval);
        ++report.BandPasses;
        report.Distance = distance;
        if (lo <= -n && hi >= m)
            break;  // every column: nothing outside to be wrong about
        // The band's distance bounds D(m, n) from above; when that bound's
        // band fits inside this one, every cell the walk reads is exact.
        const auto [needLo, needHi] = BandFor(distance, m, n);
        if (needLo >= lo && needHi <= hi)
            break;
        guess = distance <= 2 * guess ? distance : 2 * guess + 8;
    }
    return WalkCore(core, source, reversed, options);
}

EditScript Align(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, const AlignOptions& options,
                 AlignReport& report)
{
    if (a.size() >= static_cast<size_t>(std::numeric_limits<std::int32_t>::max() / 2) ||
        b.size() >= static_cast<size_t>(std::numeric_limits<std::int32_t>::max() / 2))
        throw EOutOfMemory();

    CheckCancel(options.Cancel);
    const Core core = MakeCore(a, b, options);
    CheckCancel(options.Cancel);
    const Index m = static_cast<Index>(core.RowsA.size()), n = static_cast<Index>(core.ColsB.size());
    report.CoreFirst = m;
    report.CoreSecond = n;

    EditScript reversed;
    reversed.reserve(a.size() + b.size());
    reversed.insert(reversed.end(), static_cast<size_t>(core.Suffix), EditOp::Equal);

    const std::uint32_t* rows = core.RowsA.data();
    const std::uint32_t* cols = core.ColsB.data();
    AlignMethod method = options.Method;
    if (method == AlignMethod::Auto) {
        if (m == 0 || n == 0 || (m + 1) * (n + 1) <= 4096)
            method = AlignMethod::Table;
        else
            method = AlignMethod::Levels;
    }

    bool done = false;
    Index estimate = 0;
    std::pair<Index, Index> rest;  // where the walk leaves the middle part
    if (method == AlignMethod::Table) {
        align::TableSource source(rows, m, cols, n, options.Cancel);
        report.Distance = m + n - 2 * source.Lcs();
        rest = WalkCore(core, source, reversed, options);
        done = true;
    } else if (method == AlignMethod::Levels) {
        const bool forced = options.Method == AlignMethod::Levels;
        const Index budget = forced ? m + n : LevelBudget(m, n);
        align::LevelSource source(rows, m, cols, n, options.Cancel);
        const Index interval = options.Interval > 0 ? options.Interval : SquareRootInterval(budget);
        const Index bound = forced ? 0 : CountBound(core);
        if (!forced && 2 * bound > budget) {
            // An edit that replaces lines usually costs two to three times
            // what the counts alone show: the levels would give up, so they
            // are not tried, and the band starts wide enough for one pass.
            method = AlignMethod::Banded;
            report.Distance = bound;
            estimate = bound * 5 / 2;
        } else if (source.Build(budget, interval)) {
            report.Distance = source.Distance();
            rest = WalkCore(core, source, reversed, options);
            done = true;
        } else if (forced) {
            throw std::logic_error("distance levels ended before the distance was reached");
        } else {
            method = AlignMethod::Banded;
            // The levels reached x + y = Reach with `budget` edits; at that
            // rate the whole way takes about budget * (m + n) / Reach.
            report.Distance = budget + 1;
            const double rate = static_cast<double>(m + n) / static_cast<double>(std::max<Index>(source.Reach(), 1));
            estimate = static_cast<Index>(std::min(static_cast<double>(m + n), static_cast<double>(budget) * rate));
        }
    }
    if (!done) {
        align::BitRowSource source(rows, m, cols, n, core.Symbols, options.Cancel);
        const Index firstGuess =
            options.Method == AlignMethod::Auto ? std::max(2 * report.Distance, estimate + estimate / 8) : 0;
        rest = RunBanded(core, source, firstGuess, method == AlignMethod::FullWidth, options, report, reversed);
    }
    report.Method = method;

    WalkPrefix(a, b, core.Prefix + rest.first, core.Prefix + rest.second, reversed);
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

} // namespace

EditScript AlignSequences(std::span<const std::uint32_t> first, std::span<const std::uint32_t> second,
                          const AlignOptions& options, AlignReport* report)
{
    AlignReport local;
    try {
        return Align(first, second, options, report ? *report : local);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    } catch (const std::length_error&) {
        throw EOutOfMemory();
    }
}

} // namespace zw
