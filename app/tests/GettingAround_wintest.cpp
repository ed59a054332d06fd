// Getting around a comparison under Wine: the steps between differences,
// the lists' page keys, reloading, files dropped on the window, and the view
// frame of a long comparison.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "compare/Comparison.h"

#include "overview/PaintTable_win.h"
#include "ui/Forms_win.h"
#include "ui/Menus_win.h"
#include "compare/Find.h"
#include "compare/RowSource.h"
#include "ui/StdCtrls_win.h"
#include "view/ScrollControl_win.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

namespace zw::test {
namespace {

// Cuts each UTF-16 unit down to one char, which keeps the text only while it is ASCII, as the
// captions and file contents looked for here are.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// The tests build a comparison with CompareWithChanges, type into it with Key and check the result
// with ExpectAt, mostly against the top row that TopFor works out. Form and the helpers that open,
// write, compare and close come from the base fixture.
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
        // A posted key does not change the thread's key state, so the modifier is set by hand. It
        // must stay down until ProcessMessages has handled the key, and is released afterwards so
        // that the next key comes without it. With Alt held, Windows reports keys as
        // WM_SYSKEYDOWN, hence the other message.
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
    // Where a step to a block puts the lists: a fifth of a page of context
    // above the block, as far as scrolling allows.
    int TopFor(int block)
    {
        // With a page of 30 and 200 rows the last possible top is 170: block 90 gives 84, block 0
        // would give -6 and stays at 0, block 199 would give 193 and stops at 170. The max keeps
        // the upper bound from falling below 0 when all rows fit on one page, since clamp needs
        // ordered bounds.
        const int page = Form->ListBox1->ShowItems();
        const int last = Form->ListBox1->Items().Count() - page;
        return std::clamp(block - page / 5, 0, std::max(0, last));
    }
    int Top1() { return Form->ListBox1->TopIndex(); }
    int Top2() { return Form->ListBox2->TopIndex(); }
    // Both lists, the frame and the selection on the expected rows.
    void ExpectAt(int top, int selected, const std::string& what)
    {
        // The selection is read from the left list alone; a test that cares about the right list's
        // selection has to check it separately.
        EXPECT_EQ(Top1(), top) << what;
        EXPECT_EQ(Top2(), top) << what;
        EXPECT_EQ(Form->State().TopLine, top) << what;
        EXPECT_EQ(Form->ListBox1->ItemIndex(), selected) << what;
    }
};

// Blocks has to name the start of every run in Changed, because the test takes both its steps and
// the total in the caption from it: {0, 1, 90, 91, 92, 199} gives {0, 90, 199}.
struct Walk {
    const char* Name;
    int Count;
    std::set<int> Changed;
    std::vector<int> Blocks;  // first rows of the blocks, in order
};

// Each walk goes forward through all blocks, tries one step too many, then goes back to the first
// block.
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
        for (size_t i = 0; i < w.Blocks.size(); ++i) {
            // In the first walk the first block starts at row 0, which is already in view, so the
            // first F7 has to stop there and not go on to row 90.
            const int block = w.Blocks[i];
            Key(list, VK_F7);
            ExpectAt(TopFor(block), block, std::string(w.Name) + ": F7 to " + std::to_string(block));
            const std::string place = "Difference " + std::to_string(i + 1) + " of " + std::to_string(w.Blocks.size());
            EXPECT_NE(Narrow(Form->Caption()).find(place), std::string::npos) << Narrow(Form->Caption());
        }
        // Taken before the extra F7, so that "does nothing" is measured against the real position.
        // With no blocks at all this is the state right after comparing.
        const auto state = Form->State();
        const int selected = Form->ListBox1->ItemIndex();
        Key(list, VK_F7);
        ExpectAt(state.TopLine, selected, std::string(w.Name) + ": F7 after the last block does nothing");
        // The walk stands on the last block, so the way back begins with the one before it. The
        // size is cast to int first: with no blocks the start is -2 and the loop is skipped, where
        // an unsigned size would wrap round.
        for (int i = static_cast<int>(w.Blocks.size()) - 2; i >= 0; --i) {
            Key(list, VK_F7, VK_SHIFT);
            ExpectAt(TopFor(w.Blocks[i]), w.Blocks[i], std::string(w.Name) + ": Shift+F7");
        }
        // CompareWithChanges opens a form of its own for the next walk, so this one is closed
        // first.
        Close();
    }
}

