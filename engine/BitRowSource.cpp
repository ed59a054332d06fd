#include "AlignOracles.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zw::align {

namespace {

// v + u + carry with the carry out.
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

// One word of row x from row x-1: V' = (V + (V & M)) | (V & ~M), v the word
// above, m its match bits.
inline Word Step(Word v, Word m, Word& carry)
{
    return AddWithCarry(v, v & m, carry) | (v & ~m);
}

// Rows between two looks at the cancel token: a full-width row of a
// million columns takes some microseconds.
constexpr Index kCancelRows = 64;

inline void SetBit(Word* bits, Index at, Word value)
{
    bits[at >> 6] |= value << (at & 63);
}

// A forward row over words lo..hi. Match bits outside the band are masked
// off in the edge words: left of the band a cell then keeps its value from
// the row above, right of it the row above's last value goes on, both lower
// bounds. The carry into the edge word is 0 for the same reason. The carry
// into every step-th word is recorded for the walk's recomputation.
struct ForwardRow {
    Word* Row;
    const Word* Mask;
    Index Lo, Hi;
    Word LoMask, HiMask;
    int StepShift;       // the step is 1 << StepShift words, at least 8
    Word* Carries;       // zero on entry
    Index CarryBase;     // Lo >> StepShift
};

// Collects the recorded carries in a register: or-ing each bit into memory
// would chain every chunk to the previous one through the same word.
class CarryRecorder {
public:
    explicit CarryRecorder(const ForwardRow& r)
        : FCarries(r.Carries), FBase(r.CarryBase), FShift(r.StepShift), FStepMask((Index(1) << r.StepShift) - 1)
    {
    }
    ~CarryRecorder() { Flush(); }

    void At(Index w, Word carry)
    {
        if ((w & FStepMask) != 0)
            return;
        const Index bit = (w >> FShift) - FBase;
        if ((bit >> 6) != FWord) {
            Flush();
            FWord = bit >> 6;
        }
        FBits |= carry << (bit & 63);
    }

private:
    void Flush()
    {
        if (FWord >= 0)
            FCarries[FWord] |= FBits;
        FBits = 0;
    }

