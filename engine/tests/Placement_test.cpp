// Where blocks stand in each placement: sliders of the kinds readers meet
// (added functions, comment blocks, blank lines between, nested braces,
// Python and Markdown indentation), each with the place a reader expects;
// and the readable steps' invariants on random texts.

#include "TestLists.h"
#include "engine/LineComparer.h"
#include "engine/LineIds.h"
#include "engine/Placement.h"
#include "base/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace zw {
namespace {

// A newline ends a line and does not open another: "a\n\nb\n" gives "a", "" and "b", and an empty
// text gives no lines. A last line without a newline is kept.
std::vector<std::u16string> Lines(std::string_view text)
{
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        // With no newline left, end is npos and the count is huge; substr cuts it at the end of
        // the text.
        lines.push_back(Utf8ToUtf16(text.substr(start, end - start)));
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

// One row a line: " x" equal, "-x" removed, "+x" added, "~x|y" changed.
std::string Rows(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b, const EditScript& steps)
{
    // The steps hold no line numbers, so i and j must advance exactly as each step uses up lines:
    // both for Equal and Changed, i alone for Removed, j alone for Added.
    std::string out;
    size_t i = 0, j = 0;
    for (const EditOp op : steps) {
        switch (op) {
        // Shows the left line even when the right one differs in white space, which matters for
        // the expected rows under a whitespace rule.
        case EditOp::Equal: out += " " + Utf16ToUtf8(a[i++]); ++j; break;
        case EditOp::Changed: out += "~" + Utf16ToUtf8(a[i++]) + "|" + Utf16ToUtf8(b[j++]); break;
        case EditOp::Removed: out += "-" + Utf16ToUtf8(a[i++]); break;
        case EditOp::Added: out += "+" + Utf16ToUtf8(b[j++]); break;
        }
        out += "\n";
    }
    return out;
}

// Takes the options by value, so setting the placement leaves the caller's copy alone and one set
// of options can serve both placements. The stores and the alignment are temporaries that live
// until Rows has built its string.
std::string Placed(std::string_view left, std::string_view right, TPlacement placement, TMatchOptions match = {})
{
    const auto a = Lines(left), b = Lines(right);
    match.Placement = placement;
    return Rows(a, b, AlignLines(test::MakeStore(a), test::MakeStore(b), match).Steps);
}

// The two expected results can differ in more than a block's position. In the last entry, with "x
// b b b y" against "y b", the readable rows keep "y" as an equal row, while the documented ones
// pair "b" with "y" and "y" with "b" and have no equal row at all.
struct Slider {
    const char* Name;
    const char* Left;
    const char* Right;
    const char* Readable;    // where a reader expects the block
    const char* Documented;  // the table walk: a tie pairs, a block stands at the top
};

const Slider kSliders[] = {
    {"an added C function takes its own blank line below it",
     "int a()\n{\n\treturn 1;\n}\n\nint c()\n{\n\treturn 3;\n}\n",
     "int a()\n{\n\treturn 1;\n}\n\nint b()\n{\n\treturn 2;\n}\n\nint c()\n{\n\treturn 3;\n}\n",
     " int a()\n {\n \treturn 1;\n }\n \n+int b()\n+{\n+\treturn 2;\n+}\n+\n int c()\n {\n \treturn 3;\n }\n",
     " int a()\n {\n \treturn 1;\n+}\n+\n+int b()\n+{\n+\treturn 2;\n }\n \n int c()\n {\n \treturn 3;\n }\n"},
    {"a removed comment and call go with the blank line after them",
     "int main()\n{\n\tinit();\n\n\t/* first */\n\tf();\n\n\t/* then */\n\tg();\n}\n",
     "int main()\n{\n\tinit();\n\n\t/* then */\n\tg();\n}\n",
     " int main()\n {\n \tinit();\n \n-\t/* first */\n-\tf();\n-\n \t/* then */\n \tg();\n }\n",
     " int main()\n {\n \tinit();\n-\n-\t/* first */\n-\tf();\n \n \t/* then */\n \tg();\n }\n"},
    {"an inner block added after its twin ends with its own brace",
     "if (a) {\n    if (b) {\n        x();\n    }\n}\n",
     "if (a) {\n    if (b) {\n        x();\n    }\n    if (c) {\n        x();\n    }\n}\n",
     " if (a) {\n     if (b) {\n         x();\n     }\n+    if (c) {\n+        x();\n+    }\n }\n",
     " if (a) {\n     if (b) {\n+        x();\n+    }\n+    if (c) {\n         x();\n     }\n }\n"},
    {"a Python function added between two, with the two blank lines before the next",
     "def f():\n    return 1\n\n\ndef h():\n    return 3\n",
     "def f():\n    return 1\n\n\ndef g():\n    return 2\n\n\ndef h():\n    return 3\n",
     " def f():\n     return 1\n \n \n+def g():\n+    return 2\n+\n+\n def h():\n     return 3\n",
     " def f():\n     return 1\n+\n+\n+def g():\n+    return 2\n \n \n def h():\n     return 3\n"},
    {"a Markdown paragraph added between two",
     "# Title\n\nOne.\n\nThree.\n",
     "# Title\n\nOne.\n\nTwo.\n\nThree.\n",
     " # Title\n \n One.\n \n+Two.\n+\n Three.\n",
     " # Title\n \n One.\n+\n+Two.\n \n Three.\n"},
    {"a Markdown list item added with its nested line",
     "- one\n  - detail\n- two\n",
     "- one\n  - detail\n- three\n  - detail\n- two\n",
     " - one\n   - detail\n+- three\n+  - detail\n - two\n",
     " - one\n+  - detail\n+- three\n   - detail\n - two\n"},
    {"a Python statement added at the end of a nested block",
     "def f(x):\n    if x:\n        a()\n        b()\n    return x\n",
     "def f(x):\n    if x:\n        a()\n        b()\n        a()\n        b()\n    return x\n",
     " def f(x):\n     if x:\n         a()\n         b()\n+        a()\n+        b()\n     return x\n",
     " def f(x):\n     if x:\n+        a()\n+        b()\n         a()\n         b()\n     return x\n"},
    {"a Python function added with its decorator above it",
     "@test\ndef a():\n    pass\n@test\ndef c():\n    pass\n",
     "@test\ndef a():\n    pass\n@test\ndef b():\n    pass\n@test\ndef c():\n    pass\n",
     " @test\n def a():\n     pass\n+@test\n+def b():\n+    pass\n @test\n def c():\n     pass\n",
         " @test\n def a():\n+    pass\n+@test\n+def b():\n     pass\n @test\n def c():\n     pass\n"},
    {"a C# method added with its attribute above it",
     "[Test]\npublic void A() {}\n[Test]\npublic void C() {}\n",
     "[Test]\npublic void A() {}\n[Test]\npublic void B() {}\n[Test]\npublic void C() {}\n",
     " [Test]\n public void A() {}\n+[Test]\n+public void B() {}\n [Test]\n public void C() {}\n",
         " [Test]\n public void A() {}\n+[Test]\n+public void B() {}\n [Test]\n public void C() {}\n"},
    {"an HTML list item added with its opening tag",
     "<ul>\n<li>\na\n</li>\n<li>\nc\n</li>\n</ul>\n",
     "<ul>\n<li>\na\n</li>\n<li>\nb\n</li>\n<li>\nc\n</li>\n</ul>\n",
     " <ul>\n <li>\n a\n </li>\n+<li>\n+b\n+</li>\n <li>\n c\n </li>\n </ul>\n",
         " <ul>\n <li>\n a\n+</li>\n+<li>\n+b\n </li>\n <li>\n c\n </li>\n </ul>\n"},
    {"a statement added with the comment that leads into it",
     "// step\na();\n// step\nc();\n",
     "// step\na();\n// step\nb();\n// step\nc();\n",
     " // step\n a();\n+// step\n+b();\n // step\n c();\n",
         " // step\n a();\n+// step\n+b();\n // step\n c();\n"},
    {"a removed line joins the added one it can face: one changed row",
     "s\nb\nb\nt\n", "s\nY\nb\nt\n",
     " s\n~b|Y\n b\n t\n",
     " s\n~b|Y\n b\n t\n"},
    {"two added pieces that can touch join into one block",
     "a\nk\nb\n", "a\nk\nk\nz\nb\n",
     " a\n k\n+k\n+z\n b\n",
     " a\n+k\n k\n+z\n b\n"},
    {"a tie that the table walk pairs keeps its equal row",
     "x\nb\nb\nb\ny\n", "y\nb\n",
     "-x\n-b\n-b\n-b\n y\n+b\n",
     "-x\n-b\n-b\n~b|y\n~y|b\n"},
};

TEST(Placement, SlidersStandWhereReadersExpectThem)
{
    // Both expectations run for every entry, and the trace names the entry in a failure, so one
    // wrong slider doesn't hide the others.
    for (const Slider& s : kSliders) {
        SCOPED_TRACE(s.Name);
        EXPECT_EQ(Placed(s.Left, s.Right, TPlacement::Readable), s.Readable);
        EXPECT_EQ(Placed(s.Left, s.Right, TPlacement::Documented), s.Documented);
    }
}

TEST(Placement, MatchSwitchesHoldInBothPlacements)
{
    // Under -w the re-indented twin still matches, and the block slides by it.
    const char* left = "if (a) {\n    if (b) {\n        x();\n    }\n}\n";
    // The twin is indented by two spaces here and by four on the left. With white space ignored,
    // "x();" and "}" repeat, so the three added lines can stand at 4 to 6 or at 2 to 4, counted
    // from 0.
    const char* right = "if (a) {\n  if (b) {\n      x();\n  }\n  if (c) {\n      x();\n  }\n}\n";
    TMatchOptions w;
    w.Whitespace = TWhitespaceRule::IgnoreAll;
    // Equal rows carry the left text's four-space indentation and added rows the right text's two,
    // so the expected string also shows which file each row came from.
    EXPECT_EQ(Placed(left, right, TPlacement::Readable, w),
              " if (a) {\n     if (b) {\n         x();\n     }\n+  if (c) {\n+      x();\n+  }\n }\n");
    EXPECT_EQ(Placed(left, right, TPlacement::Documented, w),
              " if (a) {\n     if (b) {\n+      x();\n+  }\n+  if (c) {\n         x();\n     }\n }\n");
    // Under -B blank lines stand alone but still tell where a block goes.
    TMatchOptions b;
    // The blank line above c() faces the left one, and the second blank goes with the added block,
    // below c(), as it would without the switch.
    b.IgnoreBlankLines = true;
    EXPECT_EQ(Placed("a()\n\nb()\n", "a()\n\nc()\n\nb()\n", TPlacement::Readable, b),
              " a()\n \n+c()\n+\n b()\n");
}

// On random texts of a few kinds of line: the rows use every line once in
// order, equal rows pair matching lines and changed rows others, and there
// are as many equal rows as a longest common subsequence of the lines that
// take part in matching has.
TEST(Placement, ReadableRowsKeepALongestCommonSubsequence)
{
    // Two kinds are empty or just spaces, and the two x() lines differ only in indentation, so the
    // switches have lines to act on. So few kinds make repeats common, and with them blocks that
    // can slide.
    const std::u16string kinds[] = {u"", u"  ", u"{", u"}", u"    x();", u"\tx();", u"  y();", u"// note", u"return;"};
    std::mt19937 rng(31);
    // Entry 0 keeps the defaults, 1 and 2 turn on one switch each, and 3 combines blank lines with
    // the other whitespace rule.
    TMatchOptions all[4];
    all[1].Whitespace = TWhitespaceRule::IgnoreAll;
    all[2].IgnoreBlankLines = true;
    all[3].Whitespace = TWhitespaceRule::IgnoreChange, all[3].IgnoreBlankLines = true;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::u16string> a(rng() % 40), b;
        for (auto& line : a)
            line = kinds[rng() % std::size(kinds)];
        // About one line in five is dropped, and one in six of those kept is drawn anew, possibly
        // as the same kind. The right text is therefore related to the left and at most as long;
        // either may be empty.
        for (const auto& line : a)
            if (rng() % 5 != 0)
                b.push_back(rng() % 6 == 0 ? kinds[rng() % std::size(kinds)] : line);
        // A copy, because the placement is set on it.
        for (TMatchOptions match : all) {
            match.Placement = TPlacement::Readable;
            SCOPED_TRACE(testing::Message() << "round " << round << " rule " << int(match.Whitespace) << " -B "
                                            << match.IgnoreBlankLines);
            const TLineStore sa = test::MakeStore(a), sb = test::MakeStore(b);
            const TLineAlignment rows = AlignLines(sa, sb, match);
            // i and j are the next unused lines of each text. The count of equal rows leaves blank
            // lines out at first, as the comparison under IgnoreBlankLines needs.
            size_t i = 0, j = 0, equal = 0;
            for (size_t k = 0; k < rows.Steps.size(); ++k) {
                const EditOp op = rows.Steps[k];
                // Each step that reads a side must still have a line there. The assertions leave
                // the test before the indexing below could run past the end.
                ASSERT_TRUE(op == EditOp::Added || i < a.size());
                ASSERT_TRUE(op == EditOp::Removed || j < b.size());
                // Holds in both directions: an equal row whose lines don't match fails, and so
                // does a changed row whose lines do.
                if (op == EditOp::Equal || op == EditOp::Changed)
                    ASSERT_EQ(LinesMatch(a[i], b[j], match), op == EditOp::Equal);
                // Checks one direction: a row marked blank must hold a blank line, but a blank
                // line without the mark passes. The line comes from the right for an added row and
                // from the left otherwise.
                if (rows.BlankAt(k))
                    ASSERT_TRUE(IsBlankLine(op == EditOp::Added ? b[j] : a[i], match));
                equal += op == EditOp::Equal && !IsBlankLine(a[i], match);
                if (op != EditOp::Added) ++i;
                if (op != EditOp::Removed) ++j;
            }
            // Together with the bounds checks in the loop, this shows that the steps use up both
            // texts exactly, with no line left over.
            ASSERT_EQ(i, a.size());
            ASSERT_EQ(j, b.size());
            // Blank lines that take no part pair only with each other: the
            // longest common subsequence of the rest decides.
            const LineIds ids = InternLines(sa, sb, match);
            // Ids of the lines that are not blank, in their order. The ids run parallel to the
            // texts, so k serves for both. For "", "{" against "{" each list holds one id, and one
            // equal row is expected.
            std::vector<std::uint32_t> ka, kb;
            for (size_t k = 0; k < a.size(); ++k)
                if (!IsBlankLine(a[k], match)) ka.push_back(ids.First[k]);
            for (size_t k = 0; k < b.size(); ++k)
                if (!IsBlankLine(b[k], match)) kb.push_back(ids.Second[k]);
            // With IgnoreBlankLines off, blank lines match like any others, so the length comes
            // from the full id lists.
            const size_t expected =
                match.IgnoreBlankLines ? test::LcsLength(ka, kb) : test::LcsLength(ids.First, ids.Second);
            // The expected length then includes blank lines, so the count made in the loop, which
            // skipped them, has to be replaced by one of all equal rows.
            if (!match.IgnoreBlankLines)
                equal = static_cast<size_t>(std::count(rows.Steps.begin(), rows.Steps.end(), EditOp::Equal));
            // A smaller count means that the readable placement gave up a match to move a block.
            // Sliding may change which lines pair up, but not how many.
            ASSERT_EQ(equal, expected);
        }
    }
}

} // namespace
} // namespace zw
