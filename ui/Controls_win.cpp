/*
 * Ties control objects to Win32 windows. Creation runs from the parent down: CreateParams,
 * CreateWnd, the children, the tab order, then CreateHandleDone. A message enters ControlWndProc,
 * which finds the object in a map kept per thread and hands it to WndProc; that raises events,
 * sends notifications back to the child they came from, or leaves the message to DefaultHandler.
 * Classes registered here use ControlWndProc directly, while existing ones are subclassed, and
 * FDefWndProc tells the two apart throughout. Bounds and visibility are read back from the
 * window's messages, so the fields follow the window. Fonts and colours pass from parent to child
 * until a control sets its own.
 */
#include "ui/Controls_win.h"

#include "base/Exception.h"
#include "base/Unicode.h"
#include "ui/Forms_win.h"
#include "ui/Menus_win.h"
#include "base/WinString_win.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace zw {

LRESULT CALLBACK ControlWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

namespace {

// Windows of this library on this thread, for finding the object of a window
// that sends a notification (its user data alone proves nothing).
thread_local std::unordered_map<HWND, TWinControl*> tControls;

// The object whose window CreateWindowExW is making right now: the first
// message to the new window binds it (WM_GETMINMAXINFO comes before WM_NCCREATE).
thread_local TWinControl* tCreating = nullptr;


HINSTANCE ModuleInstance() { return GetModuleHandleW(nullptr); }

// Registers a class of this library once; false when the name is a class
// that exists already (a system class, which is subclassed instead).
bool EnsureOwnClass(const TCreateParams& p)
{
    static std::set<std::u16string> registered;
    // Without this set, the second control of one of our classes would find the class existing
    // below and be subclassed as if it were native.
    if (registered.count(p.WinClassName))
        return true;
    WNDCLASSEXW existing{sizeof existing};
    // Looks among the system's classes first, then among those of this module.
    if (GetClassInfoExW(nullptr, W(p.WinClassName), &existing) ||
        GetClassInfoExW(ModuleInstance(), W(p.WinClassName), &existing))
        return false;
    WNDCLASSEXW wc{sizeof wc};
    wc.style = p.ClassStyle;
    wc.lpfnWndProc = ControlWndProc;
    wc.hInstance = ModuleInstance();
    wc.hCursor = p.Cursor ? p.Cursor : LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = p.Background;
    wc.hIcon = p.Icon;
    wc.lpszClassName = W(p.WinClassName);
    if (!RegisterClassExW(&wc))
        throw Exception(u"Fensterklasse kann nicht registriert werden");
    // Noted after success, so a failed registration is tried again next time.
    registered.insert(p.WinClassName);
    return true;
}

} // namespace

TShiftState KeyboardShiftState()
{
    TShiftState s = 0;
    // A negative value means the high bit is set: the key is down, as of the message being
    // handled.
    if (GetKeyState(VK_SHIFT) < 0)
        s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        s |= ssAlt;
    if (GetKeyState(VK_LBUTTON) < 0)
        s |= ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0)
        s |= ssRight;
    if (GetKeyState(VK_MBUTTON) < 0)
        s |= ssMiddle;
    return s;
}

TShiftState MouseShiftState(WPARAM mk)
{
    TShiftState s = 0;
    if (mk & MK_SHIFT)
        s |= ssShift;
    if (mk & MK_CONTROL)
        s |= ssCtrl;
    if (mk & MK_LBUTTON)
        s |= ssLeft;
    if (mk & MK_RBUTTON)
        s |= ssRight;
    if (mk & MK_MBUTTON)
        s |= ssMiddle;
    // The mouse message's flags have no bit for Alt, so the keyboard is asked.
    if (GetKeyState(VK_MENU) < 0)
        s |= ssAlt;
    return s;
}