TEST_F(GettingAroundTest, StepsBetweenDifferencesMakeNoRowsTheyPass)
{
    CompareWithChanges(20000, {100, 15000});
    const HWND list = Form->ListBox1->Handle();
    // Made is read as a running count, so only the difference between two readings matters; both
    // lists are added up.
    const auto made = [this] { return Form->ListBox1->Items().Made() + Form->ListBox2->Items().Made(); };
    // The lists may make the rows they show, nothing of the stretch between.
    const auto inView = static_cast<std::uint64_t>(2 * (Form->ListBox1->ShowItems() + 1));
    Key(list, VK_F7);
    ExpectAt(TopFor(100), 100, "F7 to the first block");
    // Read after the first step, so rows made by opening and by going to row 100 do not count.
    // With a page of 30 each of the two long steps may then make at most 62 rows, against the
    // 14,900 it passes.
    std::uint64_t before = made();
    Key(list, VK_F7);
    ExpectAt(TopFor(15000), 15000, "F7 over 14,900 equal rows");
    EXPECT_LE(made() - before, inView) << "F7";
    before = made();
    Key(list, VK_F7, VK_SHIFT);
    ExpectAt(TopFor(100), 100, "Shift+F7 back over them");
    EXPECT_LE(made() - before, inView) << "Shift+F7";
}

TEST_F(GettingAroundTest, AltArrowsAndTheMenuStepToo)
{
    CompareWithChanges(200, {50, 120});
    // The keys go to the right list while ExpectAt reads the selection from the left one, so a
    // step must carry over to the other list.
    Key(Form->ListBox2->Handle(), VK_DOWN, VK_MENU);
    ExpectAt(TopFor(50), 50, "Alt+Down");
    Form->NextDifference1->Click();
    ExpectAt(TopFor(120), 120, "menu: next");
    Key(Form->ListBox2->Handle(), VK_UP, VK_MENU);
    ExpectAt(TopFor(50), 50, "Alt+Up");
    Form->PreviousDifference1->Click();
    ExpectAt(TopFor(50), 50, "menu: nothing before the first block");
}

