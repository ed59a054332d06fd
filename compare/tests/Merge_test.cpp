// Merges of files and the merged file's bytes where git has no say: other
// encodings among the three, bytes that are no text, and the match switches.
#include "compare/MergedFile.h"

#include "base/Cancel.h"
#include "text/FileEncoder.h"
#include "text/tests/TestFiles.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

using test::TTempDir;
using test::WriteBytes;

struct TMergeCase {
    const char* Name;
    std::string Base, Local, Remote;
    TMatchOptions Options;
    std::string Expected;  // the merged file's bytes
    size_t Conflicts;
};

std::string MergedBytes(const TTempDir& dir, const TMergeCase& c, size_t& conflicts)
{
    const std::array<std::u16string, 3> names{dir.File(u"l"), dir.File(u"b"), dir.File(u"r")};
    WriteBytes(names[0], c.Local);
    WriteBytes(names[1], c.Base);
    WriteBytes(names[2], c.Remote);
    const TMerge merge = MergeFiles(names, c.Options, TMergeStyle::Merge);
    TMergeMarkers markers;
    markers.Labels[0] = u"L", markers.Labels[1] = u"B", markers.Labels[2] = u"R";
    const TMergedFile merged = MakeMergedFile(merge, markers);
    conflicts = merged.Conflicts;
    return EncodeFile(TLineSource(merged.Lines), merged.Format).value_or("(unencodable)");
}

TEST(Merge, BytesOfEveryLineAndTheSwitches)
{
    TTempDir dir;
    const TMatchOptions ignoreChange{TWhitespaceRule::IgnoreChange};
    TMatchOptions ignoreBlank;
    ignoreBlank.IgnoreBlankLines = true;
    const TMergeCase cases[] = {
        // LOCAL's encoding (Windows-1252 natively) for REMOTE's UTF-8 line.
        {"encodings", "Gr\xFC\nx\n", "Gr\xFC\nx\n", "Gr\xC3\xBC\nStra\xC3\x9F" "e\n", {}, "Gr\xFC\nStra\xDF" "e\n", 0},
        // A LOCAL of ASCII alone is as much UTF-8: REMOTE's characters keep
        // their bytes, as git writes them.
        {"ascii local", "a\nb\n", "a\nb\n", "a\n\xC2\xB7 b\n", {}, "a\n\xC2\xB7 b\n", 0},
        // ... and none written for one it cannot hold.
        {"unencodable", "Gr\xFC\nx\n", "Gr\xFC\nx\n", "Gr\xC3\xBC\n\xCE\xA9\n", {}, "(unencodable)", 0},
        // A byte that is no UTF-8 stays itself in an unchanged line.
        {"stray byte", "\xC3\xA9\xE9\nx\ny\nz\n", "\xC3\xA9\xE9\nX\ny\nz\n", "\xC3\xA9\xE9\nx\ny\nZ\n", {},
         "\xC3\xA9\xE9\nX\ny\nZ\n", 0},
        // Whitespace changed in LOCAL alone is no change under -b: the lines
        // before REMOTE's change are REMOTE's, as git writes them.
        {"-b", "a\n  b\nc\nd\n", "a\n    b\nc\nd\n", "a\n  b\nc\nD\n", ignoreChange, "a\n  b\nc\nD\n", 0},
        {"no -b", "a\n  b\nc\nd\n", "a\n    b\nc\nd\n", "a\n  b\nc\nD\n", {}, "a\n    b\nc\nD\n", 0},
        // ... and a line end too, while LOCAL's other lines stay LOCAL's.
        {"-b ends", "a\nb\nc\nd\ne\nf\n", "a\r\nb\nc\nd\nE\nf\n", "a\nb\nc\nd\ne\nf\n", ignoreChange,
         "a\r\nb\nc\nd\nE\nf\n", 0},
        // A blank line inserted beside a change conflicts, but not under -B,
        // where LOCAL's blank lines stay and REMOTE's blank lines alone are
        // no change.
        {"blank", "a\nb\nc\n", "a\n\nb\nc\n", "a\nB\nc\n", {}, "a\n<<<<<<< L\n\nb\n=======\nB\n>>>>>>> R\nc\n", 1},
        {"-B", "a\nb\nc\n", "a\n\nb\nc\n", "a\nB\nc\n", ignoreBlank, "a\n\nB\nc\n", 0},
        {"-B both", "a\nb\nc\nd\n", "a\n\nb\nc\nD\n", "a\nB\nc\n\nd\n", ignoreBlank, "a\n\nB\nc\nD\n", 0},
    };
    for (const TMergeCase& c : cases) {
        size_t conflicts = 0;
        EXPECT_EQ(MergedBytes(dir, c, conflicts), c.Expected) << c.Name;
        EXPECT_EQ(conflicts, c.Conflicts) << c.Name;
    }
}

