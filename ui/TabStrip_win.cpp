/*
 * Keeps a row of tabs, paints it and turns mouse, keyboard, dropped files and screen reader
 * requests into callbacks for its owner. Changes to the tabs, the scale or the size end in
 * Arrange, which computes FPlaces from FTabs; painting, hit tests, tooltips and the accessible
 * object work from those rectangles. Clicks, keys and readers meet in Choose, which only reports
 * the wish: FIndex follows when the owner answers with SetItemIndex. The places stay empty until
 * the window exists, so CreateHandleDone arranges again. The accessible object is made on the
 * first request and disconnected before the strip dies.
 */
#include "ui/TabStrip_win.h"

#include "ui/Accessible_win.h"
#include "ui/TextMeasure_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

namespace zw {

namespace {

// Design sizes at 96 DPI.
constexpr int kPadding = 10;   // text to the tab's edges
// Bounds the natural width, the text plus kPadding on both sides: at 96 DPI a text 10 wide asks
// for 30 and gets 48. In a full strip Arrange goes below it.
constexpr int kMinTab = 48;    // no tab narrower while it fits
// A text 300 wide asks for 320 and gets 260; Paint then ends it with an ellipsis.
constexpr int kMaxTab = 260;   // no tab wider
constexpr int kGap = 2;        // between the strip's edge and the tabs

} // namespace

// The strip as readers see it: a page tab list of page tabs, each named by
// its text, the selected one selected; choosing one selects it.
class TTabStripAccessible final : public TAccessible {
public:
    explicit TTabStripAccessible(TTabStrip& strip) : FStrip(strip) {}

