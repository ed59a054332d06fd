#pragma once
// Context menus. The items form a tree of non-owning links (their Owner frees
// them, as with every component); the native menu is built afresh for every
// Popup, so captions and states need no bookkeeping.

#include "base/Component.h"
#include "base/Object.h"

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace zw {

class TPopupMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const std::u16string& Caption() const { return FCaption; }
    void SetCaption(std::u16string caption) { FCaption = std::move(caption); }
    // Kept for the program's own use (a status line); the menu does not show it.
    const std::u16string& Hint() const { return FHint; }
    void SetHint(std::u16string hint) { FHint = std::move(hint); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool v) { FChecked = v; }

    // Sub-items, in the order they were added. An item has one parent at a time.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);
    TMenuItem* Parent() const { return FParent; }

    // The WM_COMMAND identifier of the item (unique in the process).
    WORD Command() const { return FCommand; }
    // This item or a sub-item with that command, or null.
    TMenuItem* Find(WORD command);

    // Fires OnClick (what choosing the item does).
    virtual void Click();

    TNotifyEvent OnClick;

private:
    std::u16string FCaption;
    std::u16string FHint;
    bool FEnabled = true;
    bool FVisible = true;
    bool FChecked = false;
    WORD FCommand;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // The invisible root whose sub-items the menu shows.
    TMenuItem& Items() { return *FItems; }

    // Shows the menu at screen coordinates and waits until it closes; the
    // chosen item's OnClick runs before Popup returns.
    void Popup(int X, int Y);
    // The control whose context menu request showed the menu (set by Popup's caller).
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* c) { FPopupComponent = c; }

    // The hidden window that owns the shown menu; a WM_COMMAND sent to it
    // with an item's Command runs that item.
    HWND WindowHandle();
    // Runs the visible, enabled item with that command; false if there is none.
    bool DispatchCommand(WORD command);

    TNotifyEvent OnPopup;

private:
    static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    struct WindowDeleter {
        void operator()(HWND wnd) const noexcept { ::DestroyWindow(wnd); }
    };
    std::unique_ptr<TMenuItem> FItems;
    std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter> FWindow;
    TComponent* FPopupComponent = nullptr;
};

// The native menu for an item's visible sub-items (for Popup and tests).
struct MenuDeleter {
    void operator()(HMENU m) const noexcept { ::DestroyMenu(m); }
};
using TMenuHandle = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;
TMenuHandle BuildPopupMenu(const TMenuItem& root);

} // namespace zw
