#pragma once
// A comparison that the user changes: differences copied across, lines
// edited, inserted and deleted, every change a step that can be undone and
// redone back to the comparison as it was loaded.
//
// Each side's lines are an immutable store shared with the comparisons made
// from it; a step makes a new store for the side it changes (on a long side
// one that shares the lines the step leaves, LineStore.h) and a new
// comparison of both texts, aligned as a comparison made from scratch is
// (one alignment function, the same options), so the rows after any number
// of steps are exactly those of comparing the two edited texts afresh.
//
// New lines have no end of their own: a file writes them with its most
// common end (FileEncoder.h), and an edited line keeps the end it had.

#include "Comparison.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// The block of difference rows (IRowSource::Differs) that holds row; none
// when the row is no difference.
std::optional<TRowRange> DifferenceAt(const IRowSource& rows, size_t row);

class TEditSession {
public:
    // loaded: a comparison of two text files (not a binary pair).
    explicit TEditSession(std::shared_ptr<const TComparison> loaded);
    TEditSession(const TEditSession&) = delete;
    TEditSession& operator=(const TEditSession&) = delete;

    // The comparison as the steps so far left it.
    const std::shared_ptr<const TComparison>& Comparison() const { return FComparison; }

    // A side that refuses every change (a temporary copy a tool handed over).
    void SetReadOnly(TSide side, bool readOnly) { FReadOnly[Index(side)] = readOnly; }
    bool ReadOnly(TSide side) const { return FReadOnly[Index(side)]; }

    // The steps. Each gives the row of the new comparison where what it
    // changed now stands, or none when it changed nothing (a row that is no
    // difference, a filler to delete, a read-only side, text as it was).
    //
    // The block of differences holding row becomes the same on side `to` as
    // on the other side: its lines there are replaced by the other side's.
    std::optional<size_t> CopyDifference(size_t row, TSide to);
    // Every block at once, one step.
    std::optional<size_t> CopyAllDifferences(TSide to);
    // The side's line at row gets text and keeps its own end; on a filler
    // row the text becomes a new line standing there.
    std::optional<size_t> ReplaceLine(TSide side, size_t row, std::u16string_view text);
    // A new line after the side's line at row (after the line above a filler).
    std::optional<size_t> InsertLine(TSide side, size_t row, std::u16string_view text);
    std::optional<size_t> DeleteLine(TSide side, size_t row);

    // Where the last step, undo or redo put lines into a side, as its lines
    // now stand (runs First to Last - 1, from the top; none when it put
    // none there), so that only those need measuring.
    const std::vector<TRowRange>& PutLines(TSide side) const { return FPut[Index(side)]; }

    bool CanUndo() const { return FDone > 0; }
    bool CanRedo() const { return FDone < FSteps.size(); }
    std::optional<size_t> Undo();
    std::optional<size_t> Redo();

    // The same texts matched under other options; no step of its own.
    void Realign(const TMatchOptions& options);

    // A step that changed one run of lines aligns only the rows around it
    // again, at once, however long the files: the rows are then
    // provisional, since an alignment of the whole texts may pair lines
    // differently where equally good pairings tie. FullAlignment is that
    // whole alignment, to run on any thread (it only reads lines that
    // never change); Settle takes its result when it is of the texts as
    // they still stand, and says whether any row changed.
    bool Provisional() const { return FProvisional; }
    using TFullAlignment = std::function<std::shared_ptr<const TComparison>(const TCancelToken& cancel)>;
    TFullAlignment FullAlignment() const;
    bool Settle(const std::shared_ptr<const TComparison>& full);
    // Both at once, on the caller's thread.
    bool SettleNow();
    // The fewest rows for which a step aligns only around itself: below,
    // every step aligns the whole texts at once (it is quick there).
    void SetLocalFrom(size_t rows) { FLocalFrom = rows; }

    // Whether the side's text differs from what its file held when it was
    // read or last saved.
    bool Modified(TSide side) const;
    // The side was written as file (its name and format now, which Save as
    // may have changed): the text as it stands is what the file holds.
    void Saved(TSide side, TComparedFile file);

private:
    // Lines Count from First on, taken out of a side and put back by undo.
    struct TReplace {
        TSide Side = TSide::Left;
        size_t First = 0;
        std::shared_ptr<const TLineStore> Removed, Inserted;
    };
    struct TStep {
        std::vector<TReplace> Replaces;  // applied in order, undone in reverse
        // A step of many runs (all differences copied) keeps the
        // comparisons before and after it, so that undoing and redoing it
        // take them back instead of aligning the whole texts again; they
        // share the lines the step makes and takes out anyway.
        std::shared_ptr<const TComparison> Before, After;
    };
    static size_t Index(TSide side) { return side == TSide::Left ? 0 : 1; }
    // A run of lines as one application of a replace sees it.
    struct TRun {
        size_t First;
        const TLineStore* Out;
        std::shared_ptr<const TLineStore> In;
    };
    static std::vector<TRun> InOrder(std::vector<TRun> runs, bool topDown);
    static std::vector<TRowRange> PutRanges(const std::vector<TRun>& ordered);
    static std::shared_ptr<const TLineStore> Replaced(const std::shared_ptr<const TLineStore>& old,
                                                      const std::vector<TRun>& ordered);

    // The block's lines on side `to` replaced by the other side's.
    TReplace CopyOf(const TRowRange& block, TSide to) const;
    // A step done or redone (by +1) or undone (by -1) counts for each side
    // it changed.
    void CountChanges(const TStep& step, int by);
    std::optional<size_t> Do(TStep step, bool pairsEveryLine = false);
    // Applies the replaces (inverse: inserted and removed swapped, in
    // reverse order), compares again, and gives the row of the first.
    // pairsEveryLine: the step leaves each side's line paired with the
    // other's at the same place (all differences copied, no blank line set
    // aside), so the rows are known without aligning.
    std::optional<size_t> Apply(const TStep& step, bool inverse, bool pairsEveryLine = false);
    // The row where the step's topmost run now stands.
    std::optional<size_t> TopRow(const TStep& step) const;
    void Recompare(std::shared_ptr<const TLineStore> left, std::shared_ptr<const TLineStore> right,
                   const TMatchOptions& options);
    // The rows of the new texts from the old rows, only the rows around the
    // replaced run aligned again.
    void AlignAround(const TReplace& replace, bool inverse, std::shared_ptr<const TLineStore> left,
                     std::shared_ptr<const TLineStore> right);
    // The side's line index that row's line has, or that a new line at the
    // row's place would have.
    size_t LineAt(TSide side, size_t row) const;

    std::shared_ptr<const TComparison> FComparison;
    TComparedFile FFiles[2];
    bool FSameBytes = false;
    bool FProvisional = false;
    std::vector<TRowRange> FPut[2];
    size_t FLocalFrom = 20000;
    bool FReadOnly[2] = {false, false};
    std::vector<TStep> FSteps;
    size_t FDone = 0;  // steps applied; those after it can be redone
    // Per side: how many applied steps changed it, and that count when the
    // file was read or saved (none once the saved text cannot come back).
    size_t FChanges[2] = {0, 0};
    std::optional<size_t> FSavedAt[2] = {size_t{0}, size_t{0}};
};

} // namespace zw
