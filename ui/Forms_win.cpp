/*
 * Runs top-level windows and their message loop. TApplication::Run shows the main form and passes
 * messages to ProcessMessage, which tries the modeless dialogs, the form's OnShortCut and Tab
 * navigation before it dispatches to a window procedure. TForm::WndProc then handles closing,
 * destruction, size limits and activation. An error inside RunHandler ends in HandleException and
 * the loop goes on. A client size set before the window exists waits in FClientWidth and
 * FClientHeight until CreateParams turns it into an outer size and CreateWnd clears it.
 * FTerminated, set by Terminate, WM_QUIT or a failed GetMessageW, stops the loop.
 */
#include "ui/Forms_win.h"

#include "base/Exception.h"
#include "base/WinString_win.h"

#include <commctrl.h>

#include <algorithm>

namespace zw {

namespace {


constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;

// Outer size of a form window for a client size.
SIZE WindowSizeFor(int clientWidth, int clientHeight)
{
    // The frame grows the rectangle outwards, so left and top go negative: with 8-pixel borders, a
    // client width of 800 gives left -8 and right 808, an outer width of 816.
    RECT r{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&r, kFormStyle, FALSE, kFormExStyle);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The control that Tab moves away from: the focused window, or the ancestor
// of it that is a direct member of a control parent (a combo box rather than
// its edit field).
HWND TabItemOf(HWND focus, HWND root)
{
    HWND item = focus;
    // For an edit field in a combo box on a control-parent panel, item moves from the edit field
    // to the combo box and the walk stops at the panel. Otherwise GetNextDlgTabItem would start
    // from the inner edit field.
    for (HWND parent = GetParent(item); parent && parent != root; parent = GetParent(item)) {
        if (GetWindowLongW(parent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
            break;
        item = parent;
    }
    return item;
}

} // namespace

// ------------------------------------------------------------------ TForm

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    SetVisible(false);
    SetColor(clBtnFace);
}

TForm::~TForm()
{
    // Later error boxes and WM_CLOSE ask for the main form and must not find a destroyed one.
    if (Application().MainForm() == this)
        Application().SetMainForm(nullptr);
    // Destroyed here, while the form's own handling still runs OnDestroy.
    DestroyHandle();
}

void TForm::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.Style = kFormStyle;
    if (Visible())
        Params.Style |= WS_VISIBLE;
    if (!Enabled())
        Params.Style |= WS_DISABLED;
    Params.ExStyle = kFormExStyle;
    Params.WndParent = nullptr;
    Params.WinClassName = u"ZwForm";
    // Every position but poDesigned starts where the system puts it; poScreenCenter is moved in
    // CreateWnd, once the window has its real size.
    if (FPosition != TPosition::poDesigned) {
        Params.X = CW_USEDEFAULT;
        Params.Y = CW_USEDEFAULT;
    }
    if (FClientWidth > 0 || FClientHeight > 0) {
        SIZE s = WindowSizeFor(FClientWidth, FClientHeight);
        Params.Width = s.cx;
        Params.Height = s.cy;
    }
    // No size given: the system's default size.
    if (Params.Width <= 0 || Params.Height <= 0)
        Params.Width = Params.Height = CW_USEDEFAULT;
}

void TForm::CreateWnd()
{
    TWinControl::CreateWnd();
    HWND h = Handle();
    if (HICON icon = Application().Icon()) {
        SendMessageW(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    if (FPosition == TPosition::poScreenCenter) {
        MONITORINFO mi{sizeof mi};
        GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTOPRIMARY), &mi);
        // Centres in the work area, which leaves out the taskbar: an 800 by 600 window in a 1920
        // by 1040 area at 0,0 goes to 560,220.
        const RECT& wa = mi.rcWork;
        SetWindowPos(h, nullptr, wa.left + (wa.right - wa.left - Width()) / 2, wa.top + (wa.bottom - wa.top - Height()) / 2,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // From here the live window gives the client size; a kept value would go stale and be applied
    // again if the window were created anew.
    FClientWidth = FClientHeight = 0;
}

int TForm::ClientWidth() const
{
    if (HandleAllocated())
        return TWinControl::ClientWidth();
    return FClientWidth > 0 ? FClientWidth : std::max(0, Width() - static_cast<int>(WindowSizeFor(0, 0).cx));
}

int TForm::ClientHeight() const
{
    if (HandleAllocated())
        return TWinControl::ClientHeight();
    return FClientHeight > 0 ? FClientHeight : std::max(0, Height() - static_cast<int>(WindowSizeFor(0, 0).cy));
}

void TForm::SetClientWidth(int v)
{
    if (HandleAllocated()) {
        // The difference between outer and client width is the frame: at 816 outer and 800 client,
        // a request for 1000 sets 1016.
        SetWidth(v + (Width() - TWinControl::ClientWidth()));
        return;
    }
    // Read before FHeight changes below, and stored too: CreateParams uses both values as soon as
    // one is positive, so a height left at 0 would give a window with no client area.
    int h = ClientHeight();
    FClientWidth = v;
    FClientHeight = h;
    SIZE s = WindowSizeFor(FClientWidth, FClientHeight);
    FWidth = s.cx;
    FHeight = s.cy;
}

void TForm::SetClientHeight(int v)
{
    if (HandleAllocated()) {
        SetHeight(v + (Height() - TWinControl::ClientHeight()));
        return;
    }
    int w = ClientWidth();
    FClientWidth = w;
    FClientHeight = v;
    SIZE s = WindowSizeFor(FClientWidth, FClientHeight);
    FWidth = s.cx;
    FHeight = s.cy;
}

void TForm::VisibleChanged()
{
    if (HandleAllocated())
        ShowWindow(Handle(), Visible() ? SW_SHOW : SW_HIDE);
}

void TForm::Show()
{
    DoCreate();
    HWND h = Handle();
    if (Visible() && IsWindowVisible(h))
        return;
    SetVisible(true);
    if (!IsWindowVisible(h))
        ShowWindow(h, SW_SHOW);
}

void TForm::Close() { Perform(WM_CLOSE); }

void TForm::DoCreate()
{
    if (FCreated)
        return;
    // Set before the handlers run, so a Show called from OnCreate does not run them again; a
    // failed OnCreate is not retried either.
    FCreated = true;
    RunHandler([this] {
        LoadedAll();
        if (OnCreate)
            OnCreate(this);
    });
}

void TForm::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_CLOSE:
        if (OnClose)
            OnClose(this);
        // The main form keeps its window: the program still reads its
        // placement after the message loop has ended.
        if (Application().MainForm() == this)
            Application().Terminate();
        else
            SetVisible(false);
        // The inherited WndProc is not called: the system's default for WM_CLOSE would destroy the
        // window.
        m.Result = 0;
        return;
    case WM_DESTROY:
        // Fires once in the form's life, even if the window is destroyed and created again.
        if (!FDestroyFired) {
            FDestroyFired = true;
            if (OnDestroy)
                RunHandler([this] { OnDestroy(this); });
        }
        break;
    case WM_GETMINMAXINFO: {
        // The limits go on after the default handling and can only tighten what is there: with a
        // system minimum of 136, MinWidth 400 gives 400 and MinWidth 100 leaves 136. Zero means no
        // limit.
        DefaultHandler(m);
        auto* mm = reinterpret_cast<MINMAXINFO*>(m.LParam);
        const TSizeConstraints& c = Constraints();
        if (c.MinWidth > 0)
            mm->ptMinTrackSize.x = std::max<LONG>(mm->ptMinTrackSize.x, c.MinWidth);
        if (c.MinHeight > 0)
            mm->ptMinTrackSize.y = std::max<LONG>(mm->ptMinTrackSize.y, c.MinHeight);
        if (c.MaxWidth > 0)
            mm->ptMaxTrackSize.x = std::min<LONG>(mm->ptMaxTrackSize.x, c.MaxWidth);
        if (c.MaxHeight > 0)
            mm->ptMaxTrackSize.y = std::min<LONG>(mm->ptMaxTrackSize.y, c.MaxHeight);
        m.Result = 0;
        return;
    }
    case WM_ACTIVATE:
        // Focus returns to the control that had it when the form was left.
        if (LOWORD(m.WParam) == WA_INACTIVE) {
            HWND f = GetFocus();
            if (f && IsChild(Handle(), f))
                FFocusedChild = f;
        } else if (!HIWORD(m.WParam) && FFocusedChild && IsWindow(FFocusedChild) && IsChild(Handle(), FFocusedChild)) {
            ::SetFocus(FFocusedChild);
            // Stops here, since the default handling would move the focus to the form itself.
            m.Result = 0;
            return;
        }
        break;
    case WM_NCDESTROY:
        FFocusedChild = nullptr;
        break;
    default:
        break;
    }
    TWinControl::WndProc(m);
}

// ------------------------------------------------------------ TApplication

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

TApplication& Application()
{
    static TApplication app;
    return app;
}

void TApplication::Initialize()
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
}

void TApplication::Run(TForm& main)
{
    FMainForm = &main;
    // FTerminated is not cleared on entry, so a Terminate called while the form is being shown
    // keeps the loop from starting.
    RunHandler([&main] { main.Show(); });
    while (!FTerminated) {
        MSG msg;
        BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == 0 || r == -1) {
            FTerminated = true;
            break;
        }
        ProcessMessage(msg);
    }
}

