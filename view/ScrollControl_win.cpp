/*
 * Scrolls, selects and paints a list of rows of one height, counting in whole rows down and in
 * character cells across. Scroll messages, the wheel and arrow keys change the top and left index,
 * which are held within the content and then passed on to the scroll bars and the next paint. The
 * counts of visible rows and characters come from the client size, so Resize must run after the
 * window is created and when the rows change. The selection is an index plus an optional anchor.
 * Owners hear of it through OnChange when the user moves it, and screen readers through
 * SelectionMoved.
 */
#include "view/ScrollControl_win.h"

#include "view/ScrollMath.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace zw {

// One flag for all the lists: a press in any of them sets or clears it, and MouseUp passes a
// release on only while it is set.
bool TScrollControl::LeftButtonPressed = false;

TScrollControl::TScrollControl(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<TProvidedStrings>())
{
    SetControlStyle((ControlStyle() & ~csAcceptsControls) | csOpaque);
    SetCtl3D(true);
    SetParentColor(false);
    SetParentFont(false);
    SetColor(clWindow);
    SetTabStop(true);
    FItems->OnChanging = [this](TObject* Sender) { ItemsChanging(Sender); };
    FItems->OnChange = [this](TObject* Sender) { ItemsChanged(Sender); };
}

TScrollControl::~TScrollControl()
{
    // The handlers capture this, so they are taken off before the members are destroyed and
    // nothing can call back into a half-destroyed control.
    FItems->OnChanging = nullptr;
    FItems->OnChange = nullptr;
}

void TScrollControl::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.WinClassName = u"ZwScrollControl";
    if (FBorderStyle == TBorderStyle::bsSingle) {
        // The border is either the sunken edge or the thin line. WS_BORDER is taken out for the
        // sunken one, or both would be drawn.
        if (Ctl3D()) {
            Params.Style &= ~WS_BORDER;
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        } else {
            Params.Style |= WS_BORDER;
        }
    }
}

void TScrollControl::CreateWnd()
{
    TCustomControl::CreateWnd();
    // Without a window the scroll bar calls are skipped, so the bars get their first real state
    // here.
    Resize();
}

void TScrollControl::SetBorderStyle(TBorderStyle v)
{
    if (v == FBorderStyle)
        return;
    FBorderStyle = v;
    // The border is set by CreateParams, which a living window does not read again.
    RecreateWnd();
}

void TScrollControl::SetItems(const TStrings& v) { FItems->Assign(v); }

void TScrollControl::SetItemHeight(int v)
{
    // The height divides the geometry and the hit test.
    if (v == FItemHeight || v < 1)
        return;
    FItemHeight = v;
    Invalidate();
    UpdateScrollInfo();
}

void TScrollControl::InvalidateSpans(std::pair<int, int> before, std::pair<int, int> after)
{
    // Repaints the rows of the old and the new selection instead of the whole list. Both ends of a
    // span are included, and a negative end means an empty span.
    if (!HandleAllocated())
        return;
    for (const auto& [from, to] : {before, after}) {
        if (to < 0)
            continue;
        // Cut to the rows in view, with the partly visible one at the bottom: with top row 100 and
        // 20 rows shown, a span of 95 to 103 repaints 100 to 103, the first four rows of the
        // window.
        const int first = std::max({from, 0, FTopIndex}), last = std::min(to, FTopIndex + FShowItems);
        if (last < first)
            continue;
        RECT r{0, (first - FTopIndex) * FItemHeight, ClientWidth(), (last - FTopIndex + 1) * FItemHeight};
        InvalidateRect(Handle(), &r, TRUE);
    }
}

void TScrollControl::SetItemIndex(int v)
{
    // -1 clears the selection; an index outside the rows is ignored, not clamped. OnChange is not
    // called and the list does not scroll to the row, so an owner that needs either does it
    // itself.
    if (v == FItemIndex || v < -1 || v >= FItems->Count())
        return;
    const std::pair<int, int> before{SelFirst(), SelLast()};
    FItemIndex = v;
    InvalidateSpans(before, {SelFirst(), SelLast()});
    UpdateScrollInfo();
    SelectionMoved();
}

void TScrollControl::SetSelAnchor(int v)
{
    if (v == FSelAnchor || v < -1 || v >= FItems->Count())
        return;
    const std::pair<int, int> before{SelFirst(), SelLast()};
    FSelAnchor = v;
    InvalidateSpans(before, {SelFirst(), SelLast()});
}

