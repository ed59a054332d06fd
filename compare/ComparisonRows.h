#pragma once
// A comparison's rows made on demand. The lines of both files are held once,
// in their line stores, with one step per row; a row's entries, numbers and
// encoded text (the display row format) are produced only for the rows that
// something asks for: painting, the overview, the export. A million rows cost
// the files' text and a byte a row, not two strings a row.

#include "ComparisonModel.h"
#include "DisplayRow.h"
#include "Measure.h"
#include "RowSource.h"
#include "base/LineStore.h"
#include "engine/Aligner.h"
#include "engine/Diff.h"
#include "engine/LineComparer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zw {

class TComparisonRows : public IRowSource {
public:
    TComparisonRows()
        : FLeft(std::make_shared<const TLineStore>()), FRight(std::make_shared<const TLineStore>())
    {
    }
    // steps: the line comparer's steps for left against right.
    TComparisonRows(TLineStore left, TLineStore right, EditScript steps);
    // The rows of an alignment under match options: rows of blank lines that
    // take no part in matching count as equal.
    TComparisonRows(TLineStore left, TLineStore right, TLineAlignment alignment, const TMatchOptions& options);
    // The same over stores that other comparisons may share: an edit makes
    // a new comparison with the other side's lines as they were.
    TComparisonRows(std::shared_ptr<const TLineStore> left, std::shared_ptr<const TLineStore> right,
                    TLineAlignment alignment, const TMatchOptions& options);
    TComparisonRows(TComparisonRows&&) noexcept = default;
    TComparisonRows& operator=(TComparisonRows&&) noexcept = default;
    TComparisonRows(const TComparisonRows&) = delete;
    TComparisonRows& operator=(const TComparisonRows&) = delete;

    size_t Count() const { return FSteps.size(); }
    // Counters of the run (the rows lists of the result stay empty).
    const TComparisonCounts& Counts() const { return FCounts; }
    const TLineStore& Lines(TSide side) const { return side == TSide::Left ? *FLeft : *FRight; }
    const std::shared_ptr<const TLineStore>& SharedLines(TSide side) const
    {
        return side == TSide::Left ? FLeft : FRight;
    }

    // The typed rows.
    size_t RowCount() const override { return FSteps.size(); }
    EditOp Step(size_t row) const override { return FSteps[row]; }
    bool Blank(size_t row) const override { return row < FBlank.size() && FBlank[row]; }
    TRowLine Line(TSide side, size_t row) const override;
    const TMatchOptions& Options() const override { return FOptions; }
    // The alignment the rows were made of: a step a row, and the blank
    // flags (empty when no row is a set-aside blank line).
    const EditScript& Steps() const { return FSteps; }
    const std::vector<bool>& BlankFlags() const { return FBlank; }
    void VisitRows(size_t first, size_t last, const TRowVisitor& visit) const override;
    const TDifferenceBlocks& Blocks() const override { return FBlocks; }

    // The side's entry of a row: its status and line text, or the filler.
    TEntry Entry(TSide side, size_t row) const;
    char16_t Status(TSide side, size_t row) const;
    // The side's line counter at the row (the line's number, or for a
    // filler the number of the last line above it).
    std::uint32_t Number(TSide side, size_t row) const;

    // The first row that shows the side's line number (1-based), or the
    // filler that stands where it would be; the last row when the side has
    // fewer lines, 0 when there are no rows. For keeping a view on the same
    // lines when a comparison is made again.
    size_t RowOfLine(TSide side, std::uint32_t number) const;

    // The display row as the side's list holds it: own side first.
    void AppendRow(std::u16string& out, TSide own, size_t row) const;
    std::u16string Row(TSide own, size_t row) const;

    // The widest entry of a side, every entry measured with measure.
    int MaxEntryWidth(TSide side, const TMeasure& measure) const;

    // The rows first to last - 1 in order, as f(left entry, right entry):
    // one pass over the steps without looking up each row's numbers.
    template <class F>
    void ForEachRow(size_t first, size_t last, F&& f) const
    {
        const TNumbers start = first < FSteps.size() ? NumbersBefore(first) : TNumbers{};
        size_t l = start.Left, r = start.Right;
        const TLineStore &left = *FLeft, &right = *FRight;
        for (size_t i = first; i < last; ++i) {
            switch (FSteps[i]) {
            case EditOp::Equal: f(TEntry{csEqual, left[l++]}, TEntry{csEqual, right[r++]}); break;
            case EditOp::Changed: f(TEntry{csChanged, left[l++]}, TEntry{csChanged, right[r++]}); break;
            case EditOp::Removed: f(TEntry{csRemoved, left[l++]}, TEntry{}); break;
            case EditOp::Added: f(TEntry{}, TEntry{csAdded, right[r++]}); break;
            }
        }
    }
    template <class F>
    void ForEachRow(F&& f) const
    {
        ForEachRow(0, Count(), f);
    }

private:
    struct TNumbers {
        std::uint32_t Left = 0, Right = 0;  // counters before the row
    };
    TNumbers NumbersBefore(size_t row) const;
    // The checkpoints, counts and blocks of the steps, and the numbers
    // after the last row.
    void CountWithoutBlanks(TNumbers& n);
    void CountWithBlanks(TNumbers& n);

    std::shared_ptr<const TLineStore> FLeft, FRight;  // never null
    EditScript FSteps;
    std::vector<bool> FBlank;  // empty when no row is a set-aside blank line
    TMatchOptions FOptions;
    // Counters before every kBlock-th row: a row's numbers are found by
    // walking at most kBlock - 1 steps from there.
    static constexpr size_t kBlock = 64;
    std::vector<TNumbers> FCheckpoints;
    TComparisonCounts FCounts;
    TDifferenceBlocks FBlocks;
};

} // namespace zw
