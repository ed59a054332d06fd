#include "Merge3.h"

#include "Aligner.h"
#include "Placement.h"
#include "base/Cancel.h"

#include <algorithm>
#include <future>

namespace zw {

namespace {

using Pos = std::int64_t;

// Lines of the three files from which a thread of its own pays for itself.
constexpr size_t kParallelLines = 1 << 16;

// A run of steps that are not equal: first-side elements [B, B + BC) became
// second-side elements [S, S + SC).
struct THunk {
    Pos B = 0, BC = 0, S = 0, SC = 0;
};

std::vector<THunk> Hunks(const EditScript& steps)
{
    std::vector<THunk> out;
    Pos i = 0, j = 0;
    bool open = false;
    for (const EditOp op : steps) {
        if (op == EditOp::Equal) {
            open = false;
            ++i, ++j;
            continue;
        }
        if (!open)
            out.push_back({i, 0, j, 0});
        open = true;
        if (op != EditOp::Added)
            ++out.back().BC, ++i;
        if (op != EditOp::Removed)
            ++out.back().SC, ++j;
    }
    return out;
}

// The same from each file's flags of lines in no equal pair (xdiff's
// xdl_build_script): unflagged lines pair in order.
std::vector<THunk> Hunks(const TChangedLines& changed)
{
    std::vector<THunk> out;
    const Pos m = static_cast<Pos>(changed.First.size()), n = static_cast<Pos>(changed.Second.size());
    Pos i = 0, j = 0;
    while (i < m || j < n) {
        if (i < m && j < n && !changed.First[i] && !changed.Second[j]) {
            ++i, ++j;
            continue;
        }
        THunk h{i, 0, j, 0};
        for (; i < m && changed.First[i]; ++i)
            ++h.BC;
        for (; j < n && changed.Second[j]; ++j)
            ++h.SC;
        out.push_back(h);
    }
    return out;
}

// Lines first to first + count - 1 of a store, as a store of their own.
TLineStore Slice(const TLineStore& lines, Pos first, Pos count)
{
    TLineStore out;
    out.AddLines(lines, static_cast<size_t>(first), static_cast<size_t>(count));
    return out;
}

// The alignment every merge uses: each side against BASE, and a conflict's
// two sides against each other, as hunks. The one place that chooses how
// blocks are placed.
std::vector<THunk> AlignForMerge(std::span<const std::uint32_t> first, std::span<const std::uint32_t> second,
                                 const TLineStore* firstLines, const TLineStore* secondLines,
                                 const TMergeOptions& merge)
{
    AlignOptions options;
    options.Cancel = merge.Cancel;
    if (merge.Placement != TPlacement::Readable || !firstLines || !secondLines)
        return Hunks(AlignSequences(first, second, options));
    // As git's diff: a longest common subsequence, its blocks slid where
    // the indentation says (Placement.h).
    options.Longest = true;
    TChangedLines changed = ChangedLinesOf(AlignSequences(first, second, options), first.size(), second.size());
    PlaceBlocks(changed, first, second, *firstLines, *secondLines, merge.Cancel);
    return Hunks(changed);
}

// One entry of xdiff's merge list (xmerge.c's xdmerge_t): base lines
// [I0, I0 + C0) became LOCAL's [I1, I1 + C1) and REMOTE's [I2, I2 + C2).
enum TMode : int { Conflict = 0, TakeLocal = 1, TakeRemote = 2, Alike = 4 };

struct TEntry {
    int Mode = Conflict;
    Pos I0 = 0, C0 = 0, I1 = 0, C1 = 0, I2 = 0, C2 = 0;
    // The entries the list had before conflicts were refined and joined:
    // this one came from those numbered First to Last.
    size_t First = 0, Last = 0;
};

class TMerger {
public:
    TMerger(std::span<const std::uint32_t> base, std::span<const std::uint32_t> local,
            std::span<const std::uint32_t> remote, const TMergeOptions& options)
        : FBase(base), FLocal(local), FRemote(remote), FOptions(options)
    {
    }

