#pragma once
// Paints one row of a line list: the line number gutter, the status colour
// or the filler hatch, the text (a changed row character by character, the
// differing characters in red) and the focus rectangle of the selected row.

#include "base/Dpi.h"
#include "ui/Graphics_win.h"

#include <string_view>

namespace zw {

class TScrollControl;
class TCharDiffCache;

class TRowPainter {
public:
    // hatch: the pattern of filler rows; diffs: where the character results
    // of changed rows are kept between paints. Both outlive the painter.
    TRowPainter(TBitmap& hatch, TCharDiffCache& diffs) : FHatch(hatch), FDiffs(diffs) {}
    TRowPainter(const TRowPainter&) = delete;
    TRowPainter& operator=(const TRowPainter&) = delete;

    void Paint(TScrollControl& list, int index, const TRect& rect);
    // The display scale of the gutter's and the text's padding.
    void SetScale(const TScale& scale) { FScale = scale; }

private:
    void PaintCharacters(TScrollControl& list, const TRect& textRect, std::u16string_view own,
                         std::u16string_view other);

    TBitmap& FHatch;
    TCharDiffCache& FDiffs;
    TScale FScale;
};

} // namespace zw
