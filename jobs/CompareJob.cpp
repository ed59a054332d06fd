/*
 * Turns each way of making a comparison, reading two files or matching lines already held, into
 * one work function that FJob runs on its thread, with FProgress showing how far it is.
 */
#include "CompareJob.h"

namespace zw {

// Capturing this before any member exists works because the lambda runs only once FJob starts its
// thread, and FProgress is declared ahead of FJob.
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

TCompareJob::TCompareJob(std::shared_ptr<const TComparison> earlier, const TMatchOptions& options, TEnded ended)
    : TCompareJob(
          [this, earlier = std::move(earlier), options](const TCancelToken& cancel) {
              FProgress.Stage = TCompareProgress::Aligning;
              return std::make_shared<const TComparison>(CompareAgain(*earlier, options, &cancel));
          },
          std::move(ended))
{
}

TCompareJob::TCompareJob(TWork work, TEnded ended) : FJob(std::move(work), std::move(ended)) {}

} // namespace zw
