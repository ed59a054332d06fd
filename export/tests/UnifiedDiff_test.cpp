/*
 * Compares pairs of byte strings in memory and checks the unified diff made of them byte by byte,
 * against what the diff program writes. The helpers decode both texts, compare their lines and
 * wrap the result the way a real file comparison would, so no test touches the disk. The tests
 * cover hunks and their ranges, match options, file names and times in the header, and the pairs
 * that get no hunks: identical, binary and UTF-16 ones.
 */
#include "export/UnifiedDiff.h"

#include "compare/Comparison.h"
#include "base/Unicode.h"
#include "text/TextCodec.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace zw {
namespace {

TComparedFile Compared(const std::u16string& name, const TDecodedLines& d)
{
    return {name, d.Format, LooksBinary(d.Lines)};
}

// The comparison of two files' bytes, as CompareFiles makes it.
TComparison CompareBytes(const std::string& left, const std::string& right, const TMatchOptions& options = {})
{
    TDecodedLines l = DecodeLines(left), r = DecodeLines(right);
    // Made before the lines are moved out below, because the test for binary content still reads
    // them.
    TComparedFile lf = Compared(u"L", l), rf = Compared(u"R", r);
    TComparisonRows rows = CompareLines(std::move(l.Lines), std::move(r.Lines), options);
    // Whether the bytes are the same is passed on its own, since rows can be equal under the
    // options while the bytes are not.
    return TComparison(std::move(lf), std::move(rf), std::move(rows), left == right);
}

std::string Diff(const std::string& left, const std::string& right, int context = kDefaultContext,
                 const TMatchOptions& options = {})
{
    return MakeUnifiedDiff(CompareBytes(left, right, options), {u"L"}, {u"R"}, context).Bytes;
}

// Every expected text is what diff -u -L L -L R writes for the same bytes.
TEST(UnifiedDiff, WritesWhatDiffWrites)
{
    const std::string head = "--- L\n+++ R\n";
    struct TCase {
        const char* what;
        std::string left, right;
        int context;
        std::string hunks;
    } cases[] = {
        {"empty left", "", "a\n", 3, "@@ -0,0 +1 @@\n+a\n"},
        {"empty right", "a\n", "", 3, "@@ -1 +0,0 @@\n-a\n"},
        {"no final newline on the left", "a\nb", "a\nb\n", 3,
         "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
        {"no final newline on either side", "a\nb", "a\nc", 3,
         "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n\\ No newline at end of file\n"},
        {"CR LF against LF", "a\r\nb\r\n", "a\nb\n", 3, "@@ -1,2 +1,2 @@\n-a\r\n-b\r\n+a\n+b\n"},
        {"lone CRs: one line to patch", "a\rb\r", "a\rc\r", 3,
         "@@ -1 +1 @@\n-a\rb\r\n\\ No newline at end of file\n+a\rc\r\n\\ No newline at end of file\n"},
        {"a UTF-8 mark goes", "\xEF\xBB\xBF" "a\nb\n", "a\nb\n", 3,
         "@@ -1,2 +1,2 @@\n-\xEF\xBB\xBF" "a\n+a\n b\n"},
        {"a file of its mark alone is one line", "", "\xEF\xBB\xBF", 3,
         "@@ -0,0 +1 @@\n+\xEF\xBB\xBF\n\\ No newline at end of file\n"},
        {"a mark on one side before the same last line", "\xEF\xBB\xBF", "", 3,
         "@@ -1 +0,0 @@\n-\xEF\xBB\xBF\n\\ No newline at end of file\n"},
        {"no context", "a\nb\nc\n", "a\nB\nc\n", 0, "@@ -2 +2 @@\n-b\n+B\n"},
        {"no context, a line removed", "1\n2\n3\n4\n5\n", "1\n3\n4\n5\n", 0, "@@ -2 +1,0 @@\n-2\n"},
        {"six lines between: one hunk", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", "1\nX\n3\n4\n5\n6\n7\n8\nY\n10\n", 3,
         "@@ -1,10 +1,10 @@\n 1\n-2\n+X\n 3\n 4\n 5\n 6\n 7\n 8\n-9\n+Y\n 10\n"},
        {"seven lines between: two hunks", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n",
         "1\nX\n3\n4\n5\n6\n7\n8\n9\nY\n11\n", 3,
         "@@ -1,5 +1,5 @@\n 1\n-2\n+X\n 3\n 4\n 5\n@@ -7,5 +7,5 @@\n 7\n 8\n 9\n-10\n+Y\n 11\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Diff(c.left, c.right, c.context), head + c.hunks);
    }
}

TEST(UnifiedDiff, IdenticalFilesGiveNothing)
{
    for (const std::string& text : {std::string(), std::string("a\r\nb"), std::string("\xEF\xBB\xBFx\n")}) {
        const TUnifiedDiff diff = MakeUnifiedDiff(CompareBytes(text, text), {u"L"}, {u"R"});
        EXPECT_EQ(diff.Bytes, "");
        EXPECT_FALSE(diff.Differs);
    }
}

TEST(UnifiedDiff, SwitchesActAsDiffs)
{
    TMatchOptions all;
    all.Whitespace = TWhitespaceRule::IgnoreAll;
    // In the third check the left range counts a, the blank line and b, which makes 3, and the
    // right one counts A and b, which makes 2.
    TMatchOptions blank;
    blank.IgnoreBlankLines = true;
    // Equal under -w, the missing last line feed included: nothing.
    EXPECT_EQ(Diff("a \nb\n", "a\nb", 3, all), "");
    // A hunk of blank lines only is left out...
    EXPECT_EQ(Diff("a\n\nb\nc\nd\ne\nf\ng\nh\n", "a\nb\nc\nd\ne\nf\ng\nh\n", 3, blank), "");
    // ...one with other changes shows its blank lines too.
    EXPECT_EQ(Diff("a\n\nb\n", "A\nb\n", 3, blank), "--- L\n+++ R\n@@ -1,3 +1,2 @@\n-a\n-\n+A\n b\n");
    // A line that holds a mark is no blank line.
    EXPECT_EQ(Diff("\n", "\xEF\xBB\xBF\n", 3, blank), "--- L\n+++ R\n@@ -1 +1 @@\n-\n+\xEF\xBB\xBF\n");
}

TEST(UnifiedDiff, NamesQuotedAsDiffQuotesThem)
{
    // diff -u's own header lines for these names (GNU diffutils 3.8).
    const std::pair<std::u16string, std::string> cases[] = {
        {u"a/plain-name_1.txt", "a/plain-name_1.txt"},
        {u"a/sp ace", "\"a/sp ace\""},
        {u"a/caf\u00e9", "\"a/caf\\303\\251\""},
        {std::u16string(u"a/x") + static_cast<char16_t>(kFirstNameByte + 0x7F), "\"a/x\\377\""},
        {u"q\"b\\s\tt", "\"q\\\"b\\\\s\\tt\""},
        {u"it's", "it's"},
    };
    // The accented letter is C3 A9 in UTF-8, written in octal as \303\251. The character at
    // kFirstNameByte + 0x7F stands for the single byte FF and comes out as \377. A space is enough
    // to have a name quoted, an apostrophe is not.
    for (const auto& [name, quoted] : cases)
        EXPECT_EQ(DiffQuotedName(name), quoted);
}

TEST(UnifiedDiff, HeadersNameFilesWithTimesAndLabelsAlone)
{
    // After the local time come the nanoseconds and the offset from UTC in minutes: 12345 is
    // written as .000012345, 120 as +0200, and -330 as -0530.
    const TZonedTime summer{{2024, 7, 1, 9, 5, 3}, 12345, 120};
    const TZonedTime west{{1999, 12, 31, 23, 59, 59}, 0, -330};
    const TUnifiedDiff diff =
        MakeUnifiedDiff(CompareBytes("a\n", "b\n"), {u"old dir/a.txt", summer}, {u"b/a.txt", west});
    // A name with a space is quoted, as diff quotes it (a label is not).
    EXPECT_EQ(diff.Bytes, "--- \"old dir/a.txt\"\t2024-07-01 09:05:03.000012345 +0200\n"
                          "+++ b/a.txt\t1999-12-31 23:59:59.000000000 -0530\n"
                          "@@ -1 +1 @@\n-a\n+b\n");
    EXPECT_TRUE(diff.Differs);
    EXPECT_EQ(FormatDiffTime(EpochTime()), "1970-01-01 00:00:00.000000000 +0000");
}

TEST(UnifiedDiff, BinaryPairsAreNamedAndUtf16IsRefused)
{
    // The s suffix keeps the null byte and what follows it. Without it both strings would end
    // after the a and be equal.
    const TUnifiedDiff binary = MakeUnifiedDiff(CompareBytes("a\0b"s, "a\0c"s), {u"x.bin"}, {u"y.bin"});
    EXPECT_EQ(binary.Bytes, "Binary files x.bin and y.bin differ\n");
    EXPECT_TRUE(binary.Differs);
    EXPECT_FALSE(MakeUnifiedDiff(CompareBytes("a\0b"s, "a\0b"s), {u"x"}, {u"y"}).Differs);

    // A UTF-16 little-endian mark, then the letter a and a line feed of two bytes each. The
    // literal is split because a hex escape would take the a as one more digit.
    const std::string utf16 = "\xFF\xFE" "a\0\n\0"s;
    EXPECT_THROW(MakeUnifiedDiff(CompareBytes(utf16, "b\n"), {u"L"}, {u"R"}), EPatchRefused);
    // Nothing to write, nothing refused.
    EXPECT_EQ(MakeUnifiedDiff(CompareBytes(utf16, utf16), {u"L"}, {u"R"}).Bytes, "");
}

} // namespace
} // namespace zw
