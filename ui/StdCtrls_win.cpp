/*
 * Wraps the native combo box, push button and static window, and draws a speed button itself.
 * Combo box items live in a list of our own; a change goes there first and then into the window,
 * which holds only the newest items, so item indexes and window entries differ by Shown().
 * Creating the window fills it from the kept items, text and selection. Keys typed in the edit
 * field come through EditProc, while notifications reach WndProc as CN_COMMAND. The speed button's
 * mouse methods set flags and invalidate, and Paint turns the flags into a frame.
 */
#include "ui/StdCtrls_win.h"

#include "base/Exception.h"
#include "ui/Forms_win.h"
#include "base/WinString_win.h"

#include <commctrl.h>

#include <algorithm>

namespace zw {

namespace {

// The answer to a WM_CTLCOLOR* message for a control in its own colours:
// the text and background set on the DC, the background's brush (made once
// and kept in brush until the colour changes).
LRESULT ControlColours(TWinControl& control, WPARAM dcParam, TBrushHandle& brush)
{
    HDC dc = reinterpret_cast<HDC>(dcParam);
    ::SetTextColor(dc, ColorToRGB(control.Enabled() ? control.Font().Color() : clGrayText));
    ::SetBkColor(dc, ColorToRGB(control.Color()));
    // The brush belongs to the calling control, which resets it in ColorChanged; a brush left over
    // from the old colour would be used again here.
    if (!brush)
        brush.reset(::CreateSolidBrush(ColorToRGB(control.Color())));
    // Windows paints with this brush after the call returns and does not free it, so it must stay
    // alive in the control.
    return reinterpret_cast<LRESULT>(brush.get());
}

} // namespace

namespace {


// Native controls track the mouse themselves: a capture of ours would take
// it from them (a dropped-down list), and they report clicks as notifications.
constexpr unsigned kNativeMouse = csCaptureMouse | csClickEvents;

} // namespace

// --- TComboBoxStrings ----------------------------------------------------------

HWND TComboBoxStrings::Window() const
{
    // Callers take null to mean there is no window yet and change only the list; CreateWnd fills
    // the window from it later.
    return static_cast<const TComboBox&>(FOwner).Handle();
}

void TComboBoxStrings::Mirror()
{
    HWND h = Window();
    // During an update the window is left alone, and SetUpdateState calls here again when the
    // update ends.
    if (!h || UpdateCount() > 0)
        return;
    // CB_RESETCONTENT empties the edit field along with the list, so what the user typed is read
    // first and put back at the end.
    const std::u16string text = FOwner.Text();
    ::SendMessageW(h, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(h, CB_RESETCONTENT, 0, 0);
    // Only the tail goes into the window: with 502 items Shown() is 2, so item 2 becomes entry 0
    // and item 501 becomes entry 499.
    for (int i = Shown(); i < Count(); ++i) {
        const LRESULT r = ::SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(FList.Get(i))));
        // Drawing is switched on again before the throw; otherwise the box would stay frozen on
        // the screen.
        if (r == CB_ERR || r == CB_ERRSPACE) {
            ::SendMessageW(h, WM_SETREDRAW, TRUE, 0);
            throw EOutOfMemory();
        }
    }
    ::SetWindowTextW(h, W(text));
    ::SendMessageW(h, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(h, nullptr, TRUE);
}

void TComboBoxStrings::Put(int index, std::u16string s)
{
    // The list takes s by move, so the window message needs its own copy of the text.
    const std::u16string copy = s;
    Changing();
    FList.Put(index, std::move(s));
    HWND h = Window();
    // Items older than the window's entries change in the list alone. With 502 items, index 5 is
    // replaced at entry 3, while index 1 has no entry to replace.
    if (h && UpdateCount() == 0 && index >= Shown()) {
        const WPARAM at = static_cast<WPARAM>(index - Shown());
        // A list entry cannot be changed in place, and deleting the selected one drops the
        // selection. It is therefore asked for before the delete and set again after the insert.
        bool selected = ::SendMessageW(h, CB_GETCURSEL, 0, 0) == static_cast<LRESULT>(at);
        ::SendMessageW(h, CB_DELETESTRING, at, 0);
        ::SendMessageW(h, CB_INSERTSTRING, at, reinterpret_cast<LPARAM>(W(copy)));
        if (selected)
            ::SendMessageW(h, CB_SETCURSEL, at, 0);
    }
    Changed();
}

void TComboBoxStrings::Insert(int index, std::u16string s)
{
    const std::u16string copy = s;
    Changing();
    FList.Insert(index, std::move(s));
    HWND h = Window();
    if (h && UpdateCount() == 0) {
        // Count() already includes the new item, so index + 1 equals it exactly when the item went
        // to the end. That case costs one or two messages instead of a full rebuild.
        if (index + 1 == Count()) {
            // Added at the end, as names are: the window's oldest entry makes room.
            const LRESULT r = ::SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(copy)));
            if (r == CB_ERR || r == CB_ERRSPACE) {
                // The window refused the entry, so the item leaves the list again and the two
                // still agree.
                FList.Delete(index);
                throw EOutOfMemory();
            }
            // The 501st item moves Shown() from 0 to 1, so entry 0 has to go for entry k to remain
            // item Shown() + k.
            if (Count() > kShown)
                ::SendMessageW(h, CB_DELETESTRING, 0, 0);
        } else {
            Mirror();
        }
    }
    Changed();
}

