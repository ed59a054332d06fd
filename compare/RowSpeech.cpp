/*
 * Turns typed rows into the phrases spoken for a row, the rows in view and a difference. Each call
 * reads what it needs from the row source and keeps nothing between calls. Row indices come in
 * 0-based and RowsInView adds one for speech, while line numbers are spoken as the rows hold them.
 */
#include "compare/RowSpeech.h"

#include "base/Decimal.h"
#include "compare/Moves.h"

#include <algorithm>
#include <optional>

namespace zw {

namespace {

const char16_t* StepWord(EditOp step, bool blank)
{
    // Tested before the step, because a set-aside blank line still has an added or removed step.
    if (blank)
        return u"equal";
    switch (step) {
    case EditOp::Changed: return u"changed";
    case EditOp::Added: return u"added";
    case EditOp::Removed: return u"removed";
    default: return u"equal";
    }
}

struct TLineSpan {
    std::uint32_t First = 0, Last = 0;
};

// The side's line numbers in the differing rows from row to the end of its block.
std::optional<TLineSpan> BlockLines(const IRowSource& rows, TSide side, size_t row)
{
    std::optional<TLineSpan> span;
    const std::optional<size_t> block = rows.Blocks().Holding(row);
    // Last is one past the block's end; a row in no block gives an empty range and so no span.
    const size_t end = block ? rows.Blocks()[*block].Last : row;
    for (size_t r = row; r < end; ++r) {
        const TRowLine line = rows.Line(side, r);
        if (!line.Present)
            continue;
        if (!span)
            span = TLineSpan{line.Number, line.Number};
        span->Last = line.Number;
    }
    return span;
}

} // namespace

std::u16string RowName(const IRowSource& rows, TSide side, size_t row, const TMoves* moves)
{
    const TRowLine line = rows.Line(side, row);
    if (!line.Present)
        return u"no line";
    std::u16string name = u"Line " + Grouped(line.Number) + u", ";
    // Moves are asked only after the filler check, so a filler reads "no line" whatever its row's
    // other side did.
    if (const auto other = moves ? moves->OtherEnd(side, row) : std::nullopt) {
        name += side == TSide::Left ? u"moved to line " : u"moved from line ";
        name += Grouped(rows.Line(Opposite(side), *other).Number);
    } else {
        name += StepWord(rows.Step(row), rows.Blank(row));
    }
    if (!line.Text.empty()) {
        name += u": ";
        line.Text.AppendTo(name);
    }
    return name;
}

std::u16string RowsInView(size_t first, size_t visible, size_t count)
{
    if (count == 0 || first >= count)
        return u"no rows";
    // With no visible rows the subtraction would land before first, so first is named alone. First
    // 1200 with 33 visible gives last 1232, spoken as 1,201 to 1,233.
    const size_t last = visible == 0 ? first : std::min(count - 1, first + visible - 1);
    return u"rows " + Grouped(first + 1) + u" to " + Grouped(last + 1) + u" of " + Grouped(count);
}

std::u16string DifferenceText(const IRowSource& rows, TSide side, size_t row, int index, int count)
{
    std::u16string text = u"Difference " + Grouped(static_cast<std::uint64_t>(index)) + u" of " +
                          Grouped(static_cast<std::uint64_t>(count));
    std::optional<TLineSpan> span = BlockLines(rows, side, row);
    if (!span)
        span = BlockLines(rows, Opposite(side), row);
    if (!span)
        return text;
    if (span->First == span->Last)
        return text + u", line " + Grouped(span->First);
    return text + u", lines " + Grouped(span->First) + u" to " + Grouped(span->Last);
}

} // namespace zw