    std::vector<TMergeChunk> Run()
    {
        // The two alignments are independent: on long files REMOTE's runs on
        // a thread of its own while LOCAL's runs here.
        Stage(MergeAligning);
        const auto alignRemote = [this] { return AlignForMerge(FBase, FRemote, FOptions.Base, FOptions.Remote, FOptions); };
        std::vector<THunk> remoteHunks;
        if (FBase.size() + FLocal.size() + FRemote.size() < kParallelLines) {
            FLocalHunks = AlignForMerge(FBase, FLocal, FOptions.Base, FOptions.Local, FOptions);
            remoteHunks = alignRemote();
        } else {
            std::future<std::vector<THunk>> remote = std::async(std::launch::async, alignRemote);
            try {
                FLocalHunks = AlignForMerge(FBase, FLocal, FOptions.Base, FOptions.Local, FOptions);
            } catch (...) {
                remote.wait();
                throw;
            }
            remoteHunks = remote.get();
        }
        Stage(MergeResolving);
        Combine(FLocalHunks, remoteHunks);
        FOuter = FList;
        for (size_t k = 0; k < FList.size(); ++k)
            FList[k].First = FList[k].Last = k;
        // xdl_do_merge: the diff3 styles show BASE, which refining would
        // hide; zdiff3 only trims the ends. git skips both when one side
        // changed nothing (the other is the result as it stands).
        if (!FLocalHunks.empty() && !remoteHunks.empty()) {
            if (FOptions.Style == TMergeStyle::Merge) {
                Refine();
                JoinNearConflicts();
            } else if (FOptions.Style == TMergeStyle::ZDiff3) {
                TrimConflicts();
            }
        }
        std::vector<TMergeChunk> chunks = Partition();
        ChooseTexts(chunks);
        Stage(MergeDone);
        return chunks;
    }

private:
    void Stage(TMergeStage stage) const
    {
        CheckCancel(FOptions.Cancel);
        if (FOptions.Stage)
            FOptions.Stage->store(stage, std::memory_order_relaxed);
    }

    bool SidesEqual(Pos local, Pos remote, Pos count) const
    {
        return std::equal(FLocal.begin() + local, FLocal.begin() + local + count, FRemote.begin() + remote);
    }

    // xdl_append_merge: a change that touches or overlaps the previous
    // entry in either side joins it, in conflict unless both are alike.
    void Append(int mode, Pos i0, Pos c0, Pos i1, Pos c1, Pos i2, Pos c2)
    {
        if (!FList.empty()) {
            TEntry& m = FList.back();
            if (i1 <= m.I1 + m.C1 || i2 <= m.I2 + m.C2) {
                if (mode != m.Mode)
                    m.Mode = Conflict;
                m.C0 = i0 + c0 - m.I0;
                m.C1 = i1 + c1 - m.I1;
                m.C2 = i2 + c2 - m.I2;
                return;
            }
        }
        FList.push_back({mode, i0, c0, i1, c1, i2, c2});
    }

    // xdl_do_merge's walk over both sides' hunks in base order: a hunk that
    // ends before the other side's next one begins is taken; overlapping or
    // adjacent hunks are a conflict unless they change the same base lines
    // to the same lines, which is taken once (and needs no entry).
    void Combine(const std::vector<THunk>& h1, const std::vector<THunk>& h2)
    {
        const Pos nBase = static_cast<Pos>(FBase.size());
        size_t a = 0, b = 0;
        while (a < h1.size() && b < h2.size()) {
            if (a % 1024 == 0)
                CheckCancel(FOptions.Cancel);
            const THunk& x = h1[a];
            const THunk& y = h2[b];
            if (x.B + x.BC < y.B) {
                Append(TakeLocal, x.B, x.BC, x.S, x.SC, y.S - y.B + x.B, x.BC);
                ++a;
                continue;
            }
            if (y.B + y.BC < x.B) {
                Append(TakeRemote, y.B, y.BC, x.S - x.B + y.B, y.BC, y.S, y.SC);
                ++b;
                continue;
            }
            if (x.B != y.B || x.BC != y.BC || x.SC != y.SC || !SidesEqual(x.S, y.S, x.SC)) {
                // Both hunks widened to the base lines either one covers.
                const Pos off = x.B - y.B;
                const Pos ffo = off + x.BC - y.BC;
                Pos i0 = x.B, i1 = x.S, i2 = y.S;
                if (off > 0)
                    i0 -= off, i1 -= off;
                else
                    i2 += off;
                Pos c0 = x.B + x.BC - i0, c1 = x.S + x.SC - i1, c2 = y.S + y.SC - i2;
                if (ffo < 0)
                    c0 -= ffo, c1 -= ffo;
                else
                    c2 += ffo;
                Append(Conflict, i0, c0, i1, c1, i2, c2);
            }
            const Pos end1 = x.B + x.BC, end2 = y.B + y.BC;
            if (end1 >= end2)
                ++b;
            if (end2 >= end1)
                ++a;
        }
        for (; a < h1.size(); ++a) {
            const THunk& x = h1[a];
            Append(TakeLocal, x.B, x.BC, x.S, x.SC, x.B + static_cast<Pos>(FRemote.size()) - nBase, x.BC);
        }
        for (; b < h2.size(); ++b) {
            const THunk& y = h2[b];
            Append(TakeRemote, y.B, y.BC, y.B + static_cast<Pos>(FLocal.size()) - nBase, y.BC, y.S, y.SC);
        }
    }

