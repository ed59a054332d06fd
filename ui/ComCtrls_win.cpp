/*
 * Drives a native status window from panel objects and keeps it along the bottom edge of its
 * parent. A panel's setter stores the new value and calls back into the bar, which sends the parts
 * or the text to the window; with no window the value just waits until CreateHandleDone sends
 * everything. The bar subclasses its parent's window to hear of size changes. Parts that the bar
 * draws come back as CN_DRAWITEM to WndProc, which lends the one shared canvas to the drawing
 * code. Screen readers are answered by an object that reads the same panels and must be
 * disconnected before the bar goes.
 */
#include "ui/ComCtrls_win.h"
#include "base/WinString_win.h"
#include "ui/Accessible_win.h"

#include <commctrl.h>

#include <algorithm>

namespace zw {

namespace {


// The canvas lets go of a borrowed DC however the drawing ends.
struct CanvasBinding {
    TCanvas& canvas;
    CanvasBinding(TCanvas& c, HDC dc) : canvas(c) { canvas.SetHandle(dc); }
    ~CanvasBinding() { canvas.SetHandle(nullptr); }
    CanvasBinding(const CanvasBinding&) = delete;
    CanvasBinding& operator=(const CanvasBinding&) = delete;
};

} // namespace

// --- TStatusPanel / TStatusPanels ---------------------------------------------------

void TStatusPanel::SetText(std::u16string text)
{
    // An equal text ends here, so the part is not repainted and readers hear no name change.
    if (text == FText)
        return;
    FText = std::move(text);
    FOwner.UpdatePanelText(FIndex);
}

void TStatusPanel::SetWidth(int width)
{
    // A negative width becomes 0. A new width shifts the edges of the panels to its right as well,
    // so all parts are sent again, not just this one.
    width = std::max(width, 0);
    if (width == FWidth)
        return;
    FWidth = width;
    FOwner.UpdatePanels();
}

void TStatusPanel::SetStyle(TStatusPanelStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    // Sending the text again is what switches the part between the window's own drawing and
    // CN_DRAWITEM.
    FOwner.UpdatePanelText(FIndex);
}

void TStatusPanel::SetAlignment(TAlignment alignment)
{
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    FOwner.UpdatePanelText(FIndex);
}

TStatusPanel* TStatusPanels::Add()
{
    // Count() is taken before the push, so it is the new panel's index. The panel lives on the
    // heap: the returned pointer survives later Adds and ends with Delete or Clear.
    FItems.push_back(std::make_unique<TStatusPanel>(FOwner, Count()));
    FOwner.UpdatePanels();
    return FItems.back().get();
}

void TStatusPanels::Delete(int index)
{
    // The index must lie in 0..Count()-1; erase does not check it.
    FItems.erase(FItems.begin() + index);
    // A panel addresses its part by FIndex, so those behind the gap move down: after Delete(1) of
    // three, the old panel 2 is panel 1.
    for (int i = 0; i < Count(); ++i)
        FItems[static_cast<size_t>(i)]->FIndex = i;
    FOwner.UpdatePanels();
}

void TStatusPanels::Clear()
{
    if (FItems.empty())
        return;
    FItems.clear();
    FOwner.UpdatePanels();
}

// --- TStatusBar ----------------------------------------------------------------

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner), FPanels(*this)
{
    // The base version just stores the default size; there is no window to move or dock yet.
    TControl::SetBounds(0, 0, 200, 19);
    SetControlStyle(ControlStyle() & ~(csCaptureMouse | csClickEvents));
    // SetColor also ends ParentColor, so the bar does not take over its parent's colour when it is
    // inserted.
    SetColor(clBtnFace);
    // The system's status bar font rather than the parent's.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        const LOGFONTW& lf = metrics.lfStatusFont;
        Font().SetName(std::u16string(reinterpret_cast<const char16_t*>(lf.lfFaceName)));
        // The sign is dropped, so -12 and 12 both give 12; 0 leaves the font's height as it is.
        if (lf.lfHeight != 0)
            Font().SetHeight(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight);
    }
}