    // A reader may hold this object longer than the strip lives, so here and in the methods below
    // Connected() is asked before FStrip is touched.
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = Connected() ? FStrip.Count() : 0;
        return Connected() ? S_OK : kAccessibleGone;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!Connected())
            return kAccessibleGone;
        // S_FALSE with a null object tells the reader that the tab has no object of its own and is
        // to be asked about through this one by its id. The strip itself is no child, so its id is
        // refused with the unknown ones.
        return Tab(child) >= 0 ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!Connected())
            return kAccessibleGone;
        // Tab() gives -1 for the strip and -2 for an unknown id, so -1 has to be sorted out before
        // the test for below zero, here and in the methods below.
        const int tab = Tab(child);
        if (tab == -1)
            return Text(u"Tabs", name);
        return tab < 0 ? E_INVALIDARG : Text(FStrip.Text(tab), name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (!Connected())
            return kAccessibleGone;
        const int tab = Tab(child);
        if (tab == -1)
            return TAccessible::get_accDescription(child, description);
        return tab < 0 ? E_INVALIDARG : Text(FStrip.Tip(tab), description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!role)
            return E_POINTER;
        if (!Connected())
            return kAccessibleGone;
        const int tab = Tab(child);
        if (tab == -2)
            return E_INVALIDARG;
        SetId(role, tab == -1 ? ROLE_SYSTEM_PAGETABLIST : ROLE_SYSTEM_PAGETAB);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        if (!state)
            return E_POINTER;
        if (!Connected())
            return kAccessibleGone;
        const int tab = Tab(child);
        if (tab == -1)
            return TAccessible::get_accState(child, state);
        if (tab < 0)
            return E_INVALIDARG;
        long s = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        // The focus belongs to the window, not to a tab; the selected tab stands for it while the
        // strip has the keyboard focus.
        if (tab == FStrip.ItemIndex()) {
            s |= STATE_SYSTEM_SELECTED;
            if (GetFocus() == Window())
                s |= STATE_SYSTEM_FOCUSED;
        }
        SetId(state, s);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        if (!focus)
            return E_POINTER;
        if (!Connected())
            return kAccessibleGone;
        // Without the focus, or with no tab selected, there is no child to name: VT_EMPTY and
        // S_FALSE say so.
        if (GetFocus() != Window() || FStrip.ItemIndex() < 0) {
            focus->vt = VT_EMPTY;
            return S_FALSE;
        }
        // Ids are one more than indexes, since 0 is CHILDID_SELF: tab 0 goes out as 1.
        SetId(focus, FStrip.ItemIndex() + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        if (!selection)
            return E_POINTER;
        if (!Connected())
            return kAccessibleGone;
        if (FStrip.ItemIndex() < 0) {
            selection->vt = VT_EMPTY;
            return S_FALSE;
        }
        SetId(selection, FStrip.ItemIndex() + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        if (!Connected())
            return kAccessibleGone;
        const int tab = Tab(child);
        if (tab == -1)
            return TAccessible::get_accDefaultAction(child, action);
        return tab < 0 ? E_INVALIDARG : Text(u"Switch", action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        if (!Connected())
            return kAccessibleGone;
        const int tab = Tab(child);
        if (tab == -1)
            return TAccessible::accDoDefaultAction(child);
        if (tab < 0)
            return E_INVALIDARG;
        // Asked from another thread or process: done on the window's own.
        PostMessageW(Window(), kChoose, static_cast<WPARAM>(tab), 0);
        // Success means only that the request was posted; the selection may change later, or not
        // at all if the owner refuses.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        if (!Connected())
            return kAccessibleGone;
        const int tab = Tab(child);
        // A tab takes a request only if it includes SELFLAG_TAKESELECTION; asking for the focus
        // alone is refused. Whatever the flags, the strip's own id goes to the base class and an
        // unknown id fails.
        if (tab < 0 || !(flags & SELFLAG_TAKESELECTION))
            return tab == -1 ? TAccessible::accSelect(flags, child) : E_INVALIDARG;
        PostMessageW(Window(), kChoose, static_cast<WPARAM>(tab), 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        if (!Connected())
            return kAccessibleGone;
        const int tab = Tab(child);
        if (tab == -1)
            return TAccessible::accLocation(left, top, width, height, child);
        if (tab < 0)
            return E_INVALIDARG;
        // TabRect is in client coordinates and readers expect screen ones. Only the corner needs
        // converting, as width and height stay the same.
        const TRect r = FStrip.TabRect(tab);
        POINT origin{r.Left, r.Top};
        ClientToScreen(Window(), &origin);
        *left = origin.x;
        *top = origin.y;
        *width = r.Width();
        *height = r.Height();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        if (!child)
            return E_POINTER;
        if (!Connected())
            return kAccessibleGone;
        POINT p{x, y};
        ScreenToClient(Window(), &p);
        // A point beside the tabs gives -1 and is left to the base class, which answers for the
        // window as a whole.
        const int tab = FStrip.TabAt(p.x, p.y);
        if (tab < 0)
            return TAccessible::accHitTest(x, y, child);
        SetId(child, tab + 1);
        return S_OK;
    }

    // Posted to the strip: a reader chose the tab in WParam.
    static constexpr UINT kChoose = WM_APP + 0x71;

private:
    // The tab a child id names (id = index + 1); -1 the strip itself, -2 none.
    int Tab(const VARIANT& child) const
    {
        const long id = ChildId(child);
        if (id == CHILDID_SELF)
            return -1;
        // With three tabs the ids 1 to 3 give 0 to 2, and 4 gives -2. The count is read at each
        // call, so an id kept from before a deletion may fail or name another tab.
        return id >= 1 && id <= FStrip.Count() ? static_cast<int>(id - 1) : -2;
    }

    // Not owned; used only while Connected() holds, which the strip's destructor ends through
    // Disconnect.
    TTabStrip& FStrip;
};

TTabStrip::TTabStrip(TComponent* AOwner) : TCustomControl(AOwner)
{
    TControl::SetBounds(0, 0, 200, 25);
    // Paint lays the face down first and the tabs over it; buffering keeps these layers from
    // flickering on the screen.
    SetDoubleBuffered(true);
    SetTabStop(true);
}

TTabStrip::~TTabStrip()
{
    // Done here and not left to the base destructor, where virtual calls no longer reach this
    // class's overrides.
    DestroyHandle();
    if (FAccessible) {
        // Release drops only the strip's own reference, and a reader may still hold another;
        // Disconnect must come first, while the strip is there.
        FAccessible->Disconnect();
        FAccessible->Release();
    }
}

void TTabStrip::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.WinClassName = u"ZwTabStrip";
    // Without this style Windows sends no WM_DROPFILES, and OnDropFiles would stay silent.
    Params.ExStyle |= WS_EX_ACCEPTFILES;
}

void TTabStrip::CreateHandleDone()
{
    TCustomControl::CreateHandleDone();
    // TTS_NOPREFIX keeps an ampersand in a name from being taken as a shortcut mark, and
    // TTS_ALWAYSTIP shows tips while the owner's window is inactive. The strip's window owns the
    // tooltip, so each new window gets a new one.
    FTips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr, nullptr,
                            nullptr);
    // Two names, one a line.
    if (FTips)
        SendMessageW(FTips, TTM_SETMAXTIPWIDTH, 0, 4096);
    // Tabs added before the window existed have empty places and no tools yet; both are made here.
    Arrange();
}

void TTabStrip::DestroyWnd()
{
    // Cleared so that UpdateTips sends nothing to a dead window, and CreateHandleDone can make a
    // fresh one if the strip gets a window again.
    if (FTips) {
        DestroyWindow(FTips);
        FTips = nullptr;
    }
    TCustomControl::DestroyWnd();
}

// An index out of range is moved to the nearest end. The selection stays with its tab: with tab 1
// selected, inserting at 1 makes it 2. If none was selected, the new tab becomes so, without
// OnChange.
void TTabStrip::Insert(int index, std::u16string text, std::u16string tip)
{
    index = std::clamp(index, 0, Count());
    FTabs.insert(FTabs.begin() + index, TTab{std::move(text), std::move(tip)});
    if (FIndex >= index)
        ++FIndex;
    if (FIndex < 0)
        FIndex = index;
    Arrange();
    // Handle() would create the window if there were none, so the event is sent only when it
    // exists.
    if (HandleAllocated())
        NotifyWinEvent(EVENT_OBJECT_CREATE, Handle(), OBJID_CLIENT, index + 1);
}

void TTabStrip::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    FTabs.erase(FTabs.begin() + index);
    // Count() is already the new one. Deleting 0 with 2 selected gives 1, so the same tab stays
    // selected. Deleting the selected tab selects the one that takes its place, or the one before
    // it if it was last; deleting the only tab gives -1. OnChange is not called.
    if (FIndex > index || FIndex >= Count())
        --FIndex;
    Arrange();
    if (HandleAllocated())
        NotifyWinEvent(EVENT_OBJECT_DESTROY, Handle(), OBJID_CLIENT, index + 1);
}

