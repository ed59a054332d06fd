// Finding text in both sides' lines, checked against rows whose alignment
// the table spells out.
#include "compare/Comparison.h"
#include "compare/Find.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace zw {
namespace {

TLineStore Store(std::initializer_list<const char16_t*> lines)
{
    TLineStore s;
    for (const char16_t* line : lines)
        s.Add(line);
    return s;
}

// Rows: 0 "alpha"="alpha", 1 removed "Beta one", 2 "gamma_x" changed to
// "beta two", 3 "delta" = "delta", 4 added "the word", 5 "Gamma" = "Gamma".
TComparisonRows Rows()
{
    return CompareLines(Store({u"alpha", u"Beta one", u"gamma_x", u"delta", u"Gamma"}),
                        Store({u"alpha", u"beta two", u"delta", u"the word", u"Gamma"}), {});
}

TEST(Find, RowsOfBothSidesForwardBackwardAndAround)
{
    const TComparisonRows rows = Rows();
    // The table below names rows by number, so the alignment is pinned first. If it came out
    // differently, these lines would fail instead of a puzzling set of search cases.
    ASSERT_EQ(rows.RowCount(), 6u);
    ASSERT_EQ(rows.Line(TSide::Right, 4).Text.Str(), u"the word");
    ASSERT_EQ(rows.Line(TSide::Left, 2).Text.Str(), u"gamma_x");
    ASSERT_EQ(rows.Line(TSide::Right, 2).Text.Str(), u"beta two");
    struct Case {
        const char* Name;
        TFindQuery Query;
        // The selected row, where the search starts without looking at it first; kNoRow means no
        // selection.
        size_t From;
        bool Forward;
        bool Found;
        // Row, Side, Start and Wrapped count only when Found is true; otherwise they are fillers.
        size_t Row;
        TSide Side;
        size_t Start;
        bool Wrapped;
    };
    const TFindQuery gamma{u"gamma"}, word{u"word"};
    // Forward from row 1, "a" is found in row 2 on both sides, at 1 in "gamma_x" and at 3 in "beta
    // two"; the left one wins. Searching "delta" from row 3 goes through all the others, wraps,
    // and comes back to row 3 last. As a whole word "gamma" skips "gamma_x", because '_' belongs
    // to the word, and is found in row 5.
    const Case cases[] = {
        {"no selection: the first row", gamma, kNoRow, true, true, 2, TSide::Left, 0, false},
        {"from a row: the next row", gamma, 2, true, true, 5, TSide::Left, 0, false},
        {"past the end wraps", gamma, 5, true, true, 2, TSide::Left, 0, true},
        {"backward", gamma, 5, false, true, 2, TSide::Left, 0, false},
        {"backward before the first wraps", gamma, 2, false, true, 5, TSide::Left, 0, true},
        {"backward, no selection: the last row", gamma, kNoRow, false, true, 5, TSide::Left, 0, false},
        {"only on the right", word, 0, true, true, 4, TSide::Right, 4, false},
        {"the left side first", TFindQuery{u"beta"}, 0, true, true, 1, TSide::Left, 0, false},
        {"left before right in one row", TFindQuery{u"a"}, 1, true, true, 2, TSide::Left, 1, false},
        {"match case: only the right", TFindQuery{u"beta", true}, 0, true, true, 2, TSide::Right, 0, false},
        {"match case: none", TFindQuery{u"ALPHA", true}, 0, true, false, 0, TSide::Left, 0, false},
        {"ignoring case", TFindQuery{u"ALPHA"}, 3, true, true, 0, TSide::Left, 0, true},
        {"the only match is the selected row", TFindQuery{u"delta"}, 3, true, true, 3, TSide::Left, 0, true},
        {"whole word: '_' joins words", TFindQuery{u"gamma", false, true}, kNoRow, true, true, 5, TSide::Left, 0,
         false},
        {"whole word at the end", TFindQuery{u"two", false, true}, kNoRow, true, true, 2, TSide::Right, 5, false},
        {"part of a word is not a whole word", TFindQuery{u"wor", false, true}, kNoRow, true, false, 0,
         TSide::Left, 0, false},
        {"no match", TFindQuery{u"epsilon"}, 0, true, false, 0, TSide::Left, 0, false},
        {"an empty query finds nothing", TFindQuery{u""}, 0, true, false, 0, TSide::Left, 0, false},
    };
    for (const Case& c : cases) {
        const auto hit = FindRow(rows, c.Query, c.From, c.Forward);
        ASSERT_EQ(hit.has_value(), c.Found) << c.Name;
        if (!hit)
            continue;
        EXPECT_EQ(hit->Row, c.Row) << c.Name;
        EXPECT_EQ(hit->Side, c.Side) << c.Name;
        EXPECT_EQ(hit->Start, c.Start) << c.Name;
        // A match is as long as the query, also when case is ignored.
        EXPECT_EQ(hit->Length, c.Query.Text.size()) << c.Name;
        EXPECT_EQ(hit->Wrapped, c.Wrapped) << c.Name;
    }
}

TEST(Find, InALine)
{
    // From is the first place a match may start: in "one two one" a search from 1 passes over the
    // match at 0 and finds the one at 8. In "x=Foo(foo)" the signs around both words end them, so
    // only the case decides between 2 and 6. "rger" is no whole word after a letter outside ASCII
    // either, and a text longer than the line is not found.
    const struct {
        std::u16string Line, Text;
        bool MatchCase, WholeWord;
        size_t From, At;
    } cases[] = {
        {u"one two one", u"one", false, false, 1, 8},
        {u"x=Foo(foo)", u"foo", false, true, 0, 2},
        {u"x=Foo(foo)", u"foo", true, true, 0, 6},
        {u"foo1 foo", u"foo", false, true, 0, 5},
        {u"Abc abc", u"abc", true, false, 0, 4},
        {u"\u00E4rger, \u00E4rger", u"rger", false, true, 0, std::u16string::npos},  // letters of any script
        {u"abc", u"abcd", false, false, 0, std::u16string::npos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindInLine(c.Line, TFindQuery{c.Text, c.MatchCase, c.WholeWord}, c.From), c.At)
            << std::string(c.Line.begin(), c.Line.end());
}

TEST(Find, ManyRowsAreSearchedSliceBySlice)
{
    // Matches on both sides of slice borders, backwards and forwards.
    // Lines all different, so each row holds the lines of its own number;
    // line 4096 differs, its needle on the right only.
    TLineStore left, right;
    // The number at the end of each line keeps it from matching any other, so the long runs of
    // "hay" cannot be paired across rows.
    for (int i = 0; i < 20000; ++i) {
        const std::string n = std::to_string(i);
        const std::u16string number(n.begin(), n.end());
        left.Add((i == 4095 || i == 12000 ? u"needle " : u"hay ") + number);
        right.Add((i == 4096 ? u"a needle " : i == 4095 || i == 12000 ? u"needle " : u"hay ") + number);
    }
    const TComparisonRows rows = CompareLines(std::move(left), std::move(right), {});
    const TFindQuery q{u"needle"};
    // With no selection the search includes row 0 and runs through thousands of rows without a
    // match before the first needle.
    EXPECT_EQ(FindRow(rows, q, kNoRow, true)->Row, 4095u);
    // The very next row matches, and only on the right, so neither the first row after the start
    // nor the second side may be left out.
    EXPECT_EQ(FindRow(rows, q, 4095, true)->Row, 4096u);
    EXPECT_EQ(FindRow(rows, q, 4096, true)->Row, 12000u);
    // Backwards from 12000 the nearest match is the one on the right in row 4096, not the left
    // side's in 4095.
    EXPECT_EQ(FindRow(rows, q, 12000, false)->Row, 4096u);
    EXPECT_EQ(FindRow(rows, q, 4096, false)->Row, 4095u);
    // Nothing matches in rows 4094 down to 0, so the search goes on from the last row downwards
    // and meets 12000 first.
    const auto wrapped = FindRow(rows, q, 4095, false);
    EXPECT_EQ(wrapped->Row, 12000u);
    EXPECT_TRUE(wrapped->Wrapped);
}

} // namespace
} // namespace zw
