#pragma once
// Moved blocks found on a thread of their own (see TJob), for a comparison
// the window shows: the rows stay on screen while they are looked for, and a
// change to the rows drops the job.

#include "compare/Comparison.h"
#include "compare/Moves.h"
#include "jobs/Job.h"

#include <memory>

namespace zw {

class TMovesJob {
public:
    TMovesJob(std::shared_ptr<const TComparison> comparison, TJobThread::TEnded ended);

    const std::shared_ptr<const TComparison>& Comparison() const { return FComparison; }
    bool WaitFor(int milliseconds) const { return FJob.WaitFor(milliseconds); }
    // After the end: the moves, or null when they could not be had (no
    // memory for them: the rows are shown without).
    std::shared_ptr<const TMoves> Result() const { return FJob.Result(); }

private:
    std::shared_ptr<const TComparison> FComparison;
    TJob<std::shared_ptr<const TMoves>> FJob;  // last: started once the rest exists
};

} // namespace zw