void TTabStrip::SetItem(int index, std::u16string text, std::u16string tip)
{
    if (index < 0 || index >= Count())
        return;
    TTab& tab = FTabs[static_cast<size_t>(index)];
    if (tab.Text == text && tab.Tip == tip)
        return;
    // Compared before the text is moved in; a change of the tip alone is no change of name for the
    // readers.
    const bool named = tab.Text != text;
    tab.Text = std::move(text);
    tab.Tip = std::move(tip);
    Arrange();
    if (named && HandleAllocated())
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Handle(), OBJID_CLIENT, index + 1);
}

void TTabStrip::SetItemIndex(int index)
{
    if (index < -1 || index >= Count() || index == FIndex)
        return;
    FIndex = index;
    Invalidate();
    if (HandleAllocated() && index >= 0) {
        NotifyWinEvent(EVENT_OBJECT_SELECTION, Handle(), OBJID_CLIENT, index + 1);
        // For a reader the focus sits on the selected tab, so inside a focused strip it moves with
        // the selection.
        if (GetFocus() == Handle())
            NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, index + 1);
    }
}

// The common end of clicks, keys and posted requests. FIndex is left alone: with tab 0 selected, a
// click on tab 2 calls OnChange(2), and 0 stays selected until the owner calls SetItemIndex(2). A
// click beside the tabs arrives as -1 and is dropped here.
void TTabStrip::Choose(int index)
{
    if (index < 0 || index >= Count())
        return;
    if (index != FIndex && OnChange)
        OnChange(index);
    // The owner may have kept the tab it had.
    Invalidate();
}

void TTabStrip::SetColors(TColor face, TColor faceText, TColor selected, TColor selectedText, TColor line)
{
    FFace = face;
    FFaceText = faceText;
    FSelected = selected;
    FSelectedText = selectedText;
    FLine = line;
    Invalidate();
}

void TTabStrip::SetScale(TScale scale)
{
    FScale = scale;
    Arrange();
}

int TTabStrip::TabAt(int x, int y) const
{
    for (size_t i = 0; i < FPlaces.size(); ++i)
        if (FPlaces[i].Contains(TPoint{x, y}))
            return static_cast<int>(i);
    return -1;
}

TRect TTabStrip::TabRect(int index) const
{
    // An empty rectangle for an index out of range lets Paint ask for FIndex even when it is -1.
    return index >= 0 && index < static_cast<int>(FPlaces.size()) ? FPlaces[static_cast<size_t>(index)] : TRect{};
}

