/*
 * Rows are worked out on request from one edit step per row and the two line stores. Construction
 * walks the steps once, gathering the counts, the difference blocks and a checkpoint of both line
 * counters before every 64th row, and throws when the steps do not use up the stores exactly. A
 * lookup of one row walks on from its block's checkpoint, while passes over a range find their
 * start that way and then keep running counters. The lookups rely on the constructor's check and
 * do not test line indexes again.
 */
#include "ComparisonRows.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace zw {

namespace {

bool HasLeft(EditOp op) { return op != EditOp::Added; }
bool HasRight(EditOp op) { return op != EditOp::Removed; }

// A one-sided step has its status on the side that holds the line and the filler on the other, so
// a filler also tells callers that there is no line to fetch.
char16_t StatusOf(EditOp op, TSide side)
{
    switch (op) {
    case EditOp::Equal: return csEqual;
    case EditOp::Changed: return csChanged;
    case EditOp::Removed: return side == TSide::Left ? csRemoved : csFiller;
    case EditOp::Added: return side == TSide::Right ? csAdded : csFiller;
    }
    return csFiller;
}

} // namespace

TComparisonRows::TComparisonRows(TLineStore left, TLineStore right, EditScript steps)
    : TComparisonRows(std::move(left), std::move(right), TLineAlignment{std::move(steps), {}}, TMatchOptions{})
{
}

TComparisonRows::TComparisonRows(TLineStore left, TLineStore right, TLineAlignment alignment,
                                 const TMatchOptions& options)
    : TComparisonRows(std::make_shared<const TLineStore>(std::move(left)),
                      std::make_shared<const TLineStore>(std::move(right)), std::move(alignment), options)
{
}

TComparisonRows::TComparisonRows(std::shared_ptr<const TLineStore> left, std::shared_ptr<const TLineStore> right,
                                 TLineAlignment alignment, const TMatchOptions& options)
    : FLeft(std::move(left)), FRight(std::move(right)), FSteps(std::move(alignment.Steps)),
      FBlank(std::move(alignment.Blank)), FOptions(options)
{
    // The flags are either absent or one a step. Blank() answers false beyond their end, so a
    // short list would otherwise pass unnoticed.
    if (!FBlank.empty() && FBlank.size() != FSteps.size())
        throw std::logic_error("steps that do not fit the lines");
    FCheckpoints.reserve(FSteps.size() / kBlock + 1);
    TNumbers n;
    if (FBlank.empty()) {
        CountWithoutBlanks(n);
    } else {
        CountWithBlanks(n);
    }
    FBlocks.Shrink();
    // Steps that use more lines than the stores hold would read past them.
    if (n.Left != FLeft->Count() || n.Right != FRight->Count())
        throw std::logic_error("steps that do not fit the lines");
    // A changed row takes one line from each side, so a single count serves both.
    FCounts.RChange = FCounts.LChange;
    FCounts.LNumber = static_cast<int>(n.Left);
    FCounts.RNumber = static_cast<int>(n.Right);
}

// Every step a row of both counters, every differing row a block's: a step
// made on a comparison of millions of rows makes these again, so equal rows,
// nearly all of them, are passed eight at a time.
void TComparisonRows::CountWithoutBlanks(TNumbers& n)
{
    static_assert(static_cast<int>(EditOp::Equal) == 0, "eight equal steps read as a zero word");
    const size_t count = FSteps.size();
    const EditOp* steps = FSteps.data();
    size_t added = 0, removed = 0;
    for (size_t first = 0; first < count; first += kBlock) {
        // Each row but an added one takes a left line, and each but a removed one a right line, so
        // the counters follow from the row index. Before row 128, with 3 added and 5 removed so
        // far, they are 125 and 123.
        FCheckpoints.push_back({static_cast<std::uint32_t>(first - added), static_cast<std::uint32_t>(first - removed)});
        const size_t end = std::min(count, first + kBlock);
        for (size_t i = first; i < end;) {
            // Starts nonzero so that with fewer than eight steps left in the block the code falls
            // through to single steps, and the copy never reads past the block or the end of the
            // steps.
            std::uint64_t eight = 1;
            if (end - i >= 8)
                std::memcpy(&eight, steps + i, 8);
            if (eight == 0) {
                i += 8;
                continue;
            }
            const EditOp op = steps[i];
            // A nonzero word only says that one of the eight differs, so this step may still be
            // equal. Moving on by one puts the next word at any offset, which memcpy allows.
            if (op != EditOp::Equal) {
                added += op == EditOp::Added;
                removed += op == EditOp::Removed;
                FCounts.LChange += op == EditOp::Changed;
                FBlocks.Add(i);
            }
            ++i;
        }
    }
    n = {static_cast<std::uint32_t>(count - added), static_cast<std::uint32_t>(count - removed)};
    // A removed step is a line only the left file has, which is what LAdd counts.
    FCounts.LAdd = static_cast<int>(removed);
    FCounts.RAdd = static_cast<int>(added);
}

