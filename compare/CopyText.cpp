/*
 * Joins one side's lines from an inclusive row range, cut off at the last row, into one string.
 */
#include "CopyText.h"

#include <algorithm>

namespace zw {

std::u16string CopyText(const IRowSource& rows, TSide side, size_t first, size_t last)
{
    std::u16string text;
    // Testing text for emptiness would not do: an empty first line adds no characters, yet the
    // next line still needs its CR LF.
    bool any = false;
    last = std::min(last, rows.RowCount() == 0 ? 0 : rows.RowCount() - 1);
    if (first > last || rows.RowCount() == 0)
        return text;
    rows.VisitRows(first, last + 1, [&](size_t row, TLineText, TLineText) {
        const TRowLine line = rows.Line(side, row);
        if (!line.Present)
            return true;
        if (any)
            text += u"\r\n";
        line.Text.AppendTo(text);
        any = true;
        return true;
    });
    return text;
}

} // namespace zw
