// The menu bar: File, Edit, View and Help holding every command of the
// table once, with its key; states asked as a menu opens; an entry runs its
// command.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "app/Commands.h"

#include <map>
#include <string>

namespace zw::test {
namespace {

std::u16string ItemText(HMENU menu, int i)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    const std::wstring w(text);
    return std::u16string(w.begin(), w.end());
}

TEST_F(MainFormTest, TheMenuBarHoldsEveryCommandWithItsKeyAndRunsIt)
{
    Open();
    const HMENU bar = GetMenu(Form->Handle());
    ASSERT_TRUE(bar);
    ASSERT_EQ(GetMenuItemCount(bar), 4);
    const char16_t* titles[] = {u"&File", u"&Edit", u"&View", u"&Help"};
    std::map<std::u16string, int> shown;  // caption with its key, how often
    HMENU view = nullptr;
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(ItemText(bar, m), titles[m]);
        const HMENU popup = GetSubMenu(bar, m);
        if (m == 2)
            view = popup;
        for (int i = 0; i < GetMenuItemCount(popup); ++i)
            ++shown[ItemText(popup, i)];
    }
    for (const TCommandInfo& command : Commands())
        EXPECT_EQ(shown[MenuCaption(command)], 1) << std::string(command.Name.begin(), command.Name.end());
    EXPECT_EQ(shown[u"Next difference\tF7"], 1) << "a key beside its entry";

    // Opening View asks for the states; its "Ignore case" runs the switch.
    Compare(Write("a.txt", "A\r\n"), Write("b.txt", "a\r\n"));
    Form->SetOptions(TMatchOptions{});
    SendMessageW(Form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 2);
    int ignoreCase = -1;
    for (int i = 0; i < GetMenuItemCount(view); ++i)
        if (ItemText(view, i) == u"Ignore case")
            ignoreCase = i;
    ASSERT_GE(ignoreCase, 0);
    EXPECT_FALSE(GetMenuState(view, static_cast<UINT>(ignoreCase), MF_BYPOSITION) & MF_CHECKED);
    SendMessageW(Form->Handle(), WM_COMMAND, GetMenuItemID(view, ignoreCase), 0);
    Form->WaitForComparison();
    EXPECT_TRUE(Form->Options().IgnoreCase);
    EXPECT_EQ(Form->State().LChange, 0) << "compared again without case";
    SendMessageW(Form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 2);
    EXPECT_TRUE(GetMenuState(view, static_cast<UINT>(ignoreCase), MF_BYPOSITION) & MF_CHECKED);
    Form->SetOptions(TMatchOptions{});
}

} // namespace
} // namespace zw::test
