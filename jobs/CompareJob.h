#pragma once
// A comparison made on a thread of its own (see TJob), with its progress
// for the window to show while it runs.

#include "compare/Comparison.h"
#include "jobs/Job.h"

#include <memory>
#include <string>

namespace zw {

class TCompareJob {
public:
    using TEnded = TJobThread::TEnded;

    // A side already read whose file has not changed since is not read
    // again (see CompareFiles).
    TCompareJob(std::u16string left, std::u16string right, const TMatchOptions& options, TEnded ended = {},
                const TReadEncodings& encodings = {}, TReadSide readLeft = {}, TReadSide readRight = {});
    // The lines of an earlier comparison matched again under options (see
    // CompareAgain); its progress says it is aligning from the start.
    TCompareJob(std::shared_ptr<const TComparison> earlier, const TMatchOptions& options, TEnded ended);
    // Other work that makes a comparison (aligning lines already read);
    // it looks at the token and throws ECancelled once it is set.
    using TWork = TJob<std::shared_ptr<const TComparison>>::TWork;
    TCompareJob(TWork work, TEnded ended);

    void Cancel() { FJob.Cancel(); }
    bool Cancelled() const { return FJob.Cancelled(); }
    bool WaitFor(int milliseconds) const { return FJob.WaitFor(milliseconds); }
    bool Ended() const { return FJob.Ended(); }
    const TCompareProgress& Progress() const { return FProgress; }

    // After the end: the comparison, or null with ErrorText() saying why.
    std::shared_ptr<const TComparison> Result() const { return FJob.Result(); }
    std::u16string ErrorText() const { return FJob.Error(); }

private:
    TCompareProgress FProgress;
    TJob<std::shared_ptr<const TComparison>> FJob;  // last: the work tells FProgress until it is gone
};

} // namespace zw
