/*
 * Paints a bar with coloured ticks for the rows of two lists and an inverted frame over the rows
 * in view, and turns clicks and drags on it into scrolling. UpdateMetrics works out the factor and
 * the count of visible rows, on which ticks, frame and pointer all depend, so it has to run again
 * when the rows or sizes change. The ticks are kept with the factor and width they were made for,
 * which lets a later update repaint only what differs. The frame is drawn by inversion, from Paint
 * and from the pair's OnToggleFrame, so it disappears only if toggled again over the same
 * rectangle.
 */
#include "overview/Overview_win.h"

#include "compare/ComparisonModel.h"
#include "compare/DisplayRow.h"
#include "compare/Moves.h"
#include "look/MovedColors.h"
#include "compare/RowSpeech.h"
#include "ui/Accessible_win.h"
#include "overview/OverviewMath.h"
#include "overview/PaintTable_win.h"
#include "view/ListPair_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>

namespace zw {

// With a black pen pmNotXor inverts what is on the screen: white turns black, and a second call
// turns it white again.
void DrawReversibleFrame(TCanvas& canvas, const TRect& rect, TColor color)
{
    const TBrushStyle brushStyle = canvas.Brush().Style();
    const TPenStyle penStyle = canvas.Pen().Style();
    const TPenMode penMode = canvas.Pen().Mode();
    const TColor penColor = canvas.Pen().Color();
    // A filled interior would cover the ticks inside the frame, and the second call could not
    // bring them back.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetMode(TPenMode::pmNotXor);
    canvas.Pen().SetColor(color);
    canvas.Rectangle(rect);
    canvas.Brush().SetStyle(brushStyle);
    canvas.Pen().SetStyle(penStyle);
    canvas.Pen().SetMode(penMode);
    canvas.Pen().SetColor(penColor);
}

// Both callbacks capture this, and the bar and the pair outlive the overview, so the destructor
// has to take them back.
TOverview::TOverview(TPaintTable& bar, TListPair& lists) : FBar(bar), FLists(lists)
{
    FLists.OnToggleFrame = [this](int topLine) { ToggleFrame(topLine); };
    FAccessible = new TValueAccessible(ROLE_SYSTEM_CHART, u"Differences overview",
                                       [this] { return ViewText(); });
    FBar.OnGetObject = [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
        // The id is cut to 32 bits before the comparison because lParam may arrive sign-extended
        // or not: 0xFFFFFFFC becomes -4, OBJID_CLIENT, either way.
        if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT)
            return 0;
        return FAccessible->Answer(FBar.Handle(), wParam);
    };
}

TOverview::~TOverview()
{
    FLists.OnToggleFrame = nullptr;
    FBar.OnGetObject = nullptr;
    // A reader may still hold the object; it answers that the bar is gone.
    FAccessible->Disconnect();
    FAccessible->Release();
}

std::u16string TOverview::ViewText() const
{
    const size_t count = FRows ? FRows->RowCount() : 0;
    // Negative values are raised to 0 first, as the cast to size_t would turn -1 into a huge row
    // number.
    return RowsInView(static_cast<size_t>(std::max(0, FLists.TopLine())), static_cast<size_t>(std::max(0, FShowCount)),
                      count);
}

bool TOverview::ListsOverflow() const
{
    const TScrollControl& left = FLists.Left();
    // Without zw:: the name would find this member, which hides the free function of the same
    // name.
    return zw::ListsOverflow(left.Items().Count(), left.ClientHeight(), left.ItemHeight());
}

// In a long comparison the true rectangle can round to no height, so it is widened to the scaled
// minimum. The result depends on the factor, the row count and the bar's size as well as topLine.
TRect TOverview::FrameRect(int topLine) const
{
    return VisibleFrameRect(ViewFrameRect(topLine, FShowCount, FFactor, FBar.Width()), FBar.Height(),
                            FScale(kMinFrameHeight));
}

void TOverview::UpdateMetrics(int roomWidth, int roomHeight)
{
    const TScrollControl& left = FLists.Left();
    TViewMetricsInput in;
    in.RowCount = left.Items().Count();
    in.OverviewClientHeight = roomHeight;
    in.OverviewClientWidth = roomWidth;
    in.TopIndex = left.TopIndex();
    in.ListClientHeight = left.ClientHeight();
    in.ItemHeight = left.ItemHeight();
    const TViewMetrics m = ComputeViewMetrics(in);
    FFactor = m.Factor;
    FShowCount = m.ShowCount;
    FLists.SetTopLine(m.TopLine, m.TopLineEx);
    // Compared before SetBounds, after which the old size is gone.
    const bool resized = m.OverviewWidth != FBar.Width() || m.OverviewHeight != FBar.Height();
    FBar.SetBounds(0, 0, m.OverviewWidth, m.OverviewHeight);
    // What the bar shows is FTicks once its pending paints are done: at the
    // same size and factor only the pixel rows that differ from them change.
    TOverviewTicks ticks = MakeTicks();
    // FTicksStale is not asked here: new rows or colours show up as differing ticks in the branch
    // below. That branch needs a window, hence the handle check.
    if (resized || FTicksFactor != FFactor || FTicksWidth != FBar.ClientWidth() || !FBar.HandleAllocated()) {
        FBar.Invalidate();
    } else if (const auto changed = ChangedTicks(FTicks, ticks)) {
        // Last is inclusive and a RECT's bottom is not: a change on pixel row 5 alone gives 5 to
        // 6.
        RECT r{0, changed->First, FBar.ClientWidth(), changed->Last + 1};
        InvalidateRect(FBar.Handle(), &r, TRUE);
    }
    FTicks = std::move(ticks);
    FTicksFactor = FFactor;
    FTicksWidth = FBar.ClientWidth();
    FTicksStale = false;
}

