// Work on a thread of its own, owned by the job that started it.
#include "jobs/Job.h"

#include "base/Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace zw {
namespace {

// The end is told once the result can be taken: the window's message is
// handled from it.
TEST(Job, TheEndIsToldWithTheResultReady)
{
    std::promise<void> made;
    std::shared_future<void> madeSeen = made.get_future().share();
    std::promise<int> toldResult;
    std::unique_ptr<TJob<int>> job;
    job = std::make_unique<TJob<int>>(
        [madeSeen](const TCancelToken&) {
            madeSeen.wait();
            return 7;
        },
        [&] { toldResult.set_value(job->Ended() ? job->Result() : -1); });
    made.set_value();
    EXPECT_EQ(toldResult.get_future().get(), 7);
    EXPECT_EQ(job->Result(), 7);
    EXPECT_TRUE(job->Error().empty());
}

TEST(Job, AFailureIsItsErrorAndACancelledJobGivesNothing)
{
    enum TCancel { Never, WhileRunning, AfterTheEnd };
    struct TCase {
        const char* Name;
        std::function<int(const TCancelToken&)> Work;
        TCancel Cancel;
        std::u16string Error;
    };
    const TCase cases[] = {
        {"fails", [](const TCancelToken&) -> int { throw Exception(u"Not found: a.txt"); }, Never,
         u"Not found: a.txt"},
        {"no memory", [](const TCancelToken&) -> int { throw std::bad_alloc(); }, Never,
         EOutOfMemory().Message()},
        {"other exception", [](const TCancelToken&) -> int { throw std::runtime_error("odd"); }, Never, u"odd"},
        {"cancelled while running",
         [](const TCancelToken& cancel) {
             while (true)
                 cancel.Check();
             return 1;
         },
         WhileRunning, u""},
        // Cancelled after it ended: what it made is dropped all the same.
        {"cancelled after the end", [](const TCancelToken&) { return 1; }, AfterTheEnd, u""},
        {"failed, then cancelled", [](const TCancelToken&) -> int { throw Exception(u"late"); }, AfterTheEnd, u""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TJob<int> job(c.Work);
        if (c.Cancel == AfterTheEnd)
            ASSERT_TRUE(job.WaitFor(60000));
        if (c.Cancel != Never)
            job.Cancel();
        ASSERT_TRUE(job.WaitFor(60000));
        EXPECT_EQ(job.Result(), 0);
        EXPECT_EQ(job.Error(), c.Error);
    }
}

// Destroyed while it runs, a job cancels its work and waits for it: nothing
// the work uses is gone while it runs.
TEST(Job, DestroyingARunningJobCancelsAndWaits)
{
    std::atomic<bool> started{false}, stopped{false};
    {
        TJob<int> job([&](const TCancelToken& cancel) {
            started = true;
            try {
                while (true)
                    cancel.Check();
            } catch (const ECancelled&) {
                stopped = true;
                throw;
            }
            return 1;
        });
        while (!started) {
        }
        EXPECT_FALSE(job.WaitFor(50));
    }
    EXPECT_TRUE(stopped);
}

} // namespace
} // namespace zw
