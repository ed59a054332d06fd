// Steps on a merge's result and undoing them: each file between the steps,
// the edits an open conflict refuses, and the line ends of edited lines.
#include "compare/MergeResult.h"

#include "text/FileEncoder.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

// Splits text into a closed store of lines. A text whose last line has no line end is valid input
// here, and LineEndsOfEditedLines relies on that.
TLineStore Lines(std::string_view text)
{
    TLineStore s;
    s.AppendText(text);
    s.Close();
    return s;
}

// Merges three texts in memory. The parameters come as base, local, remote, but the inputs go in
// as local, base, remote, the same order as the labels in Markers().
std::shared_ptr<const TMerge> Merged(std::string_view base, std::string_view local, std::string_view remote)
{
    std::array<TMergeInput, 3> in;
    in[0].Lines = Lines(local), in[1].Lines = Lines(base), in[2].Lines = Lines(remote);
    // The lines come from strings and not from files, so each input's encoding is set by hand.
    for (TMergeInput& i : in)
        i.File.Format.Encoding = TTextEncoding::Utf8;
    return std::make_shared<const TMerge>(MergeInputs(std::move(in), {}, TMergeStyle::Merge));
}

TMergeMarkers Markers()
{
    TMergeMarkers m;
    m.Labels[0] = u"L", m.Labels[1] = u"B", m.Labels[2] = u"R";
    return m;
}

// Encodes the result as it stands now, open conflicts with their markers included. A failed
// encoding gives "?", which matches none of the expected files.
std::string Bytes(const TMergeResult& r)
{
    const TMergedFile f = r.File();
    return EncodeFile(TLineSource(f.Lines), f.Format).value_or("?");
}

// Two conflicts (lines 2 and 7, far enough apart to stay two) and a change
// of REMOTE's alone.
constexpr std::string_view kBase = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\n";
constexpr std::string_view kLocal = "a\nL1\nc\nd\ne\nf\nL2\nh\ni\nj\nk\n";
constexpr std::string_view kRemote = "a\nR1\nc\nd\ne\nf\nR2\nh\ni\nj\nK\n";

TEST(MergeResult, EveryStepUndoneAndRedoneGivesTheFilesBetween)
{
    TMergeResult r(Merged(kBase, kLocal, kRemote), Markers());
    ASSERT_EQ(r.Conflicts(), 2u);
    const std::string made = Bytes(r);
    // Offset 2 is right after "a\n", so the first conflict's markers begin on the file's second
    // line.
    ASSERT_EQ(made.find("<<<<<<< L\nL1\n=======\nR1\n>>>>>>> R\n"), 2u) << made;
    // states[0] is the untouched merge and states[k] the file after step k, so seven steps give
    // eight states.
    std::vector<std::string> states{made};
    struct TStepCase {
        const char* Name;
        std::function<std::optional<size_t>(TMergeResult&)> Step;
        std::string After;
    };
    const TStepCase steps[] = {
        {"take LOCAL", [](TMergeResult& m) { return m.Take(0, TConflictChoice::Local); }, ""},
        {"take REMOTE over it", [](TMergeResult& m) { return m.Take(0, TConflictChoice::Remote); }, ""},
        {"take both, REMOTE first", [](TMergeResult& m) { return m.Take(1, TConflictChoice::RemoteThenLocal); }, ""},
        {"replace", [](TMergeResult& m) { return m.Replace(0, u"A"); }, ""},
        {"insert at the end", [](TMergeResult& m) { return m.Insert(m.LineCount(), u"z"); }, ""},
        {"delete across chunks", [](TMergeResult& m) { return m.Delete(1, 3); }, ""},
        {"take BASE", [](TMergeResult& m) { return m.Take(1, TConflictChoice::Base); }, ""},
    };
    for (const TStepCase& s : steps) {
        // The step returns an optional, so this checks that it holds a value; a returned 0 passes
        // too.
        ASSERT_TRUE(s.Step(r)) << s.Name;
        states.push_back(Bytes(r));
    }
    EXPECT_EQ(states[1], "a\nL1\nc\nd\ne\nf\n<<<<<<< L\nL2\n=======\nR2\n>>>>>>> R\nh\ni\nj\nK\n");
    EXPECT_EQ(states[3], "a\nR1\nc\nd\ne\nf\nR2\nL2\nh\ni\nj\nK\n");
    EXPECT_EQ(states[5], "A\nR1\nc\nd\ne\nf\nR2\nL2\nh\ni\nj\nK\nz\n");
    // Delete(1, 3) took R1, c and d, the first of them from a settled conflict and the others from
    // plain lines.
    EXPECT_EQ(states[6], "A\ne\nf\nR2\nL2\nh\ni\nj\nK\nz\n");
    // The second conflict still answers to index 1 after the first was settled and its line
    // deleted, and BASE's g replaces both R2 and L2.
    EXPECT_EQ(states[7], "A\ne\nf\ng\nh\ni\nj\nK\nz\n");
    EXPECT_EQ(r.OpenConflicts(), 0u);
    // The decrement runs before the body, so k goes from 6 down to 0: one undo for each step, back
    // to the untouched merge.
    for (size_t k = states.size() - 1; k-- > 0;) {
        ASSERT_TRUE(r.Undo());
        EXPECT_EQ(Bytes(r), states[k]) << "undone to " << k;
    }
    EXPECT_FALSE(r.Undo());
    EXPECT_FALSE(r.Modified());
    // Undoing the takes opens both conflicts again.
    EXPECT_EQ(r.OpenConflicts(), 2u);
    for (size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(r.Redo());
        EXPECT_EQ(Bytes(r), states[k]) << "redone to " << k;
    }
    EXPECT_FALSE(r.Redo());
}