LRESULT CALLBACK ControlWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    TWinControl* c = TWinControl::FindControl(wnd);
    if (!c) {
        // No object and none being created, for instance after Detach: the system handles the
        // message.
        if (!tCreating)
            return DefWindowProcW(wnd, msg, wp, lp);
        c = tCreating;
        // Cleared with the first message, so that a window created while this one is still being
        // made is not bound to the same object.
        tCreating = nullptr;
        // Must come before Bind, which stores the user data just for windows with this default
        // procedure.
        c->FDefWndProc = DefWindowProcW;
        c->Bind(wnd);
    }
    TMessage m{msg, wp, lp, 0};
    // The object's destructor is running and the derived parts are gone, so the virtual WndProc
    // and its events are passed over.
    if (c->FDestroying) {
        c->DefaultHandler(m);
    } else {
        RunHandler([c, &m] { c->WndProc(m); });
    }
    // The last message a window gets: from here on the handle is worthless to the object.
    if (msg == WM_NCDESTROY)
        c->Detach();
    return m.Result;
}

// Native controls are subclassed the system's way. While the subclass runs,
// the control's default handling passes the message on down the chain.
LRESULT CALLBACK NativeSubclassProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR)
{
    TWinControl* c = TWinControl::FindControl(wnd);
    // DefaultHandler looks at this count, because DefSubclassProc may be called just from within a
    // subclass procedure. It is a count and not a flag since messages nest.
    if (c)
        ++c->FInSubclass;
    const LRESULT result = ControlWndProc(wnd, msg, wp, lp);
    // Looked up again, because handling the message may have ended the tie between window and
    // object.
    if (c && TWinControl::FindControl(wnd) == c)
        --c->FInSubclass;
    else if (c)
        c->FInSubclass = 0;  // detached while handling WM_NCDESTROY
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(wnd, &NativeSubclassProc, 0);
    return result;
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()), FColor(clWindow)
{
    FFont->OnChange = [this](TObject*) {
        // A change made by anyone but ParentFontChanged means the control has a font of its own,
        // and later changes of the parent's font pass it by.
        if (!FTakingParentFont)
            FParentFont = false;
        FontChanged();
    };
}

TControl::~TControl()
{
    // The handler calls a virtual method on this object, which must not happen once it is being
    // taken apart.
    FFont->OnChange = nullptr;
    // RemoveControl sees a plain TControl by now, as the derived parts are gone. A window was
    // already destroyed by ~TWinControl.
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    if (AParent == this)
        throw std::logic_error("a control made its own parent");
    // RemoveControl destroys the control's window, and InsertControl makes a new one if the new
    // parent has a window. So a control that changes parents changes its handle too.
    if (FParent)
        FParent->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // A limit of 0 or less means none. The maximum is applied last and wins a conflict: with a
    // minimum of 100 and a maximum of 80, a width of 90 becomes 100 and then 80.
    if (FConstraints.MinWidth > 0)
        AWidth = std::max(AWidth, FConstraints.MinWidth);
    if (FConstraints.MaxWidth > 0)
        AWidth = std::min(AWidth, FConstraints.MaxWidth);
    if (FConstraints.MinHeight > 0)
        AHeight = std::max(AHeight, FConstraints.MinHeight);
    if (FConstraints.MaxHeight > 0)
        AHeight = std::min(AHeight, FConstraints.MaxHeight);
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
}

// Adds what the frame takes: at width 200 with 184 inside, asking for 300 sets 316.
void TControl::SetClientWidth(int v) { SetWidth(v + (Width() - ClientWidth())); }
void TControl::SetClientHeight(int v) { SetHeight(v + (Height() - ClientHeight())); }

void TControl::SetEnabled(bool v)
{
    if (v == FEnabled)
        return;
    FEnabled = v;
    EnabledChanged();
}

void TControl::SetVisible(bool v)
{
    if (v == FVisible)
        return;
    FVisible = v;
    VisibleChanged();
}

void TControl::SetParentFont(bool v)
{
    if (v == FParentFont)
        return;
    FParentFont = v;
    // Turning it on takes the parent's font at once; turning it off keeps the present one.
    if (v)
        ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || !FParent)
        return;
    // Tells the font's OnChange handler where the change comes from. Without it, the first font
    // taken from the parent would switch FParentFont off. The flag is put back on an exception
    // too.
    FTakingParentFont = true;
    try {
        FFont->Assign(FParent->Font());
    } catch (...) {
        FTakingParentFont = false;
        throw;
    }
    FTakingParentFont = false;
}

