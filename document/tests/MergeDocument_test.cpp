// The merge document: the current conflict, the steps between changes and
// conflicts, saving the merged file, its questions and the exit code.
#include "document/MergeDocument.h"

#include "text/FileAccess.h"
#include "text/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zw {
namespace {

using test::ReadBytes;
using test::TTempDir;
using test::WriteBytes;

// Two conflicts (lines 2 and 7, far enough apart to stay two) and a change
// of REMOTE's alone.
constexpr std::string_view kBase = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\n";
constexpr std::string_view kLocal = "a\nL1\nc\nd\ne\nf\nL2\nh\ni\nj\nk\n";
constexpr std::string_view kRemote = "a\nR1\nc\nd\ne\nf\nR2\nh\ni\nj\nK\n";

// A document whose questions are recorded and answered from a queue
// (Cancel once it is empty).
struct TWatched {
    // Grows over the whole life of the document, so the counts the tests expect are running totals
    // and not per call.
    std::vector<TQuestion> Asked;
    // Used up from the front, one per question; a test fills it just before the call that is to
    // ask.
    std::vector<TAnswer> Answers;
    std::vector<TDocumentChange> Notices;
    // Declared after the vectors, so it is destroyed before them and its callbacks, which write to
    // them through this, cannot outlive them.
    TMergeDocument Doc;
    TWatched()
    {
        Doc.SetAsk([this](const TQuestion& q) {
            Asked.push_back(q);
            if (Answers.empty())
                return TAnswer::Cancel;
            // Copied before the erase, which would leave a reference to the front element
            // dangling.
            const TAnswer a = Answers.front();
            Answers.erase(Answers.begin());
            return a;
        });
        Doc.SetOnChanged([this](const TDocumentChange& c) { Notices.push_back(c); });
    }
};

struct TFiles {
    // Has to stay the first member: the paths below are initialised from it in declaration order.
    TTempDir Dir;
    std::u16string L = Dir.File(u"l"), B = Dir.File(u"b"), R = Dir.File(u"r"), Out = Dir.File(u"out");
    TFiles(std::string_view base = kBase, std::string_view local = kLocal, std::string_view remote = kRemote)
    {
        // Out starts with text that no merge here produces, so a test can tell from the bytes
        // whether Save wrote the file.
        WriteBytes(B, base), WriteBytes(L, local), WriteBytes(R, remote), WriteBytes(Out, "as git left it\n");
    }
};

// Cuts each UTF-16 unit down to one char, which keeps ASCII intact and nothing beyond it; good
// enough for the English messages compared here.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(MergeDocument, StepsThroughConflictsAndSavesTheResolution)
{
    TFiles f;
    TWatched w;
    w.Doc.Open({f.L, f.B, f.R}, {u"ours", u"base", u"theirs"}, f.Out, {}, 10000);
    ASSERT_NE(w.Doc.Result(), nullptr) << Narrow(w.Doc.ProblemText());
    EXPECT_EQ(w.Notices.back().Kind, TDocumentChange::Rows);
    // Read again after a take further down, so this relies on the document keeping the same result
    // object while conflicts are resolved.
    const TMergeResult& r = *w.Doc.Result();
    // Chunks: a, conflict, c-f, conflict, h-j, REMOTE's K.
    EXPECT_EQ(w.Doc.NextChange(std::nullopt, true), 1u);
    // Chunk 4, the unchanged h to j, is passed over. From chunk 5 there is nothing further, and
    // the search does not wrap round to the start.
    EXPECT_EQ(w.Doc.NextChange(3, true), 5u);
    EXPECT_EQ(w.Doc.NextChange(5, true), std::nullopt);
    EXPECT_EQ(w.Doc.NextChange(std::nullopt, false), 5u);
    // Yields the number of a conflict, not of a chunk as NextChange does, and also makes that
    // conflict the current one, which is what Take then works on.
    EXPECT_EQ(w.Doc.NextOpenConflict(std::nullopt, true), 0u);
    EXPECT_EQ(Narrow(w.Doc.ConflictText(0)), "Conflict 1 of 2, lines 2 to 6");
    EXPECT_EQ(Narrow(w.Doc.ConflictsLeftText()), "2 conflicts left");
    ASSERT_TRUE(w.Doc.Take(TConflictChoice::Local));
    EXPECT_EQ(w.Notices.back().Kind, TDocumentChange::Step);
    // Rows count from 0, so the conflict after the single line a is at row 1.
    EXPECT_EQ(w.Notices.back().Row, 1u);
    EXPECT_EQ(Narrow(w.Doc.ConflictText(0)), "Conflict 1 of 2, line 2");
    // The resolved conflict is passed over, forward and back.
    EXPECT_EQ(w.Doc.NextOpenConflict(std::nullopt, true), 1u);
    // The starting point is a chunk, here that of the second conflict. The one conflict before it
    // is resolved, so nothing is found, and the current conflict stays where it was.
    EXPECT_EQ(w.Doc.NextOpenConflict(r.ConflictChunk(1), false), std::nullopt);
    EXPECT_EQ(w.Doc.Current(), 1u);
    // Saved with a conflict left: git's markers, and the merge not done.
    ASSERT_TRUE(w.Doc.Save());
    EXPECT_EQ(ReadBytes(f.Out), "a\nL1\nc\nd\ne\nf\n<<<<<<< ours\nL2\n=======\nR2\n>>>>>>> theirs\nh\ni\nj\nK\n");
    EXPECT_EQ(w.Doc.ExitCode(), 1);
    // No step is needed before this take: the second conflict has been current since the forward
    // search above.
    ASSERT_TRUE(w.Doc.Take(TConflictChoice::Remote));
    EXPECT_EQ(Narrow(w.Doc.ConflictsLeftText()), "No conflicts left");
    EXPECT_TRUE(w.Doc.Modified());
    ASSERT_TRUE(w.Doc.Save());
    EXPECT_EQ(ReadBytes(f.Out), "a\nL1\nc\nd\ne\nf\nR2\nh\ni\nj\nK\n");
    EXPECT_EQ(w.Doc.ExitCode(), 0);
    EXPECT_TRUE(w.Doc.MayClose());
    EXPECT_TRUE(w.Asked.empty());
}

TEST(MergeDocument, ClosingAsksAboutUnsavedWorkAndOpenConflicts)
{
    TFiles f;
    using A = TAnswer;
    struct TCloseCase {
        const char* Name;
        bool Take;                  // the conflicts taken before closing
        std::vector<A> Answers;
        bool Closes;
        size_t Questions;
        std::string Out;            // the merged file afterwards
    };
    const std::string untouched = "as git left it\n";
    // The first question depends on the state: with unsaved takes it is about saving, otherwise
    // about the open conflicts. Discarding leads on to a second question, because the file on disk
    // is then still unmerged.
    const TCloseCase cases[] = {
        {"untouched: conflicts left, close anyway", false, {A::Yes}, true, 1, untouched},
        {"untouched: conflicts left, stay", false, {A::No}, false, 1, untouched},
        {"resolved, not saved: cancel", true, {A::Cancel}, false, 1, untouched},
        {"resolved, not saved: save", true, {A::Yes}, true, 1, "a\nL1\nc\nd\ne\nf\nL2\nh\ni\nj\nK\n"},
        {"resolved, not saved: discard, then close anyway", true, {A::No, A::Yes}, true, 2, untouched},
    };
    for (const TCloseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one set of files and the saving case rewrites Out, so it is put back
        // before each of them.
        WriteBytes(f.Out, untouched);
        TWatched w;
        w.Doc.Open({f.L, f.B, f.R}, {}, f.Out, {}, 10000);
        ASSERT_NE(w.Doc.Result(), nullptr);
        // The search makes the first open conflict current and the take closes it, so two rounds
        // empty the list. The condition tests whether the optional holds a value, so conflict 0
        // does not end the loop.
        if (c.Take)
            while (w.Doc.NextOpenConflict(std::nullopt, true))
                w.Doc.Take(TConflictChoice::Local);
        w.Answers = c.Answers;
        EXPECT_EQ(w.Doc.MayClose(), c.Closes);
        EXPECT_EQ(w.Asked.size(), c.Questions);
        EXPECT_EQ(ReadBytes(f.Out), c.Out);
        // The exit code follows what was saved, not what was resolved: taking both conflicts and
        // then discarding them still gives 1.
        EXPECT_EQ(w.Doc.ExitCode(), c.Out == untouched ? 1 : 0);
    }
}

TEST(MergeDocument, SavingRefusesAReadOnlyFileAndAsksAboutTheEncoding)
{
    // REMOTE's line is Greek, which LOCAL's Windows-1252 cannot hold.
    TFiles f("x\n", "x\n", "\xCE\xA9\n");
    WriteBytes(f.L, "\xE4\n");
    WriteBytes(f.B, "x\n");
    {
        TWatched w;
        w.Doc.Open({f.L, f.B, f.R}, {}, f.Out, {}, 10000);
        ASSERT_NE(w.Doc.Result(), nullptr);
        w.Doc.NextOpenConflict(std::nullopt, true);
        ASSERT_TRUE(w.Doc.Take(TConflictChoice::Remote));
        w.Answers = {TAnswer::Cancel};
        EXPECT_FALSE(w.Doc.Save());
        ASSERT_EQ(w.Asked.size(), 1u);
        EXPECT_NE(Narrow(w.Asked[0].Text).find("cannot hold (first in line 1)"), std::string::npos);
        EXPECT_EQ(ReadBytes(f.Out), "as git left it\n");
        // Ok saves in UTF-8 with a byte order mark instead: EF BB BF, then CE A9 for the Greek
        // letter.
        w.Answers = {TAnswer::Ok};
        EXPECT_TRUE(w.Doc.Save());
        EXPECT_EQ(ReadBytes(f.Out), "\xEF\xBB\xBF\xCE\xA9\n");
    }
    {
        // A fresh document over the file the first block saved, which is why the bytes expected at
        // the end are that block's.
        TWatched w;
        w.Doc.Open({f.L, f.B, f.R}, {}, f.Out, {}, 10000);
        std::filesystem::permissions(std::filesystem::path(f.Out), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        if (!IsReadOnlyFile(f.Out))
            GTEST_SKIP() << "the file stays writable (the tests run as root)";
        w.Doc.NextOpenConflict(std::nullopt, true);
        // LOCAL's line fits LOCAL's own encoding, so the single question that follows is the one
        // about the read-only file. The queue is empty, so it is answered with Cancel.
        w.Doc.Take(TConflictChoice::Local);
        EXPECT_FALSE(w.Doc.Save());
        ASSERT_EQ(w.Asked.size(), 1u);
        EXPECT_NE(Narrow(w.Asked[0].Text).find("is read-only"), std::string::npos);
        EXPECT_EQ(ReadBytes(f.Out), "\xEF\xBB\xBF\xCE\xA9\n");
        EXPECT_TRUE(w.Doc.Modified());
        std::filesystem::permissions(std::filesystem::path(f.Out), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
}

// Someone else wrote MERGED while the merge was open: Save asks before it
// replaces that, and No leaves it as they wrote it.
TEST(MergeDocument, SavingAsksBeforeReplacingAFileChangedOnDisk)
{
    TFiles f;
    TWatched w;
    w.Doc.Open({f.L, f.B, f.R}, {}, f.Out, {}, 10000);
    ASSERT_NE(w.Doc.Result(), nullptr);
    w.Doc.NextOpenConflict(std::nullopt, true);
    ASSERT_TRUE(w.Doc.Take(TConflictChoice::Local));
    // Has to come after Open, so that the file differs from what the document found there.
    WriteBytes(f.Out, "written by somebody else meanwhile\n");
    w.Answers = {TAnswer::No};
    EXPECT_FALSE(w.Doc.Save());
    ASSERT_EQ(w.Asked.size(), 1u);
    EXPECT_NE(Narrow(w.Asked[0].Text).find("was changed on disk"), std::string::npos);
    EXPECT_EQ(ReadBytes(f.Out), "written by somebody else meanwhile\n");
    EXPECT_TRUE(w.Doc.Modified());
    w.Answers = {TAnswer::Yes};
    EXPECT_TRUE(w.Doc.Save());
    // Checks for a difference only, since the second conflict is still open and the saved text
    // holds its markers.
    EXPECT_NE(ReadBytes(f.Out), "written by somebody else meanwhile\n");
    // The first conflict is still current, and a resolved conflict can be taken again with another
    // choice.
    ASSERT_TRUE(w.Doc.Take(TConflictChoice::Remote));
    EXPECT_TRUE(w.Doc.Save());  // its own save is no change by anybody else
    EXPECT_EQ(w.Asked.size(), 2u);
}

TEST(MergeDocument, AMissingFileIsAProblemAndNoMerge)
{
    TFiles f;
    TWatched w;
    w.Doc.Open({f.L, f.Dir.File(u"gone"), f.R}, {}, f.Out, {}, 10000);
    EXPECT_EQ(w.Doc.Result(), nullptr);
    EXPECT_FALSE(w.Doc.ProblemText().empty());
    EXPECT_FALSE(w.Doc.Save());
}

// A merge cancelled while it runs leaves no merge and says nothing wrong; the
// next one opens as usual.
TEST(MergeDocument, ACancelledMergeLeavesNothing)
{
    TFiles f;
    // Large enough to keep the merge busy when Cancel arrives.
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "line " + std::to_string(i) + "\n";
    // Both sides insert a different line at the very top and share the rest, which makes the one
    // conflict counted at the end.
    WriteBytes(f.B, big), WriteBytes(f.L, "x\n" + big), WriteBytes(f.R, "y\n" + big);
    TWatched w;
    w.Doc.Open({f.L, f.B, f.R}, {}, f.Out);
    w.Doc.Cancel();
    // Waits for the cancelled merge to end, so the checks below see its final state.
    w.Doc.WaitForMerge();
    EXPECT_EQ(w.Doc.Result(), nullptr);
    EXPECT_EQ(w.Doc.ProblemText(), u"");
    EXPECT_FALSE(w.Doc.Merging());
    w.Doc.Open({f.L, f.B, f.R}, {}, f.Out, {}, 10000);
    ASSERT_NE(w.Doc.Result(), nullptr);
    EXPECT_EQ(w.Doc.Result()->Conflicts(), 1u);
}

TEST(MergeDocument, AFileWithoutWholeConflictsHoldsNone)
{
    TTempDir dir;
    // A whole conflict needs opening, separator and closing lines, each with a run of exactly
    // seven marker characters; the base section is optional. The false cases are a heading's
    // underline, a missing end, runs of six and an opening run that is too long.
    const std::pair<std::string, bool> cases[] = {
        {"<<<<<<< a\nx\n=======\ny\n>>>>>>> b\n", true},
        {"<<<<<<< a\nx\n||||||| o\nz\n=======\ny\n>>>>>>> b\n", true},
        {"Title\n=======\ntext\n", false},
        {"<<<<<<< a\nx\n=======\ny\n", false},
        {"<<<<<< a\nx\n====== \ny\n>>>>>> b\n", false},
        {"<<<<<<<<< a\nx\n=======\ny\n>>>>>>> b\n", false},
    };
    for (const auto& [text, holds] : cases) {
        WriteBytes(dir.File(u"m"), text);
        EXPECT_EQ(TMergeDocument::HoldsConflicts(dir.File(u"m")), holds) << text;
    }
}

} // namespace
} // namespace zw