TEST_F(GettingAroundTest, PageKeysScrollBothListsAndTheFrame)
{
    CompareWithChanges(500, {});
    const int page = Form->ListBox1->ShowItems();
    ASSERT_GT(page, 1);
    // Gives the selection a known row, so that the check after the loop can tell whether a page
    // key moved it.
    Form->ListBox1->SetItemIndex(0);
    // The order matters, as each key starts from where the one before left the view. With a page
    // of 30 the tops are 30, 60, 30, 470 and 0, and the keys change between the lists to show that
    // either one scrolls both.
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
        // Sent straight to the list's window, so the message loop takes no part, unlike the keys
        // typed through Key.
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

TEST_F(GettingAroundTest, ArrowsMoveTheSelectionInBothListsAndTheFrame)
{
    CompareWithChanges(500, {});
    const int page = Form->ListBox1->ShowItems();
    ASSERT_GT(page, 5);
    const HWND left = Form->ListBox1->Handle(), right = Form->ListBox2->Handle();
    // Starts on the last visible row, so that each Down has to scroll by one: with a page of 30
    // the selection goes from 29 to 34 while the top goes from 0 to 5.
    Form->ListBox1->SetItemIndex(page - 1);
    for (int i = 1; i <= 5; ++i) {
        SendMessageW(left, WM_KEYDOWN, VK_DOWN, 0);
        ExpectAt(i, page - 1 + i, "Down from the last visible row, step " + std::to_string(i));
        EXPECT_EQ(Form->ListBox2->ItemIndex(), page - 1 + i);
    }
    SendMessageW(right, WM_KEYDOWN, VK_UP, 0);
    ExpectAt(5, page + 3, "Up in the right list within the view");
    // End scrolls but leaves the selection on row page + 3, now far above the view. The next Down
    // must therefore pick the first visible row, 470 with a page of 30, and not the row after the
    // old selection.
    SendMessageW(left, WM_KEYDOWN, VK_END, MAKELPARAM(0, 0));
    ASSERT_EQ(Top1(), 500 - page);
    SendMessageW(left, WM_KEYDOWN, VK_DOWN, 0);
    ExpectAt(500 - page, 500 - page, "Down after End starts from the view, which stays");
    // The same the other way round: after Home the selection lies below the view, so Up picks the
    // last visible row.
    SendMessageW(right, WM_KEYDOWN, VK_HOME, 0);
    SendMessageW(right, WM_KEYDOWN, VK_UP, 0);
    ExpectAt(0, page - 1, "Up after Home starts from the view's last row");
    // From row page - 1 it takes page - 1 steps to reach row 0, so the last three presses find
    // nothing above them.
    for (int i = 0; i < page + 2; ++i)
        SendMessageW(right, WM_KEYDOWN, VK_UP, 0);
    ExpectAt(0, 0, "Up stops at the first row");
    EXPECT_TRUE(Form->State().CanScroll);
}

TEST_F(GettingAroundTest, F5ComparesTheFilesAgain)
{
    Open();
    const std::u16string left = Write("a.txt", "one\r\ntwo\r\n"), right = Write("b.txt", "one\r\ntwo\r\n");
    Compare(left, right);
    ASSERT_EQ(Form->State().LChange, 0);
    // Only the file on disk changes; the form learns of it through F5 alone. The second line now
    // differs, which makes one changed row.
    Write("b.txt", "one\r\nthree\r\n");
    Key(Form->ListBox1->Handle(), VK_F5);
    Form->WaitForComparison();
    EXPECT_EQ(Form->State().LChange, 1);
}

TEST_F(GettingAroundTest, F5KeepsTheTopRow)
{
    CompareWithChanges(500, {});
    // The position travels in the high word of the parameter. It is sent to the left list and
    // checked on the right one, so the lists are known to be together before F5.
    SendMessageW(Form->ListBox1->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 200), 0);
    ASSERT_EQ(Top2(), 200);
    std::string right;
    // The new difference is on row 10, well above the view, so a reload that went to the first
    // difference or back to the top would show up in the checks for row 200.
    for (int i = 0; i < 500; ++i)
        right += (i == 10 ? "LINE " : "line ") + std::to_string(i) + "\r\n";
    Write("b.txt", right);
    Key(Form->ListBox1->Handle(), VK_F5);
    Form->WaitForComparison();
    EXPECT_EQ(Form->State().LChange, 1);
    EXPECT_EQ(Top1(), 200);
    EXPECT_EQ(Top2(), 200);
    EXPECT_EQ(Form->State().TopLine, 200);
}

// With a block of 200 lines only in the right file, the top row is a filler
// on the left: F5 keeps that row and the selected one, also when the right
// file gained lines above them meanwhile (the left file's lines hold).
TEST_F(GettingAroundTest, F5KeepsTheRowsInViewWhenTheTopRowIsAFiller)
{
    const auto files = [](int atTop) {
        std::string left, right;
        for (int i = 0; i < atTop; ++i)
            right += "top " + std::to_string(i) + "\r\n";
        for (int i = 1; i <= 300; ++i) {
            left += "line " + std::to_string(i) + "\r\n";
            right += "line " + std::to_string(i) + "\r\n";
            if (i == 49)
                for (int k = 0; k < 200; ++k)
                    right += "new " + std::to_string(k) + "\r\n";
        }
        return std::pair{left, right};
    };
    // With 0 the file is written again unchanged, so the view must stay at 99 and 105; with 3 both
    // rows must move on, to 102 and 108.
    for (const int atTop : {0, 3}) {
        SCOPED_TRACE(atTop);
        Open();
        Form->SetClientWidth(999);
        Form->SetClientHeight(434);
        const auto [left, right] = files(0);
        Compare(Write("a.txt", left), Write("b.txt", right));
        SendMessageW(Form->ListBox1->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 99), 0);
        ASSERT_EQ(Top1(), 99);
        // Makes sure that the top row really is a filler on the left, without which the test would
        // show nothing about fillers.
        ASSERT_FALSE(Form->Comparison()->Rows().Line(TSide::Left, 99).Present);
        Form->ListBox1->SetItemIndex(105);
        Form->ListBox2->SetItemIndex(105);
        Write("b.txt", files(atTop).second);
        Key(Form->ListBox1->Handle(), VK_F5);
        Form->WaitForComparison();
        ExpectAt(99 + atTop, 105 + atTop, "after F5");
        const TRowLine shown = Form->Comparison()->Rows().Line(TSide::Right, static_cast<size_t>(Top1()));
        EXPECT_EQ(shown.Number, 100u + atTop) << "the right line that was at the top";
        Close();
    }
}

