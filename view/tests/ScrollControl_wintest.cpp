// The line list and the message hook in real windows, driven by the messages
// a user's actions cause.

#include "ui/Forms_win.h"
#include "ui/tests/WinTestSupport_win.h"
#include "view/EventManager_win.h"
#include "view/ScrollControl_win.h"
#include "view/ScrollMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace zw;
using zw::test::TSurface;

namespace {

constexpr int kRowHeight = 19;

void FillRows(TScrollControl& list, int n)
{
    TStringList rows;
    rows.Reserve(n);
    for (int i = 0; i < n; ++i)
        rows.Add(u"row " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    list.SetItems(rows);
}

SCROLLINFO VertInfo(HWND w)
{
    SCROLLINFO si{sizeof si, SIF_ALL};
    GetScrollInfo(w, SB_VERT, &si);
    return si;
}

bool HasStyle(HWND w, LONG style) { return (GetWindowLongW(w, GWL_STYLE) & style) != 0; }

LRESULT VScroll(TScrollControl& l, int code, int pos = 0)
{
    return SendMessageW(l.Handle(), WM_VSCROLL, MAKEWPARAM(code, pos), 0);
}

void Wheel(TScrollControl& l, int delta)
{
    SendMessageW(l.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0);
}

void SendCtrl(bool down)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = VK_CONTROL;
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof in);
    zw::test::PumpMessages();
}

class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetPosition(TPosition::poDesigned);
        form->SetBounds(0, 0, 640, 480);
        list = MakeList(0, 0, 200, 100);
        form->Show();
    }

    // A borderless list, so that its client area is its size (less scroll bars).
    TScrollControl* MakeList(int left, int top, int width, int height)
    {
        auto* l = TComponent::Create<TScrollControl>(form.get());
        l->SetBorderStyle(TBorderStyle::bsNone);
        l->SetItemHeight(kRowHeight);
        l->SetBounds(left, top, width, height);
        l->SetParent(form.get());
        return l;
    }

    std::unique_ptr<TForm> form;
    TScrollControl* list = nullptr;
};

} // namespace

TEST_F(ListTest, ScrollCodesMoveAndClampTheTopRow)
{
    FillRows(*list, 100);
    ASSERT_EQ(list->ShowItems(), 5);
    struct Case {
        int code, from, pos, expected;
    };
    const Case cases[] = {
        {SB_BOTTOM, 0, 0, 95},    {SB_PAGEDOWN, 93, 0, 95}, {SB_PAGEUP, 93, 0, 88},    {SB_LINEDOWN, 10, 0, 11},
        {SB_LINEUP, 10, 0, 9},    {SB_LINEUP, 0, 0, 0},     {SB_TOP, 50, 0, 0},        {SB_THUMBTRACK, 0, 40, 40},
        {SB_THUMBPOSITION, 0, 99, 95}, {SB_ENDSCROLL, 42, 0, 42}, {9, 42, 0, 42},
    };
    for (const Case& t : cases) {
        list->SetTopIndex(t.from);
        ASSERT_EQ(list->TopIndex(), t.from);
        EXPECT_EQ(VScroll(*list, t.code, t.pos), 0);
        EXPECT_EQ(list->TopIndex(), t.expected) << "code " << t.code << " from " << t.from;
        EXPECT_EQ(GetScrollPos(list->Handle(), SB_VERT), t.expected);
    }
}

TEST_F(ListTest, AScrollThatChangesNothingDoesNotRepaint)
{
    FillRows(*list, 100);
    UpdateWindow(list->Handle());
    ASSERT_FALSE(GetUpdateRect(list->Handle(), nullptr, FALSE));
    VScroll(*list, SB_LINEUP);
    EXPECT_FALSE(GetUpdateRect(list->Handle(), nullptr, FALSE));
    VScroll(*list, SB_ENDSCROLL);
    EXPECT_FALSE(GetUpdateRect(list->Handle(), nullptr, FALSE));
    VScroll(*list, SB_LINEDOWN);
    EXPECT_TRUE(GetUpdateRect(list->Handle(), nullptr, FALSE));
}

