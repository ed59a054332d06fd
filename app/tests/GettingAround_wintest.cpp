// Getting around a comparison under Wine: the steps between differences,
// the lists' page keys, reloading, files dropped on the window, and the view
// frame of a long comparison.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "overview/PaintTable_win.h"
#include "ui/Forms_win.h"
#include "ui/Menus_win.h"
#include "ui/StdCtrls_win.h"
#include "view/ScrollControl_win.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

namespace zw::test {
namespace {

class GettingAroundTest : public MainFormTest {
protected:
    // count lines on each side; the lines at the given rows differ, so each
    // run of them is one block of changed rows.
    void CompareWithChanges(int count, const std::set<int>& changed, int clientHeight = 434)
    {
        std::string left, right;
        for (int i = 0; i < count; ++i) {
            left += "line " + std::to_string(i) + "\r\n";
            right += (changed.count(i) ? "LINE " : "line ") + std::to_string(i) + "\r\n";
        }
        Open();
        Form->SetClientWidth(999);
        Form->SetClientHeight(clientHeight);
        Compare(Write("a.txt", left), Write("b.txt", right));
    }
    // A key as the user types it: posted to the focused control and taken
    // through the message loop.
    void Key(HWND target, WORD key, BYTE modifier = 0)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        if (modifier)
            keys[modifier] = 0x80;
        SetKeyboardState(keys);
        PostMessageW(target, modifier == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 0);
        Application().ProcessMessages();
        if (modifier)
            keys[modifier] = 0;
        SetKeyboardState(keys);
    }
    int Top1() { return Form->ListBox1->TopIndex(); }
    int Top2() { return Form->ListBox2->TopIndex(); }
    // Both lists, the frame and the selection on the expected rows.
    void ExpectAt(int top, int selected, const std::string& what)
    {
        EXPECT_EQ(Top1(), top) << what;
        EXPECT_EQ(Top2(), top) << what;
        EXPECT_EQ(Form->State().TopLine, top) << what;
        EXPECT_EQ(Form->ListBox1->ItemIndex(), selected) << what;
    }
};

struct Walk {
    const char* Name;
    int Count;
    std::set<int> Changed;
    std::vector<int> Blocks;  // first rows of the blocks, in order
};

TEST_F(GettingAroundTest, F7AndShiftF7StepThroughTheBlocks)
{
    const Walk walks[] = {
        {"blocks at the top, in the middle and at the end", 200, {0, 1, 90, 91, 92, 199}, {0, 90, 199}},
        {"no differences", 200, {}, {}},
        {"more rows than the scroll bar counts", 60000, {100, 35000, 59990}, {100, 35000, 59990}},
    };
    for (const Walk& w : walks) {
        CompareWithChanges(w.Count, w.Changed);
        const HWND list = Form->ListBox1->Handle();
        const int last = w.Count - Form->ListBox1->ShowItems();  // the lowest top row scrolling allows
        for (int block : w.Blocks) {
            Key(list, VK_F7);
            ExpectAt(std::min(block, last), block, std::string(w.Name) + ": F7 to " + std::to_string(block));
        }
        const auto state = Form->State();
        const int selected = Form->ListBox1->ItemIndex();
        Key(list, VK_F7);
        ExpectAt(state.TopLine, selected, std::string(w.Name) + ": F7 after the last block does nothing");
        for (int i = static_cast<int>(w.Blocks.size()) - 2; i >= 0; --i) {
            Key(list, VK_F7, VK_SHIFT);
            ExpectAt(std::min(w.Blocks[i], last), w.Blocks[i], std::string(w.Name) + ": Shift+F7");
        }
        Close();
    }
}

TEST_F(GettingAroundTest, StepsBetweenDifferencesMakeNoRowsTheyPass)
{
    CompareWithChanges(20000, {100, 15000});
    const HWND list = Form->ListBox1->Handle();
    const auto made = [this] { return Form->ListBox1->Items().Made() + Form->ListBox2->Items().Made(); };
    // The lists may make the rows they show, nothing of the stretch between.
    const auto inView = static_cast<std::uint64_t>(2 * (Form->ListBox1->ShowItems() + 1));
    Key(list, VK_F7);
    ExpectAt(100, 100, "F7 to the first block");
    std::uint64_t before = made();
    Key(list, VK_F7);
    ExpectAt(15000, 15000, "F7 over 14,900 equal rows");
    EXPECT_LE(made() - before, inView) << "F7";
    before = made();
    Key(list, VK_F7, VK_SHIFT);
    ExpectAt(100, 100, "Shift+F7 back over them");
    EXPECT_LE(made() - before, inView) << "Shift+F7";
}

TEST_F(GettingAroundTest, AltArrowsAndTheMenuStepToo)
{
    CompareWithChanges(200, {50, 120});
    Key(Form->ListBox2->Handle(), VK_DOWN, VK_MENU);
    ExpectAt(50, 50, "Alt+Down");
    Form->NextDifference1->Click();
    ExpectAt(120, 120, "menu: next");
    Key(Form->ListBox2->Handle(), VK_UP, VK_MENU);
    ExpectAt(50, 50, "Alt+Up");
    Form->PreviousDifference1->Click();
    ExpectAt(50, 50, "menu: nothing before the first block");
}

TEST_F(GettingAroundTest, PageKeysScrollBothListsAndTheFrame)
{
    CompareWithChanges(500, {});
    const int page = Form->ListBox1->ShowItems();
    ASSERT_GT(page, 1);
    Form->ListBox1->SetItemIndex(0);
    const struct {
        HWND List;
        WORD Key;
        int Top;
    } steps[] = {
        {Form->ListBox1->Handle(), VK_NEXT, page},
        {Form->ListBox2->Handle(), VK_NEXT, 2 * page},
        {Form->ListBox2->Handle(), VK_PRIOR, page},
        {Form->ListBox1->Handle(), VK_END, 500 - page},
        {Form->ListBox2->Handle(), VK_HOME, 0},
    };
    for (const auto& s : steps) {
        SendMessageW(s.List, WM_KEYDOWN, s.Key, 0);
        EXPECT_EQ(Top1(), s.Top) << "key " << s.Key;
        EXPECT_EQ(Top2(), s.Top) << "key " << s.Key;
        EXPECT_EQ(Form->State().TopLine, s.Top) << "key " << s.Key;
    }
    EXPECT_EQ(Form->ListBox1->ItemIndex(), 0) << "page keys leave the selection";
    SendMessageW(Form->ListBox1->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Form->ListBox1->ItemIndex(), 1) << "the arrows still move the selection";
    EXPECT_TRUE(Form->State().CanScroll);
}

TEST_F(GettingAroundTest, F5ComparesTheFilesAgain)
{
    Open();
    const std::u16string left = Write("a.txt", "one\r\ntwo\r\n"), right = Write("b.txt", "one\r\ntwo\r\n");
    Compare(left, right);
    ASSERT_EQ(Form->State().LChange, 0);
    Write("b.txt", "one\r\nthree\r\n");
    Key(Form->ListBox1->Handle(), VK_F5);
    Form->WaitForComparison();
    EXPECT_EQ(Form->State().LChange, 1);
}

// A drop as the shell hands it over: the names after a DROPFILES header.
HGLOBAL DropOf(const std::vector<std::u16string>& names, POINT at)
{
    size_t chars = 1;
    for (const auto& n : names)
        chars += n.size() + 1;
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(h));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = at;
    drop->fWide = TRUE;
    auto* p = reinterpret_cast<char16_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    for (const auto& n : names) {
        std::memcpy(p, n.data(), n.size() * sizeof(char16_t));
        p += n.size() + 1;
    }
    GlobalUnlock(h);
    return h;
}

