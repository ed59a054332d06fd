#include "CharComparer.h"

#include "Aligner.h"

namespace zw {

TCharDiffList TCharComparer::Compare(std::u16string_view aString1, std::u16string_view aString2)
{
    const std::vector<std::uint32_t> a(aString1.begin(), aString1.end());
    const std::vector<std::uint32_t> b(aString2.begin(), aString2.end());
    const EditScript ops = AlignSequences(a, b);

    TCharDiffList result;
    result.reserve(ops.size());
    size_t i = 0, j = 0;
    for (EditOp op : ops) {
        switch (op) {
        case EditOp::Equal:
        case EditOp::Changed:
            result.push_back({aString1[i++], aString2[j++], op == EditOp::Equal ? csEqual : csChanged});
            break;
        case EditOp::Added:
            result.push_back({aString2[j++], 0, csAdded});
            break;
        case EditOp::Removed:
            result.push_back({aString1[i++], 0, csRemoved});
            break;
        }
    }
    return result;
}

} // namespace zw