TEST_F(ListTest, HorizontalScrollingMovesByPixelsWithinTheContentWidth)
{
    FillRows(*list, 3);
    list->SetCharCount(500);
    int shown = list->ShowChars();
    ASSERT_EQ(shown, list->ClientWidth());
    SendMessageW(list->Handle(), WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    EXPECT_EQ(list->LeftIndex(), 500 - shown);
    SendMessageW(list->Handle(), WM_HSCROLL, MAKEWPARAM(SB_PAGELEFT, 0), 0);
    EXPECT_EQ(list->LeftIndex(), std::max(0, 500 - 2 * shown));
    SendMessageW(list->Handle(), WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
    EXPECT_EQ(list->LeftIndex(), 0);
    // Horizontal scrolling leaves the rows where they are.
    EXPECT_EQ(list->TopIndex(), 0);
}

TEST_F(ListTest, ScrollBarIsExactUpTo32767RowsAndScaledAbove)
{
    list->SetBounds(0, 0, 200, 30 * kRowHeight);
    FillRows(*list, 32767);
    ASSERT_EQ(list->ShowItems(), 30);
    list->SetTopIndex(1000);
    SCROLLINFO si = VertInfo(list->Handle());
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 32766);
    EXPECT_EQ(si.nPage, 30u);
    EXPECT_EQ(si.nPos, 1000);

    FillRows(*list, 40000);
    list->SetTopIndex(20001);
    si = VertInfo(list->Handle());
    EXPECT_EQ(si.nMax, 32767);
    EXPECT_EQ(si.nPage, 25u);
    EXPECT_EQ(si.nPos, 16384);
    EXPECT_EQ(GetScrollPos(list->Handle(), SB_VERT), ::MulDiv(32767, 20001, 40000));

    // The thumb maps back through the scale, not exactly.
    VScroll(*list, SB_THUMBPOSITION, 16384);
    EXPECT_EQ(list->TopIndex(), 20015);
    VScroll(*list, SB_THUMBTRACK, 32767);
    EXPECT_EQ(list->TopIndex(), 39970);
    EXPECT_EQ(VertInfo(list->Handle()).nPos, ::MulDiv(32767, 39970, 40000));
}

TEST_F(ListTest, TheVerticalBarShowsOnlyWhenTheRowsDoNotFit)
{
    list->SetItemHeight(20);
    FillRows(*list, 0);
    EXPECT_FALSE(HasStyle(list->Handle(), WS_VSCROLL));
    EXPECT_EQ(list->TopIndex(), 0);

    FillRows(*list, 5); // 5 x 20 = the client height
    EXPECT_FALSE(HasStyle(list->Handle(), WS_VSCROLL));
    VScroll(*list, SB_BOTTOM);
    EXPECT_EQ(list->TopIndex(), 0);

    FillRows(*list, 6);
    EXPECT_TRUE(HasStyle(list->Handle(), WS_VSCROLL));
    VScroll(*list, SB_BOTTOM);
    EXPECT_EQ(list->TopIndex(), 1);

    list->Items().Clear();
    EXPECT_FALSE(HasStyle(list->Handle(), WS_VSCROLL));
    EXPECT_EQ(list->TopIndex(), 0);
}

TEST_F(ListTest, ResizeRecomputesTheVisibleRowsAndClampsTheTopRow)
{
    int resized = 0;
    list->OnResize = [&](TObject*) { ++resized; };
    FillRows(*list, 20);
    VScroll(*list, SB_BOTTOM);
    EXPECT_EQ(list->TopIndex(), 15);
    list->SetBounds(0, 0, 200, 10 * kRowHeight + 5);
    EXPECT_EQ(list->ShowItems(), 10);
    EXPECT_EQ(list->TopIndex(), 10);
    list->SetBounds(0, 0, 200, 400);
    EXPECT_EQ(list->TopIndex(), 0);
    EXPECT_FALSE(HasStyle(list->Handle(), WS_VSCROLL));
    EXPECT_EQ(resized, 0); // the list does not pass resizing on
}

TEST_F(ListTest, WheelMovesThreeRowsOrWithCtrlThreeUnitsSideways)
{
    FillRows(*list, 100);
    list->SetCharCount(1000);
    int wheelEvents = 0;
    list->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { ++wheelEvents; };
    Wheel(*list, -120);
    EXPECT_EQ(list->TopIndex(), 3);
    Wheel(*list, -1);
    EXPECT_EQ(list->TopIndex(), 6);
    Wheel(*list, 480);
    EXPECT_EQ(list->TopIndex(), 3);
    Wheel(*list, 0);
    EXPECT_EQ(list->TopIndex(), 3);

    SendCtrl(true);
    ASSERT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0) << "synthetic Ctrl did not reach the key state";
    Wheel(*list, -120);
    Wheel(*list, -120);
    Wheel(*list, 120);
    SendCtrl(false);
    EXPECT_EQ(list->LeftIndex(), 3);
    EXPECT_EQ(list->TopIndex(), 3);
    EXPECT_EQ(wheelEvents, 0);
}

