#include "LineComparer.h"

#include "Aligner.h"
#include "LineIds.h"

namespace zw {

TLineDiffList TLineComparer::Compare(const TStrings& aStrings1, const TStrings& aStrings2)
{
    const LineIds ids = InternLines(aStrings1, aStrings2);
    const EditScript ops = AlignSequences(ids.First, ids.Second);

    TLineDiffList result;
    result.reserve(ops.size());
    int i = 0, j = 0;
    for (EditOp op : ops) {
        switch (op) {
        case EditOp::Equal:
        case EditOp::Changed:
            result.push_back({aStrings1.Get(i++), aStrings2.Get(j++), op == EditOp::Equal ? csEqual : csChanged});
            break;
        case EditOp::Added:
            result.push_back({aStrings2.Get(j++), {}, csAdded});
            break;
        case EditOp::Removed:
            result.push_back({aStrings1.Get(i++), {}, csRemoved});
            break;
        }
    }
    return result;
}

} // namespace zw
