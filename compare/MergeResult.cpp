/*
 * Holds an editable merged text without copying the inputs: each chunk of the merge becomes a
 * segment, a list of runs pointing at lines of LOCAL, BASE, REMOTE or the result's own store.
 * Edits build changed copies of whole segments and go through Apply, which records before and
 * after for undo and redo. Put swaps segments in and rebuilds the line index, which must match the
 * segments before any line is looked up. Own lines are only ever appended, so runs kept in old
 * steps stay valid. Finally the runs are gathered into one file.
 */
#include "MergeResult.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zw {

namespace {

// Marks that no number of done steps leads back to the saved state; FDone cannot grow this large.
constexpr size_t kNoSave = std::numeric_limits<size_t>::max();

TLineOrigin OriginOf(TMergeKind kind)
{
    switch (kind) {
    case TMergeKind::Local: return TLineOrigin::Local;
    case TMergeKind::Remote: return TLineOrigin::Remote;
    case TMergeKind::Both: return TLineOrigin::Both;
    case TMergeKind::Conflict: return TLineOrigin::Conflict;
    default: return TLineOrigin::Unchanged;
    }
}

} // namespace

size_t TMergeResult::TSegment::Lines() const
{
    size_t n = 0;
    for (const TRun& r : Runs)
        n += r.Count;
    return n;
}

TMergeResult::TMergeResult(std::shared_ptr<const TMerge> merge, TMergeMarkers markers)
    : FMerge(std::move(merge)), FMarkers(std::move(markers))
{
    const std::vector<TMergeChunk>& chunks = FMerge->Chunks();
    FSegments.reserve(chunks.size());
    // Conflict chunks are collected in ascending order, which the binary search in ConflictOfChunk
    // needs.
    for (size_t c = 0; c < chunks.size(); ++c) {
        if (chunks[c].Kind == TMergeKind::Conflict)
            FConflictChunks.push_back(c);
        FSegments.push_back(Chunk(chunks[c], TConflictChoice::Open));
    }
    FOpen = FConflictChunks.size();
    Index();
}

const TLineStore& TMergeResult::Store(TSource source) const
{
    switch (source) {
    case TSource::Local: return FMerge->Lines(TMergeFile::Local);
    case TSource::Base: return FMerge->Lines(TMergeFile::Base);
    case TSource::Remote: return FMerge->Lines(TMergeFile::Remote);
    default: return FOwn;
    }
}

TMergeResult::TSource TMergeResult::SourceOf(TMergeFile file) const
{
    return file == TMergeFile::Local ? TSource::Local : file == TMergeFile::Base ? TSource::Base : TSource::Remote;
}

void TMergeResult::AddRun(TSegment& segment, TSource source, TLineOrigin origin, size_t first, size_t count)
{
    if (count == 0)
        return;
    if (!segment.Runs.empty()) {
        TRun& last = segment.Runs.back();
        if (last.Source == source && last.Origin == origin && last.First + last.Count == first) {
            last.Count += static_cast<std::uint32_t>(count);
            return;
        }
    }
    segment.Runs.push_back({source, origin, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count)});
}

void TMergeResult::AddOwn(TSegment& segment, TLineText text, TLineEnd end, TLineOrigin origin)
{
    FOwn.AddLine(text, end);
    AddRun(segment, TSource::Own, origin, FOwn.Count() - 1, 1);
}

// Adds one side's lines when more text is to follow them. A last line without a line end would run
// into the next marker or side, so it is replaced by an own copy that has the given end; the lines
// before it are still pointed at in the input.
void TMergeResult::AddPart(TSegment& segment, TMergeFile file, const TMergeRange& range, TLineOrigin origin,
                           TLineEnd end)
{
    if (range.Count == 0)
        return;
    const TLineStore& lines = FMerge->Lines(file);
    const size_t last = range.End() - 1;
    if (lines.End(last) != TLineEnd::None) {
        AddRun(segment, SourceOf(file), origin, range.First, range.Count);
        return;
    }
    AddRun(segment, SourceOf(file), origin, range.First, range.Count - 1);
    AddOwn(segment, lines[last], end, origin);
}

