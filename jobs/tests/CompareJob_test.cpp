// A comparison made on a thread of its own.
#include "jobs/CompareJob.h"

#include "text/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace zw {
namespace {

using test::TTempDir;
using test::WriteBytes;

TEST(CompareJob, EndsWithTheComparisonOrWithWhyNot)
{
    TTempDir dir;
    WriteBytes(dir.File(u"a.txt"), "a\nb\n");
    WriteBytes(dir.File(u"b.txt"), "a\nc\n");
    int told = 0;
    {
        TCompareJob job(dir.File(u"a.txt"), dir.File(u"b.txt"), {}, [&told] { ++told; });
        ASSERT_TRUE(job.WaitFor(60000));
        EXPECT_TRUE(job.Ended());
        ASSERT_TRUE(job.Result());
        EXPECT_EQ(job.Result()->Counts().LChange, 1);
        EXPECT_TRUE(job.ErrorText().empty());
    }
    EXPECT_EQ(told, 1);

    TCompareJob failing(dir.File(u"a.txt"), dir.File(u"missing.txt"), {});
    ASSERT_TRUE(failing.WaitFor(60000));
    EXPECT_FALSE(failing.Result());
    EXPECT_NE(failing.ErrorText().find(u"missing.txt"), std::u16string::npos);
}

// Lines matched again under other options: aligning from the start, with
// the rows of the same files read afresh under them.
TEST(CompareJob, MatchesAnEarlierComparisonsLinesAgain)
{
    TTempDir dir;
    WriteBytes(dir.File(u"a.txt"), "a\nB\n");
    WriteBytes(dir.File(u"b.txt"), "a\nb\n");
    TCompareJob first(dir.File(u"a.txt"), dir.File(u"b.txt"), {});
    ASSERT_TRUE(first.WaitFor(60000));
    ASSERT_TRUE(first.Result());
    TMatchOptions fold;
    fold.IgnoreCase = true;
    TCompareJob again(first.Result(), fold, {});
    ASSERT_TRUE(again.WaitFor(60000));
    EXPECT_EQ(again.Progress().Stage.load(), TCompareProgress::Aligning);
    ASSERT_TRUE(again.Result());
    const TComparison afresh = CompareFiles(dir.File(u"a.txt"), dir.File(u"b.txt"), fold);
    EXPECT_EQ(again.Result()->Rows().Steps(), afresh.Rows().Steps());
    EXPECT_EQ(again.Result()->Counts().LChange, 0);
}

// Cancelled, a job ends without a result and without an error; destroyed
// while running, it cancels and waits for its thread.
TEST(CompareJob, CancelledJobsEndQuietly)
{
    TTempDir dir;
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "line " + std::to_string(i * 7919 % 100003) + "\n";
    WriteBytes(dir.File(u"big1.txt"), big);
    WriteBytes(dir.File(u"big2.txt"), big.substr(big.size() / 3) + big.substr(0, big.size() / 3));
    TCompareJob job(dir.File(u"big1.txt"), dir.File(u"big2.txt"), {});
    job.Cancel();
    ASSERT_TRUE(job.WaitFor(60000));
    EXPECT_FALSE(job.Result());
    EXPECT_TRUE(job.ErrorText().empty());
    { TCompareJob dropped(dir.File(u"big1.txt"), dir.File(u"big2.txt"), {}); }
}

} // namespace
} // namespace zw
