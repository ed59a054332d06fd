#pragma once
// Moved blocks: a run of removed lines that stands elsewhere as a run of
// added lines. A move is how rows are shown, not what they are: the rows,
// their counts, the export and the unified diff know nothing of it.
//
// A left line counts as removed and a right line as added when its row is
// not equal (a changed row's two lines are one removed and one added line)
// and it is no set-aside blank line. A run is such lines of one side with no
// equal row between them. A move pairs a run of removed lines with a run of
// added lines, line by line, when
//   - their lines are equal under the match switches, and, while a
//     whitespace switch is on, also when only their indentation differs;
//   - they are at least kMinMoveLines lines holding at least
//     kMinMoveLetters letters or digits (beyond ASCII every character but a
//     space counts as a letter), so that braces and blank lines alone never
//     make one;
//   - they stand in different blocks of differing rows: within one block
//     the two sides are already shown side by side.
// Each line is in one move at most. Runs are taken from the top of the left
// file down; each is paired with the longest run of added lines that
// continues it (the first of equally long ones), and what it leaves over is
// tried again.

#include "RowSource.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zw {

class TCancelToken;
class TComparisonRows;

inline constexpr size_t kMinMoveLines = 3;
inline constexpr size_t kMinMoveLetters = 20;

// One moved line: the row of its removed line and the row of its added one.
struct TMovedLine {
    std::uint32_t LeftRow = 0, RightRow = 0;
    bool operator==(const TMovedLine&) const = default;
};

class TMoves {
public:
    TMoves() = default;
    // lines: in the order of their left rows; blockStarts: the index in
    // lines of each move's first line, rising, the first 0.
    TMoves(std::vector<TMovedLine> lines, std::vector<std::uint32_t> blockStarts);
    TMoves(TMoves&&) noexcept = default;
    TMoves& operator=(TMoves&&) noexcept = default;
    TMoves(const TMoves&) = delete;
    TMoves& operator=(const TMoves&) = delete;

    bool Empty() const { return FLines.empty(); }
    // Every moved line, by left row.
    const std::vector<TMovedLine>& Lines() const { return FLines; }
    size_t BlockCount() const { return FBlockStarts.size(); }
    // The moved lines of block b: [first, first + count) of Lines().
    size_t BlockFirst(size_t b) const { return FBlockStarts[b]; }
    size_t BlockSize(size_t b) const;

    // The row of the other end of the side's line at row: where a removed
    // line went, or where an added line came from; none when it was not
    // moved.
    std::optional<size_t> OtherEnd(TSide side, size_t row) const;
    // The side's moved rows in [first, last), rising, as visit(row).
    template <class F>
    void ForEachMovedRow(TSide side, size_t first, size_t last, F&& visit) const
    {
        for (size_t i = LowerBound(side, first); i < FLines.size(); ++i) {
            const size_t row = RowAt(side, i);
            if (row >= last)
                return;
            visit(row);
        }
    }

private:
    // The i-th moved line of the side in the order of its rows.
    const TMovedLine& At(TSide side, size_t i) const { return side == TSide::Left ? FLines[i] : FLines[FByRight[i]]; }
    size_t RowAt(TSide side, size_t i) const
    {
        const TMovedLine& m = At(side, i);
        return side == TSide::Left ? m.LeftRow : m.RightRow;
    }
    size_t LowerBound(TSide side, size_t row) const;

    std::vector<TMovedLine> FLines;
    std::vector<std::uint32_t> FByRight;  // indices of FLines, by right row
    std::vector<std::uint32_t> FBlockStarts;
};

// The moves of a comparison's rows under its match options. Throws
// ECancelled once cancel is set.
TMoves FindMoves(const TComparisonRows& rows, const TCancelToken* cancel = nullptr);

} // namespace zw
