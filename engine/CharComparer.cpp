/*
 * Turns two UTF-16 strings into per-character difference records by widening their code units,
 * running the aligner over them and replaying its edit script against the original strings.
 */
#include "CharComparer.h"

#include "base/Exception.h"

#include <new>

namespace zw {

namespace {

// The script must cover both strings exactly, since the indexes are not checked: i moves on all
// but Added, j on all but Removed. For "ab" against "b", the script Removed, Equal gives {a, 0,
// csRemoved} and {b, b, csEqual}.
TCharDiffList ToRecords(const EditScript& ops, std::u16string_view first, std::u16string_view second)
{
    TCharDiffList result;
    result.reserve(ops.size());
    size_t i = 0, j = 0;
    for (EditOp op : ops) {
        switch (op) {
        case EditOp::Equal:
        case EditOp::Changed:
            result.push_back({first[i++], second[j++], op == EditOp::Equal ? csEqual : csChanged});
            break;
        case EditOp::Added:
            result.push_back({second[j++], 0, csAdded});
            break;
        case EditOp::Removed:
            result.push_back({first[i++], 0, csRemoved});
            break;
        }
    }
    return result;
}

} // namespace

TCharDiffList TCharComparer::Compare(std::u16string_view aString1, std::u16string_view aString2)
{
    return CompareChars(aString1, aString2, {});
}

TCharDiffList CompareChars(std::u16string_view first, std::u16string_view second, const AlignOptions& options,
                           AlignReport* report)
{
    try {
        const std::vector<std::uint32_t> a(first.begin(), first.end());
        const std::vector<std::uint32_t> b(second.begin(), second.end());
        return ToRecords(AlignSequences(a, b, options, report), first, second);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

} // namespace zw