    Word* FCarries;
    Index FBase;
    int FShift;
    Index FStepMask;
    Index FWord = -1;
    Word FBits = 0;
};

inline void ScalarWords(const ForwardRow& r, CarryRecorder& record, Index from, Index to, Word& carry)
{
    Word* const row = r.Row;
    const Word* const mask = r.Mask;
    for (Index w = from; w < to; ++w) {
        record.At(w, carry);
        row[w] = Step(row[w], mask[w], carry);
    }
}

void ForwardScalar(const ForwardRow& r)
{
    Word carry = 0;
    if (r.Lo == r.Hi) {
        r.Row[r.Lo] = Step(r.Row[r.Lo], r.Mask[r.Lo] & r.LoMask & r.HiMask, carry);
        return;
    }
    CarryRecorder record(r);
    r.Row[r.Lo] = Step(r.Row[r.Lo], r.Mask[r.Lo] & r.LoMask, carry);
    ScalarWords(r, record, r.Lo + 1, r.Hi, carry);
    record.At(r.Hi, carry);
    r.Row[r.Hi] = Step(r.Row[r.Hi], r.Mask[r.Hi] & r.HiMask, carry);
}

#if defined(__x86_64__)
// Eight words at once. Each lane adds without carry; a lane overflows
// (generates) or is all ones (passes a carry on), and the carries between
// lanes follow from adding the two lane masks like one small number.
__attribute__((target("avx512f,avx512dq,avx512bw"))) void ForwardAvx512(const ForwardRow& r)
{
    if (r.Hi - r.Lo < 16) {
        ForwardScalar(r);
        return;
    }
    Word carry = 0;
    CarryRecorder record(r);
    r.Row[r.Lo] = Step(r.Row[r.Lo], r.Mask[r.Lo] & r.LoMask, carry);
    Index w = r.Lo + 1;
    const Index aligned = std::min((w + 7) & ~Index(7), r.Hi);
    ScalarWords(r, record, w, aligned, carry);
    w = aligned;
    const __m512i ones = _mm512_set1_epi64(-1);
    unsigned cin = static_cast<unsigned>(carry);
    Word* const row = r.Row;
    const Word* const mask = r.Mask;
    const Index hi = r.Hi;
    // Sixteen words a step while they last: the carry from one step to the
    // next is a chain of scalar operations, which the row's time follows
    // once the words are in the cache; two lanes' masks make one number.
    for (; w + 16 <= hi; w += 16) {
        record.At(w, cin);
        const __m512i v0 = _mm512_loadu_si512(row + w), v1 = _mm512_loadu_si512(row + w + 8);
        const __m512i m0 = _mm512_loadu_si512(mask + w), m1 = _mm512_loadu_si512(mask + w + 8);
        __m512i s0 = _mm512_add_epi64(v0, _mm512_and_si512(v0, m0));
        __m512i s1 = _mm512_add_epi64(v1, _mm512_and_si512(v1, m1));
        const unsigned generate = _mm512_cmplt_epu64_mask(s0, v0) | (_mm512_cmplt_epu64_mask(s1, v1) << 8);
        const unsigned pass = _mm512_cmpeq_epi64_mask(s0, ones) | (_mm512_cmpeq_epi64_mask(s1, ones) << 8);
        const unsigned t = ((generate << 1) | cin) + pass;
        const unsigned in = t ^ pass;  // the carry into each word
        record.At(w + 8, (in >> 8) & 1);
        s0 = _mm512_mask_sub_epi64(s0, static_cast<__mmask8>(in), s0, ones);
        s1 = _mm512_mask_sub_epi64(s1, static_cast<__mmask8>(in >> 8), s1, ones);
        cin = t >> 16;
        _mm512_storeu_si512(row + w, _mm512_ternarylogic_epi64(s0, v0, m0, 0xF4));  // sum | (v & ~m)
        _mm512_storeu_si512(row + w + 8, _mm512_ternarylogic_epi64(s1, v1, m1, 0xF4));
    }
    for (; w + 8 <= hi; w += 8) {
        record.At(w, cin);
        const __m512i v = _mm512_loadu_si512(row + w);
        const __m512i m = _mm512_loadu_si512(mask + w);
        __m512i sum = _mm512_add_epi64(v, _mm512_and_si512(v, m));
        const unsigned generate = _mm512_cmplt_epu64_mask(sum, v);
        const unsigned pass = _mm512_cmpeq_epi64_mask(sum, ones);
        const unsigned t = ((generate << 1) | cin) + pass;
        sum = _mm512_mask_sub_epi64(sum, static_cast<__mmask8>(t ^ pass), sum, ones);
        cin = t >> 8;
        _mm512_storeu_si512(row + w, _mm512_ternarylogic_epi64(sum, v, m, 0xF4));  // sum | (v & ~m)
    }
    carry = cin;
    ScalarWords(r, record, w, r.Hi, carry);
    record.At(r.Hi, carry);
    r.Row[r.Hi] = Step(r.Row[r.Hi], r.Mask[r.Hi] & r.HiMask, carry);
}

// Four words at once, the same way.
__attribute__((target("avx2"))) void ForwardAvx2(const ForwardRow& r)
{
    if (r.Hi - r.Lo < 8) {
        ForwardScalar(r);
        return;
    }
    Word carry = 0;
    CarryRecorder record(r);
    r.Row[r.Lo] = Step(r.Row[r.Lo], r.Mask[r.Lo] & r.LoMask, carry);
    Index w = r.Lo + 1;
    const Index aligned = std::min((w + 7) & ~Index(7), r.Hi);
    ScalarWords(r, record, w, aligned, carry);
    w = aligned;
    const __m256i ones = _mm256_set1_epi64x(-1);
    const __m256i sign = _mm256_set1_epi64x(static_cast<long long>(Word(1) << 63));
    alignas(32) static const long long kLanes[16][4] = {
        {0, 0, 0, 0},   {-1, 0, 0, 0},   {0, -1, 0, 0},   {-1, -1, 0, 0},   {0, 0, -1, 0},   {-1, 0, -1, 0},
        {0, -1, -1, 0}, {-1, -1, -1, 0}, {0, 0, 0, -1},   {-1, 0, 0, -1},   {0, -1, 0, -1},  {-1, -1, 0, -1},
        {0, 0, -1, -1}, {-1, 0, -1, -1}, {0, -1, -1, -1}, {-1, -1, -1, -1}};
    unsigned cin = static_cast<unsigned>(carry);
    Word* const row = r.Row;
    const Word* const mask = r.Mask;
    const Index hi = r.Hi;
    for (; w + 4 <= hi; w += 4) {
        record.At(w, cin);
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + w));
        const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + w));
        __m256i sum = _mm256_add_epi64(v, _mm256_and_si256(v, m));
        const __m256i over = _mm256_cmpgt_epi64(_mm256_xor_si256(v, sign), _mm256_xor_si256(sum, sign));
        const unsigned generate = static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(over)));
        const unsigned pass =
            static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(sum, ones))));
        const unsigned t = ((generate << 1) | cin) + pass;
        sum = _mm256_sub_epi64(sum, _mm256_load_si256(reinterpret_cast<const __m256i*>(kLanes[(t ^ pass) & 15])));
        cin = t >> 4;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + w), _mm256_or_si256(sum, _mm256_andnot_si256(m, v)));
    }
    carry = cin;
    ScalarWords(r, record, w, r.Hi, carry);
    record.At(r.Hi, carry);
    r.Row[r.Hi] = Step(r.Row[r.Hi], r.Mask[r.Hi] & r.HiMask, carry);
}
#endif