// A chunk's lines as MakeMergedFile writes them for the choice.
TMergeResult::TSegment TMergeResult::Chunk(const TMergeChunk& c, TConflictChoice choice)
{
    TSegment s;
    s.Choice = choice;
    if (c.Kind != TMergeKind::Conflict) {
        // Local and Remote chunks have one side that counts. For the other kinds, where either
        // side would do, c.Text says whose lines are shown.
        const bool fromLocal =
            c.Kind == TMergeKind::Local || (c.Kind != TMergeKind::Remote && c.Text == TMergeSide::Local);
        const TMergeRange& r = fromLocal ? c.Local : c.Remote;
        AddRun(s, fromLocal ? TSource::Local : TSource::Remote, OriginOf(c.Kind), r.First, r.Count);
        return s;
    }
    const TLineEnd end = MarkerEnd(*FMerge, c);
    using enum TConflictChoice;
    using O = TLineOrigin;
    switch (choice) {
    case Open: {
        const auto marker = [&](char16_t m, const std::u16string* label) {
            std::u16string line(static_cast<size_t>(FMarkers.Size), m);
            if (label)
                line += u" " + *label;
            AddOwn(s, line, end, O::Conflict);
        };
        marker(u'<', &FMarkers.Labels[0]);
        AddPart(s, TMergeFile::Local, c.Local, O::Conflict, end);
        // The plain merge style shows no base part, so neither its marker nor its lines are
        // written.
        if (FMerge->Style() != TMergeStyle::Merge) {
            marker(u'|', &FMarkers.Labels[1]);
            AddPart(s, TMergeFile::Base, c.Base, O::Conflict, end);
        }
        marker(u'=', nullptr);
        AddPart(s, TMergeFile::Remote, c.Remote, O::Conflict, end);
        marker(u'>', &FMarkers.Labels[2]);
        break;
    }
    case Local: AddRun(s, TSource::Local, O::Local, c.Local.First, c.Local.Count); break;
    case Remote: AddRun(s, TSource::Remote, O::Remote, c.Remote.First, c.Remote.Count); break;
    case Base: AddRun(s, TSource::Base, O::Base, c.Base.First, c.Base.Count); break;
    case LocalThenRemote:
        // Only the side that comes first needs its last line ended; the second keeps its own end,
        // which may be none at the end of a file.
        AddPart(s, TMergeFile::Local, c.Local, O::Local, end);
        AddRun(s, TSource::Remote, O::Remote, c.Remote.First, c.Remote.Count);
        break;
    case RemoteThenLocal:
        AddPart(s, TMergeFile::Remote, c.Remote, O::Remote, end);
        AddRun(s, TSource::Local, O::Local, c.Local.First, c.Local.Count);
        break;
    }
    return s;
}

// Must run after every change to FSegments. FStarts gets one entry more than there are segments,
// the last being the total: segments of 2, 0 and 3 lines give 0, 2, 2, 5. FOpen is counted afresh,
// so it is right after an undo too.
void TMergeResult::Index()
{
    FStarts.assign(FSegments.size() + 1, 0);
    FOpen = 0;
    for (size_t c = 0; c < FSegments.size(); ++c)
        FStarts[c + 1] = FStarts[c] + FSegments[c].Lines();
    for (const size_t c : FConflictChunks)
        FOpen += FSegments[c].Choice == TConflictChoice::Open;
}

size_t TMergeResult::ChunkOf(size_t line) const
{
    // The last segment starting at or before line that holds lines.
    const auto it = std::upper_bound(FStarts.begin(), FStarts.end() - 1, line);
    return static_cast<size_t>(it - FStarts.begin()) - 1;
}

// Turns a line offset within a segment into the run that holds it and the offset within that run.
std::pair<size_t, size_t> TMergeResult::Locate(const TSegment& segment, size_t at) const
{
    for (size_t r = 0; r < segment.Runs.size(); ++r) {
        if (at < segment.Runs[r].Count)
            return {r, at};
        at -= segment.Runs[r].Count;
    }
    throw std::logic_error("merge result: line beyond its segment");
}

// On return, at is the line's number in the store that the run's source names, not in the result.
// The reference lasts only until the segments next change.
const TMergeResult::TRun& TMergeResult::RunOf(size_t line, size_t& at) const
{
    if (line >= LineCount())
        throw std::logic_error("merge result: line beyond the result");
    const size_t c = ChunkOf(line);
    const auto [r, in] = Locate(FSegments[c], line - FStarts[c]);
    const TRun& run = FSegments[c].Runs[r];
    at = run.First + in;
    return run;
}

TLineText TMergeResult::Text(size_t line) const
{
    size_t at;
    const TRun& run = RunOf(line, at);
    return Store(run.Source)[at];
}

TLineEnd TMergeResult::End(size_t line) const
{
    size_t at;
    const TRun& run = RunOf(line, at);
    return Store(run.Source).End(at);
}

TLineOrigin TMergeResult::Origin(size_t line) const
{
    size_t at;
    return RunOf(line, at).Origin;
}

