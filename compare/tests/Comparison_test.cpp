// The comparison the window and the export share, made from files.
#include "compare/Comparison.h"

#include "base/Cancel.h"
#include "base/Exception.h"
#include "text/TextFile.h"
#include "text/tests/TestFiles.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

using test::TTempDir;
using test::WriteBytes;

TEST(Comparison, FilesKeepTheirNamesEncodingsAndLines)
{
    TTempDir dir;
    const std::u16string left = dir.File(u"left.txt"), right = dir.File(u"right.txt");
    WriteBytes(left, "\xEF\xBB\xBFone\r\ntwo\r\n");
    // The length is given because the text holds zero bytes: 2 for the mark, 8 for "one" and its
    // line feed, 10 for "three". Without it the string would end at the first zero.
    WriteBytes(right, std::string("\xFF\xFE" "o\0n\0e\0\n\0t\0h\0r\0e\0e\0", 20));
    const TComparison c = CompareFiles(left, right, {});
    EXPECT_EQ(c.File(TSide::Left).Name, left);
    EXPECT_EQ(c.File(TSide::Left).Format.Encoding, TTextEncoding::Utf8);
    EXPECT_TRUE(c.File(TSide::Left).Format.Mark);
    EXPECT_TRUE(c.File(TSide::Left).Format.FinalLineEnd);
    EXPECT_EQ(c.File(TSide::Left).Format.MostCommon, TLineEnd::CrLf);
    EXPECT_EQ(c.File(TSide::Right).Format.Encoding, TTextEncoding::Utf16LE);
    EXPECT_FALSE(c.File(TSide::Right).Format.FinalLineEnd);
    // The line end is kept per line, so the right file's first line still reports its line feed
    // although its last line has none.
    EXPECT_EQ(c.Rows().Lines(TSide::Right).End(0), TLineEnd::Lf);
    ASSERT_EQ(c.Rows().Count(), 2u);
    EXPECT_EQ(c.Rows().Step(0), EditOp::Equal);
    EXPECT_EQ(c.Rows().Step(1), EditOp::Changed);
    EXPECT_EQ(c.Rows().Line(TSide::Right, 1).Text.Str(), u"three");
    EXPECT_EQ(c.Counts().LChange, 1);
    // A file that cannot be opened surfaces as an exception, not as an empty side.
    EXPECT_THROW(CompareFiles(left, dir.File(u"missing.txt"), {}), EFOpenError);
}

// Each case gives the bytes of both files and what is expected of them. SameBytes is expected only
// of a pair judged binary: the equal text files and the equal files with a late NUL both expect
// false.
TEST(Comparison, ANulInTheFirstEightKilobytesMakesABinaryPairJudgedByItsBytes)
{
    TTempDir dir;
    const std::string nul("a\0b\n", 4);
    // The NUL lands at offset 9001, past the 8192 bytes probed; the case with 8000 letters puts it
    // at offset 8001, still inside.
    const std::string late = std::string(9000, 'x') + nul;  // the NUL beyond the probe
    const struct {
        const char* Name;
        std::string Left, Right;
        bool LeftBinary, RightBinary, SameBytes;
    } cases[] = {
        {"text", "a\nb\n", "a\nb\n", false, false, false},
        {"both binary, same bytes", nul, nul, true, true, true},
        {"left binary", nul, "a b\n", true, false, false},
        {"same size, other bytes", nul, std::string("a\0c\n", 4), true, true, false},
        {"line ends differ, lines do not", std::string("a\0\r\n", 4), std::string("a\0\n", 3), true, true, false},
        {"a NUL after the probe", late, late, false, false, false},
        {"a NUL in the eighth kilobyte", std::string(8000, 'y') + nul, "y\n", true, false, false},
        {"UTF-16 with its mark is text", std::string("\xFF\xFE" "a\0\n\0", 6), "a\n", false, false, false},
    };
    for (const auto& c : cases) {
        WriteBytes(dir.File(u"l.bin"), c.Left);
        WriteBytes(dir.File(u"r.bin"), c.Right);
        const TComparison cmp = CompareFiles(dir.File(u"l.bin"), dir.File(u"r.bin"), {});
        EXPECT_EQ(cmp.File(TSide::Left).Binary, c.LeftBinary) << c.Name;
        EXPECT_EQ(cmp.File(TSide::Right).Binary, c.RightBinary) << c.Name;
        // One binary side is enough to make the whole pair binary.
        EXPECT_EQ(cmp.Binary(), c.LeftBinary || c.RightBinary) << c.Name;
        EXPECT_EQ(cmp.SameBytes(), c.SameBytes) << c.Name;
        EXPECT_GT(cmp.Rows().Count(), 0u) << c.Name << ": the rows stay for the export";
    }
}

