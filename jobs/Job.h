#pragma once
// Work done on a thread of its own, so that the window keeps painting and
// answering while files of any size are read, aligned, merged or walked.
// A job can be cancelled at any time; destroying it cancels it and waits for
// its thread, whose work looks at the token often enough to end within a
// fraction of a second. The end is told on the job's thread, however the
// work ended: the window posts itself a message from there naming the job's
// document, and takes the result on its own thread.

#include "base/Cancel.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace zw {

// The thread, its token and its end; what the work makes is TJob's.
class TJobThread {
public:
    using TEnded = std::function<void()>;

    // ECancelled ends the work quietly; any other exception is its Error.
    TJobThread(std::function<void(const TCancelToken& cancel)> work, TEnded ended);
    ~TJobThread();
    TJobThread(const TJobThread&) = delete;
    TJobThread& operator=(const TJobThread&) = delete;

    void Cancel() { FCancel.Cancel(); }
    bool Cancelled() const { return FCancel.Cancelled(); }
    // Waits at most milliseconds for the end; true when the job has ended.
    bool WaitFor(int milliseconds) const;
    bool Ended() const;
    // After the end: why the work failed; empty once cancelled, however far
    // it had come.
    std::u16string Error() const;

private:
    void Run(const std::function<void(const TCancelToken&)>& work);

    TCancelToken FCancel;
    TEnded FEnded;
    mutable std::mutex FMutex;
    mutable std::condition_variable FEndSignal;
    bool FEnd = false;
    std::u16string FError;
    std::thread FThread;  // last: started once everything it uses exists
};

template <class TResult>
class TJob {
public:
    using TWork = std::function<TResult(const TCancelToken& cancel)>;
    using TEnded = TJobThread::TEnded;

    TJob(TWork work, TEnded ended = {})
        : FThread([this, work = std::move(work)](const TCancelToken& cancel) { FResult = work(cancel); },
                  std::move(ended))
    {
    }
    TJob(const TJob&) = delete;
    TJob& operator=(const TJob&) = delete;

    void Cancel() { FThread.Cancel(); }
    bool Cancelled() const { return FThread.Cancelled(); }
    bool WaitFor(int milliseconds) const { return FThread.WaitFor(milliseconds); }
    bool Ended() const { return FThread.Ended(); }
    // After the end: what the work made; nothing while it runs, when it
    // failed or once the job was cancelled (even if it ended just before).
    TResult Result() const { return Ended() && !Cancelled() ? FResult : TResult{}; }
    std::u16string Error() const { return FThread.Error(); }

private:
    TResult FResult{};    // written on the thread before the end, read only after it
    TJobThread FThread;  // last: gone first, so the work never outlives the result
};

} // namespace zw