// Maps a chunk's number to its place among the conflicts, none for other chunks: with conflicts in
// chunks 1 and 3, chunk 3 is conflict 1.
std::optional<size_t> TMergeResult::ConflictOfChunk(size_t chunk) const
{
    const auto it = std::lower_bound(FConflictChunks.begin(), FConflictChunks.end(), chunk);
    if (it == FConflictChunks.end() || *it != chunk)
        return std::nullopt;
    return static_cast<size_t>(it - FConflictChunks.begin());
}

// Returns a copy of the segment with count lines from at replaced by the given runs; a count of 0
// inserts, empty lines delete. A run of 10 with at 4 and count 1 leaves its first 4 lines, then
// the new ones, then its last 5. The choice is carried over, so an edited conflict stays resolved.
TMergeResult::TSegment TMergeResult::Spliced(const TSegment& segment, size_t at, size_t count,
                                             const std::vector<TRun>& lines) const
{
    TSegment out;
    out.Choice = segment.Choice;
    const auto add = [&](const TRun& r, size_t from, size_t n) {
        if (n == 0)
            return;
        out.Runs.push_back({r.Source, r.Origin, static_cast<std::uint32_t>(r.First + from),
                            static_cast<std::uint32_t>(n)});
    };
    size_t line = 0;
    bool put = false;
    const auto putLines = [&] {
        if (!put)
            out.Runs.insert(out.Runs.end(), lines.begin(), lines.end());
        put = true;
    };
    for (const TRun& r : segment.Runs) {
        const size_t end = line + r.Count;
        // Before the splice, after it, or across it.
        add(r, 0, std::min(end, at) > line ? std::min(end, at) - line : 0);
        // The first run to reach at places the new lines; put keeps later runs from placing them
        // again.
        if (end >= at)
            putLines();
        if (end > at + count) {
            const size_t from = std::max(line, at + count) - line;
            add(r, from, r.Count - from);
        }
        line = end;
    }
    // A segment without runs never enters the loop, and still has to receive the lines.
    putLines();
    return out;
}

void TMergeResult::Apply(TStep step)
{
    // Saved after 5 steps, 2 undone, then a new edit: the steps that led back to the saved state
    // are dropped below, so no undo or redo can reach it any more.
    if (FSavedAt > FDone && FSavedAt != kNoSave)
        FSavedAt = kNoSave;
    FSteps.resize(FDone);
    Put(step.Changes, true);
    FSteps.push_back(std::move(step));
    ++FDone;
}

void TMergeResult::Put(const std::vector<TChange>& changes, bool after)
{
    for (const TChange& c : changes)
        FSegments[c.Chunk] = after ? c.After : c.Before;
    Index();
}

std::optional<size_t> TMergeResult::Take(size_t conflict, TConflictChoice choice)
{
    if (conflict >= Conflicts())
        return std::nullopt;
    const size_t chunk = FConflictChunks[conflict];
    if (FSegments[chunk].Choice == choice)
        return std::nullopt;
    TChange change{chunk, FSegments[chunk], Chunk(FMerge->Chunks()[chunk], choice)};
    Apply({{std::move(change)}, FStarts[chunk]});
    // Still the right line after the change, since the segments before this one were not touched.
    return FStarts[chunk];
}

std::optional<size_t> TMergeResult::Replace(size_t line, std::u16string_view text)
{
    if (line >= LineCount())
        return std::nullopt;
    const size_t chunk = ChunkOf(line);
    const TSegment& s = FSegments[chunk];
    if (ConflictOfChunk(chunk) && s.Choice == TConflictChoice::Open)
        return std::nullopt;
    // The new text takes over the old line's end, so replacing the last line does not alter how
    // the file ends.
    const TLineEnd end = End(line);
    FOwn.Add(text, end);
    const std::vector<TRun> lines{{TSource::Own, TLineOrigin::Edited, static_cast<std::uint32_t>(FOwn.Count() - 1), 1}};
    TChange change{chunk, s, Spliced(s, line - FStarts[chunk], 1, lines)};
    Apply({{std::move(change)}, line});
    return line;
}