using ForwardFn = void (*)(const ForwardRow&);

bool CanRun(RowKernel kernel)
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    switch (kernel) {
    case RowKernel::Scalar: return true;
    case RowKernel::Avx2: return __builtin_cpu_supports("avx2");
    case RowKernel::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512bw");
    }
    return false;
#else
    return kernel == RowKernel::Scalar;
#endif
}

ForwardFn KernelFunction(RowKernel kernel)
{
#if defined(__x86_64__)
    if (kernel == RowKernel::Avx512)
        return ForwardAvx512;
    if (kernel == RowKernel::Avx2)
        return ForwardAvx2;
#endif
    return ForwardScalar;
}

ForwardFn gForward = KernelFunction(BestRowKernel());

} // namespace

RowKernel BestRowKernel()
{
    for (RowKernel k : {RowKernel::Avx512, RowKernel::Avx2})
        if (CanRun(k))
            return k;
    return RowKernel::Scalar;
}

bool UseRowKernel(RowKernel kernel)
{
    if (!CanRun(kernel))
        return false;
    gForward = KernelFunction(kernel);
    return true;
}

BitRowSource::BitRowSource(const std::uint32_t* a, Index m, const std::uint32_t* b, Index n, std::uint32_t symbols,
                           const TCancelToken* cancel)
    : FA(a), FB(b), FM(m), FN(n), FWords((n + 63) / 64), FCancel(cancel)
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
    // Frequent symbols get a whole mask: setting and clearing their bits row
    // by row would cost more than the row itself. At most 16 MB of them, or
    // 64 masks (8 bytes per column).
    std::vector<std::uint32_t> frequent;
    for (std::uint32_t s = 0; s < symbols; ++s)
        if (FWords > 0 && (FOccStart[s + 1] - FOccStart[s]) * 8 >= FWords)
            frequent.push_back(s);
    std::sort(frequent.begin(), frequent.end(), [&](std::uint32_t x, std::uint32_t y) {
        return FOccStart[x + 1] - FOccStart[x] > FOccStart[y + 1] - FOccStart[y];
    });
    const Index maxDense = std::max<Index>(64, (Index(16) << 20) / (8 * std::max<Index>(FWords, 1)));
    if (static_cast<Index>(frequent.size()) > maxDense)
        frequent.resize(static_cast<size_t>(maxDense));
    FDenseMask.assign(symbols, -1);
    FDenseMasks.assign(frequent.size() * static_cast<size_t>(FWords), 0);
    for (size_t d = 0; d < frequent.size(); ++d) {
        const std::uint32_t s = frequent[d];
        FDenseMask[s] = static_cast<std::int32_t>(d);
        Word* mask = &FDenseMasks[d * static_cast<size_t>(FWords)];
        for (Index k = FOccStart[s]; k < FOccStart[s + 1]; ++k)
            SetBit(mask, FOccPos[static_cast<size_t>(k)], 1);
    }
    CheckCancel(FCancel);
    FSparse.assign(static_cast<size_t>(FWords), 0);
    FCursor.assign(symbols, 0);
    FCursorStamp.assign(symbols, 0);
}