void TScrollControl::SetLeftIndex(int v)
{
    if (v == FLeftIndex)
        return;
    // Held so that the last character stays at the right edge: of 200 characters with 80 shown,
    // 150 becomes 120. Content narrower than the window is not handled here; UpdateScrollBars sets
    // its index back to 0.
    FLeftIndex = v < 0 ? 0 : v;
    FShowChars = ClientWidth() / FCharWidth;
    if (FCharCount >= FShowChars && FLeftIndex > FCharCount - FShowChars)
        FLeftIndex = FCharCount - FShowChars;
    UpdateScrollBars();
}

void TScrollControl::SetTopIndex(int v)
{
    if (v == FTopIndex)
        return;
    FTopIndex = v < 0 ? 0 : v;
    FShowItems = ClientHeight() / FItemHeight;
    int count = FItems->Count();
    if (count >= FShowItems && FTopIndex > count - FShowItems)
        FTopIndex = count - FShowItems;
    UpdateScrollBars();
}

void TScrollControl::SetCharCount(int v)
{
    if (v == FCharCount)
        return;
    FCharCount = v;
    // The old offset could lie past the new width, so the view returns to the left edge.
    FLeftIndex = 0;
    Invalidate();
    UpdateScrollInfo();
}

void TScrollControl::Resize()
{
    FShowChars = ClientWidth() / FCharWidth;
    FShowItems = ClientHeight() / FItemHeight;
    // A window that grows at the end of its content pulls the content along instead of showing
    // blank space: at top row 80 of 100, growing from 20 to 30 visible rows moves the top to 70.
    if (FCharCount >= FShowChars && FLeftIndex > FCharCount - FShowChars)
        FLeftIndex = FCharCount - FShowChars;
    int count = FItems->Count();
    if (count >= FShowItems && FTopIndex > count - FShowItems)
        FTopIndex = count - FShowItems;
    UpdateScrollBars();
}

void TScrollControl::UpdateScrollBars()
{
    // Multiplied in 64 bits: 300 million characters of 8 pixels are 2.4 billion, more than an int
    // holds.
    bool horz = static_cast<std::int64_t>(ClientWidth()) < static_cast<std::int64_t>(FCharCount) * FCharWidth;
    bool vert = static_cast<std::int64_t>(FItems->Count()) * FItemHeight > ClientHeight();
    if (!horz)
        FLeftIndex = 0;
    // Rows that all fit cannot be scrolled, so an offset left from a longer list or a smaller
    // window must go.
    if (!vert)
        FTopIndex = 0;
    if (HandleAllocated()) {
        ShowScrollBar(Handle(), SB_HORZ, horz);
        ShowScrollBar(Handle(), SB_VERT, vert);
    }
    Invalidate();
    UpdateScrollInfo();
}

namespace {

// What a bar looks like: where it is, its arrows' and thumb's extent and its
// parts' states.
bool SamePicture(const SCROLLBARINFO& a, const SCROLLBARINFO& b)
{
    return EqualRect(&a.rcScrollBar, &b.rcScrollBar) && a.dxyLineButton == b.dxyLineButton &&
           a.xyThumbTop == b.xyThumbTop && a.xyThumbBottom == b.xyThumbBottom &&
           std::equal(std::begin(a.rgstate), std::end(a.rgstate), std::begin(b.rgstate));
}

} // namespace

void TScrollControl::UpdateScrollInfo()
{
    if (!HandleAllocated())
        return;
    // A bar is drawn again only when its picture changes, and alone, not with
    // the whole frame: drawing a bar costs milliseconds under Wine, and on a
    // long list most steps move the thumb by less than a pixel (a wheel notch
    // is three rows of a million).
    auto set = [this](int bar, LONG object, const TScrollBarSetting& s) {
        SCROLLINFO si{sizeof si};
        si.fMask = SIF_ALL;
        si.nMin = 0;
        si.nMax = s.Max;
        // nPage is unsigned: a negative page would become a huge one.
        si.nPage = static_cast<UINT>(s.Page < 0 ? 0 : s.Page);
        si.nPos = s.Pos;
        si.nTrackPos = 0;
        SCROLLBARINFO before{sizeof before};
        SCROLLBARINFO after{sizeof after};
        const bool known = GetScrollBarInfo(Handle(), object, &before);
        // Sets the values without drawing, so that the bar's new picture can be compared with the
        // old.
        SetScrollInfo(Handle(), bar, &si, FALSE);
        // If either reading failed there is nothing to compare, and the bar is drawn.
        if (known && GetScrollBarInfo(Handle(), object, &after) && SamePicture(before, after))
            return;
        // The same values again, now drawing this bar alone.
        SetScrollInfo(Handle(), bar, &si, TRUE);
    };
    set(SB_HORZ, OBJID_HSCROLL, ScrollBarSetting(FCharCount, FShowChars, FLeftIndex));
    set(SB_VERT, OBJID_VSCROLL, ScrollBarSetting(FItems->Count(), FShowItems, FTopIndex));
}

