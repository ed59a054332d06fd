#include "compare/Comparison.h"
#include "compare/CopyText.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace zw {
namespace {

TLineStore Store(std::initializer_list<const char16_t*> lines)
{
    TLineStore s;
    for (const char16_t* line : lines)
        s.Add(line);
    return s;
}

TEST(CopyText, OneSidesLinesWithCrLfBetweenAndNothingForFillers)
{
    // Rows: 0 "a"="a", 1 removed "b", 2 "c"="c", 3 added "d", 4 "" = "".
    const TComparisonRows rows = CompareLines(Store({u"a", u"b", u"c", u""}), Store({u"a", u"c", u"d", u""}), {});
    ASSERT_EQ(rows.RowCount(), 5u);
    ASSERT_FALSE(rows.Line(TSide::Right, 1).Present);
    const struct {
        TSide Side;
        size_t First, Last;
        std::u16string Text;
    } cases[] = {
        {TSide::Left, 0, 0, u"a"},
        {TSide::Left, 0, 2, u"a\r\nb\r\nc"},
        {TSide::Right, 0, 2, u"a\r\nc"},
        {TSide::Right, 1, 1, u""},
        {TSide::Left, 2, 4, u"c\r\n"},  // the filler gives nothing, the empty line an empty line
        {TSide::Right, 2, 4, u"c\r\nd\r\n"},
        {TSide::Left, 3, 99, u""},        // past the end: to the last row
        {TSide::Left, 4, 2, u""},         // an empty range
    };
    for (const auto& c : cases)
        EXPECT_EQ(CopyText(rows, c.Side, c.First, c.Last), c.Text)
            << (c.Side == TSide::Left ? "left " : "right ") << c.First << ".." << c.Last;
}

} // namespace
} // namespace zw
