#include "AlignOracles.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zw::align {

namespace {

// Row x from row x-1 over words lo..hi: V' = (V + (V & M)) | (V & ~M), with
// the carry running from word to word. Match bits outside the band are
// masked off (edgeLo for word lo, edgeHi for word hi): left of the band a
// cell then keeps its value from the row above, right of it the row above's
// last value goes on, both lower bounds.
struct Edges {
    Index Lo, Hi;
    Word LoMask, HiMask;
};

// v + u + carry with the carry out: one add-with-carry on x86-64, so the
// chain from word to word costs a cycle.
inline Word AddWithCarry(Word v, Word u, Word& carry)
{
#if defined(__x86_64__)
    unsigned long long sum;
    carry = _addcarry_u64(static_cast<unsigned char>(carry), v, u, &sum);
    return sum;
#else
    Word sum;
    const Word c1 = __builtin_add_overflow(v, u, &sum);
    const Word c2 = __builtin_add_overflow(sum, carry, &sum);
    carry = c1 | c2;
    return sum;
#endif
}

// One word: v the row above, m the match bits; carry in and out.
inline Word Step(Word v, Word m, Word& carry)
{
    return AddWithCarry(v, v & m, carry) | (v & ~m);
}

inline void StepRow(Word* row, const Word* mask, const Edges& e)
{
    Word carry = 0;
    if (e.Lo == e.Hi) {
        row[e.Lo] = Step(row[e.Lo], mask[e.Lo] & e.LoMask & e.HiMask, carry);
        return;
    }
    row[e.Lo] = Step(row[e.Lo], mask[e.Lo] & e.LoMask, carry);
    for (Index w = e.Lo + 1; w < e.Hi; ++w)
        row[w] = Step(row[w], mask[w], carry);
    row[e.Hi] = Step(row[e.Hi], mask[e.Hi] & e.HiMask, carry);
}

// The same, also keeping each new word and the carry out of each bit:
// (v + u + carry in) ^ v ^ u holds the carry into each bit.
inline Word StepKeep(Word v, Word m, Word& carry, Word& keepCarry)
{
    const Word u = v & m;
    const Word sum = AddWithCarry(v, u, carry);
    keepCarry = ((sum ^ v ^ u) >> 1) | (carry << 63);
    return sum | (v & ~m);
}

inline void StepRowKeep(Word* row, const Word* mask, const Edges& e, Word* keepV, Word* keepCarry)
{
    Word carry = 0;
    for (Index w = e.Lo; w <= e.Hi; ++w) {
        Word m = mask[w];
        if (w == e.Lo)
            m &= e.LoMask;
        if (w == e.Hi)
            m &= e.HiMask;
        const Word out = StepKeep(row[w], m, carry, keepCarry[w - e.Lo]);
        row[w] = out;
        keepV[w - e.Lo] = out;
    }
}

} // namespace

BitRowSource::BitRowSource(const std::uint32_t* a, Index m, const std::uint32_t* b, Index n, std::uint32_t symbols)
    : FA(a), FB(b), FM(m), FN(n), FWords((n + 63) / 64)
{
    FOccStart.assign(static_cast<size_t>(symbols) + 1, 0);
    for (Index j = 0; j < n; ++j)
        ++FOccStart[b[j] + 1];
    for (std::uint32_t s = 0; s < symbols; ++s)
        FOccStart[s + 1] += FOccStart[s];
    FOccPos.resize(static_cast<size_t>(n));
    {
        std::vector<Index> fill(FOccStart.begin(), FOccStart.end() - 1);
        for (Index j = 0; j < n; ++j)
            FOccPos[static_cast<size_t>(fill[b[j]]++)] = static_cast<std::int32_t>(j);
    }
    // Symbols with at least one position per word on average get a whole
    // mask: at most 64 of them, so at most 8 bytes per column.
    FDenseMask.assign(symbols, -1);
    std::int32_t dense = 0;
    for (std::uint32_t s = 0; s < symbols; ++s)
        if (FWords > 0 && FOccStart[s + 1] - FOccStart[s] >= FWords)
            FDenseMask[s] = dense++;
    FDenseMasks.assign(static_cast<size_t>(dense * FWords), 0);
    for (Index j = 0; j < n; ++j)
        if (const std::int32_t d = FDenseMask[b[j]]; d >= 0)
            FDenseMasks[static_cast<size_t>(d * FWords + (j >> 6))] |= Word(1) << (j & 63);
    FSparse.assign(static_cast<size_t>(FWords), 0);
}

// Row x holds the cells y with kLo <= x - y <= kHi: bits y-1.
Index BitRowSource::BitLo(Index x) const
{
    return std::min(std::max<Index>(0, x - FKHi - 1), FN - 1);
}

Index BitRowSource::BitHi(Index x) const
{
    return std::min(FN - 1, x - FKLo - 1);
}