TEST_F(GettingAroundTest, DroppedFilesFillTheBoxesAndCompare)
{
    Open();
    Form->SetClientWidth(999);
    Form->SetClientHeight(434);
    const std::u16string a = Write("a.txt", "one\r\n"), b = Write("b.txt", "two\r\n"), c = Write("c.txt", "one\r\n");
    const auto drop = [this](const std::vector<std::u16string>& names, const TControl& on) {
        const POINT at{on.Left() + on.Width() / 2, on.Top() + on.Height() / 2};
        SendMessageW(Form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(names, at)), 0);
        Form->WaitForComparison();
    };

    drop({a, b}, *Form->ListBox2);
    EXPECT_EQ(Form->ComboBox1->Text(), a) << "two files: in the order given";
    EXPECT_EQ(Form->ComboBox2->Text(), b);
    EXPECT_EQ(Form->State().LChange, 1) << "and compared";

    drop({c}, *Form->ListBox2);
    EXPECT_EQ(Form->ComboBox1->Text(), a);
    EXPECT_EQ(Form->ComboBox2->Text(), c) << "one file on the right list";
    EXPECT_EQ(Form->State().LChange, 0) << "compared with the left file";

    drop({b}, *Form->ComboBox1);
    EXPECT_EQ(Form->ComboBox1->Text(), b) << "one file on the left box";
    EXPECT_EQ(Form->State().LChange, 1);

    const std::u16string folder = Path("");
    for (const auto& refused : {std::vector<std::u16string>{folder}, std::vector<std::u16string>{a, folder},
                                std::vector<std::u16string>{a, b, c}}) {
        drop(refused, *Form->ListBox1);
        EXPECT_EQ(Form->ComboBox1->Text(), b) << "refused: nothing changes";
        EXPECT_EQ(Form->ComboBox2->Text(), c);
        EXPECT_EQ(Form->State().LChange, 1);
    }
}

TEST_F(GettingAroundTest, OneFileWaitsForTheOtherSide)
{
    Open();
    const std::u16string a = Write("a.txt", "one\r\n");
    const POINT at{Form->ListBox1->Left() + 5, Form->ListBox1->Top() + 5};
    SendMessageW(Form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({a}, at)), 0);
    Form->WaitForComparison();
    EXPECT_EQ(Form->ComboBox1->Text(), a);
    EXPECT_EQ(Form->State().LAdd, -1) << "no comparison without a right file";
}

TEST_F(GettingAroundTest, FrameOfALongComparisonIsVisible)
{
    CompareWithChanges(60000, {}, 693);
    ASSERT_LT(Form->State().Factor * Form->State().ShowCount, 1.0L) << "the frame's own height rounds to nothing";
    auto picture = Picture(*Form->PaintTable1);
    const int middle = Form->PaintTable1->ClientWidth() / 2;
    int black = 0;
    for (int y = 0; y < picture->Height(); ++y)
        black += picture->At(middle, y) == RGB(0, 0, 0);
    EXPECT_EQ(black, 2) << "the frame's top and bottom lines";
}

} // namespace
} // namespace zw::test
