// The result of a merge against git merge-file: as made it is git's merged
// file byte for byte, each take on every conflict is git's --ours, --theirs
// and --union, and a file git left with markers, taken apart and merged
// again, comes back as git wrote it.
#include "compare/MarkedConflicts.h"
#include "document/MergeDocument.h"
#include "compare/MergeRows.h"

#include "text/FileEncoder.h"
#include "text/TextFile.h"
#include "text/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace zw {
namespace {

using test::ReadBytes;
using test::TTempDir;
using test::WriteBytes;

// Drops the upper half of each UTF-16 unit, so it suits ASCII text such as the labels and messages
// here.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// git merge-file -p with the switches on l, b, r in dir.
std::string GitMerge(const TTempDir& dir, const std::string& switches)
{
    // Runs inside dir so that l, b and r are plain names. With -p git prints the merge and leaves
    // l as it is, so the same files serve several calls; the labels must match those set in Made.
    const std::string command = "cd '" + dir.Dir().string() + "' && git merge-file -p " + switches +
                                " -L L -L B -L R l b r 2>/dev/null";
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "(git did not run)";
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    // A status other than 0 is normal: git merge-file returns the number of conflicts, capped at
    // 127, and two conflicts give 2. Higher values are errors.
    const int status = pclose(pipe);
    if (status == -1 || WEXITSTATUS(status) > 127)
        return "(git failed)";
    return out;
}

// Encodes with the format the merge chose, so line ends and a byte order mark are compared too.
// Text that cannot be encoded becomes "?", which fails the comparison.
std::string Bytes(const TMergedFile& file) { return EncodeFile(TLineSource(file.Lines), file.Format).value_or("?"); }

struct TCase {
    const char* Name;
    // Base comes first here, whereas MergeFiles and git take LOCAL, base, REMOTE.
    std::string Base, Local, Remote;
};

// A new case needs at least one conflict: the tests below assert it, take conflict 0 or look for
// git's markers.
const TCase kCases[] = {
    {"one conflict", "a\nb\nc\nd\ne\n", "a\nB\nc\nd\ne\n", "a\nX\nc\nd\ne\n"},
    {"two conflicts and clean changes", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n",
     "1\nL2\n3\n4\n5\n6\nL7\n8\n9\n10\nL11\n12\n", "1\nR2\n3\n4\nR5\n6\nR7\n8\n9\n10\n11\n12\n"},
    {"at the start and the end", "a\nb\nc\n", "X\na\nb\nc\nY\n", "Z\na\nb\nc\nW\n"},
    {"empty base", "", "a\nb\n", "a\nc\n"},
    {"deleted against changed", "a\nb\nc\n", "", "a\nB\nc\n"},
    {"CR LF", "a\r\nb\r\nc\r\nd\r\n", "a\r\nB\r\nc\r\nd\r\n", "a\r\nX\r\nc\r\nd\r\n"},
    {"no last line end", "a\nb\nc", "a\nb\nL", "a\nb\nR"},
    {"UTF-8 with a mark", "\xEF\xBB\xBFz\xC3\xA4hl\nx\n", "\xEF\xBB\xBFz\xC3\xA4hl\nL\xC3\xA4\n",
     "\xEF\xBB\xBFz\xC3\xA4hl\nR\xC3\xB6\n"},
};

// Also leaves l, b and r in dir, where GitMerge reads them, so it has to run before GitMerge for
// the same case.
TMergeResult Made(const TTempDir& dir, const TCase& c, TMergeStyle style)
{
    WriteBytes(dir.File(u"b"), c.Base);
    WriteBytes(dir.File(u"l"), c.Local);
    WriteBytes(dir.File(u"r"), c.Remote);
    auto merge = std::make_shared<const TMerge>(
        MergeFiles({dir.File(u"l"), dir.File(u"b"), dir.File(u"r")}, {}, style));
    TMergeMarkers markers;
    // The same labels as the -L switches in GitMerge; they appear in the marker lines and so in
    // the compared bytes.
    markers.Labels[0] = u"L", markers.Labels[1] = u"B", markers.Labels[2] = u"R";
    return TMergeResult(std::move(merge), markers);
}

TEST(MergeGit, AsMadeAndTakenItIsGitsMergedFile)
{
    TTempDir dir;
    // Union keeps both sides with LOCAL's lines first, so it pairs with LocalThenRemote and not
    // with the reverse order.
    const std::pair<TConflictChoice, const char*> takes[] = {{TConflictChoice::Local, "--ours"},
                                                             {TConflictChoice::Remote, "--theirs"},
                                                             {TConflictChoice::LocalThenRemote, "--union"}};
    for (const TCase& c : kCases)
        for (const auto& [style, flag] : {std::pair{TMergeStyle::Merge, ""}, std::pair{TMergeStyle::Diff3, "--diff3"}}) {
            SCOPED_TRACE(std::string(c.Name) + " " + flag);
            TMergeResult result = Made(dir, c, style);
            ASSERT_GT(result.Conflicts(), 0u);
            // Compared before any take, while the conflicts still stand in the file with their
            // markers.
            EXPECT_EQ(Bytes(result.File()), GitMerge(dir, flag));
            for (const auto& [choice, take] : takes) {
                // The rounds work on one result, so from the second choice on this also shows that
                // a take replaces the earlier one completely.
                for (size_t k = 0; k < result.Conflicts(); ++k)
                    result.Take(k, choice);
                EXPECT_EQ(result.OpenConflicts(), 0u);
                EXPECT_EQ(Bytes(result.File()), GitMerge(dir, std::string(flag) + " " + take)) << take;
            }
        }
}

// Every column of the rows is its file's lines in order, fillers aside, and
// a chunk's band is as high as its most lines.
TEST(MergeGit, RowsHoldEachColumnsLinesLevelByChunk)
{
    TTempDir dir;
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        TMergeResult result = Made(dir, c, TMergeStyle::Merge);
        // Gives a resolved conflict that holds both sides; in a case with more conflicts the
        // others stay open, so both kinds of band are covered.
        result.Take(0, TConflictChoice::RemoteThenLocal);
        for (const bool withBase : {false, true}) {
            TMergeRows rows;
            rows.Build(result, withBase);
            // Skips fillers by Present and not by empty text, so a blank line of the file still
            // adds its line end.
            const auto column = [&](TMergeColumn col) {
                std::u16string text;
                for (size_t row = 0; row < rows.RowCount(); ++row)
                    if (const TMergeCell cell = rows.Cell(col, row); cell.Present)
                        text += cell.Text.Str() + u"\n";
                return text;
            };
            const auto lines = [](const TLineStore& s) {
                std::u16string text;
                for (size_t i = 0; i < s.Count(); ++i)
                    text += s[i].Str() + u"\n";
                return text;
            };
            const TMerge& m = result.Merge();
            EXPECT_EQ(column(TMergeColumn::Local), lines(m.Lines(TMergeFile::Local)));
            EXPECT_EQ(column(TMergeColumn::Remote), lines(m.Lines(TMergeFile::Remote)));
            EXPECT_EQ(column(TMergeColumn::Result), lines(result.File().Lines));
            if (withBase)
                EXPECT_EQ(column(TMergeColumn::Base), lines(m.Lines(TMergeFile::Base)));
            for (size_t k = 0; k < m.Chunks().size(); ++k) {
                const TMergeChunk& ch = m.Chunks()[k];
                // The result can be the tallest: in "one conflict" both sides have one line, but
                // REMOTE then LOCAL gives two, so the band has two rows. The base counts only when
                // its column is shown.
                size_t most = std::max<size_t>({ch.Local.Count, ch.Remote.Count, result.ChunkLines(k)});
                if (withBase)
                    most = std::max<size_t>(most, ch.Base.Count);
                EXPECT_EQ(rows.Rows(k), most);
            }
            // Checked from line to row and back, not the other way, since a filler row has no
            // result line of its own.
            for (size_t line = 0; line < result.LineCount(); ++line)
                EXPECT_EQ(rows.ResultLineOfRow(rows.RowOfResultLine(line)), line);
        }
    }
}

