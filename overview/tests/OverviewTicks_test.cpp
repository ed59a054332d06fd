// The bar's ticks per pixel row against painting every row in order, the
// later over the earlier, as the bar was painted row by row.
#include "overview/OverviewTicks.h"

#include "overview/OverviewMath.h"

#include <gtest/gtest.h>

#include <random>

namespace zw {
namespace {

// Rows given by two vectors that must stay equally long. Blocks() returns what Index last
// computed, so a test that edits the vectors has to call Index before it uses the rows again.
class TSteps : public IRowSource {
public:
    std::vector<EditOp> Steps;
    std::vector<bool> Blanks;
    size_t RowCount() const override { return Steps.size(); }
    EditOp Step(size_t row) const override { return Steps[row]; }
    bool Blank(size_t row) const override { return Blanks[row]; }
    // Lines stay empty, as the row-by-row painter below asks only for steps and blanks.
    TRowLine Line(TSide, size_t) const override { return {}; }
    const TMatchOptions& Options() const override { return FOptions; }
    const TDifferenceBlocks& Blocks() const override { return FBlocks; }
    // After the steps or blanks change.
    void Index()
    {
        FBlocks = TDifferenceBlocks::Of(Steps.size(), [this](size_t row) { return Differs(row); });
    }

private:
    TMatchOptions FOptions;
    TDifferenceBlocks FBlocks;
};

// Every row drawn where it lands, as a painter of rows would.
TOverviewTicks PaintedRowByRow(const IRowSource& rows, long double factor, const TPalette& palette)
{
    TOverviewTicks t;
    for (size_t r = 0; r < rows.RowCount(); ++r) {
        const auto y = static_cast<size_t>(OverviewRowY(static_cast<int>(r), factor));
        // Both sides grow together, and pixel rows passed over keep kNoTick: at 2.5 pixels a row,
        // row 1 lands on 2 and pixel row 1 stays empty.
        if (y >= t.Left.size()) {
            t.Left.resize(y + 1, kNoTick);
            t.Right.resize(y + 1, kNoTick);
        }
        const EditOp step = rows.Step(r);
        // A row without a colour leaves the earlier tick in place, so the last row that has one
        // wins. Added rows have no line on the left, removed ones none on the right.
        if (const auto c = OverviewLineColor(step, step != EditOp::Added, rows.Blank(r), palette))
            t.Left[y] = *c;
        if (const auto c = OverviewLineColor(step, step != EditOp::Removed, rows.Blank(r), palette))
            t.Right[y] = *c;
    }
    return t;
}

TSteps RandomRows(std::mt19937& rng, size_t count, int differPercent)
{
    TSteps rows;
    const EditOp kinds[] = {EditOp::Changed, EditOp::Added, EditOp::Removed};
    for (size_t i = 0; i < count; ++i) {
        // The remainder is at most 99, so 100 percent makes every row differ and 0 none.
        const bool differs = static_cast<int>(rng() % 100) < differPercent;
        rows.Steps.push_back(differs ? kinds[rng() % 3] : EditOp::Equal);
        // Blanks are drawn independently of the step, so some differing rows are blank and must
        // give no tick.
        rows.Blanks.push_back(rng() % 10 == 0);
    }
    rows.Index();
    return rows;
}

TEST(OverviewTicks, AreWhatPaintingEveryRowLeaves)
{
    // The standard fixes this generator's sequence for a seed, so a failing case comes back on
    // every run.
    std::mt19937 rng(32);
    // The cases run from about 158 rows on a pixel row (100,000 on 631) to several pixels a row
    // (400 on 1000), down to a single row and none.
    const struct {
        size_t Rows;
        int Height;  // the bar's pixels over all rows
        int DifferPercent;
    } cases[] = {{100000, 631, 1}, {100000, 631, 30}, {5000, 1000, 5}, {400, 1000, 20}, {1000, 1000, 50},
                 {3, 500, 100},    {1, 10, 100},      {0, 10, 0},      {20000, 4, 2}};
    for (const auto& c : cases) {
        const TSteps rows = RandomRows(rng, c.Rows, c.DifferPercent);
        // Without rows the factor is set to 0 instead of dividing by zero.
        const long double factor = c.Rows ? static_cast<long double>(c.Height) / c.Rows : 0;
        for (const TPalette& palette : {kLightPalette, kDarkPalette}) {
            const TOverviewTicks ticks = OverviewTicks(rows, factor, palette);
            EXPECT_TRUE(ticks == PaintedRowByRow(rows, factor, palette)) << c.Rows << " rows on " << c.Height;
        }
    }
}

TEST(OverviewTicks, ChangedTicksSpanTheChangedPixelRows)
{
    std::mt19937 rng(7);
    TSteps rows = RandomRows(rng, 50000, 2);
    // 0.014 pixels a row, so about 71 rows share each pixel row.
    const long double factor = 700.0L / 50000;
    const TOverviewTicks before = OverviewTicks(rows, factor);
    EXPECT_FALSE(ChangedTicks(before, before));
    // A long equal stretch given a difference: one pixel row changes.
    for (size_t r = 20000; r < 21000; ++r)
        rows.Steps[r] = EditOp::Equal;
    rows.Index();
    const TOverviewTicks cleared = OverviewTicks(rows, factor);
    // Row 20500 lands on 287, and the rows sharing that position, about 20465 to 20535, all lie in
    // the cleared stretch. No other tick can hide the new one.
    rows.Steps[20500] = EditOp::Added;
    // The random blank flag may be set here, and a blank row would show no tick.
    rows.Blanks[20500] = false;
    rows.Index();
    const TOverviewTicks after = OverviewTicks(rows, factor);
    const int y = OverviewRowY(20500, factor);
    const auto changed = ChangedTicks(cleared, after);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->First, y);
    EXPECT_EQ(changed->Last, y);
    // Fewer pixel rows after: the ones that went count as changed.
    TOverviewTicks shorter = after;
    // The last row lands on 700, so there were 701 entries; the first 100 stay the same and no
    // change may be reported among them.
    shorter.Left.resize(100);
    shorter.Right.resize(100);
    const auto gone = ChangedTicks(after, shorter);
    ASSERT_TRUE(gone);
    EXPECT_GE(gone->First, 100);
}

} // namespace
} // namespace zw
