/*
 * Drives an edit session over two compared texts through its steps (copy a difference or all,
 * replace, insert, delete, undo, redo, realign, save) and checks texts, rows and saved bytes after
 * them. Most tests build a session from in-memory lines with Loaded, take a step, then read a side
 * back with Text. ExpectFresh is the common yardstick: whatever path led to the current rows, they
 * must equal a new comparison of the same two texts. Rows aligned only locally have to be settled
 * before that check. The random tests keep their own stack of expected texts beside the session's
 * history, and the last two tests go through real files.
 */
#include "compare/EditSession.h"

#include "base/Cancel.h"

#include "text/FileEncoder.h"
#include "text/TextFile.h"
#include "text/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>

namespace zw {
namespace {

using TLines = std::vector<std::u16string>;

TLineStore Store(const TLines& lines, TLineEnd end = TLineEnd::Lf)
{
    TLineStore store;
    for (const auto& line : lines)
        store.Add(line, end);
    return store;
}

// Builds a comparison without touching the disk; the names are labels, and the right side takes
// the left one's format.
std::shared_ptr<const TComparison> Loaded(const TLines& left, const TLines& right, const TMatchOptions& options = {})
{
    TComparedFile l{u"left.txt", TTextFormat{TTextEncoding::Utf8, false, TLineEnd::Lf, true}};
    TComparedFile r{u"right.txt", l.Format};
    return std::make_shared<const TComparison>(l, r, CompareLines(Store(left), Store(right), options));
}

// Copies the lines out as owned strings, so a result taken before a step can still be compared
// after the session has moved on.
TLines Text(const TComparison& c, TSide side)
{
    TLines out;
    const TLineStore& lines = c.Rows().Lines(side);
    for (size_t i = 0; i < lines.Count(); ++i)
        out.push_back(lines[i].Str());
    return out;
}

// Rebuilds a store line by line, each line with its own end, so that the new comparison works on
// lines added afresh and not on the store under test.
TLineStore Copy(const TLineStore& from)
{
    TLineStore to;
    for (size_t i = 0; i < from.Count(); ++i)
        to.AddLine(from[i], from.End(i));
    return to;
}

// The session's rows against a comparison of its two texts made afresh.
void ExpectFresh(const TComparison& c)
{
    const TComparisonRows& rows = c.Rows();
    const TComparisonRows fresh =
        CompareLines(Copy(rows.Lines(TSide::Left)), Copy(rows.Lines(TSide::Right)), c.Options());
    // Equal counts come first because the loop indexes both sets of rows with the same i. A failed
    // ASSERT leaves just this function, so a caller that must stop has to ask for the fatal
    // failure itself.
    ASSERT_EQ(rows.Count(), fresh.Count());
    for (size_t i = 0; i < rows.Count(); ++i) {
        ASSERT_EQ(rows.Step(i), fresh.Step(i)) << "row " << i;
        ASSERT_EQ(rows.Blank(i), fresh.Blank(i)) << "row " << i;
    }
    // The block index the step's rows were made with, against a walk over them.
    size_t block = 0;
    // `block` is the index of the block that the next differing row must lie in. With rows 1, 2
    // and 5 differing, row 1 lies in {1, 3}, row 2 is its last and moves `block` to 1, and row 5
    // must then lie in {5, 6}.
    for (size_t i = 0; i < rows.Count(); ++i) {
        if (!rows.Differs(i))
            continue;
        ASSERT_LT(block, rows.Blocks().Count()) << "row " << i;
        const TRowRange& b = rows.Blocks()[block];
        ASSERT_TRUE(b.First <= i && i < b.Last) << "row " << i;
        // Inside a block any next row will do; at its end the next row must be equal or absent.
        // Two blocks that touch, which should have been one, fail here.
        ASSERT_TRUE(i + 1 < b.Last || i + 1 == rows.Count() || !rows.Differs(i + 1)) << "row " << i;
        block += i + 1 == b.Last;
    }
    // The walk has to use up the index: a block left over would hold no differing row.
    ASSERT_EQ(block, rows.Blocks().Count());
    const TComparisonCounts &a = rows.Counts(), &b = fresh.Counts();
    EXPECT_EQ(std::tie(a.LAdd, a.RAdd, a.LChange, a.RChange, a.LNumber, a.RNumber),
              std::tie(b.LAdd, b.RAdd, b.LChange, b.RChange, b.LNumber, b.RNumber));
}

TEST(DifferenceAt, FindsTheWholeBlockAroundAnyOfItsRows)
{
    // Rows: 0 a|a, 1 b|x, 2 c|y, 3 d|d, 4 e|e, 5 -|f. Ranges are half open, so rows 1 and 2 give
    // {1, 3}, and the single added row at the end gives {5, 6}.
    const auto c = Loaded({u"a", u"b", u"c", u"d", u"e"}, {u"a", u"x", u"y", u"d", u"e", u"f"});
    const TComparisonRows& rows = c->Rows();
    EXPECT_EQ(DifferenceAt(rows, 0), std::nullopt);
    EXPECT_EQ(DifferenceAt(rows, 1), (TRowRange{1, 3}));
    EXPECT_EQ(DifferenceAt(rows, 2), (TRowRange{1, 3}));
    EXPECT_EQ(DifferenceAt(rows, 5), (TRowRange{5, 6}));
    EXPECT_EQ(DifferenceAt(rows, 99), std::nullopt);
}

TEST(EditSession, CopyingADifferenceMakesThatBlockTheSameAndLeavesTheOthers)
{
    // Row may be any row of the block to copy, and To is the side that gets written; the other
    // side's lines are the source and must come out unchanged.
    struct TCase {
        const char* What;
        TLines Left, Right;
        size_t Row;
        TSide To;
        TLines NewLeft, NewRight;
    };
    // In the third case the rows are a|a, -|b1, -|b2, c|c. Row 1 lies in block {1, 3}, where the
    // left has no lines, so copying to the right takes both b lines away. The fourth case starts
    // from row 2 of the same block and still copies both lines.
    const TCase cases[] = {
        {"changed, to the right", {u"a", u"b", u"c", u"z"}, {u"a", u"B", u"c", u"Z"}, 1, TSide::Right,
         {u"a", u"b", u"c", u"z"}, {u"a", u"b", u"c", u"Z"}},
        {"changed, to the left", {u"a", u"b", u"c"}, {u"a", u"B", u"c"}, 1, TSide::Left,
         {u"a", u"B", u"c"}, {u"a", u"B", u"c"}},
        {"added lines copied back remove them", {u"a", u"c"}, {u"a", u"b1", u"b2", u"c"}, 1, TSide::Right,
         {u"a", u"c"}, {u"a", u"c"}},
        {"added lines copied across insert them", {u"a", u"c"}, {u"a", u"b1", u"b2", u"c"}, 2, TSide::Left,
         {u"a", u"b1", u"b2", u"c"}, {u"a", u"b1", u"b2", u"c"}},
        {"at the very end", {u"a"}, {u"a", u"b"}, 1, TSide::Left, {u"a", u"b"}, {u"a", u"b"}},
        {"into an empty file", {}, {u"x", u"y"}, 0, TSide::Left, {u"x", u"y"}, {u"x", u"y"}},
        {"an equal row copies nothing", {u"a", u"b"}, {u"a", u"c"}, 0, TSide::Right, {u"a", u"b"}, {u"a", u"c"}},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.What);
        TEditSession session(Loaded(t.Left, t.Right));
        // The result is not checked here, since the last case is meant to do nothing; the texts
        // below tell whether the right thing happened.
        session.CopyDifference(t.Row, t.To);
        EXPECT_EQ(Text(*session.Comparison(), TSide::Left), t.NewLeft);
        EXPECT_EQ(Text(*session.Comparison(), TSide::Right), t.NewRight);
        ExpectFresh(*session.Comparison());
    }
}

TEST(EditSession, CopyingEveryDifferenceMakesTheFilesEqualInOneStep)
{
    // Rows: a|x, b|b, c|-, d|d, e|e, -|f, -|g, so one changed, one removed and one added block are
    // copied together.
    TEditSession session(Loaded({u"a", u"b", u"c", u"d", u"e"}, {u"x", u"b", u"d", u"e", u"f", u"g"}));
    ASSERT_TRUE(session.CopyAllDifferences(TSide::Right));
    EXPECT_EQ(Text(*session.Comparison(), TSide::Right), Text(*session.Comparison(), TSide::Left));
    EXPECT_EQ(session.Comparison()->Counts().LAdd + session.Comparison()->Counts().RAdd +
                  session.Comparison()->Counts().LChange,
              0);
    EXPECT_FALSE(session.Modified(TSide::Left));
    EXPECT_TRUE(session.Modified(TSide::Right));
    session.Undo();
    EXPECT_EQ(Text(*session.Comparison(), TSide::Right), (TLines{u"x", u"b", u"d", u"e", u"f", u"g"}));
    // With nothing left to undo after a single Undo, the three blocks must have been one step.
    EXPECT_FALSE(session.CanUndo());
    EXPECT_FALSE(session.Modified(TSide::Right));
}

// Many blocks of every kind (changed, added, removed, at both ends), under
// each set of options: the one step, its undo and its redo each give the
// rows of a fresh comparison, also once the options changed between them.
TEST(EditSession, CopyingEveryDifferenceOfManyBlocksUndoesAndRedoesAsAFreshComparison)
{
    // The letters repeat every 26 lines, so many lines have equal twins elsewhere and the
    // alignment has real choices to make. The default case gives equal lines except for "e"
    // against "E", as at i = 4, which differ unless case is ignored.
    TLines left, right;
    for (int i = 0; i < 200; ++i) {
        const std::u16string n = std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
        switch (i % 6) {
        case 0: left.push_back(n); right.push_back(n + u"'"); break;  // changed
        case 1: left.push_back(n); break;                             // removed
        case 2: right.push_back(n); break;                            // added
        case 3: left.push_back(u""); right.push_back(u" "); break;      // blank, or whitespace
        default: left.push_back(n); right.push_back(n == u"e" ? u"E" : n); break;
        }
    }
    left.insert(left.begin(), u"only left, first");
    right.push_back(u"only right, last");
    TMatchOptions blank, loose;
    blank.IgnoreBlankLines = true;
    loose.IgnoreCase = true;
    loose.Whitespace = TWhitespaceRule::IgnoreAll;
    for (const TMatchOptions& options : {TMatchOptions{}, blank, loose}) {
        for (const TSide to : {TSide::Left, TSide::Right}) {
            SCOPED_TRACE(::testing::Message() << "blank lines " << options.IgnoreBlankLines << ", to the "
                                              << (to == TSide::Left ? "left" : "right"));
            TEditSession session(Loaded(left, right, options));
            // The blocks' lines of each side, from the top: what the step
            // puts into `to` and what undoing it puts back.
            TLines blockLines[2];
            const TComparisonRows& loaded = session.Comparison()->Rows();
            for (const TRowRange& block : loaded.Blocks().All())
                for (size_t row = block.First; row < block.Last; ++row)
                    for (const TSide side : {TSide::Left, TSide::Right})
                        if (const TRowLine line = loaded.Line(side, row); line.Present)
                            blockLines[side == TSide::Left ? 0 : 1].push_back(line.Text.Str());
            // PutLines gives half-open ranges of line indexes on side `to`, not rows, so they
            // index the store directly. The lambda asks the session anew at each call and so
            // reports on the latest step or undo.
            const auto put = [&session, to] {
                TLines out;
                for (const TRowRange& range : session.PutLines(to))
                    for (size_t i = range.First; i < range.Last; ++i)
                        out.push_back(session.Comparison()->Rows().Lines(to)[i].Str());
                return out;
            };
            const size_t into = to == TSide::Left ? 0 : 1;
            // Guards the test data: with few blocks the checks below would pass without showing
            // much.
            ASSERT_GT(session.Comparison()->Rows().Blocks().Count(), 30u);
            ASSERT_TRUE(session.CopyAllDifferences(to));
            ExpectFresh(*session.Comparison());
            EXPECT_EQ(session.Comparison()->Rows().Blocks().Count(), 0u);
            // The copy puts the other side's block lines into `to`, hence 1 - into; the undo puts
            // back the lines `to` had itself, hence into.
            EXPECT_EQ(put(), blockLines[1 - into]) << "the lines to measure";
            const TLines copied = Text(*session.Comparison(), to);
            session.Undo();
            EXPECT_EQ(put(), blockLines[into]);
            ExpectFresh(*session.Comparison());
            EXPECT_EQ(Text(*session.Comparison(), TSide::Left), left);
            EXPECT_EQ(Text(*session.Comparison(), TSide::Right), right);
            session.Redo();
            ExpectFresh(*session.Comparison());
            EXPECT_EQ(Text(*session.Comparison(), to), copied);
            // Other options between the steps: the texts come back, aligned
            // under the options as they are now.
            session.Realign(blank);
            // The step was made under `options`, but its undo has to give rows aligned under
            // `blank`. Bringing back the rows as they were before the step would fail ExpectFresh,
            // which compares under the current options.
            session.Undo();
            ExpectFresh(*session.Comparison());
            EXPECT_EQ(session.Comparison()->Options(), blank);
            EXPECT_EQ(Text(*session.Comparison(), TSide::Left), left);
            session.Realign(TMatchOptions{});
            session.Redo();
            ExpectFresh(*session.Comparison());
            EXPECT_EQ(Text(*session.Comparison(), to), copied);
        }
    }
}

TEST(EditSession, EditsInsertsAndDeletesWorkOnRowsAndFillers)
{
    // Rows: a|a, b|-, c|c, -|d
    TEditSession session(Loaded({u"a", u"b", u"c"}, {u"a", u"c", u"d"}));
    // Typing into a filler puts a line there.
    const auto row = session.ReplaceLine(TSide::Right, 1, u"b");
    EXPECT_EQ(Text(*session.Comparison(), TSide::Right), (TLines{u"a", u"b", u"c", u"d"}));
    // The step returns the row where the line now stands. It has to be used in place of the row
    // passed in, since a step may realign the rows.
    ASSERT_TRUE(row);
    EXPECT_EQ(session.Comparison()->Rows().Line(TSide::Right, *row).Text.Str(), u"b");
    session.ReplaceLine(TSide::Left, 0, u"A");
    EXPECT_EQ(Text(*session.Comparison(), TSide::Left), (TLines{u"A", u"b", u"c"}));
    // The new line goes below the given row: inserting at row 0 leaves "A" first.
    session.InsertLine(TSide::Left, 0, u"new");
    EXPECT_EQ(Text(*session.Comparison(), TSide::Left), (TLines{u"A", u"new", u"b", u"c"}));
    // A filler has no line to delete.
    const TComparisonRows& rows = session.Comparison()->Rows();
    // The search has no bound of its own. It ends because the right side's last line "d" has no
    // partner on the left and so faces a filler.
    size_t filler = 0;
    while (rows.Line(TSide::Left, filler).Present)
        ++filler;
    EXPECT_FALSE(session.DeleteLine(TSide::Left, filler));
    EXPECT_TRUE(session.DeleteLine(TSide::Left, 0));
    EXPECT_EQ(Text(*session.Comparison(), TSide::Left), (TLines{u"new", u"b", u"c"}));
    // The same text again is no step.
    EXPECT_FALSE(session.ReplaceLine(TSide::Left, 0, u"new"));
    ExpectFresh(*session.Comparison());
}

TEST(EditSession, AReadOnlySideTakesNoChange)
{
    TEditSession session(Loaded({u"a"}, {u"b"}));
    session.SetReadOnly(TSide::Right, true);
    EXPECT_FALSE(session.CopyDifference(0, TSide::Right));
    EXPECT_FALSE(session.CopyAllDifferences(TSide::Right));
    EXPECT_FALSE(session.ReplaceLine(TSide::Right, 0, u"x"));
    EXPECT_FALSE(session.DeleteLine(TSide::Right, 1));
    // Refused steps must leave no entry in the history, or Undo would appear to do nothing.
    EXPECT_FALSE(session.CanUndo());
    // Read-only guards the side that is written, so its lines can still be copied to the other
    // side.
    EXPECT_TRUE(session.CopyDifference(0, TSide::Left));
}

TEST(EditSession, ModifiedFollowsUndoRedoAndSaving)
{
    TEditSession session(Loaded({u"a", u"b"}, {u"a", u"c"}));
    session.ReplaceLine(TSide::Left, 0, u"x");
    EXPECT_TRUE(session.Modified(TSide::Left));
    session.Undo();
    EXPECT_FALSE(session.Modified(TSide::Left));
    session.Redo();
    // Marks the present text as the one in the file. From here Modified compares with this point
    // of the history and no longer with the loaded text.
    session.Saved(TSide::Left, session.Comparison()->File(TSide::Left));
    EXPECT_FALSE(session.Modified(TSide::Left));
    session.Undo();  // back before the save: the file holds the newer text
    EXPECT_TRUE(session.Modified(TSide::Left));
    session.Redo();
    EXPECT_FALSE(session.Modified(TSide::Left));
    session.Undo();
    // A new step instead of redoing: the saved text cannot come back.
    session.ReplaceLine(TSide::Left, 1, u"y");
    session.Undo();
    EXPECT_TRUE(session.Modified(TSide::Left));
    EXPECT_FALSE(session.Modified(TSide::Right));
}

TEST(EditSession, AFullAlignmentOfTextsThatChangedSinceIsNotTaken)
{
    TEditSession session(Loaded({u"a", u"b", u"c", u"d"}, {u"a", u"x", u"c", u"d"}));
    // With 0 even these four lines are aligned just around the step, which leaves the rows
    // provisional until a full alignment settles them.
    session.SetLocalFrom(0);
    session.ReplaceLine(TSide::Left, 0, u"A");
    ASSERT_TRUE(session.Provisional());
    // FullAlignment returns a function, run here at once with a token that is never cancelled. Its
    // result belongs to the texts of this moment and is held back until another edit has gone in.
    const auto stale = session.FullAlignment()(TCancelToken{});
    session.ReplaceLine(TSide::Left, 3, u"D");
    // Taking the result would bring rows that don't know line "D". It is refused and the rows stay
    // provisional, so a new full alignment is still due.
    EXPECT_FALSE(session.Settle(stale));
    EXPECT_TRUE(session.Provisional());
    session.SettleNow();
    EXPECT_FALSE(session.Provisional());
    EXPECT_EQ(Text(*session.Comparison(), TSide::Left), (TLines{u"A", u"b", u"c", u"D"}));
    ExpectFresh(*session.Comparison());
}

// Totals over several runs, by which the callers check that the paths they mean to test were
// really taken.
struct TRandomSteps {
    int Provisional = 0, Differed = 0;
    int Shared = 0;  // steps that left a side sharing the lines of another store
};

// Random steps on the two texts, each giving the rows of a fresh
// comparison, each undo the texts before the step; then undone to the start
// and redone to the end. Rows are picked within a block of differences half
// the time, so that long texts with few blocks see copies too.
void RandomSteps(std::mt19937& random, const std::function<std::u16string()>& line, const TLines& left,
                 const TLines& right, const TMatchOptions& options, bool local, TRandomSteps& seen)
{
    TEditSession session(Loaded(left, right, options));
    if (local)
        session.SetLocalFrom(0);
    // Mirrors the session's undo history: the last entry is the present pair of texts, the first
    // the loaded one, so there is one entry more than there are steps to undo.
    std::vector<std::pair<TLines, TLines>> states{{left, right}};
    for (int step = 0; step < 25; ++step) {
        SCOPED_TRACE(::testing::Message() << "step " << step);
        const TComparisonRows& rows = session.Comparison()->Rows();
        // The remainder of Count() + 1 can be Count() itself, a row past the end, so the steps are
        // also tried where there is no row.
        size_t row = rows.Count() ? random() % (rows.Count() + 1) : 0;
        if (const size_t blocks = rows.Blocks().Count(); blocks > 0 && random() % 2) {
            const TRowRange& block = rows.Blocks()[random() % blocks];
            row = block.First + random() % (block.Last - block.First);
        }
        const TSide side = random() % 2 ? TSide::Left : TSide::Right;
        bool changed = false;
        switch (random() % 7) {
        case 0: changed = session.CopyDifference(row, side).has_value(); break;
        // Runs on about a quarter of its turns, because it leaves the two texts without
        // differences and later copies would find nothing to do.
        case 1: changed = random() % 4 == 0 && session.CopyAllDifferences(side).has_value(); break;
        case 2: changed = session.ReplaceLine(side, row, line()).has_value(); break;
        case 3: changed = session.InsertLine(side, row, line()).has_value(); break;
        case 4: changed = session.DeleteLine(side, row).has_value(); break;
        case 5:
            // `changed` stays false here, so the undo takes an entry off `states` and none is
            // added.
            if (session.CanUndo()) {
                session.Undo();
                states.pop_back();
                EXPECT_EQ(Text(*session.Comparison(), TSide::Left), states.back().first);
                EXPECT_EQ(Text(*session.Comparison(), TSide::Right), states.back().second);
            }
            break;
        case 6: break;
        }
        // A step that returned nothing made no history entry either. Recording it would put
        // `states` out of step with Undo.
        if (changed)
            states.emplace_back(Text(*session.Comparison(), TSide::Left), Text(*session.Comparison(), TSide::Right));
        seen.Shared += session.Comparison()->Rows().Lines(side).Shares();
        seen.Provisional += session.Provisional();
        // Has to come before ExpectFresh: provisional rows are allowed to differ from a full
        // alignment, and the result counts how often they did.
        seen.Differed += session.SettleNow();
        ExpectFresh(*session.Comparison());
        // A failed ASSERT in ExpectFresh returns from there alone; without this the remaining
        // steps would repeat the failure.
        if (::testing::Test::HasFatalFailure())
            return;
    }
    const auto end = states.back();
    while (session.CanUndo())
        session.Undo();
    session.SettleNow();
    EXPECT_EQ(Text(*session.Comparison(), TSide::Left), left);
    EXPECT_EQ(Text(*session.Comparison(), TSide::Right), right);
    // Undone to the start, both sides are back at the loaded text, so neither may count as
    // modified although nothing was saved.
    EXPECT_FALSE(session.Modified(TSide::Left) || session.Modified(TSide::Right));
    // Redoes exactly the steps in `states`. If the random walk ended on an undo, the session can
    // redo further than that, and going on until nothing is left would overshoot `end`.
    for (size_t i = 1; i < states.size(); ++i)
        session.Redo();
    session.SettleNow();
    EXPECT_EQ(Text(*session.Comparison(), TSide::Left), end.first);
    EXPECT_EQ(Text(*session.Comparison(), TSide::Right), end.second);
    ExpectFresh(*session.Comparison());
}

// Few lines and near twins: "a", "a " and "A" differ in whitespace or case alone, and "" is blank,
// so the match options change which lines pair up.
const char16_t* const kPool[] = {u"a", u"b", u"c", u"a ", u"A", u"", u" b", u"d"};

TEST(EditSession, RandomStepsAlwaysEqualAFreshComparisonAndUndoToTheStart)
{
    // The fixed seed makes each run draw the same numbers, so a failure comes back with the same
    // run and step in its trace.
    std::mt19937 random(20261216);
    const auto line = [&] { return std::u16string(kPool[random() % std::size(kPool)]); };
    TRandomSteps seen;
    for (int run = 0; run < 60; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        TLines left, right;
        // From 0 to 11 lines, so an empty side against a filled one occurs as well.
        for (int i = random() % 12; i > 0; --i)
            left.push_back(line());
        for (int i = random() % 12; i > 0; --i)
            right.push_back(line());
        TMatchOptions options;
        options.IgnoreCase = random() % 3 == 0;
        options.IgnoreBlankLines = random() % 3 == 0;
        options.Whitespace = static_cast<TWhitespaceRule>(random() % 4);
        // Every other run aligns only around each step, then settles.
        RandomSteps(random, line, left, right, options, run % 2 == 0, seen);
        if (HasFatalFailure())
            return;
    }
    // The local alignment ran, and how often the whole one then differed.
    EXPECT_GT(seen.Provisional, 100);
    RecordProperty("ProvisionalSteps", seen.Provisional);
    RecordProperty("SettledDifferently", seen.Differed);
}

// Sides long enough that a step shares the lines it leaves with the store
// it came from: each step, its undo and redo still give exactly the texts
// and the rows of a fresh comparison.
TEST(EditSession, RandomStepsOnLongSidesEqualAFreshComparison)
{
    std::mt19937 random(20270102);
    const auto line = [&] { return std::u16string(kPool[random() % std::size(kPool)]); };
    TRandomSteps seen;
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        TLines left, right;
        for (int i = 0; i < 6000; ++i) {
            const std::u16string numbered = u"line " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                                            std::u16string(static_cast<size_t>(i / 10 % 50), u'.');
            // About one line in 200 comes from the pool, drawn separately for each side, and the
            // right side drops about one in 300. That leaves scattered small blocks between long
            // equal stretches.
            left.push_back(random() % 200 == 0 ? line() : numbered);
            if (random() % 300 != 0)
                right.push_back(random() % 200 == 0 ? line() : numbered);
        }
        TMatchOptions options;
        options.IgnoreBlankLines = run % 2 == 1;
        // Together with the blank-line option the four runs cover each pairing: runs 0 and 1 align
        // locally, 2 and 3 fully, and the odd ones ignore blank lines.
        RandomSteps(random, line, left, right, options, run < 2, seen);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(seen.Shared, 20);
}

// Saving after a step: the file read from bytes, its second line (or the
// place after its first line) changed, written back in its own format.
TEST(EditSession, SavedBytesKeepTheFilesFormatAndUntouchedLines)
{
    enum TEdit { Unchanged, ReplaceSecond, InsertAfterFirst, DeleteLast };
    struct TCase {
        const char* What;
        std::string Bytes;
        TEdit Edit;
        std::string Saved;
    };
    const std::string utf8Mark = "\xEF\xBB\xBF";
    // Strings with zero bytes carry their length, since std::string would otherwise stop at the
    // first zero. The UTF-16 LE literals are split before "a", which would be read as another
    // digit of the hex escape. In the mixed case two LF outnumber one CR LF, so the new line gets
    // LF.
    const TCase cases[] = {
        {"ANSI with bytes above 127", "caf\xE9\r\nna\xEFve\r\n", ReplaceSecond, "caf\xE9\r\nnew\r\n"},
        {"UTF-8 without a mark", "\xC3\xA9t\xC3\xA9\nzwei\n", InsertAfterFirst,
         "\xC3\xA9t\xC3\xA9\nnew\nzwei\n"},
        {"UTF-8 with a mark", utf8Mark + "a\nb\n", ReplaceSecond, utf8Mark + "a\nnew\n"},
        {"UTF-16 LE", std::string("\xFF\xFE" "a\0\r\0\n\0b\0\r\0\n\0", 14), ReplaceSecond,
         std::string("\xFF\xFE" "a\0\r\0\n\0n\0e\0w\0\r\0\n\0", 18)},
        {"UTF-16 BE", std::string("\xFE\xFF\0a\0\n\0b", 8), InsertAfterFirst,
         std::string("\xFE\xFF\0a\0\n\0n\0e\0w\0\n\0b", 16)},
        {"CR ends", "a\rb\r", InsertAfterFirst, "a\rnew\rb\r"},
        {"mixed ends keep their own; new lines take the most common", "a\r\nb\nc\n", InsertAfterFirst,
         "a\r\nnew\nb\nc\n"},
        {"no final line end stays without one", "a\nb", InsertAfterFirst, "a\nnew\nb"},
        // A file without any line end gives new lines the system's CR LF.
        {"no final line end: a line added after the last", "a", InsertAfterFirst, "a\r\nnew"},
        {"deleting the last line of a file without a final end", "a\nb", DeleteLast, "a"},
        {"an empty file", "", InsertAfterFirst, "new"},
        {"invalid bytes after a mark come back unchanged", utf8Mark + "Ren\xE9\nx\n", ReplaceSecond,
         utf8Mark + "Ren\xE9\nnew\n"},
        {"a lone CR amid CR LF lines is kept", "a\r\nb\rc\r\n", Unchanged, "a\r\nb\rc\r\n"},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.What);
        test::TTempDir dir;
        const std::u16string path = dir.File(u"file.txt");
        test::WriteBytes(path, t.Bytes);
        // The file is compared with itself, so each row pairs a line with its equal and row
        // numbers match line indexes: row 1 is the second line.
        TEditSession session(std::make_shared<const TComparison>(CompareFiles(path, path, {})));
        switch (t.Edit) {
        case Unchanged: break;
        case ReplaceSecond: ASSERT_TRUE(session.ReplaceLine(TSide::Left, 1, u"new")); break;
        case InsertAfterFirst: ASSERT_TRUE(session.InsertLine(TSide::Left, 0, u"new")); break;
        case DeleteLast:
            ASSERT_TRUE(session.DeleteLine(TSide::Left, session.Comparison()->Rows().Count() - 1));
            break;
        }
        const TComparison& c = *session.Comparison();
        // Overwrites the file just read, using the format found when it was read, which carries
        // the encoding and mark into the saved bytes.
        SaveTextLines(path, TLineSource(c.Rows().Lines(TSide::Left)), c.File(TSide::Left).Format);
        EXPECT_EQ(test::ReadBytes(path), t.Saved);
    }
}