// The system's find box of the window, while it is open.
HWND FindBox()
{
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) {
            wchar_t cls[32] = {};
            GetClassNameW(w, cls, 32);
            // Every standard dialog has the class #32770, so the find box is told apart by also
            // having the edit control that the test types into.
            if (std::wstring(cls) == L"#32770" && GetDlgItem(w, 0x480)) {
                *reinterpret_cast<HWND*>(p) = w;
                // Ends the enumeration at the first match. The lambda captures nothing, as a
                // Windows callback must not, so the result goes out through the parameter.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(GettingAroundTest, CtrlFAndEnterBringTheFoundRowIntoViewNeverUnderTheBox)
{
    // While the box is open: the row selected and in view in both lists, and
    // no part of it under the box.
    const auto expectClear = [&](int row, HWND box, const std::string& what) {
        EXPECT_EQ(Top1(), Top2()) << what;
        EXPECT_EQ(Form->ListBox1->ItemIndex(), row) << what;
        EXPECT_GE(row, Top1()) << what;
        EXPECT_LT(row, Top1() + Form->ListBox1->ShowItems()) << what;
        RECT b, list, both;
        GetWindowRect(box, &b);
        GetWindowRect(Form->ListBox1->Handle(), &list);
        // The row's place is worked out in the list's client area and then moved to the screen,
        // where the box's rectangle is: row 300 with top 294 and rows 16 high starts 96 pixels
        // down.
        POINT top{0, (row - Top1()) * Form->ListBox1->ItemHeight()};
        ClientToScreen(Form->ListBox1->Handle(), &top);
        // Stretched 2000 pixels to the right so that the strip covers the same row in the right
        // list too, not just in the left one.
        const RECT at{list.left, top.y, list.right + 2000, top.y + Form->ListBox1->ItemHeight()};
        EXPECT_FALSE(IntersectRect(&both, &b, &at)) << what;
    };
    CompareWithChanges(500, {300});
    Key(Form->ListBox1->Handle(), 'F', VK_CONTROL);
    const HWND box = FindBox();
    ASSERT_TRUE(box) << "Ctrl+F opens the find box";
    const HWND edit = GetDlgItem(box, 0x480);
    SetWindowTextW(edit, L"line 300");
    SetFocus(edit);
    Key(edit, VK_RETURN);
    expectClear(300, box, "Enter in the find box");
    EXPECT_NE(Narrow(Form->Caption()).find("\"line 300\" in line 301 of the left file"), std::string::npos)
        << Narrow(Form->Caption());
    // The only match: F3 goes round to it again, and says so.
    Key(Form->ListBox1->Handle(), VK_F3);
    expectClear(300, box, "F3 round the end");
    EXPECT_NE(Narrow(Form->Caption()).find("went on from the top"), std::string::npos) << Narrow(Form->Caption());
    SetFocus(edit);
    Key(edit, VK_ESCAPE);
    EXPECT_FALSE(FindBox()) << "Esc closes the find box";
    EXPECT_EQ(Narrow(Form->FindQuery().Text), "line 300") << "the box keeps its last text";

    // Without the box the found row goes to the top.
    Form->SetFindQuery(TFindQuery{u"LINE 300", true, false});
    Key(Form->ListBox1->Handle(), VK_F3, VK_SHIFT);
    ExpectAt(300, 300, "matching case: the right side's changed line");
    EXPECT_NE(Narrow(Form->Caption()).find("of the right file"), std::string::npos) << Narrow(Form->Caption());
    Form->SetFindQuery(TFindQuery{u"nowhere"});
    Key(Form->ListBox1->Handle(), VK_F3);
    ExpectAt(300, 300, "no match moves nothing");
    EXPECT_NE(Narrow(Form->Caption()).find("\"nowhere\" not found"), std::string::npos) << Narrow(Form->Caption());
}

TEST_F(GettingAroundTest, GoToALineOfEitherSide)
{
    // The right file has 20 more lines at its top: line n of the left file
    // stands beside line n + 20 of the right.
    std::string left, right;
    for (int i = 0; i < 20; ++i)
        right += "new " + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 400; ++i) {
        left += "line " + std::to_string(i) + "\r\n";
        right += "line " + std::to_string(i) + "\r\n";
    }
    Open();
    Form->SetClientWidth(999);
    Form->SetClientHeight(434);
    Compare(Write("a.txt", left), Write("b.txt", right));
    Form->GoToLine(TSide::Left, 100);
    ExpectAt(119, 119, "line 100 of the left file");
    Form->GoToLine(TSide::Right, 100);
    ExpectAt(99, 99, "line 100 of the right file");
    Form->GoToLine(TSide::Right, 5);
    ExpectAt(4, 4, "a line only the right file has");

    // Ctrl+G asks in a box of its own, answered here from a timer that its
    // modal loop runs: line 300 of the right file.
    static HWND answered;
    // Static because the timer's callback cannot capture a local, and so set back to null on each
    // run of the test.
    answered = nullptr;
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR, DWORD) {
        const HWND box = FindWindowW(L"#32770", L"Go to line");
        // The timer ticks every 200 ms until the box is there. Once it has been answered, later
        // ticks must leave it alone.
        if (!box || answered)
            return;
        answered = box;
        SetDlgItemTextW(box, 100, L"300");
        CheckRadioButton(box, 101, 102, 102);
        SendMessageW(box, WM_COMMAND, IDOK, 0);
    });
    Key(Form->ListBox1->Handle(), 'G', VK_CONTROL);
    // Key comes back only when the modal box has closed. The timer must go then, or it would go on
    // ticking during later tests.
    KillTimer(nullptr, timer);
    ASSERT_TRUE(answered) << "Ctrl+G opened no box";
    ExpectAt(299, 299, "Ctrl+G, line 300 of the right file");
}