void TComparisonRows::CountWithBlanks(TNumbers& n)
{
    for (size_t i = 0; i < FSteps.size(); ++i) {
        // Stored before this row's own step is counted, as NumbersBefore expects.
        if (i % kBlock == 0)
            FCheckpoints.push_back(n);
        const EditOp op = FSteps[i];
        // Set-aside blank lines advance the counters too, since they take up lines in the stores;
        // skipping them would shift every later row's text.
        n.Left += HasLeft(op);
        n.Right += HasRight(op);
        // A set-aside blank line is shown but never counted.
        const bool counted = !Blank(i);
        FCounts.LChange += op == EditOp::Changed;
        FCounts.LAdd += counted && op == EditOp::Removed;
        FCounts.RAdd += counted && op == EditOp::Added;
        if (counted && op != EditOp::Equal)
            FBlocks.Add(i);
    }
}

// The row must exist. Row 130 starts from checkpoint 2, taken before row 128, and adds steps 128
// and 129.
TComparisonRows::TNumbers TComparisonRows::NumbersBefore(size_t row) const
{
    TNumbers n = FCheckpoints[row / kBlock];
    for (size_t i = row - row % kBlock; i < row; ++i) {
        n.Left += HasLeft(FSteps[i]);
        n.Right += HasRight(FSteps[i]);
    }
    return n;
}

TRowLine TComparisonRows::Line(TSide side, size_t row) const
{
    const EditOp op = FSteps[row];
    const TNumbers n = NumbersBefore(row);
    const bool present = side == TSide::Left ? HasLeft(op) : HasRight(op);
    // The lines before the row are both the zero-based index of its own line and, for a filler,
    // the number of the last line above.
    const std::uint32_t before = side == TSide::Left ? n.Left : n.Right;
    if (!present)
        return TRowLine{false, before, {}};
    return TRowLine{true, before + 1, side == TSide::Left ? (*FLeft)[before] : (*FRight)[before]};
}

char16_t TComparisonRows::Status(TSide side, size_t row) const { return StatusOf(FSteps[row], side); }

TEntry TComparisonRows::Entry(TSide side, size_t row) const
{
    const EditOp op = FSteps[row];
    const char16_t status = StatusOf(op, side);
    // Tested before the stores are touched: for a filler after the side's last line the index
    // would lie past the end.
    if (status == csFiller)
        return {};
    const TNumbers n = NumbersBefore(row);
    return side == TSide::Left ? TEntry{status, (*FLeft)[n.Left]} : TEntry{status, (*FRight)[n.Right]};
}

std::uint32_t TComparisonRows::Number(TSide side, size_t row) const
{
    const TNumbers n = NumbersBefore(row);
    const EditOp op = FSteps[row];
    // A filler adds nothing and so repeats the number above it, or 0 when it comes before the
    // side's first line.
    return side == TSide::Left ? n.Left + HasLeft(op) : n.Right + HasRight(op);
}