void TComboBoxStrings::Delete(int index)
{
    Changing();
    FList.Delete(index);
    // Removing one entry would not be enough for a long list: going from 501 items to 500 moves
    // Shown() from 1 to 0, and item 0 has to appear in the window.
    Mirror();
    Changed();
}

void TComboBoxStrings::Clear()
{
    // An empty list returns early, without any change notification.
    if (FList.Count() == 0)
        return;
    Changing();
    FList.Clear();
    Mirror();
    Changed();
}

void TComboBoxStrings::SetUpdateState(bool updating)
{
    if (HWND h = Window()) {
        ::SendMessageW(h, WM_SETREDRAW, updating ? FALSE : TRUE, 0);
        if (!updating)
            ::InvalidateRect(h, nullptr, TRUE);
    }
    if (updating) {
        Changing();
    } else {
        // What changed while updating reaches the window now, at once.
        Mirror();
        Changed();
    }
}

// --- TComboBox -----------------------------------------------------------------

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner), FItems(*this), FRequestedHeight(23)
{
    // Goes to TControl directly, past the override that records the requested height;
    // FRequestedHeight starts with the same 23.
    TControl::SetBounds(0, 0, 145, 23);
    SetTabStop(true);
    SetControlStyle(ControlStyle() & ~kNativeMouse);
}

TComboBox::~TComboBox()
{
    // While this object is whole: the edit field's hook points at it.
    DestroyHandle();
}

void TComboBox::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = u"COMBOBOX";
    Params.Style |= CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
    Params.Style &= ~WS_CLIPCHILDREN; // the edit field is a child and must be painted
    // For a drop-down box Windows takes the creation height as that of the opened list; CreateWnd
    // sets the closed height afterwards through ApplyHeight.
    Params.Height = DroppedHeight();
}

void TComboBox::CreateWnd()
{
    TWinControl::CreateWnd();
    HWND h = Handle();
    for (int i = FItems.Shown(); i < FItems.Count(); ++i)
        ::SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(FItems.Get(i))));
    // Selecting an entry copies its text into the edit field. The kept caption is therefore
    // written after this, so that text the user had edited wins over the item's.
    if (FItemIndex >= FItems.Shown() && FItemIndex < FItems.Count())
        ::SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(FItemIndex - FItems.Shown()), 0);
    ::SetWindowTextW(h, W(CaptionText()));
    HookEdit();
    ApplyHeight();
}

void TComboBox::DestroyWnd()
{
    // ItemIndex() asks the window while there is one, so the selection has to be saved before the
    // window goes; CreateWnd restores it from FItemIndex.
    if (HandleAllocated())
        FItemIndex = ItemIndex();
    UnhookEdit();
    TWinControl::DestroyWnd();
}

void TComboBox::HookEdit()
{
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the structure's size is filled in.
    info.cbSize = sizeof info;
    if (!::GetComboBoxInfo(Handle(), &info) || !info.hwndItem)
        return;
    if (::SetWindowSubclass(info.hwndItem, &TComboBox::EditProc, 1, reinterpret_cast<DWORD_PTR>(this)))
        FEdit = info.hwndItem;
}

void TComboBox::UnhookEdit()
{
    // The field may already have been destroyed together with the box, hence the IsWindow test.
    // The procedure and the id 1 must match those given in HookEdit, or nothing is removed.
    if (FEdit && ::IsWindow(FEdit))
        ::RemoveWindowSubclass(FEdit, &TComboBox::EditProc, 1);
    FEdit = nullptr;
}

