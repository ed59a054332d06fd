/*
 * Builds small left and right trees on disk and checks which pairs CompareTrees hands to its sink,
 * in which order and with which status. The walk finds the entries, a judgement sets each status,
 * the optional work callback runs on the judged pair, and the sink receives it last. The order and
 * the statuses must not depend on the number of threads. Other tests cover filters, cancelling,
 * errors thrown by the callbacks, a missing top folder, links and letter case, and JudgePair,
 * which judges a single pair without a walk.
 */
#include "folders/TreeCompare.h"

#include "base/Cancel.h"
#include "text/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <map>

namespace zw {
namespace {

namespace fs = std::filesystem;
using test::TTempDir;
using test::WriteBytes;

// Each pair as "relative: status" in the order the sink was given them.
std::vector<std::string> Pairs(const std::u16string& left, const std::u16string& right, const TTreeOptions& options)
{
    std::vector<std::string> out;
    CompareTrees(left, right, options, [&](TTreePair& p) {
        // Indexed by the number of the status, so the order here must follow that of TPairStatus.
        static const char* const names[] = {"identical", "identical under the switches", "different", "only left",
                                            "only right", "both folders", "kinds differ", "unreadable"};
        // The left name is filled in even for a pair found only on the right, so it can label
        // every pair here. Copying it char by char into a narrow string works because the names
        // are ASCII.
        const std::u16string& rel = p.Relative[0];
        out.push_back(std::string(rel.begin(), rel.end()) + ": " + names[static_cast<int>(p.Status)]);
    });
    return out;
}

void Write(const TTempDir& dir, const char16_t* name, std::string_view bytes)
{
    const fs::path path = dir.Dir() / fs::path(std::u16string(name));
    // Lets a test name a nested file without making its folders first.
    fs::create_directories(path.parent_path());
    WriteBytes(path.u16string(), bytes);
}

class TreeCompare : public ::testing::Test {
protected:
    void SetUp() override
    {
        Write(FDir, u"l/same.txt", "one\n");
        Write(FDir, u"r/same.txt", "one\n");
        // Both sides are 4 bytes long, so only the contents or the times can tell them apart;
        // longer.txt, 2 bytes against 4, differs by size already.
        Write(FDir, u"l/sub/changed.txt", "a\nb\n");
        Write(FDir, u"r/sub/changed.txt", "a\nc\n");
        Write(FDir, u"l/sub/longer.txt", "a\n");
        Write(FDir, u"r/sub/longer.txt", "a\nb\n");
        // Two spaces against one: different byte by byte, the same once changes in the amount of
        // whitespace are ignored.
        Write(FDir, u"l/space.txt", "x  y\n");
        Write(FDir, u"r/space.txt", "x y\n");
        Write(FDir, u"l/gone.txt", "g\n");
        Write(FDir, u"r/new/inner.txt", "n\n");
        // A folder on one side and a file of the same name on the other.
        Write(FDir, u"l/clash/x", "folder on the left\n");
        Write(FDir, u"r/clash", "file on the right\n");
        fs::create_directories(FDir.Dir() / "l/empty");
        fs::create_directories(FDir.Dir() / "r/empty");
    }
    std::u16string L() const { return FDir.File(u"l"); }
    std::u16string R() const { return FDir.File(u"r"); }
    TTempDir FDir;
};

TEST_F(TreeCompare, StatusOfEveryPairInDiffsOrderOnAnyNumberOfThreads)
{
    // A folder comes right before what it holds. Folders without a partner folder are not entered:
    // neither new/inner.txt nor clash/x is a pair of its own.
    const std::vector<std::string> expected = {
        "clash: kinds differ",       "empty: both folders",       "gone.txt: only left",
        "new: only right",           "same.txt: identical",       "space.txt: different",
        "sub: both folders",         "sub/changed.txt: different", "sub/longer.txt: different",
    };
    for (const unsigned threads : {1u, 2u, 7u}) {
        TTreeOptions options;
        options.Threads = threads;
        EXPECT_EQ(Pairs(L(), R(), options), expected) << threads << " threads";
    }
}

TEST_F(TreeCompare, MatchSwitchesAbsentAsEmptyAndTopLevelOnly)
{
    TTreeOptions options;
    options.MatchGiven = true;
    options.Match.Whitespace = TWhitespaceRule::IgnoreChange;
    // A file on one side only is now judged against an empty one, so gone.txt turns from only left
    // into different. The folder "new" keeps its status but is entered, which adds new/inner.txt.
    options.AbsentAsEmpty = true;
    const std::vector<std::string> got = Pairs(L(), R(), options);
    const std::vector<std::string> expected = {
        "clash: kinds differ",       "empty: both folders",        "gone.txt: different",
        "new: only right",           "new/inner.txt: different",   "same.txt: identical",
        "space.txt: identical under the switches", "sub: both folders",
        "sub/changed.txt: different", "sub/longer.txt: different",
    };
    EXPECT_EQ(got, expected);
    // Starts from the defaults again, so the absent-as-empty switch no longer adds new/inner.txt.
    // Of the nine default pairs, the two inside sub/ drop out, which leaves seven.
    options = {};
    options.Recursive = false;
    EXPECT_EQ(Pairs(L(), R(), options).size(), 7u);  // nothing below sub/ or new/
}

TEST_F(TreeCompare, SizeAndTimeTrustsTheTimes)
{
    // Same size, other bytes, same time: quick judgement calls them identical.
    // Whole seconds, which every system keeps as they are set.
    const auto time = std::chrono::floor<std::chrono::seconds>(fs::last_write_time(FDir.Dir() / "l/same.txt"));
    fs::last_write_time(FDir.Dir() / "l/sub/changed.txt", time);
    fs::last_write_time(FDir.Dir() / "r/sub/changed.txt", time);
    fs::last_write_time(FDir.Dir() / "l/same.txt", time);
    // The reverse case: the same bytes, but times 5 seconds apart, must come out as different.
    fs::last_write_time(FDir.Dir() / "r/same.txt", time + std::chrono::seconds(5));
    TTreeOptions options;
    options.Judge = TJudgement::SizeAndTime;
    std::map<std::string, TPairStatus> status;
    CompareTrees(L(), R(), options, [&](TTreePair& p) {
        status[std::string(p.Relative[0].begin(), p.Relative[0].end())] = p.Status;
        // This judgement rests on the sizes, so both must be known for a pair it calls identical
        // or different.
        if (p.Status == TPairStatus::Identical || p.Status == TPairStatus::Different) {
            EXPECT_TRUE(p.SizeKnown[0] && p.SizeKnown[1]);
        }
    });
    EXPECT_EQ(status["sub/changed.txt"], TPairStatus::Identical);
    EXPECT_EQ(status["same.txt"], TPairStatus::Different);
    // Its times were never set here; 2 bytes against 4 settle it.
    EXPECT_EQ(status["sub/longer.txt"], TPairStatus::Different);
}

TEST_F(TreeCompare, FiltersHideEntriesOfTheirSideOnly)
{
    // Despite its name, "both" is given to the right side alone. The options hold only pointers,
    // so the filters must live until CompareTrees returns.
    TNameFilter both, left;
    both.Exclude(u"sub/");
    left.Exclude(u"sub/");
    left.Exclude(u"same.txt");
    TTreeOptions options;
    options.Filter[0] = &left;
    options.Filter[1] = &both;
    const std::vector<std::string> got = Pairs(L(), R(), options);
    // same.txt exists on both sides but is hidden on the left, so it shows as only right. sub/ is
    // hidden on both sides and leaves no pair at all.
    EXPECT_EQ(got, (std::vector<std::string>{"clash: kinds differ", "empty: both folders", "gone.txt: only left",
                                             "new: only right", "same.txt: only right", "space.txt: different"}));
}

TEST_F(TreeCompare, JudgesOnePairAgainOnItsOwn)
{
    TTreePair pair;
    // No walk fills this pair, so the names and kinds that JudgePair goes by are set by hand.
    pair.Relative[0] = pair.Relative[1] = u"sub/changed.txt";
    pair.Kind[0] = pair.Kind[1] = TEntryKind::File;
    TTreeOptions options;
    JudgePair(L(), R(), options, pair);
    EXPECT_EQ(pair.Status, TPairStatus::Different);
    Write(FDir, u"r/sub/changed.txt", "a\nb\n");
    // The same pair goes in again, still marked different, so the old status must be overwritten
    // by what is on disk now.
    JudgePair(L(), R(), options, pair);
    EXPECT_EQ(pair.Status, TPairStatus::Identical);
}

TEST_F(TreeCompare, WorkRunsOnEachJudgedPairAndItsFailureMarksThePair)
{
    TTreeOptions options;
    options.Threads = 3;
    // Filled in the sink only; the work callback, which may run on several threads, touches
    // nothing but its own pair and so needs no lock.
    std::vector<std::string> made;
    CompareTrees(L(), R(), options, [&](TTreePair& p) {
        if (!p.Made.empty())
            made.push_back(p.Made);
        // The exception thrown by the work does not end the run: its pair still arrives, with the
        // status replaced and the reason filled in.
        if (p.Relative[0] == u"space.txt") {
            EXPECT_EQ(p.Status, TPairStatus::Unreadable);
            EXPECT_FALSE(p.Reason.empty());
        }
    }, [](TTreePair& p) {
        if (p.Relative[0] == u"space.txt")
            throw std::runtime_error("no diff");
        if (p.Status == TPairStatus::Different)
            p.Made = std::string(p.Relative[0].begin(), p.Relative[0].end());
    });
    EXPECT_EQ(made, (std::vector<std::string>{"sub/changed.txt", "sub/longer.txt"}));
}

TEST_F(TreeCompare, CancelEndsTheRunAndSinkErrorsReachTheCaller)
{
    for (const unsigned threads : {1u, 4u}) {
        TCancelToken cancel;
        TTreeOptions options;
        options.Threads = threads;
        int seen = 0;
        // The token is cancelled from inside the sink at the second pair. The count must stay at
        // 2, so no further pair is delivered before ECancelled reaches the caller.
        EXPECT_THROW(CompareTrees(L(), R(), options, [&](TTreePair&) {
            if (++seen == 2)
                cancel.Cancel();
        }, {}, &cancel), ECancelled);
        EXPECT_EQ(seen, 2);
        // An exception from the sink ends the whole run and keeps its type, unlike one from the
        // work callback, which marks a single pair.
        EXPECT_THROW(CompareTrees(L(), R(), options, [&](TTreePair&) { throw std::runtime_error("full"); }),
                     std::runtime_error);
    }
}

// The calling thread busy in a slow sink: the workers read the files, and
// judge them as one thread alone does (under Wine's heap checks, a worker
// that frees what it never had fails the run that ends it).
TEST(TreeCompareWorkers, JudgeAsOneThreadDoesWhileTheSinkIsSlow)
{
    TTempDir dir;
    for (int i = 0; i < 48; ++i) {
        // Two letters keep the 48 names apart: 0 gives faa.txt, 26 gives fab.txt and 47 gives
        // fvb.txt. The files are thus not made in the order of their names.
        const std::u16string name = u"f" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                    std::u16string(1, static_cast<char16_t>(u'a' + i / 26)) + u".txt";
        Write(dir, (u"l/" + name).c_str(), "same size\n");
        // Every third file differs, 16 of 48, but in letter case only. The sizes stay equal, so
        // the contents have to be read to tell.
        Write(dir, (u"r/" + name).c_str(), i % 3 ? "same size\n" : "same SIZE\n");
    }
    // The run on one thread serves as the reference for both order and statuses.
    TTreeOptions one;
    one.Threads = 1;
    const std::vector<std::string> expected = Pairs(dir.File(u"l"), dir.File(u"r"), one);
    ASSERT_EQ(expected.size(), 48u);
    TTreeOptions four;
    four.Threads = 4;
    std::vector<std::string> got;
    CompareTrees(dir.File(u"l"), dir.File(u"r"), four, [&](TTreePair& p) {
        // Holds up the calling thread for about 100 ms over the 48 pairs, which leaves the judging
        // to the workers.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        got.push_back(std::string(p.Relative[0].begin(), p.Relative[0].end()) +
                      (p.Status == TPairStatus::Identical ? ": identical" : ": different"));
    });
    EXPECT_EQ(got, expected);
}

TEST(TreeCompareLarge, CancelEndsEveryThreadWhileTheWalkWaitsForRoom)
{
    // More pairs than the run holds at once: the walk waits for room when
    // the sink cancels, and must be told to end.
    TTempDir dir;
    for (const char* side : {"l", "r"}) {
        fs::create_directories(dir.Dir() / side);
        // The temporary stream creates an empty file and closes it at once.
        for (int i = 0; i < 6000; ++i)
            std::ofstream(dir.Dir() / side / ("f" + std::to_string(i)));
    }
    TCancelToken cancel;
    TTreeOptions options;
    options.Threads = 2;
    int seen = 0;
    EXPECT_THROW(CompareTrees(dir.File(u"l"), dir.File(u"r"), options, [&](TTreePair&) {
        // Cancels at the first pair only; a count above 1 at the end would mean pairs were still
        // delivered afterwards.
        if (seen++ == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the walk runs ahead meanwhile
            cancel.Cancel();
        }
    }, {}, &cancel), ECancelled);
    EXPECT_EQ(seen, 1);
}

TEST_F(TreeCompare, AMissingTopIsOneUnreadablePair)
{
    TTreeOptions options;
    TTreeProgress progress;
    std::vector<TTreePair> pairs;
    // The sink gets a reference, so the pair is copied to be looked at after the run. The empty
    // braces stand for no work callback, and the null pointer for no cancel token.
    CompareTrees(FDir.File(u"none"), R(), options, [&](TTreePair& p) { pairs.push_back(p); }, {}, nullptr, &progress);
    // Stops the test here if the count is wrong, as the lines below index the first pair.
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].Status, TPairStatus::Unreadable);
    EXPECT_NE(pairs[0].Reason.find(u"none: "), std::u16string::npos);
    // The unreadable top counts as a found pair too.
    EXPECT_EQ(progress.Found.load(), 1u);
}