    // xdl_refine_conflicts: a conflict's two sides are aligned with each
    // other; only their differing runs stay in conflict, and sides that
    // turn out alike are taken once. A side that is empty has nothing to
    // refine.
    void Refine()
    {
        std::vector<TEntry> out;
        out.reserve(FList.size());
        for (const TEntry& e : FList) {
            if (e.Mode != Conflict || e.C1 == 0 || e.C2 == 0) {
                out.push_back(e);
                continue;
            }
            std::vector<THunk> hunks;
            const auto localIds = FLocal.subspan(e.I1, e.C1), remoteIds = FRemote.subspan(e.I2, e.C2);
            if (FOptions.Local && FOptions.Remote) {
                const TLineStore local = Slice(*FOptions.Local, e.I1, e.C1);
                const TLineStore remote = Slice(*FOptions.Remote, e.I2, e.C2);
                hunks = AlignForMerge(localIds, remoteIds, &local, &remote, FOptions);
            } else {
                hunks = AlignForMerge(localIds, remoteIds, nullptr, nullptr, FOptions);
            }
            if (hunks.empty()) {
                out.push_back(e);
                out.back().Mode = Alike;
                continue;
            }
            for (size_t k = 0; k < hunks.size(); ++k) {
                TEntry piece = e;
                piece.I1 = e.I1 + hunks[k].B;
                piece.C1 = hunks[k].BC;
                piece.I2 = e.I2 + hunks[k].S;
                piece.C2 = hunks[k].SC;
                // BASE is not shown in this style: the whole of it stays
                // with the first piece.
                if (k > 0)
                    piece.I0 = e.I0 + e.C0, piece.C0 = 0;
                out.push_back(piece);
            }
        }
        FList = std::move(out);
    }

    bool LocalHasAlnum(Pos begin, Pos end) const
    {
        if (!FOptions.LocalHasAlnum)
            return true;
        for (Pos i = begin; i < end; ++i)
            if (FOptions.LocalHasAlnum(static_cast<std::uint32_t>(i)))
                return true;
        return false;
    }

    // xdl_simplify_non_conflicts at the alphanumeric level: two conflicts
    // with at most three LOCAL lines between them, or only lines without a
    // letter or digit, become one conflict over those lines too.
    void JoinNearConflicts()
    {
        std::vector<TEntry> out;
        out.reserve(FList.size());
        for (const TEntry& next : FList) {
            if (!out.empty()) {
                TEntry& m = out.back();
                const Pos begin = m.I1 + m.C1, end = next.I1;
                if (m.Mode == Conflict && next.Mode == Conflict &&
                    (end - begin <= 3 || !LocalHasAlnum(begin, end))) {
                    m.C0 = next.I0 + next.C0 - m.I0;
                    m.C1 = next.I1 + next.C1 - m.I1;
                    m.C2 = next.I2 + next.C2 - m.I2;
                    m.Last = next.Last;
                    continue;
                }
            }
            out.push_back(next);
        }
        FList = std::move(out);
    }

    // xdl_refine_zdiff3_conflicts: lines alike at a conflict's start and
    // end leave it; BASE stays whole.
    void TrimConflicts()
    {
        for (TEntry& m : FList) {
            if (m.Mode != Conflict)
                continue;
            while (m.C1 > 0 && m.C2 > 0 && FLocal[m.I1] == FRemote[m.I2])
                ++m.I1, ++m.I2, --m.C1, --m.C2;
            while (m.C1 > 0 && m.C2 > 0 && FLocal[m.I1 + m.C1 - 1] == FRemote[m.I2 + m.C2 - 1])
                --m.C1, --m.C2;
        }
    }

    static TMergeRange Range(Pos first, Pos count)
    {
        return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count)};
    }

