// A store made of runs of other stores' lines (LineStore.h, Spliced).
#include "LineStore.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace zw {

// The runs a spliced store is made of, each of a store built line by line.
struct TLineStore::TPieces {
    struct TPiece {
        std::shared_ptr<const TLineStore> Lines;
        size_t First = 0, Count = 0;  // never 0
    };
    std::vector<TPiece> Pieces;
    std::vector<size_t> Starts;  // each piece's first line in the spliced store, then the line count
    // The piece holding every kSlot-th line, then the last piece: a line is
    // looked for only among the few pieces between its slot and the next.
    static constexpr size_t kSlotShift = 10;
    std::vector<std::uint32_t> Slots;
    size_t Ends[4] = {};

    size_t Holding(size_t line) const
    {
        const size_t slot = line >> kSlotShift;
        size_t lo = Slots[slot], hi = Slots[slot + 1];
        while (lo < hi) {
            const size_t mid = (lo + hi + 1) / 2;
            if (Starts[mid] <= line)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }
    // f(store, first, count) for the runs that hold lines first to
    // first + count - 1, in order (store: the piece's shared store).
    template <class F>
    void ForEachRun(size_t first, size_t count, F&& f) const
    {
        for (size_t k = count > 0 ? Holding(first) : 0; count > 0; ++k) {
            const size_t skip = first - Starts[k];
            const size_t n = std::min(count, Pieces[k].Count - skip);
            f(Pieces[k].Lines, Pieces[k].First + skip, n);
            first += n;
            count -= n;
        }
    }
};

TLineText TLineStore::SplicedLine(size_t i) const
{
    const size_t k = FPieces->Holding(i);
    const TPieces::TPiece& piece = FPieces->Pieces[k];
    return (*piece.Lines)[piece.First + (i - FPieces->Starts[k])];
}

TLineEnd TLineStore::SplicedEnd(size_t i) const
{
    const size_t k = FPieces->Holding(i);
    const TPieces::TPiece& piece = FPieces->Pieces[k];
    return piece.Lines->End(piece.First + (i - FPieces->Starts[k]));
}

void TLineStore::AddSplicedLines(const TLineStore& from, size_t first, size_t count)
{
    from.FPieces->ForEachRun(first, count, [this](const std::shared_ptr<const TLineStore>& lines, size_t at,
                                                  size_t n) { AddLines(*lines, at, n); });
}

size_t TLineStore::EndCount(TLineEnd end) const
{
    return FPieces ? FPieces->Ends[static_cast<size_t>(end)] : FEnds.Count(end);
}

namespace {

// Below this many lines a store is copied: it is quick, and its lines are
// then read without looking for their run.
constexpr size_t kSharedFrom = 4096;
// Runs shorter than this that follow each other are copied into one.
constexpr size_t kShortRun = 64;
// The most runs a store of that many lines is made of; beyond, it is
// copied, which costs a pass over its lines once in many changes.
size_t MostRuns(size_t lines) { return 256 + lines / 64; }

} // namespace

std::shared_ptr<const TLineStore> TLineStore::Spliced(const std::shared_ptr<const TLineStore>& old,
                                                      std::span<const TLineSplice> splices)
{
    const size_t oldCount = old->Count();
    size_t count = oldCount, at = 0;
    for (const TLineSplice& s : splices) {
        if (s.First < at || s.First + s.Removed > oldCount)
            throw std::logic_error("a splice past the end of its lines");
        at = s.First + s.Removed;
        count = count - s.Removed + (s.Inserted ? s.Inserted->Count() : 0);
    }
    const auto copy = [&] {
        size_t bytes = old->TextBytes();
        for (const TLineSplice& s : splices)
            bytes += s.Inserted ? s.Inserted->TextBytes() : 0;
        auto lines = std::make_shared<TLineStore>();
        lines->Reserve(count, bytes);
        size_t from = 0;
        for (const TLineSplice& s : splices) {
            lines->AddLines(*old, from, s.First - from);
            if (s.Inserted)
                lines->AddLines(*s.Inserted, 0, s.Inserted->Count());
            from = s.First + s.Removed;
        }
        lines->AddLines(*old, from, oldCount - from);
        lines->Trim();
        return lines;
    };
    const size_t oldRuns = old->FPieces ? old->FPieces->Pieces.size() : 1;
    if (count < kSharedFrom || oldRuns + 2 * splices.size() > MostRuns(count))
        return copy();

    using TPiece = TPieces::TPiece;
    std::vector<TPiece> pieces;
    pieces.reserve(oldRuns + 2 * splices.size());
    // A run of a store built line by line, joined to the one before when it
    // goes on where that one ends.
    const auto putRun = [&](const std::shared_ptr<const TLineStore>& lines, size_t first, size_t n) {
        if (n == 0)
            return;
        if (!pieces.empty() && pieces.back().Lines == lines && pieces.back().First + pieces.back().Count == first) {
            pieces.back().Count += n;
            return;
        }
        pieces.push_back({lines, first, n});
    };
    const auto put = [&](const std::shared_ptr<const TLineStore>& lines, size_t first, size_t n) {
        if (lines->FPieces)
            lines->FPieces->ForEachRun(first, n, putRun);
        else
            putRun(lines, first, n);
    };
    size_t ends[4];
    for (size_t e = 0; e < 4; ++e)
        ends[e] = old->EndCount(static_cast<TLineEnd>(e));
    at = 0;
    for (const TLineSplice& s : splices) {
        put(old, at, s.First - at);
        for (size_t line = s.First; line < s.First + s.Removed; ++line)
            --ends[static_cast<size_t>(old->End(line))];
        if (s.Inserted) {
            put(s.Inserted, 0, s.Inserted->Count());
            for (size_t e = 0; e < 4; ++e)
                ends[e] += s.Inserted->EndCount(static_cast<TLineEnd>(e));
        }
        at = s.First + s.Removed;
    }
    put(old, at, oldCount - at);

    // Short runs side by side (lines changed one at a time close together)
    // are copied into one, so that the runs stay few and long.
    std::vector<TPiece> joined;
    joined.reserve(pieces.size());
    for (size_t k = 0; k < pieces.size();) {
        size_t end = k;
        while (end < pieces.size() && pieces[end].Count < kShortRun)
            ++end;
        if (end - k < 2) {
            joined.push_back(std::move(pieces[k]));
            ++k;
            continue;
        }
        auto lines = std::make_shared<TLineStore>();
        for (; k < end; ++k)
            lines->AddLines(*pieces[k].Lines, pieces[k].First, pieces[k].Count);
        const size_t n = lines->Count();
        joined.push_back({std::move(lines), 0, n});
    }
    if (joined.size() == 1 && joined[0].First == 0 && joined[0].Count == joined[0].Lines->Count())
        return joined[0].Lines;
    if (joined.size() > MostRuns(count))
        return copy();

    auto p = std::make_shared<TPieces>();
    p->Pieces = std::move(joined);
    p->Starts.reserve(p->Pieces.size() + 1);
    size_t line = 0, bytes = 0;
    for (const TPiece& piece : p->Pieces) {
        p->Starts.push_back(line);
        line += piece.Count;
        const std::vector<std::uint32_t>& starts = piece.Lines->FStarts;
        bytes += starts[piece.First + piece.Count] - starts[piece.First];
    }
    p->Starts.push_back(line);
    p->Slots.reserve((count >> TPieces::kSlotShift) + 2);
    for (size_t slot = 0, k = 0; slot << TPieces::kSlotShift < count; ++slot) {
        while (p->Starts[k + 1] <= slot << TPieces::kSlotShift)
            ++k;
        p->Slots.push_back(static_cast<std::uint32_t>(k));
    }
    p->Slots.push_back(static_cast<std::uint32_t>(p->Pieces.size() - 1));
    std::copy(std::begin(ends), std::end(ends), std::begin(p->Ends));
    auto lines = std::make_shared<TLineStore>();
    lines->FSplicedCount = count;
    lines->FSplicedBytes = bytes;
    lines->FPieces = std::move(p);
    return lines;
}

} // namespace zw
