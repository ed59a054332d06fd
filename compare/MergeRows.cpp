/*
 * Turns the merge's chunks into bands of rows and translates between rows and lines. Build adds up
 * the band heights into a table of first rows; a lookup from a row finds its band there by binary
 * search and works on with the offset inside the band. Only a pointer to the result is kept, so
 * the result must outlive the rows. Build has to run again after a step changes the result's line
 * counts, or table and result no longer agree.
 */
#include "MergeRows.h"

#include <algorithm>

namespace zw {

namespace {

const TMergeRange& Range(const TMergeChunk& c, TMergeColumn column)
{
    return column == TMergeColumn::Local ? c.Local : column == TMergeColumn::Base ? c.Base : c.Remote;
}

TMergeFile FileOf(TMergeColumn column)
{
    return column == TMergeColumn::Local ? TMergeFile::Local
           : column == TMergeColumn::Base ? TMergeFile::Base
                                          : TMergeFile::Remote;
}

// An input's line coloured by what its chunk did with it.
TLineOrigin InputOrigin(TMergeKind kind, TMergeColumn column)
{
    switch (kind) {
    case TMergeKind::Conflict: return TLineOrigin::Conflict;
    case TMergeKind::Both: return column == TMergeColumn::Base ? TLineOrigin::Unchanged : TLineOrigin::Both;
    case TMergeKind::Local: return column == TMergeColumn::Local ? TLineOrigin::Local : TLineOrigin::Unchanged;
    case TMergeKind::Remote: return column == TMergeColumn::Remote ? TLineOrigin::Remote : TLineOrigin::Unchanged;
    default: return TLineOrigin::Unchanged;
    }
}

} // namespace

void TMergeRows::Build(const TMergeResult& result, bool withBase)
{
    FResult = &result;
    FWithBase = withBase;
    const std::vector<TMergeChunk>& chunks = result.Merge().Chunks();
    FStarts.assign(chunks.size() + 1, 0);
    for (size_t c = 0; c < chunks.size(); ++c) {
        // Sides with 2 and 5 lines under a result of 10 make a band of 10 rows. BASE counts only
        // when shown, so a hidden long BASE adds no fillers.
        size_t rows = std::max<size_t>({chunks[c].Local.Count, chunks[c].Remote.Count, result.ChunkLines(c)});
        if (withBase)
            rows = std::max<size_t>(rows, chunks[c].Base.Count);
        FStarts[c + 1] = FStarts[c] + rows;
    }
}

size_t TMergeRows::ChunkOfRow(size_t row) const
{
    // The total at the end is left out of the search, so a row past it still gives the last chunk.
    // Chunks without rows are passed over: with starts 0, 3, 3, 5, row 3 gives chunk 2, not the
    // empty chunk 1. There must be at least one chunk.
    const auto it = std::upper_bound(FStarts.begin(), FStarts.end() - 1, row);
    return static_cast<size_t>(it - FStarts.begin()) - 1;
}

std::pair<size_t, size_t> TMergeRows::Lines(TMergeColumn column, size_t chunk) const
{
    if (column == TMergeColumn::Result)
        return {FResult->ChunkFirst(chunk), FResult->ChunkLines(chunk)};
    const TMergeRange& r = Range(FResult->Merge().Chunks()[chunk], column);
    return {r.First, r.Count};
}

TMergeCell TMergeRows::Cell(TMergeColumn column, size_t row) const
{
    TMergeCell cell;
    if (row >= RowCount())
        return cell;
    const size_t chunk = ChunkOfRow(row);
    const auto [first, count] = Lines(column, chunk);
    const size_t at = row - FStarts[chunk];
    if (at >= count) {
        cell.Number = static_cast<std::uint32_t>(first + count);
        return cell;
    }
    const size_t line = first + at;
    cell.Present = true;
    cell.Number = static_cast<std::uint32_t>(line + 1);
    if (column == TMergeColumn::Result) {
        cell.Text = FResult->Text(line);
        cell.Origin = FResult->Origin(line);
    } else {
        cell.Text = FResult->Merge().Lines(FileOf(column))[line];
        cell.Origin = InputOrigin(FResult->Merge().Chunks()[chunk].Kind, column);
    }
    return cell;
}

size_t TMergeRows::RowOfResultLine(size_t line) const
{
    if (line >= FResult->LineCount())
        return RowCount();
    const size_t chunk = FResult->ChunkOf(line);
    return FStarts[chunk] + (line - FResult->ChunkFirst(chunk));
}

std::optional<size_t> TMergeRows::ResultLineOfRow(size_t row) const
{
    if (row >= RowCount())
        return std::nullopt;
    const size_t chunk = ChunkOfRow(row);
    const size_t at = row - FStarts[chunk];
    if (at >= FResult->ChunkLines(chunk))
        return std::nullopt;
    return FResult->ChunkFirst(chunk) + at;
}

} // namespace zw
