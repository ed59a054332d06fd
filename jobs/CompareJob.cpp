#include "CompareJob.h"

#include "base/Exception.h"

#include <chrono>
#include <new>

namespace zw {

TCompareJob::TCompareJob(std::u16string left, std::u16string right, const TMatchOptions& options, TEnded ended,
                         const TReadEncodings& encodings, TReadSide readLeft, TReadSide readRight)
    : TCompareJob(
          [this, left = std::move(left), right = std::move(right), options, encodings, readLeft = std::move(readLeft),
           readRight = std::move(readRight)](const TCancelToken& cancel) {
              return std::make_shared<const TComparison>(
                  CompareFiles(left, right, options, readLeft, readRight, &cancel, &FProgress, encodings));
          },
          std::move(ended))
{
}

TCompareJob::TCompareJob(TWork work, TEnded ended)
    : FEnded(std::move(ended)), FThread(&TCompareJob::Run, this, std::move(work))
{
}

TCompareJob::~TCompareJob()
{
    FCancel.Cancel();
    if (FThread.joinable())
        FThread.join();
}

void TCompareJob::Run(TWork work)
{
    std::shared_ptr<const TComparison> result;
    std::u16string error;
    try {
        result = work(FCancel);
    } catch (const ECancelled&) {
    } catch (const std::bad_alloc&) {
        error = EOutOfMemory().Message();
    } catch (const std::exception& e) {
        error = ExceptionText(e);
    }
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FResult = std::move(result);
        FError = std::move(error);
        FEnd = true;
    }
    FEndSignal.notify_all();
    if (FEnded)
        FEnded();
}

bool TCompareJob::WaitFor(int milliseconds)
{
    std::unique_lock<std::mutex> lock(FMutex);
    return FEndSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return FEnd; });
}

bool TCompareJob::Ended() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FEnd;
}

// Once cancelled, a job gives nothing, even if it ended just before.
std::shared_ptr<const TComparison> TCompareJob::Result() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FCancel.Cancelled() ? nullptr : FResult;
}

std::u16string TCompareJob::ErrorText() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FCancel.Cancelled() ? std::u16string() : FError;
}

} // namespace zw
