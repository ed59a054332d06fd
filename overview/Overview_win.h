#pragma once
// The difference overview between the lists: a tick per differing row, the
// view frame over the visible rows, and navigation by click, drag and wheel.
// It reads the rows of the left list and moves both lists through their pair.

#include "base/Dpi.h"
#include "look/Palette.h"
#include "overview/OverviewTicks.h"
#include "ui/Controls_win.h"
#include "ui/Graphics_win.h"

#include <string>

namespace zw {

class TPaintTable;
class TListPair;
class IRowSource;
class TValueAccessible;
class TMoves;

// Draws a rectangle outline that a second identical call erases.
void DrawReversibleFrame(TCanvas& canvas, const TRect& rect, TColor color);

class TOverview {
public:
    // Draws the pair's view frame from now on; both outlive the overview.
    TOverview(TPaintTable& bar, TListPair& lists);
    ~TOverview();
    TOverview(const TOverview&) = delete;
    TOverview& operator=(const TOverview&) = delete;

    // Bar pixels per row, and the visible rows rounded up.
    long double Factor() const { return FFactor; }
    int ShowCount() const { return FShowCount; }
    bool Dragging() const { return FDragging; }
    // The rows whose differences the bar shows; null for none. They must
    // stay alive while they are set. The bar shows them from the next
    // UpdateMetrics on (or its next paint).
    void SetRows(const IRowSource* rows)
    {
        FRows = rows;
        FTicksStale = true;
    }
    // The rows' moved lines, whose ticks take the moved tint; null for none.
    void SetMoves(const TMoves* moves)
    {
        FMoves = moves;
        FTicksStale = true;
    }
    // The display scale of the ticks' gap and the frame's smallest height.
    void SetScale(const TScale& scale) { FScale = scale; }
    void SetPalette(const TPalette& palette)
    {
        FPalette = palette;
        FTicksStale = true;
    }

    // The rows in view as a screen reader hears them: "rows 1,201 to 1,233
    // of 50,000".
    std::u16string ViewText() const;

    // Recomputes the view metrics for the lists' rows and the room the bar
    // has, takes the left list's top row, and sizes the bar. Of a bar that
    // keeps its size and scale only the pixel rows whose ticks changed are
    // painted again.
    void UpdateMetrics(int roomWidth, int roomHeight);

    // The bar's event handlers.
    void Paint();
    void MouseDown(TMouseButton button, int y);
    void MouseMove(int y);
    void MouseUp();
    void MouseWheel(int delta, TPoint pos);

private:
    // While false there is no frame and the pointer does not navigate.
    bool ListsOverflow() const;
    TRect FrameRect(int topLine) const;
    void ToggleFrame(int topLine);
    void MoveView(int y);
    // The ticks of the rows as they are now, at the current factor.
    TOverviewTicks MakeTicks() const;

    TPaintTable& FBar;
    TListPair& FLists;
    const IRowSource* FRows = nullptr;
    const TMoves* FMoves = nullptr;
    long double FFactor = 0;
    int FShowCount = 0;
    bool FDragging = false;
    TScale FScale;
    TPalette FPalette = kLightPalette;
    // What screen readers are told about the bar: its name and ViewText.
    TValueAccessible* FAccessible = nullptr;
    int FToldTop = 0;  // the top row readers last heard of
    // What the bar shows, and of which factor and width; stale once the
    // rows or the palette are set.
    TOverviewTicks FTicks;
    long double FTicksFactor = 0;
    int FTicksWidth = -1;
    bool FTicksStale = true;
};

} // namespace zw