// Sees the edit field's messages before the field does. Returning 0 keeps a message from the
// field; a break passes it on through DefSubclassProc, with whatever key the handler left in wp.
LRESULT CALLBACK TComboBox::EditProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data)
{
    auto* self = reinterpret_cast<TComboBox*>(data);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR: {
        bool consumed = false;
        // A key whose handler failed is consumed: the field does not act on it.
        const bool handled = RunHandler([&] {
            if (msg == WM_CHAR) {
                char16_t key = static_cast<char16_t>(wp);
                self->KeyPress(key);
                consumed = key == 0;
                // The handler may have replaced the character: if it turns 'a' into 'A', the field
                // receives 'A'.
                wp = key;
            } else {
                WORD key = static_cast<WORD>(wp);
                if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN)
                    self->KeyDown(key, KeyboardShiftState());
                else
                    self->KeyUp(key, KeyboardShiftState());
                consumed = key == 0;
                wp = key;
            }
        });
        if (consumed || !handled)
            return 0;
        break;
    }
    case WM_CONTEXTMENU:
        // The box's own menu, when it has one, rather than the field's edit menu.
        if (self->PopupMenu()) {
            // The request is passed on with the box's handle in place of the field's, so it is
            // handled as one made on the box itself.
            self->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(self->Handle()), lp);
            return 0;
        }
        break;
    // The hook must be off before the field's window is gone. The message still goes on to the
    // field for its own cleanup.
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(wnd, &TComboBox::EditProc, id);
        if (self->FEdit == wnd)
            self->FEdit = nullptr;
        break;
    default:
        break;
    }
    return ::DefSubclassProc(wnd, msg, wp, lp);
}

void TComboBox::ColorChanged()
{
    // Dropped before the repaint, so that the next colour request makes a brush in the new colour.
    FBackground.reset();
    TWinControl::ColorChanged();
    if (HandleAllocated())
        ::InvalidateRect(Handle(), nullptr, TRUE);
    if (FEdit)
        ::InvalidateRect(FEdit, nullptr, TRUE);
}

void TComboBox::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // The field and the dropped list ask the box for their colours; in
        // a colour of the program's own they get it and the font's.
        if (Color() != clWindow) {
            m.Result = ControlColours(*this, m.WParam, FBackground);
            return;
        }
        break;
    case CN_COMMAND:
        switch (HIWORD(m.WParam)) {
        case CBN_EDITCHANGE:
            Change();
            break;
        case CBN_SELCHANGE: {
            // The box copies the item into the field only after this notification.
            const int i = ItemIndex();
            // The text is written before Change(), so an OnChange handler that reads Text()
            // already gets the chosen item.
            if (i >= 0 && i < FItems.Count())
                ::SetWindowTextW(Handle(), W(FItems.Get(i)));
            Change();
            break;
        }
        default:
            break;
        }
        m.Result = 0;
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
        // The field passes some keys on to the box; its hook has reported them.
        if (FEdit) {
            DefaultHandler(m);
            return;
        }
        break;
    default:
        break;
    }
    TWinControl::WndProc(m);
}

void TComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

std::u16string TComboBox::Text() const
{
    // The user edits the window's text directly, so the window is asked while it exists; the kept
    // caption answers only without one.
    return HandleAllocated() ? GetWindowTextNow() : CaptionText();
}

void TComboBox::SetText(std::u16string text)
{
    if (text == Text())
        return;
    SetCaptionText(std::move(text));
}

int TComboBox::ItemIndex() const
{
    if (!HandleAllocated())
        return FItemIndex;
    LRESULT r = ::SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
    // Window entries count from Shown(): with 502 items, entry 3 is item 5.
    return r == CB_ERR ? -1 : static_cast<int>(r) + FItems.Shown();
}

void TComboBox::SetItemIndex(int index)
{
    // An index out of range is treated as -1 and clears the selection instead of failing.
    if (index < -1 || index >= FItems.Count())
        index = -1;
    if (index == ItemIndex())
        return;
    FItemIndex = index;
    if (HandleAllocated()) {
        // An item older than the window's entries is only its text there.
        const bool shown = index >= FItems.Shown();
        ::SendMessageW(Handle(), CB_SETCURSEL, shown ? static_cast<WPARAM>(index - FItems.Shown()) : WPARAM(-1), 0);
        // This follows CB_SETCURSEL because selecting -1 empties the edit field, which would wipe
        // the text just set.
        if (index >= 0 && !shown)
            SetText(FItems.Get(index));
    } else
        SetCaptionText(index >= 0 ? FItems.Get(index) : std::u16string());
}

