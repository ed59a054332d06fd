#pragma once
// A merge made on a thread of its own, cancelled (and waited for) when the
// job goes: files of any size are read and merged while the window paints.

#include "compare/Merge.h"
#include "compare/MergedFile.h"
#include "base/Cancel.h"

#include <functional>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zw {

class TMergeJob {
public:
    // The work makes the merge and fills in the markers' labels and size.
    using TWork = std::function<std::shared_ptr<const TMerge>(const TCancelToken& cancel, TMergeMarkers& markers)>;
    // Told on the job's thread once it has ended, however it ended.
    using TEnded = std::function<void()>;

    TMergeJob(TWork work, TMergeMarkers markers, TEnded ended);
    ~TMergeJob();
    TMergeJob(const TMergeJob&) = delete;
    TMergeJob& operator=(const TMergeJob&) = delete;

    void Cancel() { FCancel.Cancel(); }
    bool WaitFor(int milliseconds);
    // After the end: the merge, or null with Error saying why (empty once
    // cancelled).
    std::shared_ptr<const TMerge> Result() const;
    TMergeMarkers Markers() const;
    std::u16string Error() const;

private:
    void Run(TWork work);

    TCancelToken FCancel;
    TEnded FEnded;
    mutable std::mutex FMutex;
    std::condition_variable FEndSignal;
    bool FEnd = false;
    std::shared_ptr<const TMerge> FResult;
    TMergeMarkers FMarkers;
    std::u16string FError;
    std::thread FThread;  // last: started once everything it uses exists
};

} // namespace zw