// The token is set before the call, so the exception must come from CompareFiles checking it, even
// for a tiny file compared with itself.
TEST(Comparison, ASetTokenStopsTheWork)
{
    TTempDir dir;
    WriteBytes(dir.File(u"a.txt"), "a\n");
    TCancelToken cancel;
    cancel.Cancel();
    EXPECT_THROW(CompareFiles(dir.File(u"a.txt"), dir.File(u"a.txt"), {}, &cancel), ECancelled);
}

// Files large enough to be read at once, each on its own thread, come out
// as each read alone: lines, encoding, mark and line ends.
TEST(Comparison, LargeFilesReadAtOnceAsEachAlone)
{
    TTempDir dir;
    // Only the left file gets a mark. The right one has none, so its encoding must be found from
    // its bytes.
    std::string left = "\xEF\xBB\xBF", right;
    for (int i = 0; i < 120000; ++i) {
        left += "line " + std::to_string(i) + "\r\n";
        right += (i % 97 ? "line " + std::to_string(i) : "K\xC3\xA4se " + std::to_string(i)) + "\n";
    }
    const std::u16string l = dir.File(u"l.txt"), r = dir.File(u"r.txt");
    WriteBytes(l, left);
    WriteBytes(r, right);
    // Guards the test's own premise: with less than a mebibyte in both files together it might no
    // longer reach the reading at once that it is meant to cover.
    ASSERT_GE(left.size() + right.size(), 1u << 20);
    TCompareProgress progress;
    const TComparison c = CompareFiles(l, r, {}, nullptr, &progress);
    // The reference is built step by step, each file loaded by itself and the lines then compared
    // with the same default options.
    TDecodedLines a = LoadTextLines(l), b = LoadTextLines(r);
    for (TSide side : {TSide::Left, TSide::Right}) {
        const TDecodedLines& alone = side == TSide::Left ? a : b;
        EXPECT_EQ(c.File(side).Format.Encoding, alone.Format.Encoding);
        EXPECT_EQ(c.File(side).Format.Mark, alone.Format.Mark);
        EXPECT_EQ(c.File(side).Format.MostCommon, alone.Format.MostCommon);
    }
    EXPECT_EQ(c.File(TSide::Right).Format.Encoding, TTextEncoding::Utf8);
    const TComparisonRows expected = CompareLines(std::move(a.Lines), std::move(b.Lines), {});
    // Stops the test on a mismatch, since the loop below uses the expected count to index both
    // sets of rows.
    ASSERT_EQ(c.Rows().Count(), expected.Count());
    for (size_t row = 0; row < expected.Count(); ++row) {
        ASSERT_EQ(c.Rows().Step(row), expected.Step(row)) << row;
        for (TSide side : {TSide::Left, TSide::Right})
            ASSERT_EQ(c.Rows().Line(side, row).Text.Str(), expected.Line(side, row).Text.Str()) << row;
    }
    // Done must reach Total exactly, which would fail if bytes of either file were left out or
    // counted twice.
    EXPECT_EQ(progress.Read.Done.load(), progress.Read.Total.load()) << "the progress ends at the right file's end";

    // The failed open must still reach the caller as the same exception when the other file is a
    // large one.
    EXPECT_THROW(CompareFiles(l, dir.File(u"missing.txt"), {}), EFOpenError);
    TCancelToken cancel;
    cancel.Cancel();
    // Cancelling is tried again here because a large pair may be read on other threads, and
    // ECancelled has to arrive in the calling one.
    EXPECT_THROW(CompareFiles(l, r, {}, &cancel), ECancelled);
}

} // namespace
} // namespace zw