// The status bar as readers hear it: its panels as texts, in order.
class TStatusBar::TPanelsAccessible final : public TAccessible {
public:
    explicit TPanelsAccessible(TStatusBar& bar) : FBar(bar) {}

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = Connected() ? FBar.Panels().Count() : 0;
        // The count is filled in even when the object is gone (0 then), so a reader that ignores
        // the result gets no stray number.
        return Connected() ? S_OK : kAccessibleGone;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!Connected())
            return kAccessibleGone;
        // Panels have no objects of their own: S_FALSE with a null object tells the reader to ask
        // this object, passing the child id. The bar itself (-1) is no child and gives
        // E_INVALIDARG.
        return Panel(child) >= 0 ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!Connected())
            return kAccessibleGone;
        const int panel = Panel(child);
        // The bar's own name comes from the system's object; -1 must be told from -2 here, since
        // both are below zero.
        if (panel == -1)
            return TAccessible::get_accName(child, name);
        return panel < 0 ? E_INVALIDARG : Text(FBar.PanelName(panel), name);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!role)
            return E_POINTER;
        if (!Connected())
            return kAccessibleGone;
        const int panel = Panel(child);
        if (panel == -2)
            return E_INVALIDARG;
        SetId(role, panel == -1 ? ROLE_SYSTEM_STATUSBAR : ROLE_SYSTEM_STATICTEXT);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        if (!state)
            return E_POINTER;
        if (!Connected())
            return kAccessibleGone;
        const int panel = Panel(child);
        if (panel == -1)
            return TAccessible::get_accState(child, state);
        if (panel < 0)
            return E_INVALIDARG;
        SetId(state, STATE_SYSTEM_READONLY);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        if (!Connected())
            return kAccessibleGone;
        const int panel = Panel(child);
        if (panel == -1)
            return TAccessible::accLocation(left, top, width, height, child);
        if (panel < 0)
            return E_INVALIDARG;
        const TRect r = FBar.PanelRect(panel);
        // PanelRect is in client coordinates and readers want the screen's. Moving the origin is
        // enough, as width and height stay the same.
        POINT origin{r.Left, r.Top};
        ClientToScreen(Window(), &origin);
        *left = origin.x;
        *top = origin.y;
        *width = r.Width();
        *height = r.Height();
        return S_OK;
    }

private:
    // The panel a child id names (id = index + 1); -1 the bar itself, -2 none.
    int Panel(const VARIANT& child) const
    {
        // With three panels, ids 1 to 3 give 0 to 2, and 4 gives -2. A VARIANT that names no child
        // arrives as -1 and also ends as -2. PanelNameChanged uses the same numbering.
        const long id = ChildId(child);
        if (id == CHILDID_SELF)
            return -1;
        return id >= 1 && id <= FBar.FPanels.Count() ? static_cast<int>(id - 1) : -2;
    }

    TStatusBar& FBar;
};

TStatusBar::~TStatusBar()
{
    // While this object is whole: the parent's hook points at it.
    DestroyHandle();
    // DestroyHandle returns at once when there is no window, and then DestroyWnd has not unhooked;
    // a second call does nothing.
    UnhookParent();
    if (FAccessible) {
        // A reader may hold its own reference beyond our Release. Disconnecting first makes
        // Connected() false, so the object no longer touches FBar.
        FAccessible->Disconnect();
        FAccessible->Release();
    }
}

std::u16string TStatusBar::PanelName(int index)
{
    if (index < 0 || index >= FPanels.Count())
        return {};
    // OnPanelName replaces the text altogether, also when it returns an empty string.
    return OnPanelName ? OnPanelName(index) : FPanels[index]->Text();
}

void TStatusBar::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.WinClassName = u"msctls_statusbar32";
    // Placed by Dock, not by the status window's own rules.
    Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    Params.Style &= ~(WS_TABSTOP | WS_CLIPCHILDREN);
    if (FSizeGrip)
        Params.Style |= SBARS_SIZEGRIP;
    if (Parent()) {
        Params.X = 0;
        // Starts where Dock would put it: a parent 300 high inside and a bar of 19 give 281. The
        // base call above has already made the parent's window.
        Params.Y = Parent()->ClientHeight() - Height();
        Params.Width = Parent()->ClientWidth();
    }
}

void TStatusBar::CreateHandleDone()
{
    TWinControl::CreateHandleDone();
    // A new window has the system's background already, so just colours of its own need sending.
    if (OwnColors())
        ::SendMessageW(Handle(), SB_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(FBackColor)));
    UpdatePanels();
    HookParent();
    Dock();
}

void TStatusBar::DestroyWnd()
{
    // Recreating the window passes through here too; CreateHandleDone then hooks the parent again.
    UnhookParent();
    TWinControl::DestroyWnd();
}

void TStatusBar::SetSizeGrip(bool v)
{
    if (v == FSizeGrip)
        return;
    FSizeGrip = v;
    // The grip is a style given in CreateParams, so a change needs a new window. Without one, the
    // flag waits for the first creation.
    RecreateWnd();
}

void TStatusBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Docked: only the height is the caller's to choose.
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Overrides the position and width just set, once both windows exist.
    Dock();
}

void TStatusBar::Dock()
{
    if (!HandleAllocated() || !Parent() || !Parent()->HandleAllocated())
        return;
    RECT pc;
    ::GetClientRect(Parent()->Handle(), &pc);
    const int h = Height();
    RECT now;
    ::GetWindowRect(Handle(), &now);
    ::MapWindowPoints(HWND_DESKTOP, Parent()->Handle(), reinterpret_cast<POINT*>(&now), 2);
    // Already in place: no needless move. For a parent of 400 x 300 and a height of 19, that is
    // left 0, top 281, right 400, bottom 300.
    if (now.left == 0 && now.top == pc.bottom - h && now.right == pc.right && now.bottom == pc.bottom)
        return;
    ::SetWindowPos(Handle(), nullptr, 0, pc.bottom - h, pc.right, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TStatusBar::HookParent()
{
    HWND parent = ::GetParent(Handle());
    if (!parent || parent == FHookedParent)
        return;
    UnhookParent();
    // The object's address serves as the subclass id, so several bars can hook one parent and be
    // removed singly; as the data it leads ParentProc back to the object.
    if (::SetWindowSubclass(parent, &TStatusBar::ParentProc, reinterpret_cast<UINT_PTR>(this),
                            reinterpret_cast<DWORD_PTR>(this)))
        FHookedParent = parent;
}

void TStatusBar::UnhookParent()
{
    if (FHookedParent && ::IsWindow(FHookedParent))
        ::RemoveWindowSubclass(FHookedParent, &TStatusBar::ParentProc, reinterpret_cast<UINT_PTR>(this));
    FHookedParent = nullptr;
}

LRESULT CALLBACK TStatusBar::ParentProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data)
{
    auto* self = reinterpret_cast<TStatusBar*>(data);
    if (msg == WM_SIZE) {
        // Placed before the parent's own resize handling runs, so its layout sees the bar in place.
        self->Dock();
    } else if (msg == WM_NCDESTROY) {
        ::RemoveWindowSubclass(wnd, &TStatusBar::ParentProc, id);
        // The parent's window is ending. Forgetting it keeps UnhookParent from using a dead handle
        // later.
        self->FHookedParent = nullptr;
    }
    return ::DefSubclassProc(wnd, msg, wp, lp);
}

void TStatusBar::UpdatePanels()
{
    if (!HandleAllocated())
        return;
    const int n = FPanels.Count();
    std::vector<int> edges;
    int pos = 0;
    for (int i = 0; i < n; ++i) {
        pos += FPanels[i]->Width();
        // The window wants right edges, not widths, and -1 means up to its own right border.
        // Widths 50, 80 and 30 give 50, 130 and -1, so the last panel's width has no effect.
        edges.push_back(i == n - 1 ? -1 : pos);
    }
    // Without panels the bar is a single part across the whole width.
    if (edges.empty())
        edges.push_back(-1);
    ::SendMessageW(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    // The texts follow the parts, since after Delete a part may stand for another panel.
    for (int i = 0; i < n; ++i)
        UpdatePanelText(i);
}

void TStatusBar::PanelNameChanged(int index)
{
    if (HandleAllocated() && index >= 0 && index < FPanels.Count())
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Handle(), OBJID_CLIENT, index + 1);
}

void TStatusBar::UpdatePanelText(int index)
{
    if (!HandleAllocated() || index < 0 || index >= FPanels.Count())
        return;
    // Runs for width, style and alignment changes as well. The name is read from the panel, not
    // from the window, so it need not wait for the message below.
    PanelNameChanged(index);
    const TStatusPanel& p = *FPanels[index];
    if (p.Style() == psOwnerDraw || OwnColors()) {
        // Sending it again makes the status window repaint the part.
        ::SendMessageW(Handle(), SB_SETTEXTW, static_cast<WPARAM>(index) | SBT_OWNERDRAW, static_cast<LPARAM>(index));
        return;
    }
    // The status window centres what follows one tab and right-aligns what follows two.
    std::u16string text = p.Alignment() == taCenter         ? u"\t" + p.Text()
                          : p.Alignment() == taRightJustify ? u"\t\t" + p.Text()
                                                            : p.Text();
    ::SendMessageW(Handle(), SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(W(text)));
}

TRect TStatusBar::PanelRect(int index)
{
    RECT r{};
    ::SendMessageW(Handle(), SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return FromRECT(r);
}

void TStatusBar::PaintTo(HDC dc)
{
    // Tells whether the native window asked for its owner-drawn parts: WndProc raises the count
    // for each. If there are none the count stays too, but then the loop skips all panels.
    const unsigned before = FDrawCount;
    ::SendMessageW(Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    if (FDrawCount != before)
        return;
    // Wine's status window paints nothing while it is hidden; the owner-drawn
    // panels are drawn all the same, as the window would ask for them.
    for (int i = 0; i < FPanels.Count(); ++i) {
        if (FPanels[i]->Style() != psOwnerDraw && !OwnColors())
            continue;
        DRAWITEMSTRUCT d{};
        d.CtlType = ODT_STATIC;
        d.itemID = static_cast<UINT>(i);
        d.itemAction = ODA_DRAWENTIRE;
        d.hwndItem = Handle();
        d.hDC = dc;
        d.rcItem = ToRECT(PanelRect(i));
        d.itemData = static_cast<ULONG_PTR>(i);
        // Goes straight to WndProc, not by way of the parent, and is drawn by the same code as a
        // real request.
        Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
    }
}

void TStatusBar::SetColors(TColor back, TColor text)
{
    if (back == FBackColor && text == FTextColor)
        return;
    FBackColor = back;
    FTextColor = text;
    if (!HandleAllocated())
        return;
    ::SendMessageW(Handle(), SB_SETBKCOLOR, 0, OwnColors() ? static_cast<LPARAM>(ColorToRGB(back)) : CLR_DEFAULT);
    // Switches all panels between the window's drawing and ours, since UpdatePanelText asks
    // OwnColors again with the colours just stored.
    UpdatePanels();
    Invalidate();
}

void TStatusBar::DrawTextPanel(const TStatusPanel& panel, const TRect& rect)
{
    // As the status window draws a text panel: a small margin, aligned as
    // the panel asks.
    FCanvas.FillRect(rect);
    const int width = FCanvas.TextWidth(panel.Text());
    const int margin = ::GetSystemMetrics(SM_CXEDGE) * 2;
    // In a part from 100 to 200, with a text 40 wide and a margin of 4, x is 130 centred, 156
    // right-aligned and 104 left-aligned.
    const int x = panel.Alignment() == taCenter         ? rect.Left + (rect.Width() - width) / 2
                  : panel.Alignment() == taRightJustify ? rect.Right - margin - width
                                                        : rect.Left + margin;
    const int y = rect.Top + (rect.Height() - FCanvas.TextHeight(panel.Text())) / 2;
    FCanvas.TextRect(rect, x, y, panel.Text());
}

void TStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect)
{
    if (OnDrawPanel)
        OnDrawPanel(this, Panel, Rect);
}

void TStatusBar::WndProc(TMessage& m)
{
    // OBJID_CLIENT is negative. Cutting LParam to 32 bits first makes the comparison hold however
    // the upper half was filled.
    if (m.Msg == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(m.LParam)) == OBJID_CLIENT) {
        if (!FAccessible)
            FAccessible = new TPanelsAccessible(*this);
        // An answer of 0 falls through to the default handling. The object is made once and kept
        // until the destructor.
        if (const LRESULT answer = FAccessible->Answer(Handle(), m.WParam)) {
            m.Result = answer;
            return;
        }
    }
    if (m.Msg == CN_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
        const int index = static_cast<int>(d->itemID);
        if (index >= 0 && index < FPanels.Count()) {
            ++FDrawCount;
            // Holds until the end of this block, so the canvas lets go of the DC even when
            // OnDrawPanel throws.
            CanvasBinding binding(FCanvas, d->hDC);
            // The canvas is shared by all panels and OnDrawPanel may change it, so font, brush and
            // pen are set again for each part.
            FCanvas.Font().Assign(Font());
            FCanvas.Brush().SetBitmap(nullptr);
            FCanvas.Brush().SetStyle(bsSolid);
            FCanvas.Brush().SetColor(FBackColor);
            FCanvas.Font().SetColor(FTextColor);
            FCanvas.Pen().SetMode(pmCopy);
            // In colours of its own the panel's background is ours too.
            if (OwnColors())
                FCanvas.FillRect(FromRECT(d->rcItem));
            if (FPanels[index]->Style() == psOwnerDraw)
                DrawPanel(FPanels[index], FromRECT(d->rcItem));
            else
                DrawTextPanel(*FPanels[index], FromRECT(d->rcItem));
        }
        m.Result = TRUE;
        return;
    }
    TWinControl::WndProc(m);
}

} // namespace zw