void TApplication::ProcessMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ProcessMessage(msg);
}

bool TApplication::HandleMessage()
{
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    ProcessMessage(msg);
    return true;
}

void TApplication::AddModelessDialog(HWND dialog)
{
    if (std::find(FDialogs.begin(), FDialogs.end(), dialog) == FDialogs.end())
        FDialogs.push_back(dialog);
}

void TApplication::RemoveModelessDialog(HWND dialog)
{
    FDialogs.erase(std::remove(FDialogs.begin(), FDialogs.end(), dialog), FDialogs.end());
}

void TApplication::Terminate()
{
    FTerminated = true;
    // Wakes a waiting loop; no WM_QUIT, which would end the message boxes
    // that errors during shut-down still need.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

bool TApplication::IsDialogKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (!root || !TWinControl::FindControl(root))
        return false;
    LRESULT code = SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
        return false;
    HWND item = msg.hwnd == root ? nullptr : TabItemOf(msg.hwnd, root);
    HWND next = GetNextDlgTabItem(root, item, GetKeyState(VK_SHIFT) < 0);
    if (next && next != item)
        ::SetFocus(next);
    // Taken even when there is nowhere to go, so no tab character reaches the control.
    return true;
}

bool TApplication::IsShortCut(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    auto* form = dynamic_cast<TForm*>(TWinControl::FindControl(GetAncestor(msg.hwnd, GA_ROOT)));
    if (!form || !form->OnShortCut)
        return false;
    WORD key = static_cast<WORD>(msg.wParam);
    form->OnShortCut(form, key, KeyboardShiftState());
    return key == 0;
}