void TComboBox::SetDropDownCount(int n)
{
    n = std::max(n, 1);
    if (n == FDropDownCount)
        return;
    FDropDownCount = n;
    // The list's length is part of the window's height, so the bounds are applied again; passing
    // FRequestedHeight keeps the closed box as it was.
    if (HandleAllocated())
        SetBounds(Left(), Top(), Width(), FRequestedHeight);
}

int TComboBox::DroppedHeight() const
{
    int item = FRequestedHeight - 6;
    if (HandleAllocated()) {
        LRESULT r = ::SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0);
        if (r > 0)
            item = static_cast<int>(r);
    }
    // Closed height, the rows and 2 more pixels: without a window, a height of 23 gives rows of
    // 17, and 8 rows make 23 + 136 + 2 = 161.
    return FRequestedHeight + std::max(item, 1) * FDropDownCount + 2;
}

void TComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    FRequestedHeight = AHeight;
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (!HandleAllocated())
        return;
    // The window's height given to a drop-down box is that of the opened list.
    ::SetWindowPos(Handle(), nullptr, ALeft, ATop, AWidth, DroppedHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
    // The window was just sized for its opened list, so the closed height is checked again here.
    ApplyHeight();
}

void TComboBox::ApplyHeight()
{
    if (!HandleAllocated())
        return;
    HWND h = Handle();
    // The field's height and the closed box's differ by borders whose size
    // the system does not tell (and Wine counts differently): measure, set,
    // and correct once by what remains.
    int want = 0;
    // Each pass adds the remaining error to the field height. With 23 requested, 25 measured and a
    // field of 17, want becomes 15; if the box then measures 23, the next pass returns.
    for (int pass = 0; pass < 3; ++pass) {
        RECT r;
        ::GetWindowRect(h, &r);
        const int closed = r.bottom - r.top;
        if (closed == FRequestedHeight)
            return;
        if (pass == 0)
            want = static_cast<int>(::SendMessageW(h, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        want += FRequestedHeight - closed;
        if (want <= 0)
            return;
        ::SendMessageW(h, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), want);
    }
}

void TComboBox::FontChanged()
{
    TWinControl::FontChanged();
    // A new font can change the field's height, and with it that of the closed box.
    ApplyHeight();
}

// --- TSpeedButton --------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    TControl::SetBounds(0, 0, 23, 22);
    SetDoubleBuffered(true);
    SetTabStop(false);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.WinClassName = u"ZwSpeedButton";
}

void TSpeedButton::SetCaption(std::u16string caption)
{
    if (caption == Caption())
        return;
    SetCaptionText(std::move(caption));
    Invalidate();
}

void TSpeedButton::SetFlat(bool v)
{
    if (v == FFlat)
        return;
    FFlat = v;
    Invalidate();
}

void TSpeedButton::Paint()
{
    TCanvas& c = Canvas();
    const TRect r = ClientRect();
    RECT rc = ToRECT(r);
    const bool down = Pressed();
    c.Brush().SetBitmap(nullptr);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(Color());
    c.FillRect(r);
    HDC dc = c.Handle();
    if (!FFlat)
        ::DrawEdge(dc, &rc, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    else if (down)
        ::DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
    else if (FHot && Enabled())
        ::DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RECT);

    // The font is copied afresh for every painting, so the grey set for a disabled button never
    // reaches the control's own font.
    c.Font().Assign(Font());
    if (!Enabled())
        c.Font().SetColor(clGrayText);
    c.Brush().SetStyle(bsClear);
    const TPoint size = c.TextExtent(Caption());
    const int shift = down ? 1 : 0;
    // Centred, and one pixel right and down while pressed: a 9 by 13 text in a 23 by 22 button
    // starts at 7, 4, or at 8, 5 when held down.
    c.TextOut((r.Width() - size.X) / 2 + shift, (r.Height() - size.Y) / 2 + shift, Caption());
    if (HandleAllocated() && GetFocus() == Handle()) {
        RECT focus = rc;
        InflateRect(&focus, -3, -3);
        c.Brush().SetStyle(bsSolid);
        ::DrawFocusRect(dc, &focus);
    }
}