void TControl::SetColor(TColor v)
{
    // Comes before the comparison: setting the colour the control already has still makes it the
    // control's own.
    FParentColor = false;
    if (v == FColor)
        return;
    FColor = v;
    ColorChanged();
}

void TControl::SetParentColor(bool v)
{
    if (v == FParentColor)
        return;
    FParentColor = v;
    if (v)
        ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    if (!FParentColor || !FParent || FParent->Color() == FColor)
        return;
    // Set directly, because SetColor would end the tie to the parent.
    FColor = FParent->Color();
    ColorChanged();
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

// ------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // Set before the window goes, so that ControlWndProc sends its last messages to the default
    // handling.
    FDestroying = true;
    // Children's objects may outlive this one (their owner frees them); their
    // windows go with this window, and they forget their parent.
    DestroyHandle();
    // Otherwise a child that lives longer would call RemoveControl on a dead parent.
    for (TControl* c : FControls)
        c->FParent = nullptr;
    FControls.clear();
}

void TWinControl::InsertControl(TControl* c)
{
    FControls.push_back(c);
    c->FParent = this;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        // A control without a place yet goes to the end: with two windowed siblings it gets 2. One
        // that has a tab order keeps it.
        if (w->FTabOrder < 0) {
            int n = 0;
            for (TControl* o : FControls)
                if (o != c && dynamic_cast<TWinControl*>(o))
                    ++n;
            w->FTabOrder = n;
        }
    }
    // Before the window is made, so that CreateWnd sends it the inherited font.
    c->ParentFontChanged();
    c->ParentColorChanged();
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        // Brings the child's window in line with the parent's. If the parent has one, the child's
        // is moved over or created; if not, the child's is destroyed and comes back when the
        // parent's is created.
        if (HandleAllocated()) {
            if (w->HandleAllocated())
                ::SetParent(w->FHandle, FHandle);
            else
                w->CreateHandle();
            UpdateTabOrder();
        } else if (w->HandleAllocated()) {
            w->DestroyHandle();
        }
    }
}

void TWinControl::RemoveControl(TControl* c)
{
    auto it = std::find(FControls.begin(), FControls.end(), c);
    if (it == FControls.end())
        return;
    FControls.erase(it);
    c->FParent = nullptr;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        // In a parent being destroyed the child windows go with its own.
        if (w->HandleAllocated() && !FDestroying)
            w->DestroyHandle();
    }
}

HWND TWinControl::Handle()
{
    if (!FHandle) {
        // Creating the parent's window also creates those of its children, often this one, hence
        // the second test.
        if (FParent)
            FParent->Handle();
        if (!FHandle)
            CreateHandle();
    }
    return FHandle;
}

void TWinControl::CreateHandle()
{
    if (FHandle)
        return;
    // The order matters: children need this window as their parent, UpdateTabOrder needs the
    // children's windows, and CreateHandleDone may rely on both.
    CreateWnd();
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->CreateHandle();
    UpdateTabOrder();
    CreateHandleDone();
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (Visible())
        Params.Style |= WS_VISIBLE;
    if (!Enabled())
        Params.Style |= WS_DISABLED;
    if (FTabStop)
        Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    // Creates the parent's window when it is missing.
    Params.WndParent = Parent() ? Parent()->Handle() : nullptr;
    Params.WinClassName = u"ZwControl";
}

void TWinControl::CreateWnd()
{
    TCreateParams p;
    CreateParams(p);
    // Raised here with the control's name, before CreateWindowExW would fail without saying which
    // control it was.
    if ((p.Style & WS_CHILD) && !p.WndParent)
        throw std::logic_error("the child control '" + Utf16ToUtf8(Name()) + "' created without a parent window");
    bool own = EnsureOwnClass(p);
    // Our classes bind at their first message and so see their creation messages. A native window
    // is bound after the call returns, and its object does not see them.
    if (own)
        tCreating = this;
    HWND h = CreateWindowExW(p.ExStyle, W(p.WinClassName), W(p.Caption), p.Style, p.X, p.Y, p.Width, p.Height,
                             p.WndParent, nullptr, ModuleInstance(), nullptr);
    // Covers a creation that failed before any message arrived; the next window would otherwise
    // bind to this object.
    tCreating = nullptr;
    if (!h)
        throw Exception(u"Fehler beim Erzeugen des Fensters");
    if (!own) {
        // Read before SetWindowSubclass puts its own procedure in place. Bind also comes first, so
        // that NativeSubclassProc finds the object from its first message on.
        FDefWndProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC));
        Bind(h);
        SetWindowSubclass(h, &NativeSubclassProc, 0, 0);
    }
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
    // The window may have been given another size or place than asked for.
    UpdateBoundsFromWindow();
}