    // The entries as chunks, with the lines between them: what neither side
    // changed, what both changed alike, and the lines both sides share
    // inside a conflict's extent (moved out of it by refining or trimming).
    std::vector<TMergeChunk> Partition()
    {
        std::vector<TMergeChunk> chunks;
        Pos b = 0, l = 0, r = 0;
        size_t hunk = 0;
        const auto push = [&](TMergeKind kind, TMergeRange base, Pos l1, Pos r1) {
            if (base.Count == 0 && l1 == l && r1 == r && kind != TMergeKind::Conflict)
                return;
            chunks.push_back({kind, base, Range(l, l1 - l), Range(r, r1 - r)});
            b = base.End(), l = l1, r = r1;
        };
        // Up to base line b1: both sides match BASE there but where they
        // made the same change, which is a hunk of LOCAL's alignment.
        const auto gap = [&](Pos b1, Pos l1, Pos r1) {
            for (; hunk < FLocalHunks.size(); ++hunk) {
                const THunk& h = FLocalHunks[hunk];
                if (h.B < b || h.S < l)
                    continue;  // within an entry
                if (h.B + h.BC > b1 || h.S + h.SC > l1)
                    break;
                const Pos before = h.S - l;
                push(TMergeKind::Unchanged, Range(b, before), h.S, r + before);
                push(TMergeKind::Both, Range(h.B, h.BC), h.S + h.SC, r + h.SC);
            }
            push(TMergeKind::Unchanged, Range(b, b1 - b), l1, r1);
        };
        for (size_t k = 0; k < FList.size();) {
            if (k % 1024 == 0)
                CheckCancel(FOptions.Cancel);
            // The entries that came from the same ones before refining.
            size_t end = k + 1;
            size_t last = FList[k].Last;
            while (end < FList.size() && FList[end].First <= last)
                last = std::max(last, FList[end++].Last);
            const TEntry& from = FOuter[FList[k].First];
            const TEntry& to = FOuter[last];
            gap(from.I0, from.I1, from.I2);
            const TMergeRange base = Range(from.I0, to.I0 + to.C0 - from.I0);
            for (size_t e = k; e < end; ++e) {
                const TEntry& m = FList[e];
                push(TMergeKind::Both, Range(b, 0), m.I1, m.I2);
                const TMergeKind kind = m.Mode == TakeLocal    ? TMergeKind::Local
                                        : m.Mode == TakeRemote ? TMergeKind::Remote
                                        : m.Mode == Alike      ? TMergeKind::Both
                                                               : TMergeKind::Conflict;
                push(kind, e == k ? base : Range(b, 0), m.I1 + m.C1, m.I2 + m.C2);
            }
            push(TMergeKind::Both, Range(b, 0), to.I1 + to.C1, to.I2 + to.C2);
            k = end;
        }
        gap(static_cast<Pos>(FBase.size()), static_cast<Pos>(FLocal.size()), static_cast<Pos>(FRemote.size()));
        return chunks;
    }

    // xdl_fill_merge_buffer writes the lines between changes from LOCAL,
    // but those before a change only REMOTE made from REMOTE; and when
    // LOCAL changed nothing, xdl_merge gives REMOTE as it is.
    void ChooseTexts(std::vector<TMergeChunk>& chunks) const
    {
        TMergeSide next = FLocalHunks.empty() ? TMergeSide::Remote : TMergeSide::Local;
        for (auto c = chunks.rbegin(); c != chunks.rend(); ++c) {
            switch (c->Kind) {
            case TMergeKind::Remote: next = c->Text = TMergeSide::Remote; break;
            case TMergeKind::Local:
            case TMergeKind::Conflict:
                next = FLocalHunks.empty() ? TMergeSide::Remote : TMergeSide::Local;
                c->Text = TMergeSide::Local;
                break;
            case TMergeKind::Unchanged:
            case TMergeKind::Both: c->Text = next; break;
            }
        }
    }

    std::span<const std::uint32_t> FBase, FLocal, FRemote;
    const TMergeOptions& FOptions;
    std::vector<THunk> FLocalHunks;
    std::vector<TEntry> FList;
    std::vector<TEntry> FOuter;  // the list before refining, by number
};

} // namespace

std::vector<TMergeChunk> MergeSequences(std::span<const std::uint32_t> base, std::span<const std::uint32_t> local,
                                        std::span<const std::uint32_t> remote, const TMergeOptions& options)
{
    return TMerger(base, local, remote, options).Run();
}

size_t ConflictCount(const std::vector<TMergeChunk>& chunks)
{
    return static_cast<size_t>(
        std::count_if(chunks.begin(), chunks.end(), [](const TMergeChunk& c) { return c.Kind == TMergeKind::Conflict; }));
}

} // namespace zw
