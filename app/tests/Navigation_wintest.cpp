// The overview bar and the synchronised lists under Wine.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"
#include "overview/Overview_win.h"

#include "compare/DisplayRow.h"
#include "overview/PaintTable_win.h"
#include "ui/ExtCtrls_win.h"

namespace zw::test {
namespace {

std::string Lines(int count, const std::string& prefix = "line ")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += prefix + std::to_string(i) + "\r\n";
    return text;
}

// Drives the overview bar and both lists with window messages. SendMessageW returns once the
// message is handled, so State() can be read on the next line.
class NavigationTest : public MainFormTest {
protected:
    // A comparison of rows lines with the window's client height chosen so
    // that the left list shows showCount rows (the last one partly).
    void OpenRows(int rows, int clientHeight)
    {
        // Both files get the same text, so no row is coloured and the middle of the bar shows just
        // background and frame. Client heights 434 and 454 give ShowCount 20 and 21.
        Open();
        Form->SetClientWidth(999);
        Form->SetClientHeight(clientHeight);
        Compare(Write("a.txt", Lines(rows)), Write("b.txt", Lines(rows)));
    }
    // y is in client pixels of the bar. The defaults describe a held left button; a release passes
    // 0 for keys.
    void Press(int y, UINT msg = WM_LBUTTONDOWN, WPARAM keys = MK_LBUTTON)
    {
        SendMessageW(Form->PaintTable1->Handle(), msg, keys, MAKELPARAM(10, y));
    }
    int Top1() { return Form->ListBox1->TopIndex(); }
    int Top2() { return Form->ListBox2->TopIndex(); }
};

TEST_F(NavigationTest, OverviewLinesPerSide)
{
    Open();
    Compare(Write("l.txt", "same\r\ngone\r\nold\r\nsame2\r\n"), Write("r.txt", "new first\r\nsame\r\nnew\r\nsame2\r\n"));
    // Rows: +new first, =same, -gone... the run decides; read statuses from the rows themselves.
    auto picture = Picture(*Form->PaintTable1);
    const int width = Form->PaintTable1->ClientWidth();
    // With a factor of 1 each row takes one pixel line, so pixel line r below is row r of both
    // lists.
    ASSERT_EQ(Form->State().Factor, 1.0L);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    for (int r = 0; r < Form->ListBox1->Items().Count(); ++r) {
        const char16_t left = RowStatus(Form->ListBox1->Items()[r]);
        const char16_t right = RowStatus(Form->ListBox2->Items()[r]);
        const COLORREF l = picture->At(2, r), rr = picture->At(width - 2, r);
        // The left edge marks removed and changed rows, the right edge added and changed ones; a
        // status that belongs to the other side leaves the window colour.
        EXPECT_EQ(l, left == u'-' ? RGB(154, 214, 250) : left == u'*' ? RGB(255, 185, 185) : window) << r;
        EXPECT_EQ(rr, right == u'+' ? RGB(138, 255, 138) : right == u'*' ? RGB(255, 185, 185) : window) << r;
        EXPECT_EQ(picture->At(width / 2, r), window) << "the middle stays free";
    }
}

TEST_F(NavigationTest, NoFrameAndNoNavigationWhileTheRowsFit)
{
    OpenRows(10, 693);
    auto picture = Picture(*Form->PaintTable1);
    EXPECT_EQ(picture->At(Form->PaintTable1->ClientWidth() / 2, 0), GetSysColor(COLOR_WINDOW));
    Press(5);
    EXPECT_EQ(Form->State().TopLine, 0);
}

TEST_F(NavigationTest, FrameFollowsTopLine)
{
    OpenRows(200, 434);
    ASSERT_EQ(Form->State().ShowCount, 20);
    const int middle = Form->PaintTable1->ClientWidth() / 2;
    auto atTop = Picture(*Form->PaintTable1);
    EXPECT_EQ(atTop->At(middle, 0), RGB(0, 0, 0)) << "frame inverts the white background";
    EXPECT_EQ(atTop->At(middle, 18), RGB(0, 0, 0)) << "bottom edge just above y(t + ShowCount - 1)";
    EXPECT_EQ(atTop->At(middle, 19), RGB(255, 255, 255));
    EXPECT_EQ(atTop->At(middle, 10), RGB(255, 255, 255));
    Press(100);
    Press(100, WM_LBUTTONUP, 0);
    auto moved = Picture(*Form->PaintTable1);
    EXPECT_EQ(moved->At(middle, 0), RGB(255, 255, 255));
    EXPECT_EQ(moved->At(middle, 90), RGB(0, 0, 0));

    TPicture twice(20, 20);
    TCanvas canvas;
    canvas.SetHandle(twice.DC());
    canvas.Brush().SetColor(RGBColor(10, 200, 30));
    canvas.FillRect(Rect(0, 0, 20, 20));
    // Inverting maps each channel c to 255 - c, so 10, 200, 30 gives 245, 55, 225, and inverting
    // twice gives the old pixel back.
    DrawReversibleFrame(canvas, Rect(2, 2, 18, 18), clBlack);
    EXPECT_EQ(twice.At(2, 5), RGB(245, 55, 225)) << "inverted";
    DrawReversibleFrame(canvas, Rect(2, 2, 18, 18), clBlack);
    EXPECT_EQ(twice.At(2, 5), RGB(10, 200, 30)) << "a second call restores";
    canvas.SetHandle(nullptr);
}

TEST_F(NavigationTest, ClickAndDragMapToTopLine)
{
    OpenRows(200, 434);
    Press(100);
    EXPECT_EQ(Form->State().TopLine, 90);
    EXPECT_EQ(Form->State().TopLineEx, 90.0L);
    EXPECT_EQ(Top1(), 90);
    EXPECT_EQ(Top2(), 90);
    EXPECT_TRUE(Form->State().OverviewDragging);
    // Far below the bar the result is held at 200 - 20 + 1 = 181. At 0 the formula gives 0 - 20 /
    // 2 = -10, which is held at 0.
    Press(5000, WM_MOUSEMOVE);
    EXPECT_EQ(Form->State().TopLine, 200 - 20 + 1) << "dragged past the bottom";
    EXPECT_EQ(Top1(), Top2());
    Press(0, WM_MOUSEMOVE);
    EXPECT_EQ(Form->State().TopLine, 0);
    Press(0, WM_LBUTTONUP, 0);
    EXPECT_FALSE(Form->State().OverviewDragging);
    Press(150, WM_MOUSEMOVE, 0);
    EXPECT_EQ(Form->State().TopLine, 0) << "no drag after the release";
    Press(100, WM_RBUTTONDOWN, MK_RBUTTON);
    EXPECT_EQ(Form->State().TopLine, 0) << "the right button does not navigate";
}

// With an odd ShowCount half the view is 10.5 rows: 23 - 10.5 = 12.5 rounds to 12, and 24 - 10.5 =
// 13.5 rounds to 14. Rounding halves up would give 13 for the first.
TEST_F(NavigationTest, HalvesRoundToEven)
{
    OpenRows(200, 454);
    ASSERT_EQ(Form->State().ShowCount, 21);
    Press(23);
    EXPECT_EQ(Form->State().TopLineEx, 12.5L);
    EXPECT_EQ(Form->State().TopLine, 12);
    Press(24, WM_MOUSEMOVE);
    EXPECT_EQ(Form->State().TopLine, 14);
}

TEST_F(NavigationTest, WheelOverTheBarScrollsBoth)
{
    OpenRows(200, 434);
    POINT p{10, 10};
    // WM_MOUSEWHEEL carries screen coordinates, unlike the button messages. The delta -120 is one
    // notch downwards.
    ClientToScreen(Form->PaintTable1->Handle(), &p);
    SendMessageW(Form->PaintTable1->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)),
                 MAKELPARAM(p.x, p.y));
    EXPECT_EQ(Top1(), 3);
    EXPECT_EQ(Top2(), 3);
    EXPECT_EQ(Form->State().TopLine, 3);
    EXPECT_TRUE(Form->State().CanScroll);
}

