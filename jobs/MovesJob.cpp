#include "MovesJob.h"

#include <chrono>

namespace zw {

TMovesJob::TMovesJob(std::shared_ptr<const TComparison> comparison, std::function<void()> ended)
    : FComparison(std::move(comparison))
{
    FResult = std::async(std::launch::async, [this, ended = std::move(ended)] {
                  std::shared_ptr<const TMoves> moves;
                  try {
                      moves = std::make_shared<const TMoves>(FindMoves(FComparison->Rows(), &FCancel));
                  } catch (...) {
                      // Cancelled, or no memory: shown without moves.
                  }
                  if (ended)
                      ended();
                  return moves;
              }).share();
}

TMovesJob::~TMovesJob()
{
    FCancel.Cancel();
    FResult.wait();
}

bool TMovesJob::WaitFor(int milliseconds) const
{
    return FResult.wait_for(std::chrono::milliseconds(milliseconds)) == std::future_status::ready;
}

std::shared_ptr<const TMoves> TMovesJob::Result() const
{
    // The end is told just before the result is ready.
    FResult.wait();
    return FResult.get();
}

} // namespace zw