TEST_F(ListTest, RightButtonDoesNothingAndFiresNothing)
{
    TScrollControl* other = MakeList(300, 0, 100, 100);
    FillRows(*list, 10);
    other->SetFocus();
    int downs = 0, ups = 0, changes = 0;
    list->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    list->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    list->OnChange = [&](TObject*) { ++changes; };
    SendMessageW(list->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 2 * kRowHeight + 3));
    SendMessageW(list->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(10, 2 * kRowHeight + 3));
    EXPECT_EQ(GetFocus(), other->Handle());
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(downs + ups + changes, 0);
}

TEST_F(ListTest, LeftPressSelectsTheRowTakesFocusAndReportsAfterSelecting)
{
    TScrollControl* other = MakeList(300, 0, 100, 100);
    FillRows(*list, 10);
    list->SetTopIndex(2);
    other->SetFocus();
    int changes = 0, ups = 0;
    int indexSeenByMouseDown = -2;
    list->OnChange = [&](TObject*) { ++changes; };
    list->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int, int) {
        EXPECT_EQ(b, TMouseButton::mbLeft);
        indexSeenByMouseDown = list->ItemIndex();
    };
    list->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    SendMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 1 * kRowHeight + 3));
    EXPECT_EQ(GetCapture(), list->Handle());
    SendMessageW(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 1 * kRowHeight + 3));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(list->ItemIndex(), 3); // row 1 on screen, top row 2
    EXPECT_EQ(indexSeenByMouseDown, 3);
    EXPECT_EQ(GetFocus(), list->Handle());
    EXPECT_EQ(list->TopIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ups, 1);

    // The same row again changes nothing.
    SendMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 1 * kRowHeight + 3));
    SendMessageW(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 1 * kRowHeight + 3));
    EXPECT_EQ(changes, 1);
}

TEST_F(ListTest, LeftPressBelowTheLastRowTakesFocusButKeepsTheSelection)
{
    TScrollControl* other = MakeList(300, 0, 100, 100);
    FillRows(*list, 3);
    list->SetItemIndex(1);
    other->SetFocus();
    int changes = 0, downs = 0;
    list->OnChange = [&](TObject*) { ++changes; };
    list->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    SendMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 4 * kRowHeight + 1));
    SendMessageW(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 4 * kRowHeight + 1));
    EXPECT_EQ(GetFocus(), list->Handle());
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(downs, 1);
}