TOverviewTicks TOverview::MakeTicks() const
{
    TOverviewTicks ticks = FRows ? OverviewTicks(*FRows, FFactor, FPalette) : TOverviewTicks{};
    // Moved lines over their statuses' ticks: where many rows share a pixel
    // row, a move among them shows.
    if (FMoves && FRows) {
        // The moved tint replaces whatever the pixel row holds, even kNoTick or the tick of a
        // later row that did not move.
        const TColor moved = MovedLook(FPalette).Tick;
        for (TSide side : {TSide::Left, TSide::Right}) {
            std::vector<TColor>& column = side == TSide::Left ? ticks.Left : ticks.Right;
            FMoves->ForEachMovedRow(side, 0, FRows->RowCount(), [&](size_t row) {
                const int y = OverviewRowY(static_cast<int>(row), FFactor);
                if (y >= 0 && static_cast<size_t>(y) < column.size())
                    column[static_cast<size_t>(y)] = moved;
            });
        }
    }
    return ticks;
}

// Called with the row whose frame is to be inverted. Readers are notified before the overflow
// check, so they hear of a new top row even when no frame is drawn.
void TOverview::ToggleFrame(int topLine)
{
    // The frame is erased at the old row and drawn at the new one: once the
    // pair's top row is new, readers hear that the value changed.
    if (FLists.TopLine() != FToldTop && FBar.HandleAllocated()) {
        FToldTop = FLists.TopLine();
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, FBar.Handle(), OBJID_CLIENT, CHILDID_SELF);
    }
    // Paint leaves the frame out under the same overflow condition, so both agree on whether there
    // is one to invert.
    if (!ListsOverflow() || !FBar.HandleAllocated())
        return;
    const TWindowDc dc(FBar.Handle());
    TCanvas canvas;
    const TCanvasOnDc on(canvas, dc.Get());
    DrawReversibleFrame(canvas, FrameRect(topLine), clBlack);
}

void TOverview::Paint()
{
    TCanvas& canvas = FBar.Canvas();
    const TRect clip = canvas.ClipRect();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FPalette.OverviewBack);
    canvas.FillRect(clip);

    const int width = FBar.ClientWidth();
    // Catches rows, moves or a palette set since the last UpdateMetrics, so that a paint coming
    // first does not show old ticks.
    if (FTicksStale || FTicksFactor != FFactor || FTicksWidth != width) {
        FTicks = MakeTicks();
        FTicksFactor = FFactor;
        FTicksWidth = width;
        FTicksStale = false;
        // What lies outside the clip still shows the earlier ticks.
        if (clip.Top > 0 || clip.Bottom < FBar.ClientHeight() || clip.Left > 0 || clip.Right < width)
            FBar.Invalidate();
    }
    const TSpan leftSpan = OverviewLeftSpan(width, FScale(5));
    const TSpan rightSpan = OverviewRightSpan(width, FScale(5));
    const auto draw = [&](const TSpan& span, int y, TColor color) {
        canvas.Pen().SetColor(color);
        canvas.MoveTo(span.From, y);
        canvas.LineTo(span.To, y);
    };
    // A line per pixel row and side at most, whatever the number of rows.
    const int last = std::min(clip.Bottom, static_cast<int>(FTicks.Left.size()) - 1);
    // Left's size bounds both sides, which relies on the two columns being equally long. Without
    // rows last is -1 and the loop does not run.
    for (int y = std::max(0, clip.Top); y <= last; ++y) {
        const auto at = static_cast<size_t>(y);
        if (FTicks.Left[at] != kNoTick)
            draw(leftSpan, y, FTicks.Left[at]);
        if (FTicks.Right[at] != kNoTick)
            draw(rightSpan, y, FTicks.Right[at]);
    }
    // Comes after the ticks because it inverts finished pixels; ticks drawn later would leave
    // marks when the frame is toggled off.
    if (ListsOverflow())
        DrawReversibleFrame(canvas, FrameRect(FLists.TopLine()), clBlack);
}

void TOverview::MoveView(int y)
{
    if (!ListsOverflow())
        return;
    // The top row is passed on both rounded and exact: at factor 1 with 21 rows shown, y = 23
    // gives 23 - 10.5 = 12.5, and row 12.
    const TPointerTop top = TopFromPointer(y, FShowCount, FFactor, FLists.Left().Items().Count());
    FLists.ShowRow(top.TopLine, top.TopLineEx);
}

void TOverview::MouseDown(TMouseButton button, int y)
{
    // Pressing another button during a drag ends it, since the flag is set anew by each press.
    FDragging = button == TMouseButton::mbLeft;
    if (FDragging)
        MoveView(y);
}

void TOverview::MouseMove(int y)
{
    if (FDragging)
        MoveView(y);
}

void TOverview::MouseUp() { FDragging = false; }

void TOverview::MouseWheel(int delta, TPoint pos) { FLists.Wheel(delta, pos); }

} // namespace zw
