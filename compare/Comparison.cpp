#include "Comparison.h"

#include "base/Cancel.h"
#include "engine/LineComparer.h"

namespace zw {

TComparisonRows CompareLines(TLineStore left, TLineStore right, const TMatchOptions& options,
                             const TCancelToken* cancel)
{
    AlignOptions align;
    align.Cancel = cancel;
    TLineAlignment alignment = AlignLines(left, right, options, align);
    CheckCancel(cancel);
    return TComparisonRows(std::move(left), std::move(right), std::move(alignment), options);
}

TComparison CompareFiles(const std::u16string& left, const std::u16string& right, const TMatchOptions& options,
                         const TCancelToken* cancel, TCompareProgress* progress)
{
    const auto stage = [progress](TCompareProgress::TStage s) {
        if (progress)
            progress->Stage = s;
    };
    TReadProgress* read = progress ? &progress->Read : nullptr;
    stage(TCompareProgress::ReadingLeft);
    TDecodedLines leftLines = LoadTextLines(left, cancel, read);
    stage(TCompareProgress::ReadingRight);
    TDecodedLines rightLines = LoadTextLines(right, cancel, read);
    stage(TCompareProgress::Aligning);
    TComparisonRows rows = CompareLines(std::move(leftLines.Lines), std::move(rightLines.Lines), options, cancel);
    return TComparison(TComparedFile{left, leftLines.Format}, TComparedFile{right, rightLines.Format},
                       std::move(rows));
}

} // namespace zw
