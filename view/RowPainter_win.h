#pragma once
// Paints one row of a line list from the comparison's typed rows: the line
// number gutter, the status colour or the filler hatch, the text (a changed
// row, or an equal one whose texts differ in ignored ways, character by
// character: differing characters red, ignored ones muted) and the focus
// rectangle of the selected row.

#include "base/Dpi.h"
#include "compare/Palette.h"
#include "compare/RowSource.h"
#include "ui/Graphics_win.h"

#include <string_view>

namespace zw {

class TScrollControl;
class TCharMarkCache;

class TRowPainter {
public:
    // hatch: the pattern of filler rows; marks: where the character results
    // of rows are kept between paints. Both outlive the painter.
    TRowPainter(TBitmap& hatch, TCharMarkCache& marks) : FHatch(hatch), FMarks(marks) {}
    TRowPainter(const TRowPainter&) = delete;
    TRowPainter& operator=(const TRowPainter&) = delete;

    // The rows painted from now on; null for none. They must stay alive
    // while they are set.
    void SetRows(const IRowSource* rows) { FRows = rows; }
    // Paints row index of the side's list.
    void Paint(TScrollControl& list, TSide side, int index, const TRect& rect);
    // The display scale of the gutter's and the text's padding.
    void SetScale(const TScale& scale) { FScale = scale; }
    // The colours rows are painted in (the hatch is the caller's).
    void SetPalette(const TPalette& palette) { FPalette = palette; }

private:
    void PaintStatusWithoutColour(TScrollControl& list, const TRect& area, EditOp step);
    void PaintCharacters(TScrollControl& list, const TRect& textRect, std::u16string_view own,
                         std::u16string_view other);

    TBitmap& FHatch;
    TCharMarkCache& FMarks;
    const IRowSource* FRows = nullptr;
    TScale FScale;
    TPalette FPalette = kLightPalette;
};

} // namespace zw