// Each conflict settled its own way; those without a choice stay open. The
// first of both sides gets a line end where its last line has none.
TEST(Merge, ConflictsSettled)
{
    TTempDir dir;
    const std::array<std::u16string, 3> names{dir.File(u"l"), dir.File(u"b"), dir.File(u"r")};
    WriteBytes(names[0], "L1\r\nk\r\nl\r\nm\r\nn\r\nL2");
    WriteBytes(names[1], "b1\r\nk\r\nl\r\nm\r\nn\r\nb2\r\n");
    WriteBytes(names[2], "R1\r\nk\r\nl\r\nm\r\nn\r\nR2\r\n");
    const TMerge merge = MergeFiles(names, {}, TMergeStyle::Merge);
    ASSERT_EQ(merge.Conflicts(), 2u);
    TMergeMarkers markers;
    markers.Labels[0] = u"L", markers.Labels[1] = u"B", markers.Labels[2] = u"R";
    using enum TConflictChoice;
    const std::string middle = "k\r\nl\r\nm\r\nn\r\n";
    const struct {
        std::vector<TConflictChoice> Choices;
        std::string Expected;
        size_t Open;
    } cases[] = {
        {{Base, Base}, "b1\r\n" + middle + "b2\r\n", 0},
        {{RemoteThenLocal, RemoteThenLocal}, "R1\r\nL1\r\n" + middle + "R2\r\nL2", 0},
        {{LocalThenRemote, LocalThenRemote}, "L1\r\nR1\r\n" + middle + "L2\r\nR2\r\n", 0},
        {{Local}, "L1\r\n" + middle + "<<<<<<< L\r\nL2\r\n=======\r\nR2\r\n>>>>>>> R\r\n", 1},
        {{Open, Remote}, "<<<<<<< L\r\nL1\r\n=======\r\nR1\r\n>>>>>>> R\r\n" + middle + "R2\r\n", 1},
    };
    for (const auto& c : cases) {
        const TMergedFile merged = MakeMergedFile(merge, markers, c.Choices);
        EXPECT_EQ(EncodeFile(TLineSource(merged.Lines), merged.Format).value_or(""), c.Expected);
        EXPECT_EQ(merged.Conflicts, c.Open);
    }
}

TEST(Merge, BinaryRefusedAndCancelled)
{
    TTempDir dir;
    const std::array<std::u16string, 3> names{dir.File(u"l"), dir.File(u"b"), dir.File(u"r")};
    WriteBytes(names[0], "a\n");
    WriteBytes(names[1], std::string("a\0b\n", 4));
    WriteBytes(names[2], "a\n");
    EXPECT_THROW(MergeFiles(names, {}, TMergeStyle::Merge), EMergeRefused);
    WriteBytes(names[1], "a\n");
    TCancelToken cancel;
    cancel.Cancel();
    EXPECT_THROW(MergeFiles(names, {}, TMergeStyle::Merge, &cancel), ECancelled);
    TMergeReadProgress progress;
    EXPECT_EQ(MergeFiles(names, {}, TMergeStyle::Merge, nullptr, &progress).Conflicts(), 0u);
    EXPECT_EQ(progress.Reading.load(), 3);
    EXPECT_EQ(progress.Stage.load(), MergeDone);
}

} // namespace
} // namespace zw