// Row x holds the cells y with kLo <= x - y <= kHi: bits y-1.
BitRowSource::Edges BitRowSource::RowEdges(Index x) const
{
    const Index bitLo = std::min(std::max<Index>(0, x - FKHi - 1), FN - 1);
    const Index bitHi = std::min(FN - 1, x - FKLo - 1);
    Edges e{bitLo >> 6, bitHi >> 6, ~Word(0) << (bitLo & 63), ~Word(0)};
    if ((bitHi & 63) != 63)
        e.HiMask = (Word(2) << (bitHi & 63)) - 1;
    return e;
}

// A row's mask is made from its symbol's entries in four tables, each far
// from the last row's: asked for some rows ahead, they are in the cache when
// the row comes (the positions' entry once the start is there).
void BitRowSource::Prefetch(Index x) const
{
    constexpr Index kAhead = 16;
    if (x + kAhead <= FM) {
        const std::uint32_t s = FA[x + kAhead - 1];
        __builtin_prefetch(&FOccStart[s]);
        __builtin_prefetch(&FDenseMask[s]);
        __builtin_prefetch(&FCursor[s]);
        __builtin_prefetch(&FCursorStamp[s]);
    }
    if (x + kAhead / 2 <= FM) {
        const std::uint32_t s = FA[x + kAhead / 2 - 1];
        __builtin_prefetch(FOccPos.data() + FOccStart[s] + (FCursorStamp[s] == FStamp ? FCursor[s] : 0));
    }
}

const std::int32_t* BitRowSource::SparseBegin(std::uint32_t s, Index lo)
{
    const std::int32_t* begin = FOccPos.data() + FOccStart[s];
    const std::int32_t* end = FOccPos.data() + FOccStart[s + 1];
    const std::int32_t* p;
    if (FCursorStamp[s] != FStamp) {
        p = std::lower_bound(begin, end, lo * 64);
        FCursorStamp[s] = FStamp;
    } else {
        p = begin + FCursor[s];
        while (p != end && *p < lo * 64)
            ++p;
    }
    FCursor[s] = static_cast<std::int32_t>(p - begin);
    return p;
}

const Word* BitRowSource::MaskFor(Index x, Index lo, Index hi)
{
    const std::uint32_t s = FA[x - 1];
    if (FDenseMask[s] >= 0)
        return &FDenseMasks[static_cast<size_t>(FDenseMask[s] * FWords)];
    const std::int32_t* end = FOccPos.data() + FOccStart[s + 1];
    for (const std::int32_t* p = SparseBegin(s, lo); p != end && *p < (hi + 1) * 64; ++p)
        SetBit(FSparse.data(), *p, 1);
    return FSparse.data();
}

void BitRowSource::ClearMask(Index x, Index lo, Index hi)
{
    const std::uint32_t s = FA[x - 1];
    if (FDenseMask[s] >= 0)
        return;
    const std::int32_t* end = FOccPos.data() + FOccStart[s + 1];
    for (const std::int32_t* p = SparseBegin(s, lo); p != end && *p < (hi + 1) * 64; ++p)
        FSparse[static_cast<size_t>(*p >> 6)] = 0;
}