void TSpeedButton::KeyDown(WORD& Key, TShiftState Shift)
{
    // Modifiers must be up, so Ctrl+Enter and the like go on to the base class.
    if ((Key == VK_SPACE || Key == VK_RETURN) && Shift == 0 && Enabled()) {
        Key = 0;
        Click();
        return;
    }
    TCustomControl::KeyDown(Key, Shift);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == TMouseButton::mbLeft) {
        FPressed = true;
        FOver = true;
        Invalidate();
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    const bool inside = ClientRect().Contains(TPoint{X, Y});
    // FOver follows the pointer only during a press: sliding off raises the button again, and
    // sliding back lowers it.
    if (FPressed && inside != FOver) {
        FOver = inside;
        Invalidate();
    }
    if (inside && !FHot && HandleAllocated()) {
        FHot = true;
        // Windows reports the leaving once per request, so each entry asks anew; WM_MOUSELEAVE
        // clears FHot, which allows the next request.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
        ::TrackMouseEvent(&track);
        Invalidate();
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == TMouseButton::mbLeft && FPressed) {
        // Cleared before the base class gets the release, so code run from there finds Pressed()
        // false.
        FPressed = false;
        Invalidate();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_MOUSELEAVE:
        FHot = false;
        Invalidate();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus rectangle comes and goes with the focus.
        Invalidate();
        break;
    default:
        break;
    }
    TCustomControl::WndProc(m);
}

void TSpeedButton::EnabledChanged()
{
    TCustomControl::EnabledChanged();
    if (!Enabled())
        FPressed = FHot = false;
    Invalidate();
}

void TSpeedButton::FontChanged()
{
    TCustomControl::FontChanged();
    Invalidate();
}

// --- TButton -------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    TControl::SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    SetControlStyle(ControlStyle() & ~kNativeMouse);
}

TButton::~TButton() = default;

void TButton::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = u"BUTTON";
    Params.Style |= BS_PUSHBUTTON;
}

void TButton::WndProc(TMessage& m)
{
    if (m.Msg == CN_COMMAND) {
        // The click comes from this notification, as csClickEvents is off; other notifications are
        // answered with 0 and dropped.
        if (HIWORD(m.WParam) == BN_CLICKED)
            Click();
        m.Result = 0;
        return;
    }
    TWinControl::WndProc(m);
}

// --- TLabel --------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TWinControl(AOwner)
{
    TControl::SetBounds(0, 0, 65, 17);
    SetControlStyle(ControlStyle() & ~kNativeMouse);
}

TLabel::~TLabel() = default;

void TLabel::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = u"STATIC";
    // Without this style an ampersand in the caption would be taken as an accelerator mark and not
    // shown.
    Params.Style |= SS_NOPREFIX;
    Params.Style |= FAlignment == taCenter ? SS_CENTER : FAlignment == taRightJustify ? SS_RIGHT : SS_LEFT;
}

void TLabel::SetCaption(std::u16string caption)
{
    if (caption == Caption())
        return;
    SetCaptionText(std::move(caption));
    AdjustSize();
}

void TLabel::SetAlignment(TAlignment a)
{
    if (a == FAlignment)
        return;
    FAlignment = a;
    // CreateParams turns the alignment into a window style, so the window is made again to pick it
    // up.
    RecreateWnd();
}

void TLabel::SetAutoSize(bool v)
{
    if (v == FAutoSize)
        return;
    FAutoSize = v;
    // Switching it off leaves the label at its present size, since AdjustSize then returns at
    // once.
    AdjustSize();
}

void TLabel::AdjustSize()
{
    if (!FAutoSize)
        return;
    // Measuring on a one-pixel bitmap needs no window, so the size is right even before the label
    // has one.
    TBitmap scratch;
    scratch.SetSize(1, 1);
    TCanvas& c = scratch.Canvas();
    c.Font().Assign(Font());
    RECT r{0, 0, 0, 0};
    // An empty caption is measured as one space, which keeps the label a line high instead of
    // letting it collapse to nothing.
    const std::u16string& text = Caption().empty() ? std::u16string(u" ") : Caption();
    ::DrawTextW(c.Handle(), W(text), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    SetBounds(Left(), Top(), r.right, r.bottom);
}

void TLabel::FontChanged()
{
    TWinControl::FontChanged();
    AdjustSize();
}

void TLabel::ColorChanged()
{
    // As in the combo box, the old brush goes first, so a repaint started by the base class gets
    // the new colour.
    FBackground.reset();
    TWinControl::ColorChanged();
}

void TLabel::WndProc(TMessage& m)
{
    if (m.Msg == CN_CTLCOLORSTATIC) {
        m.Result = ControlColours(*this, m.WParam, FBackground);
        return;
    }
    TWinControl::WndProc(m);
}

} // namespace zw