TEST(MergeResult, AnOpenConflictTakesNoEditButLinesAroundItDo)
{
    TMergeResult r(Merged(kBase, kLocal, kRemote), Markers());
    // Lines 1 to 5 are the first conflict's markers and sides.
    for (size_t line = 1; line <= 5; ++line) {
        EXPECT_FALSE(r.Replace(line, u"x")) << line;
        EXPECT_FALSE(r.Delete(line, 1)) << line;
    }
    EXPECT_FALSE(r.Insert(3, u"x"));
    // The range starts on the free line a but reaches the opening marker, so the whole deletion is
    // refused.
    EXPECT_FALSE(r.Delete(0, 2));
    // Refused edits leave no step to undo.
    EXPECT_FALSE(r.CanUndo());
    // Right before a conflict and right after it.
    ASSERT_TRUE(r.Insert(1, u"before"));
    ASSERT_TRUE(r.Insert(7, u"after"));
    const std::string expected = "a\nbefore\n<<<<<<< L\nL1\n=======\nR1\n>>>>>>> R\nafter\nc\n";
    EXPECT_EQ(Bytes(r).substr(0, expected.size()), expected);
    EXPECT_EQ(r.OpenConflicts(), 2u);
}

TEST(MergeResult, LineEndsOfEditedLines)
{
    struct TEndCase {
        const char* Name;
        std::string_view Base, Local, Remote;
        std::function<void(TMergeResult&)> Step;
        std::string Expected;
    };
    const TEndCase cases[] = {
        {"replaced keeps its end", "a\r\nb\r\n", "a\r\nB\r\n", "a\r\nb\r\n",
         [](TMergeResult& m) { m.Replace(0, u"x"); }, "x\r\nB\r\n"},
        {"a last line without an end passes it on", "a\r\nb", "a\r\nB", "a\r\nb",
         [](TMergeResult& m) { m.Insert(2, u"c"); }, "a\r\nB\r\nc"},
        {"inserted ends as the line after it", "a\nb\r\n", "a\nb\r\n", "a\nb\r\n",
         [](TMergeResult& m) { m.Insert(1, u"x"); }, "a\nx\r\nb\r\n"},
        {"a conflict's side without an end gets the markers' on a take of both", "a\nb", "a\nL", "a\nR",
         [](TMergeResult& m) { m.Take(0, TConflictChoice::LocalThenRemote); }, "a\nL\nR"},
    };
    for (const TEndCase& c : cases) {
        TMergeResult r(Merged(c.Base, c.Local, c.Remote), Markers());
        // The step's return value is dropped, so a refused edit shows only as wrong bytes below.
        c.Step(r);
        EXPECT_EQ(Bytes(r), c.Expected) << c.Name;
    }
}

} // namespace
} // namespace zw
