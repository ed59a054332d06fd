/*
 * Turns two lists of lines into a row-by-row alignment. Lines are first interned to integer ids,
 * so the aligner compares numbers instead of text, and the resulting edit script is either
 * returned as steps or turned into records that carry the text. Under match options, blank lines
 * can be taken out before the alignment and woven back in afterwards, and the readable placement
 * reworks the changed blocks before the rows are made. The public functions that take options turn
 * std::bad_alloc into EOutOfMemory.
 */
#include "LineComparer.h"

#include "LineIds.h"
#include "Placement.h"
#include "base/Cancel.h"
#include "base/Exception.h"

#include <algorithm>
#include <new>

namespace zw {

TLineDiffList TLineComparer::Compare(const TStrings& aStrings1, const TStrings& aStrings2)
{
    return CompareLines(aStrings1, aStrings2, {});
}

namespace {

TLineDiffList BuildRecords(const TStrings& first, const TStrings& second, const AlignOptions& options,
                           AlignReport* report)
{
    // The script outlives the inner scope but the ids do not: their memory is released before the
    // records, which hold the text, are built.
    EditScript ops;
    {
        const LineIds ids = InternLines(first, second, options.Cancel);
        ops = AlignSequences(ids.First, ids.Second, options, report);
    }

    TLineDiffList result;
    result.reserve(ops.size());
    int i = 0, j = 0;
    for (EditOp op : ops) {
        switch (op) {
        case EditOp::Equal:
        case EditOp::Changed:
            result.push_back({first.Get(i++), second.Get(j++), op == EditOp::Equal ? csEqual : csChanged});
            break;
        case EditOp::Added:
            // A line that stands alone sits in the record's first text whichever side it came
            // from; only the kind tells the sides apart.
            result.push_back({second.Get(j++), {}, csAdded});
            break;
        case EditOp::Removed:
            result.push_back({first.Get(i++), {}, csRemoved});
            break;
        }
    }
    return result;
}

} // namespace

TLineDiffList CompareLines(const TStrings& first, const TStrings& second, const AlignOptions& options,
                           AlignReport* report)
{
    try {
        return BuildRecords(first, second, options, report);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

EditScript AlignLines(const TLineStore& first, const TLineStore& second, const AlignOptions& options,
                      AlignReport* report)
{
    try {
        const LineIds ids = InternLines(first, second, options.Cancel);
        return AlignSequences(ids.First, ids.Second, options, report);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

namespace {

// Marks the blank lines of one side and moves the ids of the others to the
// front, in order; the ids of the blank lines go.
std::vector<bool> SetBlankLinesAside(const TLineStore& lines, const TMatchOptions& match,
                                     std::vector<std::uint32_t>& ids, const TCancelToken* cancel)
{
    std::vector<bool> blank(lines.Count());
    // kept never passes i, so the ids can be compacted in place without overwriting one still to
    // be read. ids must hold one entry per line on entry.
    size_t kept = 0;
    for (size_t i = 0; i < lines.Count(); ++i) {
        if (i % 65536 == 0)
            CheckCancel(cancel);
        blank[i] = IsBlankLine(lines[i], match);
        if (!blank[i])
            ids[kept++] = ids[i];
    }
    ids.resize(kept);
    return blank;
}

// Puts the blank lines back around the steps of the other lines: before
// each step, and after the last, the blank lines that come before each
// side's next other line face each other as equal rows, one to one, and the
// rest stand alone.
TLineAlignment PutBlankLinesBack(const EditScript& steps, const std::vector<bool>& blankFirst,
                                 const std::vector<bool>& blankSecond)
{
    TLineAlignment out;
    // Each row uses up at least one line, so the two counts together bound the number of rows.
    out.Steps.reserve(blankFirst.size() + blankSecond.size());
    out.Blank.reserve(blankFirst.size() + blankSecond.size());
    bool alone = false;
    size_t i = 0, j = 0;
    // Handles the run of blank lines at both cursors. With 1 blank line on the first side and 3 on
    // the second, paired is 1: one Equal row flagged false, then two Added rows flagged true, and
    // the cursors move on by 1 and 3.
    auto flush = [&] {
        size_t left = 0, right = 0;
        while (i + left < blankFirst.size() && blankFirst[i + left])
            ++left;
        while (j + right < blankSecond.size() && blankSecond[j + right])
            ++right;
        const size_t paired = std::min(left, right);
        out.Steps.insert(out.Steps.end(), paired, EditOp::Equal);
        out.Blank.insert(out.Blank.end(), paired, false);
        out.Steps.insert(out.Steps.end(), left - paired, EditOp::Removed);
        out.Steps.insert(out.Steps.end(), right - paired, EditOp::Added);
        out.Blank.insert(out.Blank.end(), left + right - 2 * paired, true);
        alone = alone || left != right;
        i += left;
        j += right;
    };
    for (EditOp op : steps) {
        flush();
        out.Steps.push_back(op);
        out.Blank.push_back(false);
        // The comparisons count as 0 or 1, so a cursor moves only when the step uses a line of its
        // side.
        i += op != EditOp::Added;
        j += op != EditOp::Removed;
    }
    // Blank lines after the last step, or all of them when there are no steps, are reached only
    // here.
    flush();
    // An empty Blank is how callers are told that no blank line stands alone; BlankAt then answers
    // false for every step.
    if (!alone)
        std::vector<bool>().swap(out.Blank);
    return out;
}

} // namespace

namespace {

// The readable placement of a longest common subsequence of the ids. With
// blank lines set aside they are put back first, so that they count for the
// indentation and slide like any line; every blank line equals every other
// under the switches, and one that is in no equal row stays alone.
TLineAlignment PlaceReadably(const TLineStore& first, const TLineStore& second, const TMatchOptions& match,
                             LineIds ids, AlignOptions options, AlignReport* report)
{
    options.Longest = true;
    if (!match.IgnoreBlankLines) {
        const EditScript steps = AlignSequences(ids.First, ids.Second, options, report);
        TChangedLines changed = ChangedLinesOf(steps, first.Count(), second.Count());
        PlaceBlocks(changed, ids.First, ids.Second, first, second, options.Cancel);
        return TLineAlignment{RowsOf(changed).Steps, {}};
    }
    // The blank lines are taken out of a copy, because PlaceBlocks below needs an id for every
    // line, blank ones included.
    LineIds kept = ids;
    const std::vector<bool> blankFirst = SetBlankLinesAside(first, match, kept.First, options.Cancel);
    const std::vector<bool> blankSecond = SetBlankLinesAside(second, match, kept.Second, options.Cancel);
    const TLineAlignment back =
        PutBlankLinesBack(AlignSequences(kept.First, kept.Second, options, report), blankFirst, blankSecond);
    // The shortened ids have served their purpose and are released before the placement allocates
    // more.
    kept = {};
    TChangedLines changed = ChangedLinesOf(back.Steps, first.Count(), second.Count());
    PlaceBlocks(changed, ids.First, ids.Second, first, second, options.Cancel);
    // back.Blank describes the rows before placement and no longer fits once blocks have moved.
    // The flags are therefore made anew per line: blank, and still marked as changed.
    const auto alone = [](const std::vector<bool>& blank, const std::vector<std::uint8_t>& flags) {
        std::vector<bool> out(blank.size());
        for (size_t k = 0; k < blank.size(); ++k)
            out[k] = blank[k] && flags[k];
        return out;
    };
    TPlacedRows rows = RowsOf(changed, alone(blankFirst, changed.First), alone(blankSecond, changed.Second));
    if (std::find(rows.Alone.begin(), rows.Alone.end(), true) == rows.Alone.end())
        rows.Alone.clear();
    return TLineAlignment{std::move(rows.Steps), std::move(rows.Alone)};
}

} // namespace

TLineAlignment AlignLines(const TLineStore& first, const TLineStore& second, const TMatchOptions& match,
                          const AlignOptions& options, AlignReport* report)
{
    const bool readable = match.Placement == TPlacement::Readable;
    // This path needs no try block of its own, as the overload it calls already translates the
    // exception.
    if (match.Exact() && !readable)
        return TLineAlignment{AlignLines(first, second, options, report), {}};
    try {
        return AlignLines(first, second,
                          match.Exact() ? InternLines(first, second, options.Cancel)
                                        : InternLines(first, second, match, options.Cancel),
                          match, options, report);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

// ids is taken by value because setting blank lines aside shortens the vectors; a caller who still
// needs them passes a copy.
TLineAlignment AlignLines(const TLineStore& first, const TLineStore& second, LineIds ids, const TMatchOptions& match,
                          const AlignOptions& options, AlignReport* report)
{
    try {
        if (match.Placement == TPlacement::Readable)
            return PlaceReadably(first, second, match, std::move(ids), options, report);
        if (!match.IgnoreBlankLines)
            return TLineAlignment{AlignSequences(ids.First, ids.Second, options, report), {}};
        const std::vector<bool> blankFirst = SetBlankLinesAside(first, match, ids.First, options.Cancel);
        const std::vector<bool> blankSecond = SetBlankLinesAside(second, match, ids.Second, options.Cancel);
        const EditScript steps = AlignSequences(ids.First, ids.Second, options, report);
        // Swapping with an empty vector really frees the memory, which clear() would not, before
        // the rows are reserved.
        std::vector<std::uint32_t>().swap(ids.First);
        std::vector<std::uint32_t>().swap(ids.Second);
        return PutBlankLinesBack(steps, blankFirst, blankSecond);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

} // namespace zw
