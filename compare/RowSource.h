#pragma once
// The rows of a comparison as the window's parts read them: typed, one row
// and one side at a time, made only when asked. The painter, the overview,
// the difference steps and the status bar read this; nothing of theirs
// decodes display strings.

#include "base/LineStore.h"
#include "compare/DifferenceBlocks.h"
#include "engine/Aligner.h"
#include "engine/MatchOptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zw {

enum class TSide : std::uint8_t { Left, Right };

inline TSide Opposite(TSide s) { return s == TSide::Left ? TSide::Right : TSide::Left; }

// One side of a row.
struct TRowLine {
    bool Present = false;     // false: a filler, the side has no line here
    std::uint32_t Number = 0; // the line's number; for a filler the last number above
    TLineText Text;           // empty for a filler
};

class IRowSource {
public:
    virtual ~IRowSource() = default;

    virtual size_t RowCount() const = 0;
    // The alignment step of the row: equal, changed, added or removed.
    virtual EditOp Step(size_t row) const = 0;
    // A blank line that takes no part in matching (only while blank lines
    // are ignored): shown in its place, never a difference.
    virtual bool Blank(size_t row) const = 0;
    virtual TRowLine Line(TSide side, size_t row) const = 0;
    // How the lines were matched; equal rows may differ in ignored ways.
    virtual const TMatchOptions& Options() const = 0;

    // Rows first to last - 1 in order as visit(row, left text, right text)
    // (a filler's text is empty) until visit returns false: reading rows one
    // after another costs less than looking each up.
    using TRowVisitor = std::function<bool(size_t row, TLineText left, TLineText right)>;
    virtual void VisitRows(size_t first, size_t last, const TRowVisitor& visit) const
    {
        for (size_t row = first; row < last; ++row)
            if (!visit(row, Line(TSide::Left, row).Text, Line(TSide::Right, row).Text))
                return;
    }

    // Whether the row counts as a difference: for the counts, the identical
    // mark, the steps between differences and the overview.
    bool Differs(size_t row) const { return Step(row) != EditOp::Equal && !Blank(row); }
    // The runs of rows that differ, in order: what steps between
    // differences, counts them and paints them reads instead of the rows.
    virtual const TDifferenceBlocks& Blocks() const = 0;
};

} // namespace zw
