#pragma once
// A comparison made on a thread of its own, so that the window keeps
// painting and answering while files of any size are read and aligned. The
// job can be cancelled at any time; destroying it cancels it and waits for
// the thread, which looks at the token often enough to end within a fraction
// of a second.

#include "compare/Comparison.h"
#include "base/Cancel.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace zw {

class TCompareJob {
public:
    // Told on the job's thread when the job has ended, however it ended; the
    // window posts itself a message from there.
    using TEnded = std::function<void()>;

    // A side already read whose file has not changed since is not read
    // again (see CompareFiles).
    TCompareJob(std::u16string left, std::u16string right, const TMatchOptions& options, TEnded ended = {},
                const TReadEncodings& encodings = {}, TReadSide readLeft = {}, TReadSide readRight = {});
    // Other work that makes a comparison (aligning lines already read);
    // it looks at the token and throws ECancelled once it is set.
    using TWork = std::function<std::shared_ptr<const TComparison>(const TCancelToken& cancel)>;
    TCompareJob(TWork work, TEnded ended);
    ~TCompareJob();
    TCompareJob(const TCompareJob&) = delete;
    TCompareJob& operator=(const TCompareJob&) = delete;

    void Cancel() { FCancel.Cancel(); }
    bool Cancelled() const { return FCancel.Cancelled(); }
    // Waits at most milliseconds for the end; true when the job has ended.
    bool WaitFor(int milliseconds);
    bool Ended() const;
    const TCompareProgress& Progress() const { return FProgress; }

    // After the end: the comparison, or null with ErrorText() saying why
    // (empty once the job was cancelled, however far it had come).
    std::shared_ptr<const TComparison> Result() const;
    std::u16string ErrorText() const;

private:
    void Run(TWork work);

    TCancelToken FCancel;
    TCompareProgress FProgress;
    TEnded FEnded;
    mutable std::mutex FMutex;
    std::condition_variable FEndSignal;
    bool FEnd = false;
    std::shared_ptr<const TComparison> FResult;
    std::u16string FError;
    std::thread FThread;  // last: started once everything it uses exists
};

} // namespace zw
