#pragma once
// Paints one row of a line list from the comparison's typed rows: the line
// number gutter, the status colour or the filler hatch, the text (a changed
// row, or an equal one whose texts differ in ignored ways, character by
// character: differing characters red, ignored ones muted) and the frame
// of the selected rows, in the selection colours in the list with the focus.

#include "base/Dpi.h"
#include "look/DrawnText.h"
#include "look/Palette.h"
#include "compare/RowSource.h"
#include "engine/MatchOptions.h"
#include "ui/Graphics_win.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace zw {

class TScrollControl;
class TCharMarkCache;
class TMoves;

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
    // Found text to mark (inverted) where it is drawn; none for no mark.
    struct TFoundText {
        size_t Row = 0;
        TSide Side = TSide::Left;
        size_t Start = 0, Length = 0;  // in the line's code units
    };
    void SetFound(std::optional<TFoundText> found) { FFound = found; }
    const std::optional<TFoundText>& Found() const { return FFound; }
    // How many rows it has painted (a side of a row each), over its life:
    // what a benchmark counts to see that a step reads only the rows shown.
    std::uint64_t RowsPainted() const { return FRowsPainted; }
    // How lines are drawn: tab stops, whitespace shown or not.
    void SetLayout(const TTextLayout& layout) { FLayout = layout; }
    const TTextLayout& Layout() const { return FLayout; }
    // The width a row takes in the list whose widest drawn text (as
    // DrawnText gives it, in the list's font) is textWidth: what the list
    // can scroll across, so that every row's end can be brought into view.
    int RowExtent(TScrollControl& list, int textWidth);

    // The colours rows are painted in (the hatch is the caller's).
    void SetPalette(const TPalette& palette) { FPalette = palette; }
    // The moved lines of the rows, tinted as moved; null for none. They
    // must stay alive while they are set.
    void SetMoves(const TMoves* moves) { FMoves = moves; }
    // A row's background instead of its status colour (a merge colours rows
    // by where their lines came from); none: the status colour.
    using TBackground = std::function<std::optional<TColor>(size_t row)>;
    void SetBackground(TBackground background) { FBackground = std::move(background); }
    // The width of the line number gutter in the list's font.
    int GutterWidth(TScrollControl& list) const;

private:
    void PaintStatusWithoutColour(TScrollControl& list, const TRect& area, EditOp step);
    // other: the other side's line for a row drawn with character marks;
    // none for a plain row drawn run by run (whitespace shown). whole: the
    // mark of every character while a long pair's marks are not there yet.
    // wholly: every character gets the mark whole.
    void PaintCharacters(TScrollControl& list, const TRect& textRect, std::u16string_view own,
                         std::optional<std::u16string_view> other, TCharMark whole, bool wholly = false);
    // The text of a row whose line is there: a line of the usual kind, and
    // one longer than kLongLine units on either side.
    static constexpr size_t kLongLine = size_t(1) << 20;
    void PaintLine(TScrollControl& list, const TRect& text, TLineText own, std::optional<TLineText> other,
                   EditOp step, size_t row, TSide side);
    void PaintLongLine(TScrollControl& list, const TRect& text, TLineText own, std::optional<TLineText> other,
                       EditOp step, size_t row, TSide side);
    int GutterWidth(TCanvas& canvas) const;
    void PaintActiveSelection(TCanvas& canvas, const TRect& gutterRect, const TRect& frame,
                              const std::u16string& number);
    bool Moved(TSide side, size_t row) const;
    void MarkFound(TCanvas& canvas, const TRect& textRect, std::u16string_view own);

    TBitmap& FHatch;
    TCharMarkCache& FMarks;
    const IRowSource* FRows = nullptr;
    const TMoves* FMoves = nullptr;
    TBackground FBackground;
    TScale FScale;
    TTextLayout FLayout;
    TDrawnText FDrawn;  // reused from row to row
    std::optional<TFoundText> FFound;
    TPalette FPalette = kLightPalette;
    std::uint64_t FRowsPainted = 0;
};

} // namespace zw
