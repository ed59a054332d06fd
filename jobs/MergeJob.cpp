/*
 * Makes a merge on a thread that starts in the constructor. Run gives the work its own copy of the
 * markers, then publishes merge, markers and error together under FMutex. Only after that does it
 * wake the waiters and call FEnded.
 */
#include "jobs/MergeJob.h"

#include "base/Exception.h"

#include <chrono>
#include <condition_variable>
#include <new>

namespace zw {

TMergeJob::TMergeJob(TWork work, TMergeMarkers markers, TEnded ended)
    : FEnded(std::move(ended)), FMarkers(std::move(markers)), FThread(&TMergeJob::Run, this, std::move(work))
{
}

TMergeJob::~TMergeJob()
{
    FCancel.Cancel();
    if (FThread.joinable())
        FThread.join();
}

void TMergeJob::Run(TWork work)
{
    std::shared_ptr<const TMerge> result;
    std::u16string error;
    TMergeMarkers markers;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        // The work fills this copy without holding the lock, so Markers() can be called meanwhile
        // and returns those passed in.
        markers = FMarkers;
    }
    try {
        result = work(FCancel, markers);
    } catch (const ECancelled&) {
    } catch (const std::bad_alloc&) {
        error = EOutOfMemory().Message();
    } catch (const std::exception& e) {
        error = ExceptionText(e);
    }
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FResult = std::move(result);
        // Stored even when the work threw, with whatever it had filled in by then.
        FMarkers = std::move(markers);
        FError = std::move(error);
        FEnd = true;
    }
    FEndSignal.notify_all();
    if (FEnded)
        FEnded();
}

bool TMergeJob::WaitFor(int milliseconds)
{
    std::unique_lock<std::mutex> lock(FMutex);
    return FEndSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return FEnd; });
}

std::shared_ptr<const TMerge> TMergeJob::Result() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    // A cancel after the end hides a finished merge too; before the end FResult is still null.
    return FCancel.Cancelled() ? nullptr : FResult;
}

TMergeMarkers TMergeJob::Markers() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FMarkers;
}

std::u16string TMergeJob::Error() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FCancel.Cancelled() ? std::u16string() : FError;
}

} // namespace zw