std::u16string ClipboardText()
{
    std::u16string text;
    // Returns a text of its own instead of an empty one, so that a failed comparison in a test
    // shows that the clipboard was the cause.
    if (!OpenClipboard(nullptr))
        return u"(clipboard not open)";
    // The handle stays the clipboard's property: it is unlocked after the text has been copied
    // out, and not freed.
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const char16_t*>(GlobalLock(h))) {
            text = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return text;
}

TEST_F(GettingAroundTest, ShiftExtendsTheSelectionAndCtrlCCopiesOneSidesLines)
{
    Open();
    Form->SetClientWidth(999);
    Form->SetClientHeight(434);
    Compare(Write("a.txt", "one\r\ntwo\r\nthree\r\nfour\r\n"), Write("b.txt", "one\r\nthree\r\nfour\r\nfive\r\n"));
    // Rows: one, two (left only), three, four, five (right only).
    const HWND left = Form->ListBox1->Handle(), right = Form->ListBox2->Handle();
    // Row 0 becomes the fixed end of the selection; three times Shift+Down then stretch it to rows
    // 0 to 3.
    Form->ListBox1->SetItemIndex(0);
    Key(left, VK_DOWN, VK_SHIFT);
    Key(left, VK_DOWN, VK_SHIFT);
    Key(left, VK_DOWN, VK_SHIFT);
    EXPECT_EQ(Form->ListBox1->SelFirst(), 0);
    EXPECT_EQ(Form->ListBox1->SelLast(), 3);
    EXPECT_EQ(Form->ListBox2->SelFirst(), 0) << "the same rows in both lists";
    EXPECT_EQ(Form->ListBox2->SelLast(), 3);
    Key(left, 'C', VK_CONTROL);
    EXPECT_EQ(Narrow(ClipboardText()), "one\r\ntwo\r\nthree\r\nfour");
    Key(right, 'C', VK_CONTROL);
    EXPECT_EQ(Narrow(ClipboardText()), "one\r\nthree\r\nfour") << "the filler gives nothing";
    // All five rows are selected, including row 4, which is a filler on the left.
    Key(right, 'A', VK_CONTROL);
    EXPECT_EQ(Form->ListBox1->SelFirst(), 0);
    EXPECT_EQ(Form->ListBox1->SelLast(), 4);
    Key(right, 'C', VK_CONTROL);
    EXPECT_EQ(Narrow(ClipboardText()), "one\r\nthree\r\nfour\r\nfive");
    // The moving end was on row 4 after Ctrl+A, so Up lands on row 3, which also becomes the fixed
    // end for the Shift selections below.
    Key(right, VK_UP);
    EXPECT_EQ(Form->ListBox1->SelFirst(), 3) << "an arrow alone selects one row again";
    EXPECT_EQ(Form->ListBox1->SelLast(), 3);
    // Shift with a click, on the other list.
    const int rowHeight = Form->ListBox1->ItemHeight();
    // Half a row's height down hits the first visible row, so the selection runs from row 3 up to
    // row 0. Shift is passed in the mouse message itself, since the key state is not set here.
    SendMessageW(left, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(40, rowHeight / 2));
    SendMessageW(left, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(40, rowHeight / 2));
    EXPECT_EQ(Form->ListBox2->SelFirst(), 0);
    EXPECT_EQ(Form->ListBox2->SelLast(), 3);
    Key(right, VK_END, VK_SHIFT);
    EXPECT_EQ(Form->ListBox1->SelFirst(), 3) << "Shift+End from the row where the selection began";
    EXPECT_EQ(Form->ListBox1->SelLast(), 4);
}

