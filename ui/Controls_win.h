#pragma once
// The windowed controls of the control library: one window procedure for all
// of them (HWND -> object through GWLP_USERDATA, dropped at WM_NCDESTROY),
// window classes registered once, creation from virtual CreateParams, and the
// dispatch of window messages to virtual handlers that fire the events.
//
// Native window classes (BUTTON, COMBOBOX, status bars ...) are wrapped by
// naming their class in CreateParams: the window is subclassed after creation
// and every message not consumed by the object goes to the class's own
// procedure. Notifications a parent receives about a child (WM_COMMAND,
// WM_NOTIFY, WM_DRAWITEM, WM_CTLCOLOR*) are reflected to the child object as
// CN_BASE + message, so each control handles its own notifications.

#include "base/Component.h"
#include "ui/Graphics_win.h"
#include "base/Types.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zw {

class TPopupMenu;
class TWinControl;

struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

// Notifications reflected from the parent to the child control they concern.
inline constexpr UINT CN_BASE = 0xBC00;
inline constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
inline constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
inline constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
inline constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
inline constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
inline constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
inline constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;
inline constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
// Sent to a control (not a window message) when its 3-D look changes.
inline constexpr UINT CM_CTL3DCHANGED = 0xB000 + 0x0F00;

// Control style flags (TControl::ControlStyle).
inline constexpr unsigned csAcceptsControls = 1u << 0;
inline constexpr unsigned csCaptureMouse = 1u << 1;
inline constexpr unsigned csClickEvents = 1u << 2;
inline constexpr unsigned csOpaque = 1u << 3;
inline constexpr unsigned csDoubleClicks = 1u << 4;
inline constexpr unsigned csReplicatable = 1u << 5;

enum class TBorderStyle { bsNone, bsSingle };

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// MousePos is in screen coordinates, as the wheel message carries it.
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;

// Size limits of a control; 0 means no limit.
struct TSizeConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
};

struct TCreateParams {
    std::u16string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = nullptr;
    // A class of this library is registered on first use with the fields
    // below; any other name (a system class) is created and subclassed.
    std::u16string WinClassName;
    UINT ClassStyle = CS_DBLCLKS;
    HCURSOR Cursor = nullptr; // null: the arrow
    HBRUSH Background = nullptr;
    HICON Icon = nullptr;
};

// Shift state of the current input (keyboard modifiers and mouse buttons).
TShiftState KeyboardShiftState();
TShiftState MouseShiftState(WPARAM mkFlags);

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return TRect{FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    TRect ClientRect() const { return TRect{0, 0, ClientWidth(), ClientHeight()}; }
    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }
    virtual void SetClientWidth(int v);
    virtual void SetClientHeight(int v);
    TSizeConstraints& Constraints() { return FConstraints; }
    const TSizeConstraints& Constraints() const { return FConstraints; }

    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool v);
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    // Controls take their parent's font and colour until they are given their own.
    TFont& Font() { return *FFont; }
    const TFont& Font() const { return *FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v);
    TColor Color() const { return FColor; }
    void SetColor(TColor v);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool v);

    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu) { FPopupMenu = menu; }
    const std::u16string& Hint() const { return FHint; }
    void SetHint(std::u16string v) { FHint = std::move(v); }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool v) { FShowHint = v; }

    unsigned ControlStyle() const { return FControlStyle; }
    void SetControlStyle(unsigned v) { FControlStyle = v; }

    virtual void Invalidate() {}
    virtual void Repaint() { Invalidate(); }
    virtual void Update() {}

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnResize;

protected:
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // Returns whether the wheel message was handled (OnMouseWheel set Handled).
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual void Resize();

    virtual void FontChanged() {}
    virtual void ColorChanged() { Invalidate(); }
    virtual void EnabledChanged() {}
    virtual void VisibleChanged() {}
    // The parent's font or colour changed (or the parent itself).
    void ParentFontChanged();
    void ParentColorChanged();

    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;

