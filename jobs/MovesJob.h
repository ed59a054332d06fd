#pragma once
// Moved blocks found on a thread of their own, for a comparison the window
// shows: the rows stay on screen while they are looked for, and a change to
// the rows drops the job (destroying it cancels it and waits the moment it
// takes to stop).

#include "compare/Comparison.h"
#include "compare/Moves.h"
#include "base/Cancel.h"

#include <functional>
#include <future>
#include <memory>

namespace zw {

class TMovesJob {
public:
    // ended: told on the job's thread when the job has ended, however it
    // ended.
    TMovesJob(std::shared_ptr<const TComparison> comparison, std::function<void()> ended);
    ~TMovesJob();
    TMovesJob(const TMovesJob&) = delete;
    TMovesJob& operator=(const TMovesJob&) = delete;

    const std::shared_ptr<const TComparison>& Comparison() const { return FComparison; }
    // Waits at most milliseconds for the end; true when the job has ended.
    bool WaitFor(int milliseconds) const;
    // After the end: the moves, or null when they could not be had (no
    // memory for them: the rows are shown without).
    std::shared_ptr<const TMoves> Result() const;

private:
    std::shared_ptr<const TComparison> FComparison;
    TCancelToken FCancel;
    std::shared_future<std::shared_ptr<const TMoves>> FResult;  // last: started once the rest exists
};

} // namespace zw