Index BitRowSource::Run(Index kLo, Index kHi, Index interval)
{
    FKLo = kLo;
    FKHi = kHi;
    FInterval = std::max<Index>(1, interval);
    FKept.clear();
    FRows.clear();
    FBlock = -1;
    FBlockFirstRow = 1;
    FBlockLastRow = 0;
    FLcs = 0;
    ++FStamp;
    if (FM == 0 || FN == 0)
        return FM + FN;

    // Column carries: one bit per step words per row, at most about 32 MB.
    const Index widest = std::min(FWords, (FKHi - FKLo) / 64 + 2);
    FColumnShift = 3;
    while (FM * ((widest / FColumnStep() + 2 + 63) / 64) * 8 > (Index(32) << 20) && FColumnStep() < FWords)
        ++FColumnShift;
    FColumnStride = (widest / FColumnStep() + 2 + 63) / 64;
    FColumnCarries.assign(static_cast<size_t>(FM * FColumnStride), 0);

    FRow.assign(static_cast<size_t>(FWords), ~Word(0));
    Word* row = FRow.data();
    for (Index x = 1; x <= FM; ++x) {
        if (x % kCancelRows == 0)
            CheckCancel(FCancel);
        const Edges e = RowEdges(x);
        Prefetch(x);
        const Word* mask = MaskFor(x, e.Lo, e.Hi);
        gForward({row, mask, e.Lo, e.Hi, e.LoMask, e.HiMask, FColumnShift, ColumnCarries(x), e.Lo >> FColumnShift});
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

// The rows of block q over words from .. cut: the walk stands at word cut
// when it enters the block and only moves left from there.
void BitRowSource::LoadBlock(Index q, Index from, Index cut)
{
    CheckCancel(FCancel);
    const Index first = q * FInterval + 1;
    const Index last = std::min(q * FInterval + FInterval, FM);
    FBlock = -1;  // stays invalid if an allocation below fails
    ++FStamp;

    Index total = 0;
    for (Index x = first; x <= last; ++x) {
        const Edges e = RowEdges(x);
        total += std::max<Index>(0, std::min(e.Hi, cut) - std::max(e.Lo, from) + 1);
    }
    FBlockWords.resize(static_cast<size_t>(2 * total));
    FRows.resize(static_cast<size_t>(last - first + 1));

    Word* row = FRow.data();
    const Index lo = std::max(from, RowEdges(first).Lo), hi = std::min(cut, RowEdges(last).Hi);
    if (q == 0) {
        std::fill(row + lo, row + std::max(lo, hi + 1), ~Word(0));
    } else {
        const std::vector<Word>& kept = FKept[static_cast<size_t>(q - 1)];
        const Index keptLo = RowEdges(q * FInterval).Lo;
        for (Index w = lo; w <= hi; ++w) {
            const Index at = w - keptLo;
            row[w] = at < static_cast<Index>(kept.size()) ? kept[static_cast<size_t>(at)] : ~Word(0);
        }
    }

    Word* out = FBlockWords.data();
    for (Index x = first; x <= last; ++x) {
        const Edges e = RowEdges(x);
        const Index s = std::max(e.Lo, from), t = std::min(e.Hi, cut);
        const Index count = std::max<Index>(0, t - s + 1);
        FRows[static_cast<size_t>(x - first)] = {out, out + count, s, s + count - 1};
        if (count == 0)
            continue;
        // Left of the band the carry is 0; elsewhere `from` is a multiple
        // of the column step and the forward pass kept the carry into it.
        Word carry = 0;
        if (s > e.Lo) {
            const Index bit = (s >> FColumnShift) - (e.Lo >> FColumnShift);
            carry = (ColumnCarries(x)[bit >> 6] >> (bit & 63)) & 1;
        }
        Prefetch(x);
        const Word* mask = MaskFor(x, s, t);
        for (Index w = s; w <= t; ++w) {
            Word mw = mask[w];
            if (w == e.Lo)
                mw &= e.LoMask;
            if (w == e.Hi)
                mw &= e.HiMask;
            const Word v = row[w], u = v & mw;
            const Word sum = AddWithCarry(v, u, carry);
            const Word result = sum | (v & ~mw);
            row[w] = result;
            out[w - s] = result;
            // sum ^ v ^ u holds the carry into each bit; shifted down, the carry out.
            out[count + w - s] = ((sum ^ v ^ u) >> 1) | (carry << 63);
        }
        ClearMask(x, s, t);
        out += 2 * count;
    }
    FBlock = q;
    FBlockFirstRow = first;
    FBlockLastRow = last;
    FBlockFrom = from;
    FBlockCut = cut;
}

const BitRowSource::RowView& BitRowSource::RowFor(Index x, Index y)
{
    const Index w = (y - 1) >> 6;
    const Index step = FColumnStep();
    if (FBlock < 0 || x < FBlockFirstRow || x > FBlockLastRow) {
        // A first guess at the columns the walk crosses in this block: a
        // diagonal run, and some room.
        const Index span = std::max(step, FInterval / 64 + 3);
        LoadBlock((x - 1) / FInterval, std::max<Index>(0, w - span) & ~(step - 1), w);
    }
    const RowView* r = &FRows[static_cast<size_t>(x - FBlockFirstRow)];
    if (w < r->First && FBlockFrom > RowEdges(x).Lo) {
        // The walk went further left than guessed: twice the width.
        const Index from = std::max<Index>(0, w - 2 * (FBlockCut - FBlockFrom + 1)) & ~(step - 1);
        LoadBlock(FBlock, from, FBlockCut);
        r = &FRows[static_cast<size_t>(x - FBlockFirstRow)];
    }
    if (w < r->First || w > r->Last)
        throw std::logic_error("bit-parallel row asked outside its computed words");
    return *r;
}

} // namespace zw::align
