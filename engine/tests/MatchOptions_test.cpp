// What each switch makes equal, after GNU diff's descriptions of -Z, -b, -w,
// -i and -B, and the alignment of lines under them.

#include "TestLists.h"
#include "engine/LineComparer.h"
#include "engine/LineIds.h"
#include "engine/MatchOptions.h"

#include <gtest/gtest.h>

#include <random>

namespace zw {
namespace {

using W = TWhitespaceRule;

TMatchOptions Rule(W rule, bool ignoreCase = false, bool blank = false) { return {rule, ignoreCase, blank}; }

struct WhitespaceCase {
    const char16_t* A;
    const char16_t* B;
    bool Exact, Trailing, Change, All;  // match under no switch, -Z, -b, -w
};

// Every pair is checked through LinesMatch, the keys, and interning with
// the lines held as bytes and as UTF-16.
void ExpectMatch(std::u16string_view a, std::u16string_view b, const TMatchOptions& options, bool expected)
{
    SCOPED_TRACE(testing::Message() << "rule " << int(options.Whitespace) << " case " << options.IgnoreCase);
    EXPECT_EQ(LinesMatch(a, b, options), expected);
    EXPECT_EQ(LinesMatch(b, a, options), expected);
    std::u16string keyA, keyB;
    AppendMatchKey(a, options, keyA);
    AppendMatchKey(b, options, keyB);
    EXPECT_EQ(keyA == keyB, expected);
    // In both orders and in both files; a line with a unit above U+00FF is
    // held as UTF-16, any other as bytes, and keys match across the two.
    const TLineStore first = test::MakeStore({std::u16string(a), std::u16string(b)});
    const TLineStore second = test::MakeStore({std::u16string(b), std::u16string(a)});
    const LineIds ids = InternLines(first, second, options);
    EXPECT_EQ(ids.First[0] == ids.Second[0], expected);
    EXPECT_EQ(ids.First[0] == ids.First[1], expected);
    EXPECT_EQ(ids.Second[0] == ids.Second[1], expected);
    EXPECT_EQ(ids.First[1], ids.Second[0]);
}

TEST(MatchOptions, WhitespaceRules)
{
    const WhitespaceCase cases[] = {
        {u"\tint x;", u"        int x;", false, false, true, true},  // tab against spaces
        {u"int x;  ", u"int x;", false, true, true, true},            // trailing blanks
        {u"int x;\t", u"int x; ", false, true, true, true},
        {u"x\r", u"x", false, true, true, true},
        {u"", u"   ", false, true, true, true},
        {u"a  b", u"a b", false, false, true, true},  // runs of any length
        {u"a\tb", u"a b", false, false, true, true},
        {u"a\v\fb", u"a b", false, false, true, true},
        {u"a b ", u"a  b", false, false, true, true},
        {u"a b", u"ab", false, false, false, true},  // -b keeps "some" against "none"; -w does not
        {u" a", u"a", false, false, false, true},    // leading whitespace is a run too
        {u"a b", u"a b", true, true, true, true},
        {u"a\u00A0b", u"a b", false, false, true, true},  // space separators (Zs)
        {u"a\u3000b", u"ab", false, false, false, true},
        {u"a\u2009b\u202F", u"a\tb", false, false, true, true},
        {u"a b", u"a-b", false, false, false, false},
        {u"x", u"X", false, false, false, false},  // case is not whitespace
    };
    for (const WhitespaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ExpectMatch(c.A, c.B, Rule(W::Compare), c.Exact);
        ExpectMatch(c.A, c.B, Rule(W::IgnoreTrailing), c.Trailing);
        ExpectMatch(c.A, c.B, Rule(W::IgnoreChange), c.Change);
        ExpectMatch(c.A, c.B, Rule(W::IgnoreAll), c.All);
    }
}

TEST(MatchOptions, CaseFolding)
{
    struct Case {
        const char16_t* A;
        const char16_t* B;
        bool Folded;
    } cases[] = {
        {u"Hello", u"hello", true},
        {u"\u00C4PFEL", u"\u00E4pfel", true},              // Ä, ä
        {u"\u03A3\u039F\u03A6\u039F\u03A3", u"\u03C3\u03BF\u03C6\u03BF\u03C2", true},  // ΣΟΦΟΣ, σοφος (final ς)
        {u"\u03C3", u"\u03C2", true},                      // σ, ς
        {u"Stra\u00DFe", u"STRASSE", false},               // ß is one letter: no full folding
        {u"Stra\u00DFe", u"STRA\u1E9EE", true},            // ß, capital ẞ
        {u"\u00B5", u"\u039C", true},                      // micro sign, capital mu: held as a byte against UTF-16
        {u"\u212A", u"k", true},                           // Kelvin sign
        {u"I", u"\u0131", false},                          // dotless ı: Turkic folding only
        {u"\u0130", u"i", false},                          // İ: no simple folding
        {u"\U00010400", u"\U00010428", true},              // Deseret, a supplementary pair
        {u"\U0001E900", u"\U0001E922", true},              // Adlam
        {u"\U00010400", u"\U00010401", false},
        {u"abc", u"ABD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ExpectMatch(c.A, c.B, Rule(W::Compare), false);
        ExpectMatch(c.A, c.B, Rule(W::Compare, true), c.Folded);
    }
    ExpectMatch(u"Foo Bar", u"foobar", Rule(W::IgnoreAll, true), true);
    ExpectMatch(u"Foo  Bar ", u"foo bar", Rule(W::IgnoreChange, true), true);
    ExpectMatch(u"Foo Bar", u"foobar", Rule(W::IgnoreChange, true), false);
    ExpectMatch(u"\u00C4 x ", u"\u00E4\u3000X", Rule(W::IgnoreChange, true), true);  // bytes against UTF-16
    EXPECT_EQ(FoldCase(u'\xD801'), u'\xD801');  // a lone surrogate stays
    EXPECT_EQ(FoldCodePoint(U'\U00010400'), U'\U00010428');
}

TEST(MatchOptions, BlankLines)
{
    const char16_t* blankish[] = {u" ", u"\t\t", u"\u3000", u" \f "};
    for (W rule : {W::Compare, W::IgnoreTrailing, W::IgnoreChange, W::IgnoreAll}) {
        EXPECT_TRUE(IsBlankLine(u"", Rule(rule)));
        EXPECT_FALSE(IsBlankLine(u" x", Rule(rule)));
        for (const char16_t* s : blankish)
            EXPECT_EQ(IsBlankLine(s, Rule(rule)), rule != W::Compare) << int(rule);
    }
}

struct BlankCase {
    std::vector<std::u16string> A, B;
    TMatchOptions Options;
    EditScript Steps;
    std::vector<bool> Blank;
};

TEST(AlignUnderOptions, BlankLinesSetAsideAndPutBack)
{
    using enum EditOp;
    const TMatchOptions blank = Rule(W::Compare, false, true);
    const BlankCase cases[] = {
        {{u"a", u"", u"b"}, {u"a", u"b"}, blank, {Equal, Removed, Equal}, {false, true, false}},
        // at the start: facing blank lines pair, the rest stand alone
        {{u"", u"", u"a"}, {u"", u"a"}, blank, {Equal, Removed, Equal}, {false, true, false}},
        // at the end
        {{u"a"}, {u"a", u"", u""}, blank, {Equal, Added, Added}, {false, true, true}},
        // between changes: each side's blank lines come before its next line
        {{u"a", u"x", u"", u"b"},
         {u"a", u"", u"y", u"b"},
         blank,
         {Equal, Added, Changed, Removed, Equal},
         {false, true, false, true, false}},
        // a blank line moved across a line: not a change
        {{u"x", u""}, {u"", u"x"}, blank, {Added, Equal, Removed}, {true, false, true}},
        // blank lines facing each other only: no flags at all
        {{u"a", u"", u"b"}, {u"a", u"", u"c", u"b"}, blank, {Equal, Equal, Added, Equal}, {}},
        // under a whitespace rule, lines of whitespace are blank
        {{u"a", u"  \t", u"b"}, {u"a", u"b"}, Rule(W::IgnoreAll, false, true), {Equal, Removed, Equal},
         {false, true, false}},
        {{u"a", u"  \t", u"b"}, {u"a", u"b"}, blank, {Equal, Removed, Equal}, {}},
        {{}, {u"", u""}, blank, {Added, Added}, {true, true}},
    };
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const TLineAlignment got = AlignLines(test::MakeStore(c.A), test::MakeStore(c.B), c.Options);
        EXPECT_EQ(got.Steps, c.Steps);
        EXPECT_EQ(got.Blank, c.Blank);
    }
}

TEST(AlignUnderOptions, WhitespaceAndCaseRules)
{
    using enum EditOp;
    const std::vector<std::u16string> a{u"int  main()", u"{", u"\treturn X;", u"}"};
    const std::vector<std::u16string> b{u"int main() ", u"{", u"    return x;", u"}", u"// end"};
    EXPECT_EQ(AlignLines(test::MakeStore(a), test::MakeStore(b), Rule(W::IgnoreChange)).Steps,
              (EditScript{Equal, Equal, Changed, Equal, Added}));
    EXPECT_EQ(AlignLines(test::MakeStore(a), test::MakeStore(b), Rule(W::IgnoreChange, true)).Steps,
              (EditScript{Equal, Equal, Equal, Equal, Added}));
    EXPECT_EQ(AlignLines(test::MakeStore(a), test::MakeStore(b), Rule(W::IgnoreTrailing, true)).Steps,
              (EditScript{Changed, Equal, Changed, Equal, Added}));
    // Exact options: exactly the steps of the exact alignment.
    const TLineStore sa = test::MakeStore(a), sb = test::MakeStore(b);
    const TLineAlignment exact = AlignLines(sa, sb, TMatchOptions{});
    EXPECT_EQ(exact.Steps, AlignLines(sa, sb));
    EXPECT_TRUE(exact.Blank.empty());
}

// Lines built from few pieces, so that lines match under the options far
// more often than exactly.
std::u16string RandomLine(std::mt19937& rng)
{
    static const char16_t* pieces[] = {u"a", u"A", u"b", u" ", u"  ", u"\t", u"\u00E4", u"\u00C4",
                                       u"\u3000", u"\U00010400", u"\U00010428", u"\u00B5", u"\u039C"};
    std::u16string s;
    for (unsigned k = rng() % 5; k > 0; --k)
        s += pieces[rng() % std::size(pieces)];
    return s;
}

// Under every combination of switches, the alignment of the lines is the
// exact alignment of their match keys, built as strings; with blank lines
// ignored, of the keys of the other lines.
TEST(AlignUnderOptions, IsTheExactAlignmentOfTheKeys)
{
    std::mt19937 rng(77);
    for (int round = 0; round < 1500; ++round) {
        const TMatchOptions options = Rule(static_cast<W>(round % 4), round % 8 >= 4, round % 16 >= 8);
        std::vector<std::u16string> a(rng() % 30), b(rng() % 30);
        for (auto& s : a) s = RandomLine(rng);
        for (auto& s : b) s = RandomLine(rng);
        std::vector<std::u16string> keysA, keysB;
        for (const auto& s : a)
            if (!options.IgnoreBlankLines || !IsBlankLine(s, options))
                AppendMatchKey(s, options, keysA.emplace_back());
        for (const auto& s : b)
            if (!options.IgnoreBlankLines || !IsBlankLine(s, options))
                AppendMatchKey(s, options, keysB.emplace_back());
        const EditScript expected = AlignLines(test::MakeStore(keysA), test::MakeStore(keysB));

        const TLineAlignment got = AlignLines(test::MakeStore(a), test::MakeStore(b), options);
        EditScript kept;
        size_t i = 0, j = 0;
        for (size_t k = 0; k < got.Steps.size(); ++k) {
            const EditOp op = got.Steps[k];
            const bool blankA = op != EditOp::Added && options.IgnoreBlankLines && IsBlankLine(a[i], options);
            const bool blankB = op != EditOp::Removed && options.IgnoreBlankLines && IsBlankLine(b[j], options);
            ASSERT_FALSE(op == EditOp::Changed && (blankA || blankB)) << "round " << round;
            if (blankA || blankB) {
                // A blank row: facing blank lines, or one alone and flagged.
                ASSERT_TRUE(op == EditOp::Equal ? blankA && blankB : got.BlankAt(k)) << "round " << round;
            } else {
                ASSERT_FALSE(got.BlankAt(k));
                kept.push_back(op);
            }
            if (op == EditOp::Equal) {
                ASSERT_TRUE(LinesMatch(a[i], b[j], options)) << "round " << round;
            }
            i += op != EditOp::Added;
            j += op != EditOp::Removed;
        }
        ASSERT_EQ(i, a.size());
        ASSERT_EQ(j, b.size());
        ASSERT_EQ(kept, expected) << "round " << round;
    }
}

} // namespace
} // namespace zw