namespace {
Edges MakeEdges(Index bitLo, Index bitHi, Index lastWord)
{
    Edges e{bitLo >> 6, std::min(bitHi >> 6, lastWord), ~Word(0) << (bitLo & 63), ~Word(0)};
    if (e.Hi == bitHi >> 6 && (bitHi & 63) != 63)
        e.HiMask = (Word(2) << (bitHi & 63)) - 1;
    return e;
}
} // namespace

const Word* BitRowSource::MaskFor(Index x, Index lo, Index hi)
{
    const std::uint32_t s = FA[x - 1];
    if (FDenseMask[s] >= 0)
        return &FDenseMasks[static_cast<size_t>(FDenseMask[s] * FWords)];
    const std::int32_t* begin = FOccPos.data() + FOccStart[s];
    const std::int32_t* end = FOccPos.data() + FOccStart[s + 1];
    for (const std::int32_t* p = std::lower_bound(begin, end, lo * 64); p != end && *p < (hi + 1) * 64; ++p)
        FSparse[static_cast<size_t>(*p >> 6)] |= Word(1) << (*p & 63);
    return FSparse.data();
}

void BitRowSource::ClearMask(Index x, Index lo, Index hi)
{
    const std::uint32_t s = FA[x - 1];
    if (FDenseMask[s] >= 0)
        return;
    const std::int32_t* begin = FOccPos.data() + FOccStart[s];
    const std::int32_t* end = FOccPos.data() + FOccStart[s + 1];
    for (const std::int32_t* p = std::lower_bound(begin, end, lo * 64); p != end && *p < (hi + 1) * 64; ++p)
        FSparse[static_cast<size_t>(*p >> 6)] = 0;
}

Index BitRowSource::Run(Index kLo, Index kHi, Index interval)
{
    FKLo = kLo;
    FKHi = kHi;
    FInterval = std::max<Index>(1, interval);
    FKept.clear();
    FRows.clear();
    FBlockFirstRow = 1;
    FBlockLastRow = 0;
    FLcs = 0;
    if (FM == 0 || FN == 0)
        return FM + FN;

    FRow.assign(static_cast<size_t>(FWords), ~Word(0));
    Word* row = FRow.data();
    for (Index x = 1; x <= FM; ++x) {
        const Edges e = MakeEdges(BitLo(x), BitHi(x), FWords - 1);
        StepRow(row, MaskFor(x, e.Lo, e.Hi), e);
        ClearMask(x, e.Lo, e.Hi);
        if (x % FInterval == 0 && x < FM)
            FKept.emplace_back(row + e.Lo, row + e.Hi + 1);
    }
    // Words left of the band keep their last values, which is what the
    // band's lower bounds say about the last row.
    Index equalCols = 0;
    for (Index w = 0; w < FWords; ++w) {
        Word v = row[w];
        if (w == FWords - 1 && (FN & 63) != 0)
            v &= (Word(1) << (FN & 63)) - 1;
        equalCols += __builtin_popcountll(v);
    }
    FLcs = FN - equalCols;
    return FM + FN - 2 * FLcs;
}

void BitRowSource::LoadBlock(Index q, Index lastWord)
{
    const Index first = q * FInterval + 1;
    const Index last = std::min(q * FInterval + FInterval, FM);
    FBlockFirstRow = 1;
    FBlockLastRow = 0;  // stays invalid if an allocation below fails

    Index total = 0;
    for (Index x = first; x <= last; ++x) {
        const Edges e = MakeEdges(BitLo(x), BitHi(x), lastWord);
        total += std::max<Index>(0, e.Hi - e.Lo + 1);
    }
    FBlockWords.resize(static_cast<size_t>(2 * total));
    FRows.resize(static_cast<size_t>(last - first + 1));

    Word* row = FRow.data();
    const Index from = BitLo(first) >> 6, to = std::min(BitHi(last) >> 6, lastWord);
    if (q == 0) {
        std::fill(row + from, row + to + 1, ~Word(0));
    } else {
        const std::vector<Word>& kept = FKept[static_cast<size_t>(q - 1)];
        const Index keptLo = BitLo(q * FInterval) >> 6;
        for (Index w = from; w <= to; ++w) {
            const Index at = w - keptLo;
            row[w] = at < static_cast<Index>(kept.size()) ? kept[static_cast<size_t>(at)] : ~Word(0);
        }
    }

    Word* out = FBlockWords.data();
    for (Index x = first; x <= last; ++x) {
        const Edges e = MakeEdges(BitLo(x), BitHi(x), lastWord);
        const Index count = std::max<Index>(0, e.Hi - e.Lo + 1);
        RowView& view = FRows[static_cast<size_t>(x - first)];
        view = {out, out + count, e.Lo, e.Lo + count - 1};
        if (count > 0) {
            StepRowKeep(row, MaskFor(x, e.Lo, e.Hi), e, out, out + count);
            ClearMask(x, e.Lo, e.Hi);
        }
        out += 2 * count;
    }
    FBlockFirstRow = first;
    FBlockLastRow = last;
}

} // namespace zw::align