TEST(MergeGit, MarkedFileTakenApartAndMergedAgainIsGitsFile)
{
    TTempDir dir;
    for (const TCase& c : kCases)
        for (const char* flag : {"", "--diff3"}) {
            SCOPED_TRACE(std::string(c.Name) + " " + flag);
            // Called just for the files it writes; the marked file itself comes from git, in
            // either style.
            Made(dir, c, TMergeStyle::Merge);
            const std::string marked = GitMerge(dir, flag);
            WriteBytes(dir.File(u"merged"), marked);
            ASSERT_TRUE(TMergeDocument::HoldsConflicts(dir.File(u"merged")));
            TMergeDocument doc;
            // Has nothing but the marked file to go on: the sides and their labels must come out
            // of the marker lines.
            doc.OpenMarked(dir.File(u"merged"), 10000);
            ASSERT_NE(doc.Result(), nullptr) << Narrow(doc.ProblemText());
            // The base label is left out of the checks because git writes a base marker only with
            // --diff3.
            EXPECT_EQ(Narrow(doc.Label(TMergeFile::Local)), "L");
            EXPECT_EQ(Narrow(doc.Label(TMergeFile::Remote)), "R");
            // With no conflict taken, merging the recovered sides has to give back the same
            // markers, including the base section where git wrote one.
            EXPECT_EQ(Bytes(doc.Result()->File()), marked);
        }
}

} // namespace
} // namespace zw
