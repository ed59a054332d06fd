/*
 * Runs the work on a thread, records however it finishes in FError and FEnd under FMutex, then
 * wakes the waiters and calls FEnded.
 */
#include "jobs/Job.h"

#include "base/Exception.h"

#include <chrono>

namespace zw {

TJobThread::TJobThread(std::function<void(const TCancelToken&)> work, TEnded ended)
    : FEnded(std::move(ended)), FThread([this, work = std::move(work)] { Run(work); })
{
}

TJobThread::~TJobThread()
{
    // Cancel comes before join, or the wait would last until the work finished by itself.
    FCancel.Cancel();
    if (FThread.joinable())
        FThread.join();
}

void TJobThread::Run(const std::function<void(const TCancelToken&)>& work)
{
    std::u16string error;
    try {
        work(FCancel);
    } catch (const ECancelled&) {
    } catch (const std::exception& e) {
        error = ExceptionText(e);
    }
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FError = std::move(error);
        FEnd = true;
    }
    FEndSignal.notify_all();
    // Called with the mutex released, so FEnded may ask Ended or Error; it must not destroy the
    // job, whose destructor would join its own thread.
    if (FEnded)
        FEnded();
}

bool TJobThread::WaitFor(int milliseconds) const
{
    std::unique_lock<std::mutex> lock(FMutex);
    return FEndSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return FEnd; });
}

bool TJobThread::Ended() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FEnd;
}

std::u16string TJobThread::Error() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FCancel.Cancelled() ? std::u16string() : FError;
}

} // namespace zw