// A long file, whose edited side shares the lines it read: after steps in
// its middle it is written as its own bytes with those lines changed (each
// line's own end, new and copied lines with the most common one, no final
// end as before), and undone it is written as it was read.
TEST(EditSession, SavingALongSideAfterStepsWritesItsBytes)
{
    struct TLine {
        std::string Text, End;
    };
    // The test's own model of the left file. Each step below is repeated on it by hand, and its
    // bytes are what saving must give.
    std::vector<TLine> lines;
    for (int i = 0; i < 6000; ++i)
        lines.push_back({"line " + std::to_string(i), i % 7 == 3 ? "\n" : "\r\n"});
    lines.back().End = "";
    const auto bytesOf = [](const std::vector<TLine>& ls) {
        std::string out = "\xEF\xBB\xBF";
        for (const TLine& l : ls)
            out += l.Text + l.End;
        return out;
    };
    std::vector<TLine> other = lines;
    other[2999].Text = "changed 2999";  // a line that ends in LF, copied as one that ends in CR LF
    test::TTempDir dir;
    const std::u16string path = dir.File(u"left.txt"), otherPath = dir.File(u"right.txt");
    const std::string read = bytesOf(lines);
    test::WriteBytes(path, read);
    test::WriteBytes(otherPath, bytesOf(other));
    TEditSession session(std::make_shared<const TComparison>(CompareFiles(path, otherPath, {})));
    // Takes a line index from 0, while RowOfLine counts from 1. It is asked again before each
    // step, because earlier steps move the rows.
    const auto rowOf = [&](TSide side, size_t line) {
        return session.Comparison()->Rows().RowOfLine(side, static_cast<std::uint32_t>(line + 1));
    };
    ASSERT_TRUE(session.ReplaceLine(TSide::Left, rowOf(TSide::Left, 101), u"edited"));  // keeps its LF
    lines[101].Text = "edited";
    ASSERT_TRUE(session.InsertLine(TSide::Left, rowOf(TSide::Left, 2500), u"inserted"));
    lines.insert(lines.begin() + 2501, TLine{"inserted", "\r\n"});
    ASSERT_TRUE(session.DeleteLine(TSide::Left, rowOf(TSide::Left, 4000)));
    lines.erase(lines.begin() + 4000);
    ASSERT_TRUE(session.CopyDifference(rowOf(TSide::Right, 2999), TSide::Left));
    lines[3000] = {"changed 2999", "\r\n"};
    const auto save = [&] {
        const TComparison& c = *session.Comparison();
        SaveTextLines(path, TLineSource(c.Rows().Lines(TSide::Left)), c.File(TSide::Left).Format);
        return test::ReadBytes(path);
    };
    // Makes sure the save below really goes through shared lines; otherwise the test would say
    // nothing about them.
    EXPECT_TRUE(session.Comparison()->Rows().Lines(TSide::Left).Shares());
    EXPECT_EQ(save(), bytesOf(lines));
    while (session.CanUndo())
        session.Undo();
    // Undoing has to bring back the line ends too, such as the LF that the copied line replaced,
    // or the bytes would differ.
    EXPECT_EQ(save(), read);
}

} // namespace
} // namespace zw