// A drop as the shell hands it over: the names after a DROPFILES header.
HGLOBAL DropOf(const std::vector<std::u16string>& names, POINT at)
{
    // Each name needs its own null and the list one more at the end: "a" and "bc" take 2 + 3 + 1 =
    // 6 characters. GHND clears the block, so the nulls are there already and the copying below
    // merely steps over them.
    size_t chars = 1;
    for (const auto& n : names)
        chars += n.size() + 1;
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(h));
    drop->pFiles = sizeof(DROPFILES);
    // The cleared header leaves fNC at 0, which means that the point is in client coordinates of
    // the window that gets the drop.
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
    // Aims at the middle of a control, but the message goes to the form, which has to find the
    // side from the point.
    const auto drop = [this](const std::vector<std::u16string>& names, const TControl& on) {
        const POINT at{on.Left() + on.Width() / 2, on.Top() + on.Height() / 2};
        SendMessageW(Form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf(names, at)), 0);
        Form->WaitForComparison();
    };

    // Dropped on the right list on purpose: with two files the place must not matter.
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
    // A folder, a file with a folder, and three files. Box 1 holds b at this point, so taking even
    // the first name of a refused drop would change it.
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
    // A point just inside the left list's corner, so the single file goes to the left side and the
    // right box stays empty.
    const POINT at{Form->ListBox1->Left() + 5, Form->ListBox1->Top() + 5};
    SendMessageW(Form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DropOf({a}, at)), 0);
    Form->WaitForComparison();
    EXPECT_EQ(Form->ComboBox1->Text(), a);
    EXPECT_EQ(Form->State().LAdd, -1) << "no comparison without a right file";
}

TEST_F(GettingAroundTest, FrameOfALongComparisonIsVisible)
{
    CompareWithChanges(60000, {}, 693);
    // The product is the height of the view frame in pixels. The test has a point only while that
    // is under one pixel, so a larger value stops it here.
    ASSERT_LT(Form->State().Factor * Form->State().ShowCount, 1.0L) << "the frame's own height rounds to nothing";
    auto picture = Picture(*Form->PaintTable1);
    // Reads one column in the middle, away from the frame's upright sides, so each horizontal line
    // adds one black pixel. The files are equal, so no difference is drawn that could be counted
    // as well.
    const int middle = Form->PaintTable1->ClientWidth() / 2;
    int black = 0;
    for (int y = 0; y < picture->Height(); ++y)
        black += picture->At(middle, y) == RGB(0, 0, 0);
    EXPECT_EQ(black, 2) << "the frame's top and bottom lines";
}

} // namespace
} // namespace zw::test