std::optional<size_t> TMergeResult::Insert(size_t line, std::u16string_view text)
{
    const size_t n = LineCount();
    if (line > n)
        return std::nullopt;
    const auto open = [&](size_t c) { return ConflictOfChunk(c) && FSegments[c].Choice == TConflictChoice::Open; };
    // Into the segment of the line it goes before, at the end into the
    // last; right before an open conflict into the chunk before it.
    size_t chunk = line < n ? ChunkOf(line) : FSegments.size() - 1;
    // Appends to the chunk before instead, as its end is the same line of the result. If that one
    // is an open conflict too, the insertion is refused.
    if (open(chunk) && line == FStarts[chunk] && chunk > 0)
        --chunk;
    if (open(chunk))
        return std::nullopt;
    std::vector<TChange> changes;
    // Gives the pending copy of a segment, so that two splices in the same chunk build on each
    // other within one change. The reference holds only until the next call, which may grow the
    // vector.
    const auto working = [&](size_t c) -> TSegment& {
        for (TChange& change : changes)
            if (change.Chunk == c)
                return change.After;
        changes.push_back({c, FSegments[c], FSegments[c]});
        return changes.back().After;
    };
    // It ends as the line it goes before, after the last line as that one;
    // a last line without an end passes that on to the new line.
    TLineEnd end = line < n ? End(line) : n > 0 ? End(n - 1) : TLineEnd::Lf;
    // After "a" with CRLF and "b" with no end, "b" is replaced by an own copy with CRLF and the
    // new line gets no end. The nearest earlier line that has an end supplies it, LF if there is
    // none.
    if (line == n && n > 0 && end == TLineEnd::None) {
        const size_t last = n - 1, lastChunk = ChunkOf(last);
        if (open(lastChunk))
            return std::nullopt;
        TLineEnd ended = TLineEnd::Lf;
        for (size_t k = last; k-- > 0;)
            if (const TLineEnd e = End(k); e != TLineEnd::None) {
                ended = e;
                break;
            }
        // Its text may be one of the own lines, which adding moves.
        const std::u16string lastText = Text(last).Str();
        FOwn.Add(lastText, ended);
        TSegment& s = working(lastChunk);
        s = Spliced(s, last - FStarts[lastChunk], 1,
                    {{TSource::Own, Origin(last), static_cast<std::uint32_t>(FOwn.Count() - 1), 1}});
    }
    FOwn.Add(text, end);
    TSegment& s = working(chunk);
    // The offset from FStarts still holds, because the splice above swapped one line for one.
    s = Spliced(s, line - FStarts[chunk], 0,
                {{TSource::Own, TLineOrigin::Edited, static_cast<std::uint32_t>(FOwn.Count() - 1), 1}});
    Apply({std::move(changes), line});
    return line;
}

std::optional<size_t> TMergeResult::Delete(size_t first, size_t count)
{
    if (count == 0 || first + count > LineCount())
        return std::nullopt;
    std::vector<TChange> changes;
    for (size_t c = ChunkOf(first); c < FSegments.size() && FStarts[c] < first + count; ++c) {
        const size_t from = std::max(first, FStarts[c]), to = std::min(first + count, FStarts[c + 1]);
        if (from >= to)
            continue;
        if (ConflictOfChunk(c) && FSegments[c].Choice == TConflictChoice::Open)
            return std::nullopt;
        changes.push_back({c, FSegments[c], Spliced(FSegments[c], from - FStarts[c], to - from, {})});
    }
    Apply({std::move(changes), first});
    return first;
}

std::optional<size_t> TMergeResult::Undo()
{
    if (!CanUndo())
        return std::nullopt;
    // Steps below FDone are applied, those from it on can be redone; the undone step therefore
    // stays in the list until Apply cuts it off.
    --FDone;
    Put(FSteps[FDone].Changes, false);
    return FSteps[FDone].Line;
}

std::optional<size_t> TMergeResult::Redo()
{
    if (!CanRedo())
        return std::nullopt;
    Put(FSteps[FDone].Changes, true);
    return FSteps[FDone++].Line;
}

TMergedFile TMergeResult::File() const
{
    TMergedFile out;
    const TTextFormat& local = FMerge->File(TMergeFile::Local).Format;
    out.Format = local;
    bool localLast = false;
    for (const TSegment& s : FSegments)
        for (const TRun& r : s.Runs) {
            const TLineStore& from = Store(r.Source);
            out.Lines.AddLines(from, r.First, r.Count);
            // Overwritten by each run, so what remains tells whether the result's very last line
            // is LOCAL's last line.
            localLast = r.Source == TSource::Local && r.First + r.Count == from.Count();
        }
    const size_t n = out.Lines.Count();
    out.Format.FinalLineEnd = n > 0 && out.Lines.End(n - 1) != TLineEnd::None;
    // UTF-16's odd last byte is LOCAL's last line's, and only there.
    out.Format.OddLastByte = local.OddLastByte && localLast;
    out.Conflicts = FOpen;
    return out;
}

} // namespace zw