void TScrollControl::ScrollVert(int newTop)
{
    // Clamped before the comparison, so a wheel turned on at either end of the list repaints
    // nothing. The selection stays where it is, even out of view.
    newTop = ClampScrollIndex(newTop, FItems->Count(), FShowItems);
    if (newTop == FTopIndex)
        return;
    FTopIndex = newTop;
    UpdateScrollInfo();
    Invalidate();
}

void TScrollControl::ScrollHorz(int newLeft)
{
    newLeft = ClampScrollIndex(newLeft, FCharCount, FShowChars);
    if (newLeft == FLeftIndex)
        return;
    FLeftIndex = newLeft;
    UpdateScrollInfo();
    Invalidate();
}

void TScrollControl::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_VSCROLL:
    case WM_HSCROLL: {
        int code = static_cast<short>(LOWORD(m.WParam));
        int pos = static_cast<short>(HIWORD(m.WParam));
        if (m.Msg == WM_VSCROLL) {
            if (auto t = ScrollCodeTarget(code, FTopIndex, FItems->Count(), FShowItems, pos))
                ScrollVert(*t);
        } else {
            if (auto t = ScrollCodeTarget(code, FLeftIndex, FCharCount, FShowChars, pos))
                ScrollHorz(*t);
        }
        m.Result = 0;
        return;
    }
    case WM_MOUSEWHEEL: {
        int delta = GET_WHEEL_DELTA_WPARAM(m.WParam);
        // The high byte tells whether Ctrl is down now; the low bit, which can be left from an
        // earlier press, is masked out.
        if (GetAsyncKeyState(VK_CONTROL) & 0xFF00)
            ScrollHorz(WheelTarget(FLeftIndex, delta));
        else
            ScrollVert(WheelTarget(FTopIndex, delta));
        m.Result = 0;
        return;
    }
    case LB_GETTOPINDEX:
        // The first visible row, as a list box tells it, also to other
        // processes (accessibility tools, the tests that drive the window).
        m.Result = FTopIndex;
        return;
    case LB_GETCURSEL:
        m.Result = FItemIndex;
        return;
    case LB_GETITEMHEIGHT:
        m.Result = FItemHeight;
        return;
    case WM_GETDLGCODE:
        DefaultHandler(m);
        // Asks for the arrow keys, which a dialog would otherwise use to move the focus between
        // controls.
        m.Result = DLGC_WANTARROWS;
        return;
    case WM_GETOBJECT:
        if (OnGetObject) {
            if (const LRESULT answer = OnGetObject(m.WParam, m.LParam)) {
                m.Result = answer;
                return;
            }
        }
        break;
    case WM_SETFOCUS:
        TCustomControl::WndProc(m);
        // The selection is drawn as active only while the list has the focus.
        Invalidate();
        // The reader follows the focus into the list, onto its selected row.
        if (FItemIndex >= 0)
            NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, FItemIndex + 1);
        return;
    case WM_KILLFOCUS:
        TCustomControl::WndProc(m);
        Invalidate();
        return;
    case WM_ERASEBKGND:
        // Nothing is erased first, which would flicker: PaintRow also fills the space below the
        // last row.
        m.Result = 0;
        return;
    case CM_CTL3DCHANGED:
        TCustomControl::WndProc(m);
        // Ctl3D chooses between the two single borders in CreateParams; without a border there is
        // nothing to rebuild.
        if (FBorderStyle == TBorderStyle::bsSingle)
            RecreateWnd();
        return;
    default:
        break;
    }
    TCustomControl::WndProc(m);
    // Keys and clicks move the selection inside the handlers.
    if (FItemIndex != FToldIndex)
        SelectionMoved();
}

void TScrollControl::SelectionMoved()
{
    // Several paths lead here for one move, and FToldIndex keeps the reader from hearing it twice.
    // Without a window the index is not recorded as told, so a later message still reports it.
    if (FItemIndex == FToldIndex || !HandleAllocated())
        return;
    FToldIndex = FItemIndex;
    if (FItemIndex < 0)
        return;
    // Child ids count rows from 1.
    const LONG child = FItemIndex + 1;
    NotifyWinEvent(EVENT_OBJECT_SELECTION, Handle(), OBJID_CLIENT, child);
    // A list without the focus reports only its selection, so moving a second list in step does
    // not draw the reader's focus away.
    if (GetFocus() == Handle())
        NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, child);
}

void TScrollControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    LeftButtonPressed = Button == TMouseButton::mbLeft;
    if (!LeftButtonPressed)
        return;
    if (GetFocus() != Handle())
        ::SetFocus(Handle());
    // With rows of 16 pixels and top row 100, a click at Y 40 is in row 102. A click below the
    // last row leaves the selection alone.
    int row = Y / FItemHeight + FTopIndex;
    if (row >= 0 && row < FItems->Count()) {
        // Shift with a click extends the selection from where it began.
        const int anchor = (Shift & ssShift) && FItemIndex >= 0 ? (FSelAnchor >= 0 ? FSelAnchor : FItemIndex) : -1;
        // With row 5 selected, Shift and a click on row 9 set the anchor to 5; another on row 2
        // keeps it at 5, so the selection turns around it. A plain click sets it to -1.
        if (anchor != FSelAnchor) {
            FSelAnchor = anchor;
            Invalidate();
        }
        if (row != FItemIndex) {
            FItemIndex = row;
            Invalidate();
            if (OnChange)
                OnChange(this);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TScrollControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!LeftButtonPressed)
        return;
    LeftButtonPressed = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TScrollControl::KeyDown(WORD& Key, TShiftState Shift)
{
    // The owner sees a key first: a key it handles (Key set to 0) is not
    // handled again here, so an owner can keep two lists in step.
    TCustomControl::KeyDown(Key, Shift);
    // Counted after the owner's handler, which may have changed the rows.
    int count = FItems->Count();
    bool moved = false;
    // With nothing selected (-1), Up does nothing and Down selects row 0.
    if (Key == VK_UP && FItemIndex > 0) {
        --FItemIndex;
        moved = true;
    } else if (Key == VK_DOWN && FItemIndex < count - 1) {
        ++FItemIndex;
        moved = true;
    }
    if (moved) {
        Invalidate();
        // Scrolls just far enough to show the row whole: with top row 10 and 20 rows shown, Down
        // to row 30 makes the top 11.
        if (FItemIndex < FTopIndex)
            FTopIndex = FItemIndex;
        if (FItemIndex >= FTopIndex + FShowItems)
            FTopIndex = FItemIndex - FShowItems + 1;
        UpdateScrollBars();
        UpdateScrollInfo();
        if (OnChange)
            OnChange(this);
    }
    UpdateScrollInfo();
}

void TScrollControl::ItemsChanging(TObject*) {}

void TScrollControl::ItemsChanged(TObject*)
{
    // Other rows: a selection of several no longer means anything.
    FSelAnchor = -1;
    if (OnChange)
        OnChange(this);
    // Fewer rows may leave the top index past the end; Resize brings it back and decides anew
    // which bars are needed.
    Resize();
}

void TScrollControl::Paint()
{
    Canvas().Font().Assign(Font());
    TRect clip = Canvas().ClipRect();
    int first = clip.Top / FItemHeight;
    // One row more than the division gives, for a clip that ends within a row; PaintRow turns away
    // what lies out of view.
    int last = clip.Bottom / FItemHeight + 1;
    for (int i = FTopIndex + first; i <= FTopIndex + last; ++i)
        PaintRow(i);
}

void TScrollControl::PaintRow(int Index)
{
    // FShowItems counts whole rows, so the index just past them is the row cut off by the bottom
    // edge and is painted too.
    if (Index < 0 || Index < FTopIndex || Index > FTopIndex + FShowItems)
        return;
    TCanvas& c = Canvas();
    // A row handler may have left a pattern or a clear brush behind.
    c.Brush().SetBitmap(nullptr);
    c.Brush().SetStyle(bsSolid);
    if (Index == FItemIndex) {
        c.Font().SetColor(clHighlightText);
        c.Brush().SetColor(clHighlight);
    } else {
        c.Font().SetColor(Font().Color());
        c.Brush().SetColor(Color());
    }
    int top = (Index - FTopIndex) * FItemHeight;
    int width = ClientWidth();
    if (Index < FItems->Count()) {
        // Left carries the scrolling: at left index 10 with characters of 8 pixels it is -80. A
        // handler can start its text there and still keep a gutter fixed at 0, as
        // TRowPainter::Paint does.
        if (OnDrawItem)
            OnDrawItem(this, Index, TRect{-FLeftIndex * FCharWidth, top, width, top + FItemHeight}, 0);
        else
            c.TextRect(TRect{0, top, width, top + FItemHeight}, -FLeftIndex * FCharWidth + 2, top + 2,
                       FItems->Get(Index));
    } else {
        c.FillRect(TRect{0, top, width, top + FItemHeight});
    }
}

} // namespace zw