void TWinControl::DestroyWnd()
{
    // A native control such as an edit field changes its text by itself. It is fetched while the
    // window still exists, and CreateParams gives it to the next one.
    if (FDefWndProc != DefWindowProcW)
        FText = GetWindowTextNow();
}

void TWinControl::DestroyHandle()
{
    if (!FHandle)
        return;
    DestroyWnd();
    if (FMouseCaptured && GetCapture() == FHandle)
        ReleaseCapture();
    // Normally WM_NCDESTROY arrives during this call and Detach has cleared FHandle when it
    // returns.
    DestroyWindow(FHandle);
    // DestroyWindow can fail for a window of another thread; forget it anyway.
    if (FHandle)
        Detach();
}

void TWinControl::Bind(HWND wnd)
{
    FHandle = wnd;
    // A native class may use its user data itself; the map is what counts.
    if (FDefWndProc == DefWindowProcW)
        SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    tControls[wnd] = this;
}

void TWinControl::Detach()
{
    if (FHandle) {
        // A native class may keep data of its own there, so it is cleared just where it holds our
        // pointer.
        if (reinterpret_cast<TWinControl*>(GetWindowLongPtrW(FHandle, GWLP_USERDATA)) == this)
            SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
        auto it = tControls.find(FHandle);
        if (it != tControls.end() && it->second == this)
            tControls.erase(it);
    }
    FHandle = nullptr;
    FMouseCaptured = false;
    // Child windows die with their parent's. A child that still has a dead handle here is detached
    // as well, and its own children in turn.
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->FHandle && !IsWindow(w->FHandle))
            w->Detach();
}

void TWinControl::RecreateWnd()
{
    if (!FHandle)
        return;
    // The children's windows go too and are made again by CreateHandle; the objects and their
    // order remain.
    DestroyHandle();
    Handle();
}

TWinControl* TWinControl::FindControl(HWND wnd)
{
    auto it = tControls.find(wnd);
    return it == tControls.end() ? nullptr : it->second;
}