// One walk from the checkpoint serves both sides. The call below needs its zw:: because this
// member hides the free function of the same name.
void TComparisonRows::AppendRow(std::u16string& out, TSide own, size_t row) const
{
    const EditOp op = FSteps[row];
    const TNumbers before = NumbersBefore(row);
    const std::uint32_t ln = before.Left + HasLeft(op), rn = before.Right + HasRight(op);
    const char16_t ls = StatusOf(op, TSide::Left), rs = StatusOf(op, TSide::Right);
    const TEntry left = ls == csFiller ? TEntry{} : TEntry{ls, (*FLeft)[before.Left]};
    const TEntry right = rs == csFiller ? TEntry{} : TEntry{rs, (*FRight)[before.Right]};
    if (own == TSide::Left)
        zw::AppendRow(out, ln, left, rn, right);
    else
        zw::AppendRow(out, rn, right, ln, left);
}

size_t TComparisonRows::RowOfLine(TSide side, std::uint32_t number) const
{
    if (FSteps.empty())
        return 0;
    const auto before = [side](const TNumbers& n) { return side == TSide::Left ? n.Left : n.Right; };
    // The checkpoints count the lines before their rows, rising: the walk
    // starts at the last one with fewer lines before it than wanted.
    const std::uint32_t wanted = number > 0 ? number - 1 : 0;
    const auto reached = std::lower_bound(FCheckpoints.begin(), FCheckpoints.end(), wanted,
                                          [&](const TNumbers& n, std::uint32_t w) { return before(n) < w; });
    size_t block = static_cast<size_t>(reached - FCheckpoints.begin());
    block = block > 0 ? block - 1 : 0;
    std::uint32_t seen = before(FCheckpoints[block]);
    for (size_t row = block * kBlock; row < FSteps.size(); ++row) {
        if (seen >= wanted)
            return row;
        seen += side == TSide::Left ? HasLeft(FSteps[row]) : HasRight(FSteps[row]);
    }
    return FSteps.size() - 1;
}

std::u16string TComparisonRows::Row(TSide own, size_t row) const
{
    std::u16string out;
    AppendRow(out, own, row);
    return out;
}

void TComparisonRows::VisitRows(size_t first, size_t last, const TRowVisitor& visit) const
{
    last = std::min(last, FSteps.size());
    // Also keeps NumbersBefore from being asked for a row that does not exist.
    if (first >= last)
        return;
    const TNumbers start = NumbersBefore(first);
    size_t l = start.Left, r = start.Right;
    for (size_t i = first; i < last; ++i) {
        // Made afresh for each row, so the side without a line is passed as an empty text and not
        // as the previous row's.
        TLineText left, right;
        switch (FSteps[i]) {
        case EditOp::Equal:
        case EditOp::Changed: left = (*FLeft)[l++]; right = (*FRight)[r++]; break;
        case EditOp::Removed: left = (*FLeft)[l++]; break;
        case EditOp::Added: right = (*FRight)[r++]; break;
        }
        // The visitor ends the pass early by returning false.
        if (!visit(i, left, right))
            return;
    }
}

int TComparisonRows::MaxEntryWidth(TSide side, const TMeasure& measure) const
{
    int widest = 0;
    // One buffer is reused for all entries, which spares an allocation a row.
    std::u16string entry;
    // A line of more than a mebibyte of units is measured by its first part
    // and scaled: copied and laid out whole it would be held several times
    // over, and no list scrolls across it to the pixel anyway.
    constexpr size_t kMeasured = size_t(1) << 20;
    ForEachRow([&](TEntry left, TEntry right) {
        const TEntry e = side == TSide::Left ? left : right;
        // The status character is measured together with the text, as part of the entry.
        entry.assign(1, e.Status);
        const size_t n = std::min(e.Text.size(), kMeasured);
        if (n == e.Text.size()) {
            e.Text.AppendTo(entry);
            widest = std::max(widest, measure(entry));
            return;
        }
        for (size_t i = 0; i < n; ++i)
            entry += e.Text[i];
        // A line of 3 mebi units whose first part measures 8,000,000 counts as 24,000,000. The cap
        // keeps the value within what an int can hold, as converting a larger double would be
        // undefined.
        const double scaled = static_cast<double>(measure(entry)) * static_cast<double>(e.Text.size()) / n;
        widest = std::max(widest, static_cast<int>(std::min(scaled, double(std::numeric_limits<int>::max() / 4))));
    });
    return widest;
}

} // namespace zw