private:
    friend class TWinControl;
    TWinControl* FParent = nullptr;
    std::unique_ptr<TFont> FFont;
    TColor FColor;
    bool FParentFont = true;
    bool FParentColor = true;
    bool FTakingParentFont = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FShowHint = false;
    unsigned FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
    TPopupMenu* FPopupMenu = nullptr;
    std::u16string FHint;
    TSizeConstraints FConstraints;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // The window, created on demand (parents first).
    HWND Handle();
    HWND Handle() const { return FHandle; }
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }
    void RecreateWnd();
    void DestroyHandle();

    // Child controls, in the order they were parented.
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    void Invalidate() override;
    void Update() override;
    void Repaint() override;

    bool CanFocus() const;
    void SetFocus();
    bool Focused() const;
    bool TabStop() const { return FTabStop; }
    // Position among the windowed siblings for Tab (0 first); setting it
    // renumbers the siblings.
    void SetTabStop(bool v);
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int v);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool v) { FDoubleBuffered = v; }
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool v);

    // Sends a message to the object's own handling (not through the window).
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

    // The object of a window of this library, or null.
    static TWinControl* FindControl(HWND wnd);

    // Clicks: csClickEvents makes the base fire Click on a left press and
    // release inside the control; controls that learn of clicks from a
    // native notification (CN_COMMAND) clear it and call Click themselves.
    // csCaptureMouse holds the mouse while a button is down (windows of the
    // library's own classes; native classes capture for themselves).

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Dispatches one message to the handlers; what it does not consume goes to
    // DefaultHandler. Overrides handle their messages and call the inherited one.
    virtual void WndProc(TMessage& Message);

protected:
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    // The default handling: the class's own procedure, or DefWindowProcW.
    void DefaultHandler(TMessage& Message);

    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char16_t& Key);
    virtual void DoEnter();
    virtual void DoExit();
    // The window was created (children exist too).
    virtual void CreateHandleDone() {}
    // Paints the window (WM_PAINT); the base lets the default handling paint.
    virtual void PaintWindow(HDC dc, const RECT& area);
    virtual bool WantsPaint() const { return false; }
    // Fills the background on WM_ERASEBKGND; true if done.
    virtual bool EraseBackground(HDC dc);

    void FontChanged() override;
    void ColorChanged() override;
    void EnabledChanged() override;
    void VisibleChanged() override;

    // The window's text (caption), kept while there is no window.
    const std::u16string& CaptionText() const { return FText; }
    void SetCaptionText(std::u16string text);
    // The text the window holds now (a native control's may differ).
    std::u16string GetWindowTextNow() const;

private:
    friend class TControl;
    friend LRESULT CALLBACK ControlWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK NativeSubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    void CreateHandle();
    void UpdateBoundsFromWindow();
    void UpdateTabOrder();
    bool ReflectToChild(TMessage& Message, HWND child);
    void HandleMouse(TMessage& Message);
    void HandleContextMenu(TMessage& Message);
    void Bind(HWND wnd);
    void Detach();

    HWND FHandle = nullptr;
    WNDPROC FDefWndProc = nullptr;
    // How deep the native subclass procedure is in messages of this control.
    int FInSubclass = 0;
    std::vector<TControl*> FControls;
    std::u16string FText;
    bool FTabStop = false;
    int FTabOrder = -1;
    bool FDoubleBuffered = false;
    bool FCtl3D = true;
    bool FDestroying = false;
    bool FMouseCaptured = false;
    bool FSizeSeen = false;
};

// A windowed control that paints itself on a canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    TCanvas& Canvas() { return *FCanvas; }

    // Runs Paint with the canvas bound to dc and clipped to clip: the same
    // routine as WM_PAINT (client coordinates).
    void PaintTo(HDC dc, const TRect& clip);

protected:
    virtual void Paint() {}
    void PaintWindow(HDC dc, const RECT& area) override;
    bool WantsPaint() const override { return true; }

private:
    std::unique_ptr<TCanvas> FCanvas;
};

} // namespace zw
