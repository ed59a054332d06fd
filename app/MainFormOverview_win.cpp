// The difference overview between the lists: a tick per differing row, the
// view frame over the visible rows, and navigation by click, drag and wheel.

#include "app/MainForm_win.h"

#include "compare/DisplayRow.h"
#include "overview/OverviewMath.h"
#include "overview/PaintTable_win.h"
#include "view/ScrollControl_win.h"

namespace zw {

// Paints a narrow map of all rows, with ticks for differences and a frame around the rows in view,
// and scrolls both lists from it. The frame is drawn by inverting pixels, so drawing it a second
// time at the same place erases it. Code that moves the view therefore calls DrawViewFrame,
// changes TopLine and calls it again. Dragging goes from the pointer to TopLine and then to the
// lists, while the wheel goes to the lists first and TopLine is read back.
void DrawReversibleFrame(TCanvas& canvas, const TRect& rect, TColor color)
{
    const TBrushStyle brushStyle = canvas.Brush().Style();
    const TPenStyle penStyle = canvas.Pen().Style();
    const TPenMode penMode = canvas.Pen().Mode();
    const TColor penColor = canvas.Pen().Color();
    // A clear brush leaves the inside alone, so only the outline is inverted.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    // With a black pen this mode flips each pixel: 255 becomes 0, and a second pass makes it 255
    // again.
    canvas.Pen().SetMode(TPenMode::pmNotXor);
    canvas.Pen().SetColor(color);
    canvas.Rectangle(rect);
    canvas.Brush().SetStyle(brushStyle);
    canvas.Pen().SetStyle(penStyle);
    canvas.Pen().SetMode(penMode);
    canvas.Pen().SetColor(penColor);
}

bool TMainForm::ListsOverflow() const
{
    // The zw:: is needed, since the member of the same name hides the free function.
    return zw::ListsOverflow(ListBox1->Items().Count(), ListBox1->ClientHeight(), ListBox1->ItemHeight());
}

void TMainForm::DrawViewFrame()
{
    // No frame exists while all rows fit. PaintTable1Paint tests the same condition, so drawing
    // and erasing stay in step.
    if (!ListsOverflow() || !PaintTable1->HandleAllocated())
        return;
    HWND wnd = PaintTable1->Handle();
    HDC dc = GetDC(wnd);
    {
        TCanvas canvas;
        canvas.SetHandle(dc);
        DrawReversibleFrame(canvas, ViewFrameRect(TopLine, ShowCount, Factor, PaintTable1->Width()), clBlack);
        // The canvas gives up the handle before it is destroyed, because the DC came from GetDC
        // and is released below.
        canvas.SetHandle(nullptr);
    }
    ReleaseDC(wnd, dc);
}

void TMainForm::PaintTable1Paint(TObject*)
{
    TCanvas& canvas = PaintTable1->Canvas();
    const TRect clip = canvas.ClipRect();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clWindow);
    // This also wipes the frame within the clip, which is why it is drawn just once at the end.
    canvas.FillRect(clip);

    const TStrings& rows = ListBox1->Items();
    const int width = PaintTable1->ClientWidth();
    const TSpan leftSpan = OverviewLeftSpan(width);
    const TSpan rightSpan = OverviewRightSpan(width);
    // Only rows near the clip are visited, so a small repaint stays cheap in a long comparison.
    const TRowRange range = OverviewRowsInClip(rows.Count(), Factor, clip.Top, clip.Bottom);
    for (int r = range.First; r < range.Last; ++r) {
        const int y = OverviewRowY(r, Factor);
        if (y < clip.Top || y > clip.Bottom)
            continue;
        char16_t left = 0, right = 0;
        RowStatuses(rows[r], left, right);
        // The two sides are judged separately, so a row can have a tick on one side, on both or on
        // neither.
        if (const auto color = OverviewLineColor(left)) {
            canvas.Pen().SetColor(*color);
            canvas.MoveTo(leftSpan.From, y);
            canvas.LineTo(leftSpan.To, y);
        }
        if (const auto color = OverviewLineColor(right)) {
            canvas.Pen().SetColor(*color);
            canvas.MoveTo(rightSpan.From, y);
            canvas.LineTo(rightSpan.To, y);
        }
    }
    if (ListsOverflow())
        DrawReversibleFrame(canvas, ViewFrameRect(TopLine, ShowCount, Factor, PaintTable1->Width()), clBlack);
}

void TMainForm::MoveView(int Y)
{
    if (!ListsOverflow())
        return;
    // Erases the old frame, so it must run while TopLine still has its old value.
    DrawViewFrame();
    const TPointerTop top = TopFromPointer(Y, ShowCount, Factor, ListBox1->Items().Count());
    TopLineEx = top.TopLineEx;
    TopLine = top.TopLine;
    DrawViewFrame();
    // Lets waiting messages, such as repaints, be handled before the lists scroll.
    Application().ProcessMessages();

    // SendMessageW returns only after the list has handled the scroll, so CanScroll is false for
    // the whole of it, in both lists.
    CanScroll = false;
    for (TScrollControl* list : {ListBox1, ListBox2}) {
        // The thumb position is exact only up to 32767 rows; above, the row
        // is set directly so both lists reach TopLine.
        if (list->Items().Count() <= 32767)
            SendMessageW(list->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, TopLine), 0);
        else
            list->SetTopIndex(TopLine);
    }
    CanScroll = true;
    Application().ProcessMessages();
}

void TMainForm::PaintTable1MouseDown(TObject*, TMouseButton Button, TShiftState, int, int Y)
{
    // A press of another button also ends a drag in progress.
    OverviewDragging = Button == TMouseButton::mbLeft;
    if (!OverviewDragging)
        return;
    MoveView(Y);
}

void TMainForm::PaintTable1MouseMove(TObject*, TShiftState, int, int Y)
{
    if (OverviewDragging)
        MoveView(Y);
}

void TMainForm::PaintTable1MouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    OverviewDragging = false;
}

void TMainForm::PaintTable1MouseWheel(TObject*, TShiftState, int WheelDelta, TPoint MousePos, bool& Handled)
{
    CanScroll = false;
    // The delta goes in the high word as a signed 16-bit value: -120 is passed as 0xFF88 and reads
    // back as -120.
    const WPARAM wp = MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(WheelDelta)));
    const LPARAM lp = MAKELPARAM(static_cast<WORD>(MousePos.X), static_cast<WORD>(MousePos.Y));
    SendMessageW(ListBox1->Handle(), WM_MOUSEWHEEL, wp, lp);
    SendMessageW(ListBox2->Handle(), WM_MOUSEWHEEL, wp, lp);
    CanScroll = true;
    // TopLine is still the old one here, so this call erases; the one after the assignment draws
    // the frame at the new place.
    DrawViewFrame();
    TopLine = ListBox1->TopIndex();
    DrawViewFrame();
    Handled = true;
}

} // namespace zw
