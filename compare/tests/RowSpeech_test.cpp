// What a screen reader hears about rows, the view and a step to a difference.
#include "compare/RowSpeech.h"
#include "compare/Moves.h"
#include "compare/Comparison.h"
#include "compare/tests/LineRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace zw {
namespace {

using test::Rows;

// Rows as given, one of each kind.
class TGivenRows : public IRowSource {
public:
    struct TRow {
        EditOp Step;
        bool Blank;
        TRowLine Left, Right;
    };
    explicit TGivenRows(std::vector<TRow> rows)
        : FRows(std::move(rows)), FBlocks(TDifferenceBlocks::Of(FRows.size(), [this](size_t r) { return Differs(r); }))
    {
    }
    size_t RowCount() const override { return FRows.size(); }
    EditOp Step(size_t row) const override { return FRows[row].Step; }
    bool Blank(size_t row) const override { return FRows[row].Blank; }
    TRowLine Line(TSide side, size_t row) const override
    {
        return side == TSide::Left ? FRows[row].Left : FRows[row].Right;
    }
    const TMatchOptions& Options() const override { return FOptions; }
    const TDifferenceBlocks& Blocks() const override { return FBlocks; }

private:
    std::vector<TRow> FRows;
    TMatchOptions FOptions;
    TDifferenceBlocks FBlocks;
};

TEST(RowSpeech, EveryKindOfRowSaysItsLineStatusAndText)
{
    // A filler: not present, but with a number. That 3 must not be spoken; the side reads "no
    // line".
    const TRowLine none{false, 3, {}};
    const TGivenRows rows({
        {EditOp::Equal, false, {true, 1, u"same"}, {true, 1, u"same"}},
        {EditOp::Changed, false, {true, 42, u"int count = 0;"}, {true, 40, u"int count = 1;"}},
        {EditOp::Removed, false, {true, 43, u"gone"}, none},
        {EditOp::Added, false, none, {true, 1234, u"new"}},
        {EditOp::Equal, false, {true, 44, u""}, {true, 1235, u""}},
        {EditOp::Removed, true, {true, 45, u""}, none},
    });
    const std::pair<TSide, const char16_t*> expected[][2] = {
        {{TSide::Left, u"Line 1, equal: same"}, {TSide::Right, u"Line 1, equal: same"}},
        {{TSide::Left, u"Line 42, changed: int count = 0;"}, {TSide::Right, u"Line 40, changed: int count = 1;"}},
        {{TSide::Left, u"Line 43, removed: gone"}, {TSide::Right, u"no line"}},
        {{TSide::Left, u"no line"}, {TSide::Right, u"Line 1,234, added: new"}},
        {{TSide::Left, u"Line 44, equal"}, {TSide::Right, u"Line 1,235, equal"}},
        // A blank line set aside by the options reads as equal.
        {{TSide::Left, u"Line 45, equal"}, {TSide::Right, u"no line"}},
    };
    for (size_t r = 0; r < rows.RowCount(); ++r)
        for (const auto& [side, name] : expected[r])
            EXPECT_EQ(RowName(rows, side, r), name) << "row " << r;
}

TEST(RowSpeech, RowsInViewAreOneBasedAndStopAtTheEnd)
{
    // Takes the first row counted from 0 and the number of rows that fit: 1200 becomes 1,201, and
    // 33 rows from there end at 1,233.
    EXPECT_EQ(RowsInView(1200, 33, 50000), u"rows 1,201 to 1,233 of 50,000");
    // Thirty rows would fit but only ten exist, so the end is cut to the total.
    EXPECT_EQ(RowsInView(0, 30, 10), u"rows 1 to 10 of 10");
    EXPECT_EQ(RowsInView(9, 1, 10), u"rows 10 to 10 of 10");
    // Without rows there is no first row to name, so the text has a form of its own.
    EXPECT_EQ(RowsInView(0, 30, 0), u"no rows");
}

TEST(RowSpeech, ADifferenceSaysItsPlaceAndItsLines)
{
    // Blocks: rows 1-3 (changed, then lines only on the right), row 5 (only
    // on the left), row 8 (only on the right).
    const TComparisonRows rows = Rows({u"a", u"b", u"c", u"d", u"x", u"e", u"f"},
                                      {u"a", u"B", u"C", u"C2", u"d", u"e", u"f", u"g"});
    // Rows: a|a, b|B, c|C, -|C2, d|d, x|-, e|e, f|f, -|g. The row numbers passed below depend on
    // this alignment.
    ASSERT_EQ(rows.RowCount(), 9u);
    EXPECT_EQ(DifferenceText(rows, TSide::Right, 1, 1, 3), u"Difference 1 of 3, lines 2 to 4");
    // The same block from the left: its third row is a filler there, so the lines end at 3.
    EXPECT_EQ(DifferenceText(rows, TSide::Left, 1, 1, 3), u"Difference 1 of 3, lines 2 to 3");
    // A block of a single line says "line", not a range from 5 to 5.
    EXPECT_EQ(DifferenceText(rows, TSide::Left, 5, 2, 3), u"Difference 2 of 3, line 5");
    // Lines only on the right, asked from the left: the right's lines.
    EXPECT_EQ(DifferenceText(rows, TSide::Left, 8, 3, 3), u"Difference 3 of 3, line 8");
}

TEST(RowSpeech, AMovedLineSaysWhereItWentOrCameFromInPlaceOfItsStatus)
{
    // Lines 1 to 3 of the left moved below the kept lines, to 8 to 10 of
    // the right; line 4 of the left stays removed.
    std::vector<std::u16string> kept;
    for (int i = 0; i < 4; ++i)
        kept.push_back(u"kept line " + std::u16string(1, char16_t(u'a' + i)));
    const std::vector<std::u16string> block = {u"int moved_function(void)", u"{ return moved_value; }", u"// end"};
    std::vector<std::u16string> left = block, right = kept;
    left.push_back(u"removed for good");
    left.insert(left.end(), kept.begin(), kept.end());
    right.push_back(u"new line");
    right.push_back(u"new line too");
    right.push_back(u"new line three");
    right.insert(right.end(), block.begin(), block.end());
    const TComparisonRows rows = Rows(left, right);
    const TMoves moves = FindMoves(rows);
    ASSERT_EQ(moves.Lines().size(), 3u);
    const TMovedLine first = moves.Lines().front();
    EXPECT_EQ(RowName(rows, TSide::Left, first.LeftRow, &moves), u"Line 1, moved to line 8: int moved_function(void)");
    EXPECT_EQ(RowName(rows, TSide::Right, first.RightRow, &moves),
              u"Line 8, moved from line 1: int moved_function(void)");
    // Without the moves, and for a line that did not move, the status.
    EXPECT_EQ(RowName(rows, TSide::Left, first.LeftRow), u"Line 1, removed: int moved_function(void)");
    EXPECT_EQ(RowName(rows, TSide::Left, 3, &moves), u"Line 4, removed: removed for good");
}

} // namespace
} // namespace zw