void TApplication::ProcessMessage(MSG& msg)
{
    if (msg.message == WM_QUIT) {
        FTerminated = true;
        return;
    }
    RunHandler([this, &msg] {
        // A dialog that takes the message has already dispatched it, so it must not be dispatched
        // again below.
        for (HWND dialog : FDialogs)
            if (IsDialogMessageW(dialog, &msg))
                return;
        if (IsShortCut(msg) || IsDialogKey(msg))
            return;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    });
}

void TApplication::HandleException(const std::exception& E)
{
    if (OnException) {
        try {
            OnException(this, E);
            return;
        } catch (...) {
            // The handler failed: fall back to the message box.
        }
    }
    std::u16string title = FTitle;
    if (title.empty()) {
        wchar_t path[MAX_PATH];
        DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::u16string p(reinterpret_cast<const char16_t*>(path), n);
        size_t slash = p.find_last_of(u"\\/");
        title = slash == std::u16string::npos ? p : p.substr(slash + 1);
        // Only the last extension goes: Tool.exe gives Tool, and my.tool.exe gives my.tool.
        size_t dot = title.rfind(u'.');
        if (dot != std::u16string::npos)
            title.resize(dot);
    }
    // A hidden or missing main form cannot usefully own the box, so the box then stands alone.
    HWND owner = FMainForm && FMainForm->HandleAllocated() && IsWindowVisible(FMainForm->Handle())
                     ? static_cast<const TForm*>(FMainForm)->Handle()
                     : nullptr;
    MessageBoxW(owner, W(ExceptionText(E)), W(title), MB_OK | MB_ICONERROR);
}

void TApplication::HandleUnknownException() { HandleException(Exception(u"Unbekannter Fehler")); }

} // namespace zw
