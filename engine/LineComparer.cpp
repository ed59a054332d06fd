#include "LineComparer.h"

#include "LineIds.h"
#include "base/Exception.h"

#include <new>

namespace zw {

TLineDiffList TLineComparer::Compare(const TStrings& aStrings1, const TStrings& aStrings2)
{
    return CompareLines(aStrings1, aStrings2, {});
}

namespace {

TLineDiffList BuildRecords(const TStrings& first, const TStrings& second, const AlignOptions& options,
                           AlignReport* report)
{
    EditScript ops;
    {
        const LineIds ids = InternLines(first, second);
        ops = AlignSequences(ids.First, ids.Second, options, report);
    }

    TLineDiffList result;
    result.reserve(ops.size());
    int i = 0, j = 0;
    for (EditOp op : ops) {
        switch (op) {
        case EditOp::Equal:
        case EditOp::Changed:
            result.push_back({first.Get(i++), second.Get(j++), op == EditOp::Equal ? csEqual : csChanged});
            break;
        case EditOp::Added:
            result.push_back({second.Get(j++), {}, csAdded});
            break;
        case EditOp::Removed:
            result.push_back({first.Get(i++), {}, csRemoved});
            break;
        }
    }
    return result;
}

} // namespace

TLineDiffList CompareLines(const TStrings& first, const TStrings& second, const AlignOptions& options,
                           AlignReport* report)
{
    try {
        return BuildRecords(first, second, options, report);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

EditScript AlignLines(const TLineStore& first, const TLineStore& second, const AlignOptions& options,
                      AlignReport* report)
{
    try {
        const LineIds ids = InternLines(first, second);
        return AlignSequences(ids.First, ids.Second, options, report);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

TLineAlignment AlignLines(const TLineStore& first, const TLineStore& second, const TMatchOptions& /*match*/,
                          const AlignOptions& options, AlignReport* report)
{
    // Exact matching only, until the options' keys are in.
    return TLineAlignment{AlignLines(first, second, options, report), {}};
}

} // namespace zw