#ifndef _WIN32
TEST_F(TreeCompare, LinksAreComparedByTheirTargetsNeverFollowed)
{
    fs::create_directory_symlink("..", FDir.Dir() / "l/loop");  // would walk forever if followed
    fs::create_directory_symlink("..", FDir.Dir() / "r/loop");
    // Neither target is read: two links differ as soon as the paths they hold differ.
    fs::create_symlink("/etc", FDir.Dir() / "l/out");
    fs::create_symlink("/usr", FDir.Dir() / "r/out");
    // Followed, this link would give the same bytes as the file r/alias; a link against a file
    // must count as different kinds instead.
    fs::create_symlink("same.txt", FDir.Dir() / "l/alias");
    Write(FDir, u"r/alias", "one\n");
    std::map<std::string, TPairStatus> status;
    TTreeOptions options;
    CompareTrees(L(), R(), options, [&](TTreePair& p) {
        status[std::string(p.Relative[0].begin(), p.Relative[0].end())] = p.Status;
    });
    EXPECT_EQ(status["loop"], TPairStatus::Identical);
    EXPECT_EQ(status["out"], TPairStatus::Different);
    EXPECT_EQ(status["alias"], TPairStatus::KindsDiffer);
    // Nine pairs from the fixture and the three added here. Entering "loop" would add more.
    EXPECT_EQ(status.size(), 12u);
}
#else
// On Windows two names that differ only in letter case make one pair, and each side keeps its own
// spelling, which is needed to show or open the right entry.
TEST_F(TreeCompare, NamesPairInAnyLetterCaseOnWindows)
{
    Write(FDir, u"l/Mixed.TXT", "m\n");
    Write(FDir, u"r/mixed.txt", "m\n");
    std::vector<TTreePair> pairs;
    TTreeOptions options;
    CompareTrees(L(), R(), options, [&](TTreePair& p) {
        // Picks the pair by its left spelling; had the names not been paired, it would arrive as
        // only left and fail the status check.
        if (p.Relative[0] == u"Mixed.TXT")
            pairs.push_back(p);
    });
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].Relative[1], u"mixed.txt");
    EXPECT_EQ(pairs[0].Status, TPairStatus::Identical);
}
#endif

} // namespace
} // namespace zw
