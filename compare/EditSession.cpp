#include "EditSession.h"

#include "base/Cancel.h"
#include "engine/LineComparer.h"

#include <algorithm>

namespace zw {

std::optional<TRowRange> DifferenceAt(const IRowSource& rows, size_t row)
{
    const std::optional<size_t> block = rows.Blocks().Holding(row);
    if (!block)
        return std::nullopt;
    return rows.Blocks()[*block];
}

namespace {

} // namespace

// The runs of a step never overlap, and come from the bottom up (or,
// undone, from the top down): each one's First is where it stands once the
// runs before it are replaced. Either way every run's place in the lines
// before any of them is known at once: these places, from the top down.
std::vector<TEditSession::TRun> TEditSession::InOrder(std::vector<TRun> runs, bool topDown)
{
    if (!topDown) {
        std::reverse(runs.begin(), runs.end());
        return runs;
    }
    // From the top down each is moved by what the runs above it added.
    std::ptrdiff_t moved = 0;
    for (TRun& r : runs) {
        r.First = static_cast<size_t>(static_cast<std::ptrdiff_t>(r.First) - moved);
        moved += static_cast<std::ptrdiff_t>(r.In->Count()) - static_cast<std::ptrdiff_t>(r.Out->Count());
    }
    return runs;
}

// Where the runs' new lines stand among the new lines.
std::vector<TRowRange> TEditSession::PutRanges(const std::vector<TRun>& ordered)
{
    std::vector<TRowRange> put;
    std::ptrdiff_t moved = 0;
    for (const TRun& r : ordered) {
        const size_t first = static_cast<size_t>(static_cast<std::ptrdiff_t>(r.First) + moved);
        if (r.In->Count() > 0)
            put.push_back({first, first + r.In->Count()});
        moved += static_cast<std::ptrdiff_t>(r.In->Count()) - static_cast<std::ptrdiff_t>(r.Out->Count());
    }
    return put;
}

// old with the runs (in order) replaced: sharing old's lines where a few
// runs change a long side, else copied in one pass (copying all
// differences costs a copy of the lines, not one for every block).
std::shared_ptr<const TLineStore> TEditSession::Replaced(const std::shared_ptr<const TLineStore>& old,
                                                         const std::vector<TRun>& ordered)
{
    std::vector<TLineSplice> splices;
    splices.reserve(ordered.size());
    for (const TRun& r : ordered)
        splices.push_back({r.First, r.Out->Count(), r.In});
    return TLineStore::Spliced(old, splices);
}

namespace {

// Lines first to first + count - 1 of a store with their own ends (the text
// a step takes out, kept for undo), or without them (text copied into the
// other file, where it takes that file's ends).
TLineStore Copied(const TLineStore& from, size_t first, size_t count, bool ends)
{
    TLineStore lines;
    if (ends) {
        lines.AddLines(from, first, count);
        return lines;
    }
    for (size_t i = first; i < first + count; ++i)
        lines.AddLine(from[i], TLineEnd::None);
    return lines;
}

std::shared_ptr<const TLineStore> Slice(const TLineStore& from, size_t first, size_t count, bool ends)
{
    return std::make_shared<const TLineStore>(Copied(from, first, count, ends));
}

// Equal rows aligned again on each side of a changed block: enough that a
// change finds its best pairing among them in all but contrived cases (the
// full alignment that follows settles those).
constexpr size_t kContextRows = 64;

std::shared_ptr<const TLineStore> OneLine(std::u16string_view text, TLineEnd end)
{
    auto lines = std::make_shared<TLineStore>();
    lines->Add(text, end);
    return lines;
}

} // namespace

// The later initialisers read FComparison, so loaded must not be null and the class must declare
// FComparison before FFiles and FSameBytes.
TEditSession::TEditSession(std::shared_ptr<const TComparison> loaded)
    : FComparison(std::move(loaded)),
      FFiles{FComparison->File(TSide::Left), FComparison->File(TSide::Right)},
      FSameBytes(FComparison->SameBytes())
{
}

size_t TEditSession::LineAt(TSide side, size_t row) const
{
    const TComparisonRows& rows = FComparison->Rows();
    if (row >= rows.Count())
        return rows.Lines(side).Count();
    const TRowLine line = rows.Line(side, row);
    return line.Present ? line.Number - 1 : line.Number;
}

void TEditSession::Recompare(std::shared_ptr<const TLineStore> left, std::shared_ptr<const TLineStore> right,
                             const TMatchOptions& options)
{
    // Aligned before the next line moves the two pointers away.
    TLineAlignment alignment = AlignLines(*left, *right, options);
    TComparisonRows rows(std::move(left), std::move(right), std::move(alignment), options);
    FComparison = std::make_shared<const TComparison>(FFiles[0], FFiles[1], std::move(rows));
    FProvisional = false;
}

void TEditSession::AlignAround(const TReplace& replace, bool inverse, std::shared_ptr<const TLineStore> left,
                               std::shared_ptr<const TLineStore> right)
{
    const TComparisonRows& old = FComparison->Rows();
    const TSide side = replace.Side;
    const size_t removed = (inverse ? replace.Inserted : replace.Removed)->Count();
    const size_t inserted = (inverse ? replace.Removed : replace.Inserted)->Count();
    const size_t count = old.Count();
    const auto rowOf = [&](size_t line) { return old.RowOfLine(side, static_cast<std::uint32_t>(line + 1)); };
    // The rows of the line before the run, the run and the line after it,
    // widened to whole blocks of differences and some equal rows around.
    size_t first = replace.First == 0 ? 0 : rowOf(replace.First - 1);
    size_t last = replace.First + removed < old.Lines(side).Count() ? rowOf(replace.First + removed) + 1 : count;
    const TDifferenceBlocks& blocks = old.Blocks();
    const auto widen = [&] {
        if (const auto above = first > 0 ? blocks.Holding(first - 1) : std::nullopt)
            first = blocks[*above].First;
        if (const auto below = blocks.Holding(last))
            last = blocks[*below].Last;
    };
    widen();
    first = first > kContextRows ? first - kContextRows : 0;
    last = std::min(count, last + kContextRows);
    widen();

    // Those rows' lines, as they are now.
    size_t from[2], to[2];
    for (TSide s : {TSide::Left, TSide::Right}) {
        from[Index(s)] = LineAt(s, first);
        to[Index(s)] = LineAt(s, last);
    }
    to[Index(side)] = to[Index(side)] - removed + inserted;
    const TLineStore& l = *left;
    const TLineStore& r = *right;
    TLineAlignment window = AlignLines(Copied(l, from[0], to[0] - from[0], true),
                                       Copied(r, from[1], to[1] - from[1], true), FComparison->Options());

    const EditScript& steps = old.Steps();
    TLineAlignment alignment;
    alignment.Steps.reserve(steps.size() - (last - first) + window.Steps.size());
    alignment.Steps.insert(alignment.Steps.end(), steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(first));
    alignment.Steps.insert(alignment.Steps.end(), window.Steps.begin(), window.Steps.end());
    alignment.Steps.insert(alignment.Steps.end(), steps.begin() + static_cast<std::ptrdiff_t>(last), steps.end());
    const std::vector<bool>& blank = old.BlankFlags();
    if (!blank.empty() || !window.Blank.empty()) {
        alignment.Blank.reserve(alignment.Steps.size());
        for (size_t i = 0; i < first; ++i)
            alignment.Blank.push_back(old.Blank(i));
        for (size_t i = 0; i < window.Steps.size(); ++i)
            alignment.Blank.push_back(window.BlankAt(i));
        for (size_t i = last; i < count; ++i)
            alignment.Blank.push_back(old.Blank(i));
    }
    TComparisonRows rows(std::move(left), std::move(right), std::move(alignment), FComparison->Options());
    FComparison = std::make_shared<const TComparison>(FFiles[0], FFiles[1], std::move(rows));
    FProvisional = true;
}

// The returned function holds its own pointers and copies and not this session, so edits made
// meanwhile do not alter its input. It passes on the same store pointers, by which Settle
// recognises the result.
TEditSession::TFullAlignment TEditSession::FullAlignment() const
{
    return [left = FComparison->Rows().SharedLines(TSide::Left), right = FComparison->Rows().SharedLines(TSide::Right),
            options = FComparison->Options(), l = FFiles[0], r = FFiles[1]](const TCancelToken& cancel) {
        AlignOptions align;
        align.Cancel = &cancel;
        TLineAlignment alignment = AlignLines(*left, *right, options, align);
        return std::make_shared<const TComparison>(l, r, TComparisonRows(left, right, std::move(alignment), options));
    };
}

bool TEditSession::Settle(const std::shared_ptr<const TComparison>& full)
{
    const TComparisonRows& now = FComparison->Rows();
    // A result of texts that have changed since, or of other options.
    if (!FProvisional || !full || full->Rows().SharedLines(TSide::Left) != now.SharedLines(TSide::Left) ||
        full->Rows().SharedLines(TSide::Right) != now.SharedLines(TSide::Right) ||
        !(full->Options() == FComparison->Options()))
        return false;
    // Compared before the assignment, since now refers into the comparison being replaced. The
    // full result is taken over even when its rows are the same; the return value only says
    // whether they differ.
    const bool changed =
        full->Rows().Steps() != now.Steps() || full->Rows().BlankFlags() != now.BlankFlags();
    FComparison = full;
    FProvisional = false;
    return changed;
}

bool TEditSession::SettleNow()
{
    if (!FProvisional)
        return false;
    // Nothing cancels this token, so the full alignment runs to its end within this call.
    const TCancelToken never;
    return Settle(FullAlignment()(never));
}

std::optional<size_t> TEditSession::Apply(const TStep& step, bool inverse, bool pairsEveryLine)
{
    std::shared_ptr<const TLineStore> lines[2] = {FComparison->Rows().SharedLines(TSide::Left),
                                                  FComparison->Rows().SharedLines(TSide::Right)};
    const size_t n = step.Replaces.size();
    std::vector<TRun> runs[2];
    for (size_t k = 0; k < n; ++k) {
        const TReplace& r = step.Replaces[inverse ? n - 1 - k : k];
        runs[Index(r.Side)].push_back(
            {r.First, inverse ? r.Inserted.get() : r.Removed.get(), inverse ? r.Removed : r.Inserted});
    }
    for (size_t s = 0; s < 2; ++s) {
        runs[s] = InOrder(std::move(runs[s]), inverse);
        FPut[s] = PutRanges(runs[s]);
    }
    const std::shared_ptr<const TComparison>& kept = inverse ? step.Before : step.After;
    if (kept && kept->Options() == FComparison->Options()) {
        const TComparisonRows& rows = kept->Rows();
        FComparison = std::make_shared<const TComparison>(
            FFiles[0], FFiles[1],
            TComparisonRows(rows.SharedLines(TSide::Left), rows.SharedLines(TSide::Right),
                            TLineAlignment{rows.Steps(), rows.BlankFlags()}, rows.Options()));
        FProvisional = false;
        return TopRow(step);
    }
    for (size_t s = 0; s < 2; ++s)
        if (!runs[s].empty())
            lines[s] = Replaced(lines[s], runs[s]);
    // One run of lines changed in a long comparison: only the rows around
    // it are aligned again now.
    if (pairsEveryLine && lines[0]->Count() == lines[1]->Count()) {
        const TMatchOptions options = FComparison->Options();
        FComparison = std::make_shared<const TComparison>(
            FFiles[0], FFiles[1],
            TComparisonRows(lines[0], lines[1], TLineAlignment{EditScript(lines[0]->Count(), EditOp::Equal), {}},
                            options));
        FProvisional = false;
    } else if (n == 1 && FComparison->Rows().Count() >= FLocalFrom) {
        AlignAround(step.Replaces[0], inverse, lines[0], lines[1]);
    } else {
        Recompare(lines[0], lines[1], FComparison->Options());
    }
    return TopRow(step);
}

std::optional<size_t> TEditSession::TopRow(const TStep& step) const
{
    // Where the topmost change now stands: the replaces of one step never
    // overlap, so the topmost one's place is not moved by the others.
    const auto top = std::min_element(step.Replaces.begin(), step.Replaces.end(),
                                      [](const TReplace& a, const TReplace& b) { return a.First < b.First; });
    if (top == step.Replaces.end())
        return std::nullopt;
    return FComparison->Rows().RowOfLine(top->Side, static_cast<std::uint32_t>(top->First + 1));
}

// A step counts once for a side however many of its replaces touch it: copying five blocks adds 1,
// and undoing that takes 1 away.
void TEditSession::CountChanges(const TStep& step, int by)
{
    for (size_t s = 0; s < 2; ++s)
        if (std::any_of(step.Replaces.begin(), step.Replaces.end(),
                        [s](const TReplace& r) { return Index(r.Side) == s; }))
            FChanges[s] = by > 0 ? FChanges[s] + 1 : FChanges[s] - 1;
}

std::optional<size_t> TEditSession::Do(TStep step, bool pairsEveryLine)
{
    if (step.Replaces.empty())
        return std::nullopt;
    for (const TReplace& r : step.Replaces)
        if (ReadOnly(r.Side))
            return std::nullopt;
    const bool many = step.Replaces.size() > 1;
    if (many && !FProvisional)
        step.Before = FComparison;
    const std::optional<size_t> row = Apply(step, false, pairsEveryLine);
    if (many)
        step.After = FComparison;
    // The steps that could be redone are gone, and with them a saved text
    // that only redoing could have brought back.
    for (size_t s = 0; s < 2; ++s)
        if (FSavedAt[s] && *FSavedAt[s] > FChanges[s])
            FSavedAt[s].reset();
    FSteps.resize(FDone);
    CountChanges(step, +1);
    FSteps.push_back(std::move(step));
    ++FDone;
    return row;
}

std::optional<size_t> TEditSession::Undo()
{
    if (!CanUndo())
        return std::nullopt;
    // The step stays in FSteps and only FDone moves back, which leaves it in place for Redo.
    const TStep& step = FSteps[FDone - 1];
    const std::optional<size_t> row = Apply(step, true);
    --FDone;
    CountChanges(step, -1);
    return row;
}

std::optional<size_t> TEditSession::Redo()
{
    if (!CanRedo())
        return std::nullopt;
    const TStep& step = FSteps[FDone];
    const std::optional<size_t> row = Apply(step, false);
    ++FDone;
    CountChanges(step, +1);
    return row;
}

TEditSession::TReplace TEditSession::CopyOf(const TRowRange& block, TSide to) const
{
    const TSide from = Opposite(to);
    const size_t fromFirst = LineAt(from, block.First), fromEnd = LineAt(from, block.Last);
    const size_t toFirst = LineAt(to, block.First), toEnd = LineAt(to, block.Last);
    const TComparisonRows& rows = FComparison->Rows();
    return TReplace{to, toFirst, Slice(rows.Lines(to), toFirst, toEnd - toFirst, true),
                    Slice(rows.Lines(from), fromFirst, fromEnd - fromFirst, false)};
}

std::optional<size_t> TEditSession::CopyDifference(size_t row, TSide to)
{
    const std::optional<TRowRange> block = DifferenceAt(FComparison->Rows(), row);
    if (!block)
        return std::nullopt;
    TStep step;
    step.Replaces.push_back(CopyOf(*block, to));
    return Do(std::move(step));
}

std::optional<size_t> TEditSession::CopyAllDifferences(TSide to)
{
    TStep step;
    for (const TRowRange& block : FComparison->Rows().Blocks().All())
        step.Replaces.push_back(CopyOf(block, to));
    // From the bottom up: each block's line numbers still hold when it is
    // replaced, the blocks below it having been done already.
    std::reverse(step.Replaces.begin(), step.Replaces.end());
    // Every row is then an equal row: lines that matched still do, and each
    // block's lines are the same on both sides. (Blank lines set aside
    // pair with nothing: those are aligned afresh.)
    return Do(std::move(step), !FComparison->Options().IgnoreBlankLines);
}

std::optional<size_t> TEditSession::ReplaceLine(TSide side, size_t row, std::u16string_view text)
{
    const TComparisonRows& rows = FComparison->Rows();
    const size_t line = LineAt(side, row);
    const bool present = row < rows.Count() && rows.Line(side, row).Present;
    // A filler has no line to replace, so text typed there becomes a new line, and empty text
    // changes nothing.
    if (!present)
        return text.empty() ? std::nullopt : InsertLine(side, row, text);
    // Unchanged text makes no step, so it adds nothing to undo and leaves the steps to redo alone.
    if (rows.Lines(side)[line] == TLineText(text))
        return std::nullopt;
    TStep step;
    step.Replaces.push_back(
        TReplace{side, line, Slice(rows.Lines(side), line, 1, true), OneLine(text, rows.Lines(side).End(line))});
    return Do(std::move(step));
}

std::optional<size_t> TEditSession::InsertLine(TSide side, size_t row, std::u16string_view text)
{
    const TComparisonRows& rows = FComparison->Rows();
    // After the row's line, or where a filler stands: after the line above.
    size_t at = LineAt(side, row);
    if (row < rows.Count() && rows.Line(side, row).Present)
        ++at;
    TStep step;
    // The removed side is an empty store and not a null pointer, because Apply reads the count of
    // both.
    step.Replaces.push_back(TReplace{side, at, std::make_shared<const TLineStore>(), OneLine(text, TLineEnd::None)});
    return Do(std::move(step));
}

std::optional<size_t> TEditSession::DeleteLine(TSide side, size_t row)
{
    const TComparisonRows& rows = FComparison->Rows();
    // A filler or a row past the end has no line to delete.
    if (row >= rows.Count() || !rows.Line(side, row).Present)
        return std::nullopt;
    const size_t line = LineAt(side, row);
    TStep step;
    step.Replaces.push_back(
        TReplace{side, line, Slice(rows.Lines(side), line, 1, true), std::make_shared<const TLineStore>()});
    return Do(std::move(step));
}

// Keeps the same stores and makes only the rows anew, so undo and redo carry on as before.
void TEditSession::Realign(const TMatchOptions& options)
{
    Recompare(FComparison->Rows().SharedLines(TSide::Left), FComparison->Rows().SharedLines(TSide::Right), options);
}

bool TEditSession::Modified(TSide side) const
{
    const size_t s = Index(side);
    // With a save at 2, undoing to 1 makes the side modified and redoing to 2 clears it again.
    // Without a mark no count can match, so the side stays modified until it is saved.
    return !FSavedAt[s] || *FSavedAt[s] != FChanges[s];
}

void TEditSession::Saved(TSide side, TComparedFile file)
{
    const size_t s = Index(side);
    // Set before Realign, which builds the new comparison from FFiles.
    FFiles[s] = std::move(file);
    FSavedAt[s] = FChanges[s];
    Realign(FComparison->Options());
}

} // namespace zw
