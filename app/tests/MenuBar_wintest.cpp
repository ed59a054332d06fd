// The menu bar: File, Edit, View, Folders and Help holding every command of
// the table once, with its key; states asked as a menu opens; an entry runs
// its command, a folder comparison's as its key does.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "app/Commands.h"
#include "app/FolderView_win.h"
#include "ui/Forms_win.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

namespace zw::test {
namespace {

// These tests drive the main window's menus the way Windows does: WM_INITMENUPOPUP makes the form
// set an entry's state, WM_COMMAND runs the entry, and the result is read back from the menu, the
// form or the folder view. Entries are found by their whole caption, with a tab before the key,
// never by a fixed command number. The first test counts the captions and follows one switch
// through a comparison. The second works on a folder tab, mixing menu choices with posted keys to
// show that both act on the same selection and rows.
std::u16string ItemText(HMENU menu, int i)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    // wchar_t has 16 bits on Windows, so copying unit by unit gives the same UTF-16 text.
    const std::wstring w(text);
    return std::u16string(w.begin(), w.end());
}

TEST_F(MainFormTest, TheMenuBarHoldsEveryCommandWithItsKeyAndRunsIt)
{
    Open();
    const HMENU bar = GetMenu(Form->Handle());
    ASSERT_TRUE(bar);
    ASSERT_EQ(GetMenuItemCount(bar), 5);
    const char16_t* titles[] = {u"&File", u"&Edit", u"&View", u"F&olders", u"&Help"};
    std::map<std::u16string, int> shown;  // caption with its key, how often
    HMENU view = nullptr;
    for (int m = 0; m < 5; ++m) {
        EXPECT_EQ(ItemText(bar, m), titles[m]);
        const HMENU popup = GetSubMenu(bar, m);
        if (m == 2)
            view = popup;
        for (int i = 0; i < GetMenuItemCount(popup); ++i)
            ++shown[ItemText(popup, i)];
    }
    // Reading a missing caption through operator[] gives 0, so a command left out of the bar fails
    // here just as one listed twice does.
    for (const TCommandInfo& command : Commands())
        EXPECT_EQ(shown[MenuCaption(command)], 1) << std::string(command.Name.begin(), command.Name.end());
    EXPECT_EQ(shown[u"Next difference\tF7"], 1) << "a key beside its entry";

    // Opening View asks for the states; its "Ignore case" runs the switch.
    Compare(Write("a.txt", "A\r\n"), Write("b.txt", "a\r\n"));
    // Starts from the default options, so that "A" and "a" differ and the switch is off before it
    // is run.
    Form->SetOptions(TMatchOptions{});
    // The last argument is View's position in the bar. The message is sent, not posted, so the
    // states are set when the call returns.
    SendMessageW(Form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 2);
    int ignoreCase = -1;
    for (int i = 0; i < GetMenuItemCount(view); ++i)
        if (ItemText(view, i) == u"Ignore case")
            ignoreCase = i;
    // Stops the test if the caption was not found, before -1 is cast to an unsigned position.
    ASSERT_GE(ignoreCase, 0);
    EXPECT_FALSE(GetMenuState(view, static_cast<UINT>(ignoreCase), MF_BYPOSITION) & MF_CHECKED);
    SendMessageW(Form->Handle(), WM_COMMAND, GetMenuItemID(view, ignoreCase), 0);
    // The command only starts the comparison, which runs in the background; the counts are the new
    // ones once it is over.
    Form->WaitForComparison();
    EXPECT_TRUE(Form->Options().IgnoreCase);
    EXPECT_EQ(Form->State().LChange, 0) << "compared again without case";
    // The check mark is read after the menu is opened again, since the states are asked for at
    // that moment.
    SendMessageW(Form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 2);
    EXPECT_TRUE(GetMenuState(view, static_cast<UINT>(ignoreCase), MF_BYPOSITION) & MF_CHECKED);
    Form->SetOptions(TMatchOptions{});
}

// The entry's state as its menu opens: "on", "off" or "checked".
std::string StateOf(HWND form, HMENU menu, const std::u16string& caption)
{
    SendMessageW(form, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (ItemText(menu, i) == caption) {
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            // Grey is tested first, so an entry both greyed and checked reads as "off".
            return state & MF_GRAYED ? "off" : state & MF_CHECKED ? "checked" : "on";
        }
    // A caption that matches no entry gives a word of its own, so a renamed entry is not taken for
    // a disabled one.
    return "missing";
}

// Sends the command without opening the menu first, so it does not look at the entry's state. A
// caption that is not found sends nothing, and the caller's next expectation has to notice.
void Choose(HWND form, HMENU menu, const std::u16string& caption)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (ItemText(menu, i) == caption)
            SendMessageW(form, WM_COMMAND, GetMenuItemID(menu, i), 0);
}

// A key as the user types it: posted to the control and taken through the
// message loop.
void Key(HWND target, WORD key)
{
    PostMessageW(target, WM_KEYDOWN, key, 0);
    Application().ProcessMessages();
}

TEST_F(MainFormTest, TheFoldersMenuIsOnlyForAFolderTabAndItsEntriesDoWhatTheirKeysDo)
{
    Open();
    // The pairs cover three cases: a.txt is identical, sub/b.txt differs in size (5 and 6 bytes),
    // and z.txt has 2 bytes on both sides, so only its content tells them apart.
    for (const char* side : {"l", "r"})
        std::filesystem::create_directories(Dir / side / "sub");
    Write("l/a.txt", "same\n");
    Write("r/a.txt", "same\n");
    Write("l/sub/b.txt", "left\n");
    Write("r/sub/b.txt", "right\n");
    Write("l/z.txt", "z\n");
    Write("r/z.txt", "Z\n");
    const HWND form = Form->Handle();
    const HMENU view = GetSubMenu(GetMenu(form), 2), folders = GetSubMenu(GetMenu(form), 3);
    EXPECT_EQ(StateOf(form, folders, u"Compare the folders again\tF5"), "off") << "on a comparison's tab";

    auto owned = std::make_unique<TFolderView>(*Form, Path("l"), Path("r"));
    // The reference is taken before the pointer is moved into the form. It stays valid because the
    // move hands over ownership and leaves the view where it is.
    TFolderView& folder = *owned;
    Form->OpenView(std::move(owned));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Messages are pumped during the wait, and the 20 seconds keep a walk that never ends from
    // hanging the test: the assertion below fails instead.
    while (folder.Document().Walking() && std::chrono::steady_clock::now() < until) {
        Application().ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(folder.Document().Walking());
    EXPECT_EQ(StateOf(form, folders, u"Compare the folders again\tF5"), "on");
    EXPECT_EQ(StateOf(form, view, u"Next difference\tF7"), "off") << "a comparison's on a folder tab";
    EXPECT_EQ(StateOf(form, folders, u"Stop the walk\tEsc"), "off") << "no walk runs";

    const HWND list = folder.List().Handle();
    folder.Focus();
    const auto selected = [&] { return folder.Document().RowName(static_cast<size_t>(folder.Selected())); };
    ASSERT_EQ(selected(), u"sub, folder, different") << "folders first";
    Key(list, VK_F7);
    const std::u16string byKey = selected();
    EXPECT_EQ(byKey, u"sub/b.txt, different, left 5 bytes, right 6 bytes");
    // Steps over a.txt, which lies between the two but is identical.
    Key(list, VK_F7);
    EXPECT_EQ(selected(), u"z.txt, different, left 2 bytes, right 2 bytes");
    Choose(form, folders, u"Previous different pair\tShift+F7");
    EXPECT_EQ(selected(), byKey) << "the menu steps back where the key stepped on";
    Choose(form, folders, u"Fold\tLeft");
    EXPECT_EQ(selected(), u"sub, folder, different") << "Left: to the folder that holds the row";
    Key(list, VK_LEFT);
    // Four rows (sub, sub/b.txt, a.txt, z.txt) become three as sub/b.txt goes under its folded
    // folder.
    EXPECT_EQ(folder.Document().RowCount(), 3u) << "Left again folds it";
    Choose(form, folders, u"Unfold\tRight");
    EXPECT_EQ(folder.Document().RowCount(), 4u);

    // A switch: checked as it is on; identical pairs hidden, then shown again.
    EXPECT_EQ(StateOf(form, folders, u"Hide identical pairs"), "on");
    Choose(form, folders, u"Hide identical pairs");
    EXPECT_EQ(StateOf(form, folders, u"Hide identical pairs"), "checked");
    EXPECT_EQ(folder.Document().RowCount(), 3u) << "a.txt hidden";
    Choose(form, folders, u"Hide identical pairs");
    EXPECT_EQ(folder.Document().RowCount(), 4u);
}

} // namespace
} // namespace zw::test