TEST_F(ListTest, OneLeftButtonFlagForAllLists)
{
    TScrollControl* other = MakeList(300, 0, 100, 100);
    FillRows(*list, 3);
    FillRows(*other, 3);
    int ups = 0;
    list->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    SendMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(TScrollControl::LeftButtonPressed);
    SendMessageW(other->Handle(), WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(TScrollControl::LeftButtonPressed);
    SendMessageW(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(ups, 0);
    SendMessageW(other->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST_F(ListTest, UpAndDownMoveTheSelectionWithinTheRowsAndBringItIntoView)
{
    FillRows(*list, 3);
    int changes = 0, keys = 0;
    list->OnChange = [&](TObject*) { ++changes; };
    list->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++keys; };
    auto key = [&](WORD k) { SendMessageW(list->Handle(), WM_KEYDOWN, k, 0); };

    key(VK_UP); // nothing selected: Up selects nothing
    EXPECT_EQ(list->ItemIndex(), -1);
    key(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 0);
    key(VK_UP); // at the first row
    EXPECT_EQ(list->ItemIndex(), 0);
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_DOWN); // at the last row
    EXPECT_EQ(list->ItemIndex(), 2);
    key(VK_NEXT); // page keys are not the list's
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(keys, 7);

    FillRows(*list, 100);
    list->SetItemIndex(4);
    changes = 0;
    key(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 5);
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(GetScrollPos(list->Handle(), SB_VERT), 1);
    list->SetTopIndex(50);
    key(VK_UP);
    EXPECT_EQ(list->ItemIndex(), 4);
    EXPECT_EQ(list->TopIndex(), 4);
    EXPECT_EQ(changes, 2);

    // The owner sees a key first; one it takes is not handled again.
    list->OnKeyDown = [&](TObject*, WORD& k, TShiftState) { k = 0; };
    key(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 4);
    EXPECT_EQ(changes, 2);

    EXPECT_EQ(SendMessageW(list->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ListTest, ItemChangesFireOnChangeOnceEach)
{
    int changes = 0;
    list->OnChange = [&](TObject*) { ++changes; };
    list->Items().Clear(); // already empty
    EXPECT_EQ(changes, 0);
    list->Items().Add(u"a");
    EXPECT_EQ(changes, 1);
    TStringList rows;
    for (int i = 0; i < 50; ++i)
        rows.Add(u"x");
    list->SetItems(rows);
    EXPECT_EQ(changes, 2);
    list->SetTopIndex(20);
    ASSERT_EQ(list->TopIndex(), 20);
    list->Items().Clear();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(list->TopIndex(), 0);
}

TEST_F(ListTest, ItemIndexSetterIgnoresOutOfRangeAndNeverScrollsOrNotifies)
{
    FillRows(*list, 100);
    int changes = 0;
    list->OnChange = [&](TObject*) { ++changes; };
    struct Case {
        int value, expected;
    };
    const Case cases[] = {{50, 50}, {100, 50}, {-2, 50}, {99, 99}, {-1, -1}, {0, 0}, {1000, 0}};
    for (const Case& t : cases) {
        list->SetItemIndex(t.value);
        EXPECT_EQ(list->ItemIndex(), t.expected) << t.value;
    }
    EXPECT_EQ(list->TopIndex(), 0);
    EXPECT_EQ(changes, 0);
    // Replacing the rows keeps the selection, even past the new end.
    list->SetItemIndex(80);
    FillRows(*list, 10);
    EXPECT_EQ(list->ItemIndex(), 80);
}

TEST_F(ListTest, BorderStyleAndCtl3DChooseTheFrameAndRecreateTheWindow)
{
    HWND before = list->Handle();
    list->SetBorderStyle(TBorderStyle::bsSingle);
    HWND single3d = list->Handle();
    EXPECT_NE(single3d, before);
    EXPECT_FALSE(IsWindow(before));
    EXPECT_TRUE(GetWindowLongW(single3d, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(HasStyle(single3d, WS_BORDER));
    list->SetCtl3D(false);
    HWND flat = list->Handle();
    EXPECT_NE(flat, single3d);
    EXPECT_FALSE(GetWindowLongW(flat, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_TRUE(HasStyle(flat, WS_BORDER));
    EXPECT_EQ(list->ClientHeight(), 98);
    EXPECT_EQ(list->ShowItems(), 98 / kRowHeight);
}

// ---------------------------------------------------------------- painting

namespace {

struct DrawCall {
    int Index;
    TRect Rect;
    TColor FontColor;
    TColor BrushColor;
};

} // namespace

TEST_F(ListTest, PaintPresetsColoursAndShiftsTheRowRectangle)
{
    FillRows(*list, 100);
    list->SetCharCount(1000);
    list->SetTopIndex(10);
    list->SetLeftIndex(7);
    list->SetItemIndex(12);
    list->Font().SetColor(RGBColor(1, 2, 3));
    list->SetColor(RGBColor(10, 20, 30));
    std::vector<DrawCall> calls;
    list->OnDrawItem = [&](TWinControl* c, int i, const TRect& r, TOwnerDrawState s) {
        EXPECT_EQ(c, list);
        EXPECT_EQ(s, 0u);
        calls.push_back({i, r, list->Canvas().Font().Color(), list->Canvas().Brush().Color()});
    };
    TSurface s(200, 100);
    list->PaintTo(s.Dc(), list->ClientRect());
    // The whole rows and the partly visible one below them.
    ASSERT_NE(list->ClientHeight() % kRowHeight, 0);
    ASSERT_EQ(calls.size(), static_cast<size_t>(list->ShowItems() + 1));
    int w = list->ClientWidth();
    for (size_t k = 0; k < calls.size(); ++k) {
        const DrawCall& d = calls[k];
        int row = static_cast<int>(k);
        EXPECT_EQ(d.Index, 10 + row);
        EXPECT_EQ(d.Rect, (TRect{-7, row * kRowHeight, w, (row + 1) * kRowHeight}));
        bool selected = d.Index == 12;
        EXPECT_EQ(d.FontColor, selected ? clHighlightText : RGBColor(1, 2, 3)) << d.Index;
        EXPECT_EQ(d.BrushColor, selected ? clHighlight : RGBColor(10, 20, 30)) << d.Index;
    }
}

TEST_F(ListTest, PaintFillsRowsInHighlightOrColorAndEmptySlotsInColor)
{
    FillRows(*list, 3);
    list->SetItemIndex(1);
    list->SetColor(RGBColor(10, 20, 30));
    TSurface s(200, 100);
    s.Fill(RGB(255, 0, 255));
    list->PaintTo(s.Dc(), list->ClientRect());
    int w = list->ClientWidth();
    COLORREF back = RGB(10, 20, 30);
    // The right part of each row carries no text.
    EXPECT_TRUE(s.All(w - 40, 0, w, kRowHeight, back));
    EXPECT_TRUE(s.All(w - 40, kRowHeight, w, 2 * kRowHeight, GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_TRUE(s.All(w - 40, 2 * kRowHeight, w, 3 * kRowHeight, back));
    // Empty slots, down to the last partly visible one: nothing left unpainted.
    EXPECT_TRUE(s.All(0, 3 * kRowHeight, w, 100, back));
}

TEST_F(ListTest, PaintTouchesOnlyRowsInTheClipRectangle)
{
    FillRows(*list, 100);
    list->SetTopIndex(10);
    std::vector<int> drawn;
    list->OnDrawItem = [&](TWinControl*, int i, const TRect& r, TOwnerDrawState) {
        drawn.push_back(i);
        list->Canvas().FillRect(r);
    };
    list->SetColor(RGBColor(10, 20, 30));
    TSurface s(200, 100);
    s.Fill(RGB(255, 0, 255));
    TRect clip{0, 2 * kRowHeight, list->ClientWidth(), 3 * kRowHeight};
    list->PaintTo(s.Dc(), clip);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), 12);
    EXPECT_LE(drawn.back(), 14);
    int w = list->ClientWidth();
    EXPECT_TRUE(s.All(0, 0, w, 2 * kRowHeight, RGB(255, 0, 255)));
    EXPECT_TRUE(s.All(0, 2 * kRowHeight, w, 3 * kRowHeight, RGB(10, 20, 30)));
    EXPECT_TRUE(s.All(0, 3 * kRowHeight, w, 100, RGB(255, 0, 255)));
}

TEST_F(ListTest, DoubleBufferedWindowPaintMatchesAndBackgroundIsNeverErased)
{
    FillRows(*list, 3);
    list->SetItemIndex(0);
    list->SetDoubleBuffered(true);
    list->SetColor(RGBColor(10, 20, 30));
    TSurface s(200, 100);
    s.Fill(RGB(255, 0, 255));
    EXPECT_EQ(SendMessageW(list->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(s.Dc()), 0), 0);
    EXPECT_TRUE(s.All(0, 0, 200, 100, RGB(255, 0, 255)));
    SendMessageW(list->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(s.Dc()), PRF_CLIENT);
    int w = list->ClientWidth();
    EXPECT_TRUE(s.All(w - 40, 0, w, kRowHeight, GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_TRUE(s.All(0, 3 * kRowHeight, w, 100, RGB(10, 20, 30)));
}

// ------------------------------------------------------------ message hook

TEST_F(ListTest, HookSeesEachMessageAfterTheListHandledIt)
{
    FillRows(*list, 100);
    HWND h = list->Handle();
    auto original = GetWindowLongPtrW(h, GWLP_WNDPROC);
    std::vector<std::pair<UINT, int>> seen;
    TMessage last{};
    {
        TEventManager hook(h);
        EXPECT_EQ(hook.Handle(), h);
        hook.OnMessage = [&](TObject* sender, TMessage m) {
            EXPECT_EQ(sender, &hook);
            seen.push_back({m.Msg, list->TopIndex()});
            last = m;
        };
        VScroll(*list, SB_LINEDOWN);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], (std::pair<UINT, int>{WM_VSCROLL, 1}));
        Wheel(*list, -120);
        EXPECT_EQ(seen.back(), (std::pair<UINT, int>{WM_MOUSEWHEEL, 4}));
        // The copy carries the list's answer.
        SendMessageW(h, WM_GETDLGCODE, 0, 0);
        EXPECT_EQ(last.Msg, static_cast<UINT>(WM_GETDLGCODE));
        EXPECT_EQ(last.Result, DLGC_WANTARROWS);
        // Posted messages pass through it too.
        PostMessageW(h, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 50), 0);
        zw::test::PumpMessages();
        EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair<UINT, int>{WM_VSCROLL, 50}), seen.end());
    }
    EXPECT_EQ(GetWindowLongPtrW(h, GWLP_WNDPROC), original);
    size_t n = seen.size();
    VScroll(*list, SB_LINEDOWN);
    EXPECT_EQ(list->TopIndex(), 51);
    EXPECT_EQ(seen.size(), n);
}

TEST_F(ListTest, TwoHooksOnOneWindowUnhookInEitherOrder)
{
    FillRows(*list, 100);
    HWND h = list->Handle();
    auto original = GetWindowLongPtrW(h, GWLP_WNDPROC);
    for (bool olderFirst : {true, false}) {
        int a = 0, b = 0;
        auto first = std::make_unique<TEventManager>(h);
        auto second = std::make_unique<TEventManager>(h);
        first->OnMessage = [&](TObject*, TMessage m) { a += m.Msg == WM_VSCROLL; };
        second->OnMessage = [&](TObject*, TMessage m) { b += m.Msg == WM_VSCROLL; };
        VScroll(*list, SB_LINEDOWN);
        EXPECT_EQ(a, 1);
        EXPECT_EQ(b, 1);
        (olderFirst ? first : second).reset();
        VScroll(*list, SB_LINEDOWN);
        EXPECT_EQ(a + b, 3);
        (olderFirst ? second : first).reset();
        VScroll(*list, SB_LINEDOWN);
        EXPECT_EQ(a + b, 3);
        EXPECT_EQ(GetWindowLongPtrW(h, GWLP_WNDPROC), original);
    }
}

TEST_F(ListTest, HookOfADestroyedWindowLetsGoQuietly)
{
    FillRows(*list, 10);
    HWND h = list->Handle();
    int destroyed = 0;
    TEventManager hook(h);
    hook.OnMessage = [&](TObject*, TMessage m) { destroyed += m.Msg == WM_NCDESTROY; };
    list->SetBorderStyle(TBorderStyle::bsSingle); // a new window; the hook stays on the old one
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(hook.Hooked());
    EXPECT_NE(list->Handle(), h);
    VScroll(*list, SB_LINEDOWN);
    EXPECT_EQ(destroyed, 1);
}

// Two lists kept at the same top row the way the main window does it: the
// hook posts the position to the other list and runs the pending messages.
TEST_F(ListTest, HooksCanMirrorScrollingThroughTheMessageQueue)
{
    TScrollControl* right = MakeList(300, 0, 200, 100);
    FillRows(*list, 100);
    FillRows(*right, 100);
    bool canScroll = true;
    auto follow = [&](TScrollControl* from, TScrollControl* to) {
        return [&, from, to](TObject*, TMessage m) {
            if (!canScroll)
                return;
            canScroll = false;
            if (m.Msg == WM_VSCROLL || m.Msg == WM_MOUSEWHEEL) {
                int p = GetScrollPos(from->Handle(), SB_VERT);
                PostMessageW(to->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, p), 0);
                Application().ProcessMessages();
            }
            canScroll = true;
        };
    };
    TEventManager emL(list->Handle());
    TEventManager emR(right->Handle());
    emL.OnMessage = follow(list, right);
    emR.OnMessage = follow(right, list);
    Wheel(*right, -120);
    EXPECT_EQ(right->TopIndex(), 3);
    EXPECT_EQ(list->TopIndex(), 3);
    VScroll(*list, SB_BOTTOM);
    EXPECT_EQ(right->TopIndex(), 95);
    SendMessageW(list->Handle(), WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    EXPECT_EQ(right->TopIndex(), 95);
}

TEST(ScrollMathOnWindows, MulDivAgreesWithTheSystemFunction)
{
    const int values[] = {0, 1, -1, 2, -2, 3, 7, -7, 30, 16384, 32767, 40000, 40029, -40000, INT_MAX, INT_MIN + 1};
    for (int a : values)
        for (int b : values)
            for (int c : values)
                ASSERT_EQ(zw::MulDiv(a, b, c), ::MulDiv(a, b, c)) << a << " * " << b << " / " << c;
}

// --------------------------------------------------------------- resources

TEST(ListResources, AThousandListsCreatedPaintedAndDestroyedLeaveNoHandles)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 300, 300);
    form->Show();
    TSurface s(200, 100);
    TStringList many, few;
    for (int i = 0; i < 50; ++i)
        many.Add(u"line");
    for (int i = 0; i < 3; ++i)
        few.Add(u"line");
    auto cycle = [&](int n) {
        for (int i = 0; i < n; ++i) {
            auto* l = TComponent::Create<TScrollControl>(form.get());
            l->SetParent(form.get());
            l->SetBounds(0, 0, 200, 100);
            l->SetDoubleBuffered(i % 2 == 0);
            // Scroll bars come and go in some of them (slow under Wine).
            l->SetItems(i % 4 == 0 ? many : few);
            l->SetItemIndex(i % 3);
            l->Font().SetName(u"Courier New");
            l->Font().SetHeight(13);
            l->PaintTo(s.Dc(), l->ClientRect());
            SendMessageW(l->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(s.Dc()), PRF_CLIENT);
            if (i % 10 == 0) {
                InvalidateRect(l->Handle(), nullptr, FALSE);
                UpdateWindow(l->Handle());
            }
            form->DestroyComponent(l);
        }
    };
    cycle(10); // first use creates the shared things (classes, stock objects)
    long gdi = zw::test::GdiObjectCount();
    long windows = zw::test::WindowCount();
    ASSERT_GT(gdi, 0);
    cycle(1000);
    EXPECT_EQ(zw::test::GdiObjectCount(), gdi);
    EXPECT_EQ(zw::test::WindowCount(), windows);
    EXPECT_EQ(form->ControlCount(), 0);
}
