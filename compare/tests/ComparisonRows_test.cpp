// Rows made on demand against the rows the run used to build whole: the same
// display rows byte for byte, the same counters and widths, for every kind of
// row and for lines at and beyond the four-digit length limit.
#include "compare/ComparisonRows.h"
#include "compare/ComparisonModel.h"
#include "compare/tests/RowStrings.h"
#include "compare/tests/TestComparisons.h"
#include "compare/DisplayRow.h"
#include "engine/LineComparer.h"
#include "base/Exception.h"
#include "base/Strings.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace zw {
namespace {

using Lines = std::vector<std::u16string>;

// Measures the left side, Weighted the right, so a mix-up of the sides changes the widths.
int Chars(std::u16string_view s) { return static_cast<int>(s.size()); }
// Tells surrogate pairs and the filler apart from plain characters.
int Weighted(std::u16string_view s)
{
    int w = 0;
    // A surrogate pair weighs 3 + 3 = 6. A lone filler weighs 5, more than "=a" with 2 + 2 = 4.
    for (char16_t c : s)
        w += (c >= 0xD800 && c < 0xE000) ? 3 : c == u'#' ? 5 : 2;
    return w;
}

TComparisonRows OnDemand(const Lines& left, const Lines& right) { return test::AlignedRows(left, right); }

// The reference for ExpectSame: the comparer's records turned into complete row strings. The
// measuring functions given here must be the ones ExpectSame uses for the same sides.
TRowStrings Whole(const Lines& left, const Lines& right)
{
    TStringList l, r;
    for (const auto& s : left)
        l.Add(s);
    for (const auto& s : right)
        r.Add(s);
    return BuildComparison(TLineComparer::Compare(l, r), Chars, Weighted);
}

void ExpectSame(const Lines& left, const Lines& right)
{
    const TRowStrings whole = Whole(left, right);
    const TComparisonRows rows = OnDemand(left, right);
    ASSERT_EQ(rows.Count(), whole.LeftRows.size());
    const TComparisonCounts& c = rows.Counts();
    EXPECT_EQ(c.LAdd, whole.LAdd);
    EXPECT_EQ(c.LChange, whole.LChange);
    EXPECT_EQ(c.RAdd, whole.RAdd);
    EXPECT_EQ(c.RChange, whole.RChange);
    EXPECT_EQ(c.LNumber, whole.LNumber);
    EXPECT_EQ(c.RNumber, whole.RNumber);
    EXPECT_EQ(rows.MaxEntryWidth(TSide::Left, Chars), whole.LMaxWidth);
    EXPECT_EQ(rows.MaxEntryWidth(TSide::Right, Weighted), whole.RMaxWidth);
    // The blocks are the runs of rows that the whole rows show as not equal.
    std::vector<TRowRange> runs;
    for (size_t i = 0; i < whole.LeftRows.size(); ++i) {
        if (DecodeRow(whole.LeftRows[i]).Own.Status() == csEqual)
            continue;
        if (!runs.empty() && runs.back().Last == i)
            ++runs.back().Last;
        else
            runs.push_back({i, i + 1});
    }
    EXPECT_EQ(rows.Blocks().All(), runs);
    // From the last row up, so that no row is found by walking on from the one before.
    for (size_t i = rows.Count(); i-- > 0;) {
        ASSERT_EQ(rows.Row(TSide::Left, i), whole.LeftRows[i]) << "left row " << i;
        ASSERT_EQ(rows.Row(TSide::Right, i), whole.RightRows[i]) << "right row " << i;
        const TDisplayRow decoded = DecodeRow(whole.LeftRows[i]);
        EXPECT_EQ(rows.Status(TSide::Left, i), decoded.Own.Status());
        EXPECT_EQ(rows.Status(TSide::Right, i), decoded.Other.Status());
        EXPECT_EQ(rows.Number(TSide::Left, i), decoded.Own.Number);
        EXPECT_EQ(rows.Number(TSide::Right, i), decoded.Other.Number);
        const TEntry e = rows.Entry(TSide::Right, i);
        EXPECT_EQ(std::u16string(1, e.Status) + e.Text.Str(), std::u16string(decoded.Other.Entry));
        // The typed rows say what the display rows say.
        for (const auto& [side, half] : {std::pair{TSide::Left, decoded.Own}, std::pair{TSide::Right, decoded.Other}}) {
            const TRowLine line = rows.Line(side, i);
            EXPECT_EQ(line.Present, half.Status() != csFiller);
            EXPECT_EQ(line.Number, half.Number);
            EXPECT_EQ(line.Text, half.Text());
        }
        EXPECT_EQ(rows.Differs(i), decoded.Own.Status() != csEqual);
    }
    size_t k = 0;
    rows.ForEachRow([&](TEntry l, TEntry r) {
        const TDisplayRow d = DecodeRow(whole.LeftRows[k++]);
        EXPECT_EQ(l.Status, d.Own.Status());
        EXPECT_EQ(l.Text, d.Own.Text());
        EXPECT_EQ(r.Status, d.Other.Status());
        EXPECT_EQ(r.Text, d.Other.Text());
    });
    EXPECT_EQ(k, rows.Count());
}

// A line of millions of units is measured by its first mebibyte, scaled to
// its length: the measure never sees it whole.
TEST(ComparisonRows, AHugeLineIsMeasuredByItsFirstPart)
{
    const std::u16string huge((size_t(3) << 20) + 7, u'w');
    const TComparisonRows rows = OnDemand({u"short", huge}, {u"short"});
    size_t longest = 0;
    const int widest = rows.MaxEntryWidth(TSide::Left, [&](std::u16string_view entry) {
        longest = std::max(longest, entry.size());
        return static_cast<int>(2 * entry.size());
    });
    EXPECT_EQ(longest, (size_t(1) << 20) + 1) << "the status and the first part";
    const double expected = 2.0 * ((size_t(1) << 20) + 1) * huge.size() / (size_t(1) << 20);
    EXPECT_NEAR(widest, expected, 1.0);
}

TEST(ComparisonRows, EdgeCasesEncodeAsTheWholeRows)
{
    // With its status character, a text of 65,534 units makes an entry of 65,535, the first length
    // that four hex digits no longer carry.
    const std::u16string n65534(65534, u'a'), n65535(65535, u'b'), n100k(100000, u'c');
    // A high surrogate without its partner must pass through unchanged, as any other unit.
    const std::u16string pair = u"\U0001F600", loneHigh(1, char16_t(0xD800));
    struct Case {
        const char* Name;
        Lines Left, Right;
    } cases[] = {
        {"both empty", {}, {}},
        {"left only", {u"a", u"", u"b"}, {}},
        {"right only", {}, {u"", u"x"}},
        {"empty lines", {u"", u"", u"x"}, {u"", u"y", u""}},
        {"status-like text", {u"=", u"#", u"*a", u"00000001"}, {u"=", u"+", u"*b", u"-"}},
        {"65,534 units", {n65534, u"k"}, {n65534 + u"x", u"k"}},
        {"65,535 units", {u"k", n65535}, {u"k", n65534}},
        {"100,000 units", {n100k, u"z"}, {u"z", n100k}},
        {"fillers around long lines", {n100k}, {u"q", n65535, u"r"}},
        {"surrogate pairs", {pair + u"a", u"b" + pair, loneHigh}, {pair + u"b", u"b" + pair, pair}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectSame(c.Left, c.Right);
    }
}

// Several checkpoint blocks, every kind of step, lines repeated often.
TEST(ComparisonRows, LongComparisonsEncodeAsTheWholeRows)
{
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    const Lines pool = {u"{", u"}", u"", u"return 0;", u"int i;", u"\u00E4\u20AC"};
    Lines left, right;
    for (int i = 0; i < 1000; ++i) {
        // About two thirds of the lines come from the six in the pool and so repeat often; the
        // others have up to eight v's after "line ".
        left.push_back(rng() % 3 ? pool[rng() % pool.size()] : u"line " + std::u16string(rng() % 9, u'v'));
        // About one left line in ten gets no partner. Of the others, one in eight gets a line from
        // the pool, which may happen to be equal.
        if (rng() % 10)
            right.push_back(rng() % 8 ? left.back() : pool[rng() % pool.size()]);
        if (rng() % 15 == 0)
            right.push_back(u"inserted");
    }
    ExpectSame(left, right);
}

// A list of rows made on demand answers status questions from its tags,
// exactly as decoding its rows would, for both sides.
TEST(ComparisonRows, StatusTagsAnswerAsTheRowsDo)
{
    // Shared, because the callbacks below capture the pointer and keep the rows alive for the
    // lists.
    const auto rows = std::make_shared<const TComparisonRows>(
        OnDemand({u"a", u"b", u"c", u"d", u"", u"e"}, {u"a", u"x", u"c", u"", u"f", u"g", u"h"}));
    for (TSide side : {TSide::Left, TSide::Right}) {
        TProvidedStrings tagged, plain;
        const int n = static_cast<int>(rows->Count());
        auto make = [rows, side](int i, std::u16string& out) { rows->AppendRow(out, side, static_cast<size_t>(i)); };
        // A tag packs two statuses, that of the list's own side first and the opposite one second.
        tagged.Provide(n, make, [rows, side](int i) {
            return StatusTag(rows->Status(side, static_cast<size_t>(i)), rows->Status(Opposite(side), static_cast<size_t>(i)));
        });
        // The same rows without a tag callback, so the statuses have to come from the row text.
        plain.Provide(n, make);
        ASSERT_TRUE(tagged.HasTags());
        EXPECT_FALSE(plain.HasTags());
        for (int i = 0; i < n; ++i) {
            char16_t own = 0, other = 0, ownTag = 0, otherTag = 0, ownPlain = 0, otherPlain = 0;
            // Three ways to one answer: from the row string, from a list with tags and from a list
            // without.
            RowStatuses(tagged[i], own, other);
            RowStatuses(tagged, i, ownTag, otherTag);
            RowStatuses(plain, i, ownPlain, otherPlain);
            EXPECT_EQ(ownTag, own);
            EXPECT_EQ(otherTag, other);
            EXPECT_EQ(ownPlain, own);
            EXPECT_EQ(otherPlain, other);
        }
        // Adding a line makes the list hold its own strings, and tags from the callback would no
        // longer belong to them.
        tagged.Add(u"taken over");
        EXPECT_FALSE(tagged.HasTags()) << "lines of the list's own carry no tags";
    }
}

// Blank lines set aside by the match options are shown but never counted.
TEST(ComparisonRows, SetAsideBlankLinesCountAsEqual)
{
    TLineStore l, r;
    for (const char16_t* s : {u"a", u"", u"b", u"c"})
        l.Add(s);
    for (const char16_t* s : {u"a", u"b", u"x", u""})
        r.Add(s);
    TMatchOptions options;
    options.IgnoreBlankLines = true;
    // The rows are a=a, a blank line facing a filler, b=b, c against x, and a filler facing a
    // blank line. The flags set aside rows 1 and 4.
    TLineAlignment alignment{{EditOp::Equal, EditOp::Removed, EditOp::Equal, EditOp::Changed, EditOp::Added},
                             {false, true, false, false, true}};
    const TComparisonRows rows(std::move(l), std::move(r), std::move(alignment), options);
    // Unflagged, the two blank lines would make LAdd and RAdd 1 each.
    EXPECT_EQ(rows.Counts().LAdd, 0);
    EXPECT_EQ(rows.Counts().RAdd, 0);
    EXPECT_EQ(rows.Counts().LChange, 1);
    EXPECT_FALSE(rows.Counts().Identical());
    const bool differs[] = {false, false, false, true, false};
    for (size_t i = 0; i < rows.Count(); ++i)
        EXPECT_EQ(rows.Differs(i), differs[i]) << i;
    EXPECT_TRUE(rows.Blank(1));
    // The set-aside line is still a row of its own, with a filler opposite.
    EXPECT_FALSE(rows.Line(TSide::Right, 1).Present);
    EXPECT_EQ(rows.Options(), options);
}

// Made again, a comparison finds the row of the line that was at the top.
TEST(ComparisonRows, RowOfALineIsFoundAcrossCheckpoints)
{
    Lines left, right;
    for (int i = 0; i < 300; ++i) {
        // Letter and dots together repeat only after 26 * 7 = 182 lines, which leaves the
        // alignment little to confuse.
        left.push_back(u"l" + std::u16string(1, char16_t(u'a' + i % 26)) + std::u16string(size_t(i % 7), u'.'));
        // Every fifth left line is missing on the right, and 100 new ones are added there: 300 -
        // 60 + 100 = 340 lines. Both sides thus get fillers.
        if (i % 5 != 0)
            right.push_back(left.back());
        if (i >= 100 && i < 200)
            right.push_back(u"new" + std::u16string(size_t(i), u'+'));
    }
    const TComparisonRows rows = OnDemand(left, right);
    for (const TSide side : {TSide::Left, TSide::Right}) {
        const std::uint32_t lines = side == TSide::Left ? rows.Counts().LNumber : rows.Counts().RNumber;
        for (std::uint32_t n = 1; n <= lines; ++n) {
            const size_t row = rows.RowOfLine(side, n);
            // The first row at that line: the line itself, or a filler just before it.
            const TRowLine at = rows.Line(side, row);
            EXPECT_TRUE(at.Present ? at.Number == n : at.Number == n - 1) << n;
            if (row > 0) {
                const TRowLine before = rows.Line(side, row - 1);
                // The row before must hold line n - 1 itself, which proves that the row found is
                // the first that fits. For n = 1 no such line exists, so only row 0 passes.
                EXPECT_EQ(before.Number, n - 1) << n;
                EXPECT_TRUE(before.Present) << n;
            }
        }
        // A number past the last line leads to the last row.
        EXPECT_EQ(rows.RowOfLine(side, lines + 10), rows.Count() - 1);
    }
    // Without rows the answer is 0, where Count() - 1 would wrap around.
    EXPECT_EQ(TComparisonRows().RowOfLine(TSide::Left, 5), 0u);
}

TEST(ComparisonRows, StepsThatDoNotFitTheLinesAreRefused)
{
    TLineStore l, r;
    l.Add(u"a");
    EXPECT_THROW(TComparisonRows(std::move(l), std::move(r), EditScript{EditOp::Equal}), std::logic_error);
}

} // namespace
} // namespace zw
