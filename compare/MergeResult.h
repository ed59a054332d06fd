#pragma once
// The result of a merge as the user works on it: for each chunk of the
// merge its lines in the result, made of runs of the inputs' lines and of
// lines of its own (markers, edited lines), so that a step on a file of
// millions of lines copies no line. An open conflict stands in the result
// as git writes it, markers and all; a take replaces it with the chosen
// side's lines. Every step (a take, an edit of lines) can be undone and
// redone. The lines of an open conflict take no edit: one of its sides (or
// both) is taken first, so no marker is ever saved as a resolution.

#include "Merge.h"
#include "MergedFile.h"

#include <memory>
#include <optional>
#include <vector>

namespace zw {

// Where a line of the result came from, as its row is coloured.
enum class TLineOrigin : std::uint8_t { Unchanged, Local, Remote, Both, Conflict, Base, Edited };

class TMergeResult {
public:
    TMergeResult(std::shared_ptr<const TMerge> merge, TMergeMarkers markers);
    TMergeResult(const TMergeResult&) = delete;
    TMergeResult& operator=(const TMergeResult&) = delete;

    const TMerge& Merge() const { return *FMerge; }
    const TMergeMarkers& Markers() const { return FMarkers; }

    size_t LineCount() const { return FStarts.back(); }
    TLineText Text(size_t line) const;
    TLineEnd End(size_t line) const;
    TLineOrigin Origin(size_t line) const;
    // The chunk a line stands in.
    size_t ChunkOf(size_t line) const;
    // The chunk's lines in the result: First to Last - 1.
    size_t ChunkFirst(size_t chunk) const { return FStarts[chunk]; }
    size_t ChunkLines(size_t chunk) const { return FStarts[chunk + 1] - FStarts[chunk]; }

    // The merge's conflicts, in order, and the chunk of each.
    size_t Conflicts() const { return FConflictChunks.size(); }
    size_t ConflictChunk(size_t conflict) const { return FConflictChunks[conflict]; }
    std::optional<size_t> ConflictOfChunk(size_t chunk) const;
    TConflictChoice Choice(size_t conflict) const { return FSegments[FConflictChunks[conflict]].Choice; }
    bool Open(size_t conflict) const { return Choice(conflict) == TConflictChoice::Open; }
    size_t OpenConflicts() const { return FOpen; }

    // Steps. Each gives the first line of the result it changed, or none
    // when it was refused (an edit of an open conflict's lines, a line
    // beyond the result) and nothing changed.
    std::optional<size_t> Take(size_t conflict, TConflictChoice choice);
    // The line's text, its end kept.
    std::optional<size_t> Replace(size_t line, std::u16string_view text);
    // A new line before line (LineCount(): after the last); it ends as the
    // lines around it do.
    std::optional<size_t> Insert(size_t line, std::u16string_view text);
    // Lines first to first + count - 1.
    std::optional<size_t> Delete(size_t first, size_t count);
    bool CanUndo() const { return FDone > 0; }
    bool CanRedo() const { return FDone < FSteps.size(); }
    std::optional<size_t> Undo();
    std::optional<size_t> Redo();

    // Whether the result differs from what was last saved (or, before any
    // save, from the merge as made).
    bool Modified() const { return FDone != FSavedAt; }
    void Saved() { FSavedAt = FDone; }

    // The result as it is written: each line with its end, in LOCAL's
    // format but for the final line end, which is the last line's.
    TMergedFile File() const;

private:
    enum class TSource : std::uint8_t { Local, Base, Remote, Own };
    struct TRun {
        TSource Source;
        TLineOrigin Origin;
        std::uint32_t First, Count;
    };
    struct TSegment {
        std::vector<TRun> Runs;
        TConflictChoice Choice = TConflictChoice::Open;  // of a conflict
        size_t Lines() const;
    };
    struct TChange {
        size_t Chunk;
        TSegment Before, After;
    };
    struct TStep {
        std::vector<TChange> Changes;
        size_t Line;  // told on undo and redo
    };

    const TLineStore& Store(TSource source) const;
    TSource SourceOf(TMergeFile file) const;
    TSegment Chunk(const TMergeChunk& chunk, TConflictChoice choice);
    void AddRun(TSegment& segment, TSource source, TLineOrigin origin, size_t first, size_t count);
    // A part of a conflict: its last line gets end when it has none.
    void AddPart(TSegment& segment, TMergeFile file, const TMergeRange& range, TLineOrigin origin, TLineEnd end);
    void AddOwn(TSegment& segment, TLineText text, TLineEnd end, TLineOrigin origin);
    // The run and the line in it of line, which must be in the segment.
    std::pair<size_t, size_t> Locate(const TSegment& segment, size_t line) const;
    const TRun& RunOf(size_t line, size_t& at) const;
    // The segment's lines with count lines from at replaced by lines.
    TSegment Spliced(const TSegment& segment, size_t at, size_t count, const std::vector<TRun>& lines) const;
    void Apply(TStep step);
    void Put(const std::vector<TChange>& changes, bool after);
    void Index();

    std::shared_ptr<const TMerge> FMerge;
    TMergeMarkers FMarkers;
    TLineStore FOwn;  // lines of no input: markers, edited and inserted lines
    std::vector<TSegment> FSegments;       // one per chunk
    std::vector<size_t> FStarts;           // each segment's first line, then the count
    std::vector<size_t> FConflictChunks;
    size_t FOpen = 0;
    std::vector<TStep> FSteps;
    size_t FDone = 0;     // steps done; those after are redone
    size_t FSavedAt = 0;  // FDone when last saved; none when that step was undone and replaced
};

} // namespace zw
