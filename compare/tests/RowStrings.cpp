/*
 * Walks the records once, updating the running counts and building a left and a right entry for
 * each. AppendRow packs both entries and both line numbers into a row, own side first, and widths
 * are measured on entries decoded from the finished rows.
 */
#include "RowStrings.h"

#include "compare/DisplayRow.h"

#include <algorithm>

namespace zw {

namespace {

// The entries start at fixed places in the row when they are short; long
// ones are found by decoding.
std::u16string_view OwnEntry(const std::u16string& row) { return DecodeRow(row).Own.Entry; }

} // namespace

TRowStrings BuildComparison(const TLineDiffList& diffs, const TMeasure& measureLeft, const TMeasure& measureRight,
                            TRowLists lists)
{
    const bool both = lists == TRowLists::Both;
    TRowStrings c;
    c.LeftRows.reserve(diffs.size());
    if (both)
        c.RightRows.reserve(diffs.size());
    for (const TLineDiff& d : diffs) {
        TEntry left, right;
        switch (d.LineStatus) {
        case csChanged:
            ++c.LChange;
            ++c.RChange;
            [[fallthrough]];
        case csEqual:
            ++c.LNumber;
            ++c.RNumber;
            left = {d.LineStatus, d.Line};
            // An equal record shows Line on both sides; a changed one takes its right text from
            // Line_.
            right = {d.LineStatus, d.LineStatus == csEqual ? std::u16string_view(d.Line) : std::u16string_view(d.Line_)};
            break;
        case csRemoved:
            ++c.LAdd;
            ++c.LNumber;
            left = {csRemoved, d.Line};
            break;
        case csAdded:
        default:
            ++c.RAdd;
            ++c.RNumber;
            right = {csAdded, d.Line};
            break;
        }
        // Taken after counting, so a side with no line here carries its last number: equal then
        // removed gives ln 2, rn 1.
        const auto ln = static_cast<std::uint32_t>(c.LNumber), rn = static_cast<std::uint32_t>(c.RNumber);
        std::u16string& lrow = c.LeftRows.emplace_back();
        AppendRow(lrow, ln, left, rn, right);
        c.LMaxWidth = std::max(c.LMaxWidth, measureLeft(OwnEntry(lrow)));
        if (both) {
            std::u16string& rrow = c.RightRows.emplace_back();
            AppendRow(rrow, rn, right, ln, left);
            c.RMaxWidth = std::max(c.RMaxWidth, measureRight(OwnEntry(rrow)));
        } else {
            // With no right row to decode, the left row's other entry supplies the right width.
            c.RMaxWidth = std::max(c.RMaxWidth, measureRight(DecodeRow(lrow).Other.Entry));
        }
    }
    return c;
}

} // namespace zw
