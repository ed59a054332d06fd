#include "overview/Overview_win.h"

#include "compare/ComparisonModel.h"
#include "compare/DisplayRow.h"
#include "compare/RowSpeech.h"
#include "ui/Accessible_win.h"
#include "overview/OverviewMath.h"
#include "overview/PaintTable_win.h"
#include "view/ListPair_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>

namespace zw {

void DrawReversibleFrame(TCanvas& canvas, const TRect& rect, TColor color)
{
    const TBrushStyle brushStyle = canvas.Brush().Style();
    const TPenStyle penStyle = canvas.Pen().Style();
    const TPenMode penMode = canvas.Pen().Mode();
    const TColor penColor = canvas.Pen().Color();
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

TOverview::TOverview(TPaintTable& bar, TListPair& lists) : FBar(bar), FLists(lists)
{
    FLists.OnToggleFrame = [this](int topLine) { ToggleFrame(topLine); };
    FAccessible = new TValueAccessible(ROLE_SYSTEM_CHART, u"Differences overview",
                                       [this] { return ViewText(); });
    FBar.OnGetObject = [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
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
    return RowsInView(static_cast<size_t>(std::max(0, FLists.TopLine())), static_cast<size_t>(std::max(0, FShowCount)),
                      count);
}

bool TOverview::ListsOverflow() const
{
    const TScrollControl& left = FLists.Left();
    return zw::ListsOverflow(left.Items().Count(), left.ClientHeight(), left.ItemHeight());
}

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
    FBar.SetBounds(0, 0, m.OverviewWidth, m.OverviewHeight);
    FBar.Invalidate();
}

void TOverview::ToggleFrame(int topLine)
{
    // The frame is erased at the old row and drawn at the new one: once the
    // pair's top row is new, readers hear that the value changed.
    if (FLists.TopLine() != FToldTop && FBar.HandleAllocated()) {
        FToldTop = FLists.TopLine();
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, FBar.Handle(), OBJID_CLIENT, CHILDID_SELF);
    }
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
    const TSpan leftSpan = OverviewLeftSpan(width, FScale(5));
    const TSpan rightSpan = OverviewRightSpan(width, FScale(5));
    const int count = FRows ? static_cast<int>(FRows->RowCount()) : 0;
    const TClipRows range = OverviewRowsInClip(count, FFactor, clip.Top, clip.Bottom);
    // On a long comparison many rows share a pixel row: a line just drawn
    // there in the same colour is not drawn again (the pixels would not
    // change), which spares tens of thousands of lines per paint.
    struct TLast {
        int Y = -1;
        TColor Color{};
    } last[2];
    const auto draw = [&](TLast& drawn, const TSpan& span, int y, TColor color) {
        if (drawn.Y == y && drawn.Color == color)
            return;
        drawn = TLast{y, color};
        canvas.Pen().SetColor(color);
        canvas.MoveTo(span.From, y);
        canvas.LineTo(span.To, y);
    };
    // Only rows that differ have a colour: the blocks in the clip are read,
    // the equal stretches between them not at all.
    const TDifferenceBlocks* blocks = FRows ? &FRows->Blocks() : nullptr;
    const std::optional<size_t> firstBlock =
        blocks && range.First < range.Last ? blocks->FirstFrom(static_cast<size_t>(range.First)) : std::nullopt;
    for (size_t b = firstBlock.value_or(SIZE_MAX); b < (blocks ? blocks->Count() : 0); ++b) {
        const TRowRange& block = (*blocks)[b];
        if (block.First >= static_cast<size_t>(range.Last))
            break;
        const size_t end = std::min(block.Last, static_cast<size_t>(range.Last));
        for (size_t row = std::max(block.First, static_cast<size_t>(range.First)); row < end; ++row) {
            const int y = OverviewRowY(static_cast<int>(row), FFactor);
            if (y < clip.Top || y > clip.Bottom)
                continue;
            const EditOp step = FRows->Step(row);
            const bool blank = FRows->Blank(row);
            if (const auto color = OverviewLineColor(step, step != EditOp::Added, blank, FPalette))
                draw(last[0], leftSpan, y, *color);
            if (const auto color = OverviewLineColor(step, step != EditOp::Removed, blank, FPalette))
                draw(last[1], rightSpan, y, *color);
        }
    }
    if (ListsOverflow())
        DrawReversibleFrame(canvas, FrameRect(FLists.TopLine()), clBlack);
}

void TOverview::MoveView(int y)
{
    if (!ListsOverflow())
        return;
    const TPointerTop top = TopFromPointer(y, FShowCount, FFactor, FLists.Left().Items().Count());
    FLists.ShowRow(top.TopLine, top.TopLineEx);
}

void TOverview::MouseDown(TMouseButton button, int y)
{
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
