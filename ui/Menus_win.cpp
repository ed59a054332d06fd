/*
 * Keeps menus as a tree of TMenuItem objects and makes a native menu from it afresh for each
 * popup. Every item gets a command number when constructed; AppendItems and BuildPopupMenu call
 * each other to put those numbers into nested native menus, and DispatchCommand searches the tree
 * for the number that comes back and clicks its item. The tree links items without owning them, so
 * destructor, Add and Remove must keep FItems and FParent in step.
 */
#include "ui/Menus_win.h"

#include "base/Exception.h"
#include "ui/Forms_win.h"
#include "base/WinString_win.h"

#include <algorithm>
#include <stdexcept>

namespace zw {

namespace {


// Command identifiers fit the 16 bits of WM_COMMAND; 0 means "nothing chosen".
WORD NextCommand()
{
    // Runs from 1 to 0xEFFF and then starts again at 1, so 61439 successive calls give distinct
    // numbers.
    static WORD next = 0;
    if (++next == 0 || next >= 0xF000) // 0xF000 and up are the system's
        next = 1;
    return next;
}

constexpr wchar_t kPopupWindowClass[] = L"ZwPopupMenuOwner";

// A caption's key ("Next difference\tF7") goes right-aligned at the menu's
// right edge: the menu's flush-right mark in place of the tab, so the keys
// form a column of their own whatever the widths of the items' texts.
std::u16string ShownText(const std::u16string& caption)
{
    std::u16string text = caption;
    if (const size_t tab = text.find(u'\t'); tab != std::u16string::npos)
        text[tab] = u'\b';
    return text;
}

void AppendItems(HMENU menu, const TMenuItem& parent)
{
    for (int i = 0; i < parent.Count(); ++i) {
        const TMenuItem& item = *parent.Items(i);
        if (!item.Visible())
            continue;
        UINT flags = MF_STRING;
        if (!item.Enabled())
            flags |= MF_GRAYED;
        if (item.Checked())
            flags |= MF_CHECKED;
        // Tested before the children, so an item with this caption is a line even if it has some.
        if (item.Caption() == u"-") {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else if (item.Count() > 0) {
            TMenuHandle sub = BuildPopupMenu(item);
            // On failure sub keeps the handle and destroys the submenu itself; releasing it
            // earlier would leak it.
            if (::AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub.get()), W(ShownText(item.Caption()))))
                sub.release(); // the parent menu destroys it now
        } else {
            ::AppendMenuW(menu, flags, item.Command(), W(ShownText(item.Caption())));
        }
    }
}

} // namespace

// --- TMenuItem ---------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(NextCommand()) {}

// Children are detached, not deleted. With FParent left set, a child destroyed later would call
// Remove on a dead parent.
TMenuItem::~TMenuItem()
{
    if (FParent)
        FParent->Remove(this);
    for (TMenuItem* child : FItems)
        child->FParent = nullptr;
}

void TMenuItem::Add(TMenuItem* item)
{
    if (!item || item == this || item->FParent == this)
        return;
    // Walks from here up to the root before anything is changed. If A holds B, B.Add(A) visits B,
    // then A, and throws; otherwise Find and AppendItems would recurse without end.
    for (TMenuItem* p = this; p; p = p->FParent)
        if (p == item)
            throw std::logic_error("a menu item added below itself");
    if (item->FParent)
        item->FParent->Remove(item);
    FItems.push_back(item);
    item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    item->FParent = nullptr;
}

// Depth first, the item itself before its children, so a search from the root can return the root.
TMenuItem* TMenuItem::Find(WORD command)
{
    if (command == FCommand)
        return this;
    for (TMenuItem* child : FItems)
        if (TMenuItem* found = child->Find(command))
            return found;
    return nullptr;
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

TMenuHandle BuildPopupMenu(const TMenuItem& root)
{
    TMenuHandle menu(::CreatePopupMenu());
    if (!menu)
        throw EOutOfMemory();
    AppendItems(menu.get(), root);
    return menu;
}

// --- TPopupMenu --------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu()
{
    // Messages sent while the window is being destroyed then find null in WindowProc and go to
    // DefWindowProcW, not to a half-destroyed menu.
    if (FWindow)
        ::SetWindowLongPtrW(FWindow.get(), GWLP_USERDATA, 0);
}

LRESULT CALLBACK TPopupMenu::WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // A zero high word and zero lp mark a menu command; accelerators carry 1 and controls pass
    // their window in lp.
    if (msg == WM_COMMAND && HIWORD(wp) == 0 && lp == 0) {
        auto* menu = reinterpret_cast<TPopupMenu*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
        if (menu) {
            RunHandler([menu, wp] { menu->DispatchCommand(LOWORD(wp)); });
            return 0;
        }
    }
    return ::DefWindowProcW(wnd, msg, wp, lp);
}

HWND TPopupMenu::WindowHandle()
{
    if (!FWindow) {
        HINSTANCE instance = ::GetModuleHandleW(nullptr);
        WNDCLASSEXW existing{sizeof existing};
        // The class is shared by all popup menus of the module, so only the first window registers
        // it.
        if (!::GetClassInfoExW(instance, kPopupWindowClass, &existing)) {
            WNDCLASSEXW wc{sizeof wc};
            wc.lpfnWndProc = &TPopupMenu::WindowProc;
            wc.hInstance = instance;
            wc.lpszClassName = kPopupWindowClass;
            if (!::RegisterClassExW(&wc))
                throw Exception(u"Fensterklasse kann nicht registriert werden");
        }
        // A hidden top-level window: menus need a real owner, not a message-only window.
        HWND wnd = ::CreateWindowExW(WS_EX_TOOLWINDOW, kPopupWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                     instance, nullptr);
        if (!wnd)
            throw Exception(u"Fehler beim Erzeugen des Fensters");
        ::SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        FWindow.reset(wnd);
    }
    return FWindow.get();
}

bool TPopupMenu::DispatchCommand(WORD command)
{
    if (command == 0)
        return false;
    TMenuItem* item = FItems->Find(command);
    if (!item || item == FItems.get())
        return false;
    // Checks the ancestors too: an enabled item under a disabled submenu is refused. The root's
    // own state is not asked.
    for (TMenuItem* p = item; p && p != FItems.get(); p = p->Parent())
        if (!p->Visible() || !p->Enabled())
            return false;
    item->Click();
    return true;
}

void TPopupMenu::Popup(int X, int Y)
{
    // Comes before the build so that a handler's changes to the items show in this popup.
    if (OnPopup)
        OnPopup(this);
    TMenuHandle menu = BuildPopupMenu(*FItems);
    if (::GetMenuItemCount(menu.get()) <= 0)
        return;
    HWND owner = WindowHandle();
    UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY;
    // TPM_RETURNCMD makes the call wait and return the chosen number, so Popup dispatches it
    // itself. Dismissing the menu gives 0, which DispatchCommand turns down.
    int command = static_cast<int>(::TrackPopupMenuEx(menu.get(), flags, X, Y, owner, nullptr));
    // The native menu is gone before the click handler runs; the lookup needs only the item tree.
    menu.reset();
    DispatchCommand(static_cast<WORD>(command));
}

} // namespace zw
