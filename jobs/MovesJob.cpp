/*
 * Finds one comparison's moved blocks on FJob's thread; the work holds its own shared pointer,
 * which keeps the rows alive.
 */
#include "MovesJob.h"

namespace zw {

TMovesJob::TMovesJob(std::shared_ptr<const TComparison> comparison, TJobThread::TEnded ended)
    : FComparison(std::move(comparison)),
      FJob(
          [comparison = FComparison](const TCancelToken& cancel) {
              return std::make_shared<const TMoves>(FindMoves(comparison->Rows(), &cancel));
          },
          std::move(ended))
{
}

} // namespace zw