void TTabStrip::Arrange()
{
    // Sized to FTabs before the early return, so that the two lists match even without a window.
    FPlaces.assign(FTabs.size(), TRect{});
    if (FTabs.empty() || !HandleAllocated()) {
        Invalidate();
        return;
    }
    TTextMeasurer font(Font());
    const TScale S = FScale;
    const int room = std::max(0, Width() - 2 * S(kGap));
    std::vector<int> widths;
    int total = 0;
    for (const TTab& tab : FTabs) {
        const int w = std::clamp(font.Width(tab.Text) + 2 * S(kPadding), S(kMinTab), S(kMaxTab));
        widths.push_back(w);
        total += w;
    }
    // Too many to show each as wide as its text: all alike, shortened.
    if (total > room) {
        // At 96 DPI a strip 200 wide has room for 196; five tabs of 80 need 400, so each gets 196
        // / 5 = 39, even below kMinTab. The odd pixel stays free at the right.
        const int each = room / static_cast<int>(FTabs.size());
        std::fill(widths.begin(), widths.end(), each);
    }
    int x = S(kGap);
    for (size_t i = 0; i < FTabs.size(); ++i) {
        FPlaces[i] = TRect{x, S(kGap), x + widths[i], Height()};
        x += widths[i];
    }
    // The tools carry copies of the rectangles, so they have to be made after the places are
    // final.
    UpdateTips();
    Invalidate();
}

