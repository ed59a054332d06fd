/*
 * Checks menus from both ends: commands sent as Windows would send them must reach the right
 * item's OnClick, and the native menu must mirror the tree of items. The command number ties a
 * native entry to its item. Ownership is separate from the tree: the owner component frees the
 * items, while Add only places them in a menu, and the tree must stay correct as items are
 * destroyed. The last test opens a real menu and chooses from it with queued keys.
 */
#include "ui/Menus_win.h"
#include "ui/tests/StdTestForm_win.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zw;

namespace {

// Reads by position, not by command number, so submenu entries can be read too. Text beyond 127
// characters is cut.
std::u16string MenuText(HMENU menu, UINT pos)
{
    wchar_t buf[128] = {};
    ::GetMenuStringW(menu, pos, buf, 128, MF_BYPOSITION);
    return reinterpret_cast<const char16_t*>(buf);
}

} // namespace

TEST(PopupMenu, ItemClickArrivesAsWmCommand)
{
    TComponent owner(nullptr);
    auto* menu = TComponent::Create<TPopupMenu>(&owner);
    auto* exportItem = TComponent::Create<TMenuItem>(&owner);
    exportItem->SetCaption(u"Export...");
    menu->Items().Add(exportItem);
    int clicks = 0;
    exportItem->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, exportItem);
        ++clicks;
    };

    // The menu's commands arrive at this window. SendMessageW returns after the message is
    // handled, so the count can be read at once.
    HWND wnd = menu->WindowHandle();
    ::SendMessageW(wnd, WM_COMMAND, exportItem->Command(), 0);
    EXPECT_EQ(clicks, 1);
    ::SendMessageW(wnd, WM_COMMAND, static_cast<WPARAM>(exportItem->Command() + 1000), 0);
    EXPECT_EQ(clicks, 1);

    // A disabled item cannot be run, even by a stray command.
    exportItem->SetEnabled(false);
    ::SendMessageW(wnd, WM_COMMAND, exportItem->Command(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST(PopupMenu, NativeMenuMirrorsTheItems)
{
    TComponent owner(nullptr);
    auto* menu = TComponent::Create<TPopupMenu>(&owner);
    auto* a = TComponent::Create<TMenuItem>(&owner);
    auto* hidden = TComponent::Create<TMenuItem>(&owner);
    auto* sub = TComponent::Create<TMenuItem>(&owner);
    auto* inner = TComponent::Create<TMenuItem>(&owner);
    a->SetCaption(u"Export...");
    a->SetEnabled(false);
    hidden->SetCaption(u"Hidden");
    hidden->SetVisible(false);
    sub->SetCaption(u"More");
    inner->SetCaption(u"Inner\tCtrl+I");
    menu->Items().Add(a);
    menu->Items().Add(hidden);
    menu->Items().Add(sub);
    sub->Add(inner);

    TMenuHandle native = BuildPopupMenu(menu->Items());
    // The hidden item is left out altogether, so the later entries move up and the submenu is at
    // position 1.
    ASSERT_EQ(::GetMenuItemCount(native.get()), 2);
    EXPECT_EQ(MenuText(native.get(), 0), u"Export...");
    EXPECT_TRUE(::GetMenuState(native.get(), 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(::GetMenuItemID(native.get(), 0), a->Command());
    HMENU subMenu = ::GetSubMenu(native.get(), 1);
    ASSERT_TRUE(subMenu);
    EXPECT_EQ(::GetMenuItemID(subMenu, 0), inner->Command());
    EXPECT_EQ(MenuText(subMenu, 0), u"Inner\bCtrl+I") << "the key flush right, in a column of its own";

    int clicks = 0;
    inner->OnClick = [&](TObject*) { ++clicks; };
    // The item sits one level down, so the search for its command has to enter submenus.
    EXPECT_TRUE(menu->DispatchCommand(inner->Command()));
    EXPECT_EQ(clicks, 1);

    // Items forget a parent that goes, and parents forget items that go.
    owner.DestroyComponent(inner);
    EXPECT_EQ(sub->Count(), 0);
    owner.DestroyComponent(sub);
    // Only the destroyed item has left the list. The hidden one still counts here, though it has
    // no native entry.
    EXPECT_EQ(menu->Items().Count(), 2);
}

TEST(PopupMenu, AnItemBelowItselfIsAProgrammingError)
{
    TComponent owner(nullptr);
    auto* top = TComponent::Create<TMenuItem>(&owner);
    auto* middle = TComponent::Create<TMenuItem>(&owner);
    auto* bottom = TComponent::Create<TMenuItem>(&owner);
    top->Add(middle);
    middle->Add(bottom);
    // This would close the ring top, middle, bottom, top, and a walk through the tree would never
    // end. Top is not bottom's direct parent, so the check has to climb through all ancestors. It
    // must also come before any change, as the counts below show.
    EXPECT_THROW(bottom->Add(top), std::logic_error);
    EXPECT_EQ(bottom->Count(), 0);
    EXPECT_EQ(top->Count(), 1);
}

TEST(PopupMenu, RightClickOnAControlShowsItsMenu)
{
    zw::test::TTestForm t;
    auto* control = t.Add<TCustomControl>(10, 10, 100, 100);
    auto* menu = TComponent::Create<TPopupMenu>(&t.Form);
    auto* item = TComponent::Create<TMenuItem>(&t.Form);
    item->SetCaption(u"Export...");
    menu->Items().Add(item);
    control->SetPopupMenu(menu);
    int popups = 0;
    int clicks = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    // Runs before the menu starts its own modal loop, which is the last chance to queue input:
    // once the menu is open, the test's code waits until it closes.
    menu->OnPopup = [&](TObject*) {
        ++popups;
        // The test has no user: the keys that choose the first item wait in the queue.
        ::PostMessageW(menu->WindowHandle(), WM_KEYDOWN, VK_DOWN, 0);
        ::PostMessageW(menu->WindowHandle(), WM_KEYDOWN, VK_RETURN, 0);
    };
    // A point inside the control in its own coordinates; WM_CONTEXTMENU carries screen
    // coordinates, hence the conversion.
    POINT p{20, 20};
    ::ClientToScreen(control->Handle(), &p);
    ::SendMessageW(control->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control->Handle()),
                   MAKELPARAM(p.x, p.y));
    // The message returns only after the menu has closed, and by then the chosen item's click must
    // have been delivered too.
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(clicks, 1);
}