void TWinControl::UpdateBoundsFromWindow()
{
    if (!FHandle)
        return;
    RECT r;
    GetWindowRect(FHandle, &r);
    // GetParent gives a top-level window's owner, so the style is asked first. Child windows are
    // measured from the parent's client corner, others from the screen's.
    HWND parent = (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD) ? GetParent(FHandle) : nullptr;
    if (parent)
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    FLeft = r.left;
    FTop = r.top;
    FWidth = r.right - r.left;
    FHeight = r.bottom - r.top;
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Passes the stored fields, not the arguments, since the constraints may have changed the
    // size. The window's messages then write the real bounds back.
    if (FHandle)
        SetWindowPos(FHandle, nullptr, FLeft, FTop, FWidth, FHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

int TWinControl::ClientWidth() const
{
    // No frame is known without a window, so the whole width counts as client area.
    if (!FHandle)
        return FWidth;
    RECT r;
    GetClientRect(FHandle, &r);
    return r.right;
}

int TWinControl::ClientHeight() const
{
    if (!FHandle)
        return FHeight;
    RECT r;
    GetClientRect(FHandle, &r);
    return r.bottom;
}

void TWinControl::Invalidate()
{
    if (FHandle)
        InvalidateRect(FHandle, nullptr, TRUE);
}

void TWinControl::Update()
{
    if (FHandle)
        UpdateWindow(FHandle);
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

bool TWinControl::CanFocus() const
{
    // One hidden or disabled ancestor is enough to rule the focus out.
    for (const TWinControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus() { ::SetFocus(Handle()); }

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

void TWinControl::SetTabStop(bool v)
{
    if (v == FTabStop)
        return;
    FTabStop = v;
    if (FHandle) {
        LONG s = GetWindowLongW(FHandle, GWL_STYLE);
        SetWindowLongW(FHandle, GWL_STYLE, v ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP));
    }
}

void TWinControl::SetTabOrder(int v)
{
    if (v == FTabOrder)
        return;
    if (!Parent()) {
        FTabOrder = v;
        return;
    }
    // The siblings keep their relative order and are numbered 0..n-1 again,
    // with this control at position v.
    std::vector<TWinControl*> list;
    for (TControl* c : Parent()->FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w != this)
            list.push_back(w);
    std::stable_sort(list.begin(), list.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->FTabOrder < b->FTabOrder; });
    // A negative or too large v means the end. With A, B, C at 0, 1, 2, moving C to 0 leaves A, B
    // in the list, puts C in front and numbers them C 0, A 1, B 2.
    size_t at = v < 0 ? list.size() : std::min(static_cast<size_t>(v), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->FTabOrder = static_cast<int>(i);
    Parent()->UpdateTabOrder();
}

// The dialog manager's Tab order is the windows' z-order: put the children
// there in TabOrder (ties in the order they were parented).
void TWinControl::UpdateTabOrder()
{
    if (!FHandle)
        return;
    std::vector<TWinControl*> list;
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->FHandle)
            list.push_back(w);
    std::stable_sort(list.begin(), list.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->FTabOrder < b->FTabOrder; });
    HWND after = HWND_TOP;
    for (TWinControl* w : list) {
        // Each window goes directly behind the one before it, so the first in the list ends on
        // top.
        SetWindowPos(w->FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        after = w->FHandle;
    }
}

void TWinControl::SetCtl3D(bool v)
{
    if (v == FCtl3D)
        return;
    FCtl3D = v;
    Perform(CM_CTL3DCHANGED);
}

LRESULT TWinControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // Goes straight to WndProc, without the system and without RunHandler, so it works with no
    // window and an exception reaches the caller.
    TMessage m{Msg, WParam, LParam, 0};
    WndProc(m);
    return m.Result;
}

void TWinControl::DefaultHandler(TMessage& m)
{
    if (m.Msg >= CN_BASE && m.Msg < CN_BASE + 0x400) {
        // A notification of ours that the control leaves alone gets the
        // answer the parent's default handling would have given.
        UINT original = m.Msg - CN_BASE;
        // These messages must be answered with a brush, so 0 will not do: the system gives its own
        // for the original message, as if the parent had not passed it on.
        if (original >= WM_CTLCOLORMSGBOX && original <= WM_CTLCOLORSTATIC && FHandle)
            m.Result = DefWindowProcW(GetParent(FHandle), original, m.WParam, m.LParam);
        else
            m.Result = 0;
        return;
    }
    if (m.Msg >= 0xB000 && m.Msg < CN_BASE) {
        m.Result = 0; // notifications between control objects only
        return;
    }
    if (!FHandle) {
        m.Result = 0;
        return;
    }
    // Inside the subclass the message goes on down the chain; a message the
    // program performs directly goes to the class's own procedure.
    if (FInSubclass > 0 && FDefWndProc && FDefWndProc != DefWindowProcW)
        m.Result = DefSubclassProc(FHandle, m.Msg, m.WParam, m.LParam);
    else
        m.Result = CallWindowProcW(FDefWndProc ? FDefWndProc : DefWindowProcW, FHandle, m.Msg, m.WParam, m.LParam);
}

bool TWinControl::ReflectToChild(TMessage& m, HWND child)
{
    // A notification from the window itself is not sent back to it. False makes the caller go on
    // with the default handling.
    if (!child || child == FHandle)
        return false;
    TWinControl* c = FindControl(child);
    if (!c)
        return false;
    // The child gets the message moved up by CN_BASE, so it cannot be mistaken for one meant for
    // its own window. The child's answer becomes the parent's.
    TMessage r{CN_BASE + m.Msg, m.WParam, m.LParam, 0};
    c->WndProc(r);
    m.Result = r.Result;
    return true;
}

void TWinControl::HandleMouse(TMessage& m)
{
    TShiftState shift = MouseShiftState(m.WParam);
    // Signed on purpose: with the mouse captured, positions left of or above the control are
    // negative.
    int x = GET_X_LPARAM(m.LParam);
    int y = GET_Y_LPARAM(m.LParam);
    constexpr WPARAM buttons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
    TMouseButton button = TMouseButton::mbLeft;
    bool down = false;
    bool dbl = false;
    switch (m.Msg) {
    case WM_MOUSEMOVE:
        DefaultHandler(m);
        MouseMove(shift, x, y);
        return;
    // A double click takes the place of the second button-down message, so it counts as a press as
    // well.
    case WM_LBUTTONDBLCLK: dbl = true; [[fallthrough]];
    case WM_LBUTTONDOWN: down = true; break;
    case WM_RBUTTONDBLCLK: dbl = true; [[fallthrough]];
    case WM_RBUTTONDOWN: down = true; button = TMouseButton::mbRight; break;
    case WM_MBUTTONDBLCLK: dbl = true; [[fallthrough]];
    case WM_MBUTTONDOWN: down = true; button = TMouseButton::mbMiddle; break;
    case WM_RBUTTONUP: button = TMouseButton::mbRight; break;
    case WM_MBUTTONUP: button = TMouseButton::mbMiddle; break;
    default: break;
    }
    if (down) {
        // The window handles the press before the event runs, so OnMouseDown finds it up to date.
        DefaultHandler(m);
        // Native classes hold the mouse themselves where they need it.
        if ((ControlStyle() & csCaptureMouse) && FHandle && FDefWndProc == DefWindowProcW) {
            SetCapture(FHandle);
            FMouseCaptured = true;
        }
        if (dbl)
            shift |= ssDouble;
        MouseDown(button, shift, x, y);
        // Comes after MouseDown, which has already seen the press with ssDouble. Other buttons
        // raise no DblClick.
        if (dbl && button == TMouseButton::mbLeft && (ControlStyle() & csDoubleClicks))
            DblClick();
        return;
    }
    // Let go of the mouse first, so that what the release causes (a context
    // menu) does not run while this window holds it.
    if (FMouseCaptured && !(m.WParam & buttons)) {
        FMouseCaptured = false;
        // Another window may hold the mouse by now; its capture is left alone.
        if (GetCapture() == FHandle)
            ReleaseCapture();
    }
    DefaultHandler(m);
    MouseUp(button, shift, x, y);
    // Letting go outside the client area is no click: in a control 80 wide, x = 79 counts and 80
    // does not. Click follows MouseUp.
    if (button == TMouseButton::mbLeft && (ControlStyle() & csClickEvents) && x >= 0 && y >= 0 && x < ClientWidth() &&
        y < ClientHeight())
        Click();
}

void TWinControl::HandleContextMenu(TMessage& m)
{
    if (!PopupMenu()) {
        // The system's default passes the message up, so a menu of the parent can still open.
        DefaultHandler(m);
        return;
    }
    POINT p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    if (m.LParam == -1) { // from the keyboard: at the control's top-left corner
        p = POINT{0, 0};
        ClientToScreen(FHandle, &p);
    }
    // Set before the menu opens, so that its handlers can ask which control it belongs to.
    PopupMenu()->SetPopupComponent(this);
    PopupMenu()->Popup(p.x, p.y);
    m.Result = 0;
}

void TWinControl::WndProc(TMessage& m)
{
    // A case that returns has dealt with the message; one that breaks goes on to DefaultHandler at
    // the end.
    switch (m.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        HandleMouse(m);
        return;
    case WM_CAPTURECHANGED:
        // Whoever took the mouse, a later button release must not try to let go of it.
        FMouseCaptured = false;
        break;
    case WM_SHOWWINDOW:
        // Shown or hidden by a call (ShowWindow, SetWindowPlacement), not
        // with an owner window.
        if (m.LParam == 0)
            FVisible = m.WParam != 0;
        break;
    case WM_MOUSEWHEEL: {
        TPoint pos{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        if (DoMouseWheel(MouseShiftState(GET_KEYSTATE_WPARAM(m.WParam)), GET_WHEEL_DELTA_WPARAM(m.WParam), pos)) {
            m.Result = 0;
            return;
        }
        break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        WORD key = static_cast<WORD>(m.WParam);
        if (m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN)
            KeyDown(key, KeyboardShiftState());
        else
            KeyUp(key, KeyboardShiftState());
        // A handler swallows the key by setting it to 0. Any other value goes on to the window, so
        // a handler can also exchange one key for another.
        if (key == 0) {
            m.Result = 0;
            return;
        }
        m.WParam = key;
        break;
    }
    case WM_CHAR: {
        char16_t key = static_cast<char16_t>(m.WParam);
        KeyPress(key);
        if (key == 0) {
            m.Result = 0;
            return;
        }
        m.WParam = key;
        break;
    }
    case WM_SETFOCUS:
        // The window takes the focus first, so OnEnter may move it on; OnExit likewise runs after
        // the window has dealt with the loss.
        DefaultHandler(m);
        DoEnter();
        return;
    case WM_KILLFOCUS:
        DefaultHandler(m);
        DoExit();
        return;
    case WM_SIZE:
        // Tells the WM_WINDOWPOSCHANGED case, which may be running around this one, that Resize is
        // taken care of.
        FSizeSeen = true;
        DefaultHandler(m);
        UpdateBoundsFromWindow();
        Resize();
        return;
    case WM_MOVE:
        DefaultHandler(m);
        UpdateBoundsFromWindow();
        return;
    case WM_WINDOWPOSCHANGED: {
        // Not every path that shows or hides a window sends WM_SHOWWINDOW.
        if (const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam)) {
            if (pos->flags & SWP_SHOWWINDOW)
                FVisible = true;
            else if (pos->flags & SWP_HIDEWINDOW)
                FVisible = false;
        }
        // The old size must be kept here: the default handling usually sends WM_SIZE and WM_MOVE,
        // which overwrite the fields.
        int w = FWidth, h = FHeight;
        FSizeSeen = false;
        DefaultHandler(m);
        UpdateBoundsFromWindow();
        // Native classes may not turn this into WM_SIZE.
        if (!FSizeSeen && (w != FWidth || h != FHeight))
            Resize();
        return;
    }
    case WM_PAINT:
        if (WantsPaint()) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(FHandle, &ps);
            // EndPaint must run even if PaintWindow throws; otherwise the area stays invalid and
            // WM_PAINT keeps coming.
            struct End {
                HWND w;
                PAINTSTRUCT* ps;
                ~End() { EndPaint(w, ps); }
            } end{FHandle, &ps};
            if (!IsRectEmpty(&ps.rcPaint))
                PaintWindow(dc, ps.rcPaint);
            m.Result = 0;
            return;
        }
        break;
    case WM_PRINTCLIENT:
        if (WantsPaint()) {
            RECT r;
            GetClientRect(FHandle, &r);
            // The caller's DC is painted whole, as no update region comes with this message.
            PaintWindow(reinterpret_cast<HDC>(m.WParam), r);
            m.Result = 0;
            return;
        }
        break;
    case WM_ERASEBKGND:
        if (EraseBackground(reinterpret_cast<HDC>(m.WParam))) {
            m.Result = 1;
            return;
        }
        break;
    case WM_CONTEXTMENU:
        HandleContextMenu(m);
        return;
    case WM_COMMAND:
        // LParam is 0 for menus and accelerators, which have no control to send the message back
        // to.
        if (m.LParam && ReflectToChild(m, reinterpret_cast<HWND>(m.LParam)))
            return;
        break;
    case WM_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(m.LParam);
        if (h && ReflectToChild(m, h->hwndFrom))
            return;
        break;
    }
    case WM_DRAWITEM: {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
        // For a menu item hwndItem holds a menu, not a window.
        if (d && d->CtlType != ODT_MENU && ReflectToChild(m, d->hwndItem))
            return;
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // LParam is 0 for the window's own scroll bars; those stay with this control.
        if (m.LParam && ReflectToChild(m, reinterpret_cast<HWND>(m.LParam)))
            return;
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
        if (ReflectToChild(m, reinterpret_cast<HWND>(m.LParam)))
            return;
        break;
    default:
        break;
    }
    DefaultHandler(m);
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char16_t& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::PaintWindow(HDC, const RECT&) {}

bool TWinControl::EraseBackground(HDC dc)
{
    // Native classes erase in their own colours.
    if (FDefWndProc != DefWindowProcW || !dc)
        return false;
    RECT r;
    GetClientRect(FHandle, &r);
    TBrushHandle brush(CreateSolidBrush(ColorToRGB(Color())));
    FillRect(dc, &r, brush.get());
    // True becomes the result 1, which tells the system that the background needs no further
    // erasing.
    return true;
}

void TWinControl::FontChanged()
{
    if (FHandle) {
        // Sent before the children are told; a child with ParentFont takes the font over and
        // passes it on the same way.
        SendMessageW(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
        Invalidate();
    }
    for (TControl* c : FControls)
        c->ParentFontChanged();
}

void TWinControl::ColorChanged()
{
    Invalidate();
    for (TControl* c : FControls)
        c->ParentColorChanged();
}

void TWinControl::EnabledChanged()
{
    if (FHandle)
        EnableWindow(FHandle, Enabled());
}

void TWinControl::VisibleChanged()
{
    // SW_SHOWNA shows the window without activating it.
    if (FHandle)
        ShowWindow(FHandle, Visible() ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::SetCaptionText(std::u16string text)
{
    // Kept even without a window: CreateParams uses it as the caption.
    FText = std::move(text);
    if (FHandle)
        SetWindowTextW(FHandle, W(FText));
}

std::u16string TWinControl::GetWindowTextNow() const
{
    if (!FHandle)
        return FText;
    int n = GetWindowTextLengthW(FHandle);
    // One more than the length, for the closing zero. The length may be reported too large, so the
    // string is cut to what was really copied.
    std::u16string s(static_cast<size_t>(n) + 1, u'\0');
    n = GetWindowTextW(FHandle, reinterpret_cast<wchar_t*>(s.data()), n + 1);
    s.resize(static_cast<size_t>(std::max(n, 0)));
    return s;
}

// ----------------------------------------------------------- TCustomControl

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl()
{
    // The canvas gives up any DC while it is still whole.
    FCanvas->SetHandle(nullptr);
}

void TCustomControl::PaintTo(HDC dc, const TRect& clip)
{
    const TSavedDc saved(dc);
    // Drawing is held to the damaged area. The narrowed clip would stay with the caller's DC if it
    // were not saved above.
    IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
    // The canvas lets go of the DC before its clip comes back.
    const TCanvasOnDc canvasOn(*FCanvas, dc);
    Paint();
}

void TCustomControl::PaintWindow(HDC dc, const RECT& area)
{
    if (!DoubleBuffered()) {
        PaintTo(dc, FromRECT(area));
        return;
    }
    // The buffer covers the whole client area so that pattern brushes keep
    // their origin at the control's corner; only the damaged part is copied.
    RECT client;
    GetClientRect(Handle(), &client);
    // An empty client area has nothing to show and would make a useless bitmap.
    if (client.right <= 0 || client.bottom <= 0)
        return;
    // The bitmap outlives the DC it is selected into.
    TBitmapHandle bmp(CreateCompatibleBitmap(dc, client.right, client.bottom));
    TMemoryDc mem(CreateCompatibleDC(dc));
    if (!mem || !bmp) { // out of GDI memory: paint directly rather than not at all
        PaintTo(dc, FromRECT(area));
        return;
    }
    // Destroyed first of the three, which takes the bitmap out of the DC before either is freed.
    const TSelectObject selected(mem.get(), bmp.get());
    PaintTo(mem.get(), FromRECT(area));
    // Source and target use the same coordinates: an area from (10, 20) to (60, 50) copies 50 x 30
    // pixels. The rest of the buffer was not painted and must not be copied.
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, mem.get(), area.left, area.top,
           SRCCOPY);
}

} // namespace zw