void TTabStrip::UpdateTips()
{
    if (!FTips)
        return;
    // One tool a tab, its tip as text; made again whenever the tabs move.
    for (int n = static_cast<int>(SendMessageW(FTips, TTM_GETTOOLCOUNT, 0, 0)); n > 0; --n) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = Handle();
        // Ids were given as 0 to count - 1, so the count alone finds them all: three tools are
        // removed as 2, 1, 0.
        tool.uId = static_cast<UINT_PTR>(n - 1);
        SendMessageW(FTips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    for (size_t i = 0; i < FTabs.size(); ++i) {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // The tooltip hooks the strip's window and watches the mouse itself, so WndProc need not
        // relay messages to it.
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = Handle();
        tool.uId = i;
        tool.rect = ToRECT(FPlaces[i]);
        tool.lpszText = const_cast<wchar_t*>(reinterpret_cast<const wchar_t*>(FTabs[i].Tip.c_str()));
        SendMessageW(FTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void TTabStrip::Paint()
{
    TCanvas& c = Canvas();
    const TRect r = ClientRect();
    c.Brush().SetBitmap(nullptr);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(FFace);
    c.FillRect(r);
    c.Font().Assign(Font());
    const TScale S = FScale;
    // HandleAllocated comes first, because Handle() would create a window merely to answer a
    // question about the focus.
    const bool focused = HandleAllocated() && GetFocus() == Handle();
    for (size_t i = 0; i < FPlaces.size(); ++i) {
        const TRect& place = FPlaces[i];
        const bool selected = static_cast<int>(i) == FIndex;
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(selected ? FSelected : FFace);
        c.FillRect(place);
        // A line on each side of the selected tab and between the others.
        c.Brush().SetColor(FLine);
        if (selected) {
            // The place ends at the strip's height, so one pixel more puts the frame's lower edge
            // outside and leaves the selected tab open below.
            c.FrameRect(TRect{place.Left, place.Top, place.Right, place.Bottom + 1});
        } else if (static_cast<int>(i) + 1 != FIndex) {
            // The tab before the selected one draws no line, as the frame's left edge follows it:
            // with tab 2 selected, tab 0 draws one and tab 1 does not.
            c.FillRect(TRect{place.Right - 1, place.Top + S(4), place.Right, place.Bottom - S(4)});
        }
        c.Font().SetColor(selected ? FSelectedText : FFaceText);
        c.Brush().SetStyle(bsClear);
        // Only half the padding is kept clear, so a text that was measured with the full padding
        // has some room to spare before it is shortened.
        const int inset = S(kPadding) / 2;
        c.DrawText(TRect{place.Left + inset, place.Top, place.Right - inset, place.Bottom}, FTabs[i].Text,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        if (selected && focused) {
            RECT mark = ToRECT(place);
            InflateRect(&mark, -S(3), -S(3));
            c.Brush().SetStyle(bsSolid);
            ::DrawFocusRect(c.Handle(), &mark);
        }
    }
    // The line under the strip, open below the selected tab.
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(FLine);
    const TRect selected = TabRect(FIndex);
    // With no tab selected the rectangle is empty, and this one stretch runs across the whole
    // strip.
    c.FillRect(TRect{r.Left, r.Bottom - 1, selected.Width() ? selected.Left : r.Right, r.Bottom});
    if (selected.Width())
        c.FillRect(TRect{selected.Right, r.Bottom - 1, r.Right, r.Bottom});
}

void TTabStrip::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const int tab = TabAt(X, Y);
    if (Button == TMouseButton::mbLeft) {
        if (HandleAllocated())
            SetFocus();
        // The focus is taken first, so that a SetItemIndex called from OnChange finds it here and
        // reports the focus on the new tab.
        Choose(tab);
    } else if (Button == TMouseButton::mbMiddle) {
        FMiddleDown = tab;
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TTabStrip::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Closed where the middle button went down and came up again.
    if (Button == TMouseButton::mbMiddle) {
        const int tab = TabAt(X, Y);
        // Both values are -1 when the button went down and up beside the tabs, hence the test for
        // tab >= 0. The strip removes nothing itself; that is for the owner to do with Delete.
        if (tab >= 0 && tab == FMiddleDown && OnCloseTab)
            OnCloseTab(tab);
        FMiddleDown = -1;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TTabStrip::KeyDown(WORD& Key, TShiftState Shift)
{
    // With Shift, Ctrl or another state set, the keys go to the base class untouched.
    if (Shift == 0 && Count() > 0) {
        int to = -1;
        switch (Key) {
        case VK_LEFT: to = std::max(0, FIndex - 1); break;
        // With none selected (-1), Left and Right both lead to tab 0. At either end the result is
        // the current tab, and Choose then fires no OnChange.
        case VK_RIGHT: to = std::min(Count() - 1, FIndex + 1); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = Count() - 1; break;
        default: break;
        }
        if (to >= 0) {
            // Zero marks the key as used.
            Key = 0;
            Choose(to);
            return;
        }
    }
    TCustomControl::KeyDown(Key, Shift);
}

void TTabStrip::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_GETOBJECT:
        // OBJID_CLIENT is -4 and may come in a 64-bit LParam as 0x00000000FFFFFFFC or
        // sign-extended; cutting it to 32 bits first makes both equal.
        if (static_cast<LONG>(static_cast<DWORD>(m.LParam)) == OBJID_CLIENT) {
            if (!FAccessible)
                FAccessible = new TTabStripAccessible(*this);
            // A zero answer means that nothing was handed out, and the message goes on to the base
            // class.
            if (const LRESULT answer = FAccessible->Answer(Handle(), m.WParam)) {
                m.Result = answer;
                return;
            }
        }
        break;
    case TTabStripAccessible::kChoose:
        // The tabs may have changed since the message was posted; Choose checks the range again.
        Choose(static_cast<int>(m.WParam));
        m.Result = 0;
        return;
    case WM_GETDLGCODE:
        // Asks dialog-style navigation to leave the arrows to KeyDown; Tab is not claimed and
        // still moves the focus on.
        m.Result = DLGC_WANTARROWS;
        return;
    case WM_DROPFILES: {
        const auto drop = reinterpret_cast<HDROP>(m.WParam);
        std::vector<std::u16string> names;
        const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < n; ++i) {
            // The length leaves out the closing null, so the buffer gets one character more and is
            // cut back after the copy.
            const UINT length = DragQueryFileW(drop, i, nullptr, 0);
            std::wstring name(length + 1, L'\0');
            DragQueryFileW(drop, i, name.data(), length + 1);
            name.resize(length);
            names.emplace_back(name.begin(), name.end());
        }
        // Frees the drop's memory. The names are copies by now, so the handler may take its time
        // or throw.
        DragFinish(drop);
        if (OnDropFiles)
            OnDropFiles(names);
        m.Result = 0;
        return;
    }
    case WM_SIZE:
        // The base class goes first, so that Arrange finds the new width and height.
        TCustomControl::WndProc(m);
        Arrange();
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus mark appears or goes with the focus, so the strip is painted again for both
        // messages.
        Invalidate();
        if (m.Msg == WM_SETFOCUS && FIndex >= 0)
            NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, FIndex + 1);
        break;
    default:
        break;
    }
    TCustomControl::WndProc(m);
}

} // namespace zw
