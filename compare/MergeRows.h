#pragma once
// The rows of the merge window: LOCAL, the result, REMOTE and, when shown,
// BASE side by side, each chunk of the merge a band of rows as high as its
// most lines in any shown column, so a chunk's lines stand level in every
// list; a column with fewer lines there has filler rows below them. Made
// again after each step in a pass over the chunks, never over the lines.

#include "MergeResult.h"

#include <optional>
#include <vector>

namespace zw {

enum class TMergeColumn : std::uint8_t { Local, Base, Remote, Result };

struct TMergeCell {
    bool Present = false;      // false: a filler
    std::uint32_t Number = 0;  // the line's number from 1; for a filler the last above (0 for none)
    TLineText Text;
    TLineOrigin Origin = TLineOrigin::Unchanged;
};

class TMergeRows {
public:
    void Build(const TMergeResult& result, bool withBase);

    size_t RowCount() const { return FStarts.empty() ? 0 : FStarts.back(); }
    size_t ChunkOfRow(size_t row) const;
    size_t FirstRow(size_t chunk) const { return FStarts[chunk]; }
    size_t Rows(size_t chunk) const { return FStarts[chunk + 1] - FStarts[chunk]; }
    bool WithBase() const { return FWithBase; }

    TMergeCell Cell(TMergeColumn column, size_t row) const;
    // The row of a result line, and the result line of a row (none for a filler).
    size_t RowOfResultLine(size_t line) const;
    std::optional<size_t> ResultLineOfRow(size_t row) const;

private:
    // A column's lines in the chunk: the first and how many.
    std::pair<size_t, size_t> Lines(TMergeColumn column, size_t chunk) const;

    const TMergeResult* FResult = nullptr;
    bool FWithBase = false;
    std::vector<size_t> FStarts;  // each chunk's first row, then the count
};

} // namespace zw