TEST_F(NavigationTest, EitherListLeadsTheOther)
{
    OpenRows(200, 434);
    HWND l = Form->ListBox1->Handle(), r = Form->ListBox2->Handle();
    SendMessageW(l, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 50), 0);
    EXPECT_EQ(Top2(), 50);
    EXPECT_EQ(Form->State().TopLine, 50);
    SendMessageW(r, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(Top2(), 53);
    EXPECT_EQ(Top1(), 53);
    EXPECT_EQ(Form->State().TopLine, 53);
    SendMessageW(r, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    EXPECT_EQ(Top1(), 52);
    SendMessageW(l, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    EXPECT_EQ(Top2(), 52);

    // The lines are only a few characters long; the large count gives the lists something to
    // scroll sideways.
    Form->ListBox1->SetCharCount(5000);
    Form->ListBox2->SetCharCount(5000);
    SendMessageW(l, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), 0);
    EXPECT_GT(Form->ListBox1->LeftIndex(), 0);
    EXPECT_EQ(Form->ListBox2->LeftIndex(), Form->ListBox1->LeftIndex()) << "sideways the right list follows";
    SendMessageW(r, WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
    EXPECT_EQ(Form->ListBox1->LeftIndex(), 0) << "and the left list follows the right";
    EXPECT_EQ(Top1(), 52) << "sideways leaves the rows";
    EXPECT_TRUE(Form->State().CanScroll);
}

TEST_F(NavigationTest, FortyThousandRowsStayInStep)
{
    OpenRows(40000, 693);
    HWND l = Form->ListBox1->Handle();
    // The thumb position travels in the 16-bit high word of wParam, and these values stop at the
    // largest signed one. The check is that both lists agree, not that they reach the position.
    for (int pos : {1, 16384, 20000, 32767}) {
        SendMessageW(l, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
        EXPECT_EQ(Top2(), Top1()) << "thumb position " << pos;
        EXPECT_EQ(Form->State().TopLine, Top1());
    }
    for (int y : {1, 200, 400, 630}) {
        Press(y);
        Press(y, WM_LBUTTONUP, 0);
        // TopLine may lie beyond the last index a list accepts as its top, so the expected index
        // is capped at the row count less ShowItems().
        const int expected = std::min(Form->State().TopLine, 40000 - Form->ListBox1->ShowItems());
        EXPECT_EQ(Top1(), expected) << "pointer " << y;
        EXPECT_EQ(Top2(), expected);
    }
}

} // namespace
} // namespace zw::test
