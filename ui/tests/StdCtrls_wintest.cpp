/*
 * Exercises the standard controls as real child windows of a test form. Properties are set on the
 * object and checked on the native window, and messages are sent to the window to see which events
 * the object raises. Several tests cover the time before a window exists or after it is recreated,
 * when the object has to supply the state itself. Painting is checked through PaintTo, which draws
 * into an off-screen bitmap.
 */
#include "ui/ExtCtrls_win.h"
#include "ui/StdCtrls_win.h"
#include "ui/tests/StdTestForm_win.h"

#include <gtest/gtest.h>

using namespace zw;
using zw::test::TTestForm;
using zw::test::WindowText;

namespace {

int ListCount(HWND combo) { return static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0)); }

// CB_GETLBTEXT takes no buffer size, so items read here have to be shorter than 512 characters.
std::u16string ListItem(HWND combo, int i)
{
    wchar_t buf[512] = {};
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    return reinterpret_cast<const char16_t*>(buf);
}

} // namespace

TEST(ComboBox, ItemsTextAndItemIndexBeforeAndAfterTheWindow)
{
    TTestForm t;
    // Created without a parent, so the items and the selection have to be held by the object until
    // SetParent makes a window possible.
    auto* cb = TComponent::Create<TComboBox>(&t.Form);
    cb->Items().Add(u"C:\\A.txt");
    cb->Items().Add(u"C:\\b.txt");
    cb->SetItemIndex(1);
    EXPECT_EQ(cb->Text(), u"C:\\b.txt");

    cb->SetParent(&t.Form);
    HWND h = cb->Handle();
    ASSERT_TRUE(h);
    ASSERT_TRUE(cb->EditHandle());
    EXPECT_EQ(ListCount(h), 2);
    EXPECT_EQ(ListItem(h, 0), u"C:\\A.txt");
    EXPECT_EQ(cb->ItemIndex(), 1);
    EXPECT_EQ(WindowText(cb->EditHandle()), u"C:\\b.txt");

    cb->Items().Add(u"D:\\c.txt");
    EXPECT_EQ(ListCount(h), 3);
    // The lookup ignores case, as suits file names.
    EXPECT_EQ(cb->Items().IndexOf(u"c:\\a.TXT"), 0);
    cb->Items().Delete(0);
    EXPECT_EQ(ListItem(h, 0), u"C:\\b.txt");

    cb->SetText(u"typed name");
    EXPECT_EQ(WindowText(cb->EditHandle()), u"typed name");
    cb->Items().Clear(); // the field keeps its text
    EXPECT_EQ(ListCount(h), 0);
    EXPECT_EQ(cb->Text(), u"typed name");

    // A recreated window gets the list and the text back.
    cb->Items().Add(u"x");
    cb->Items().Add(u"y");
    // The old window is gone after this call and h with it, so the checks below ask for the handle
    // afresh.
    cb->RecreateWnd();
    EXPECT_NE(cb->Handle(), nullptr);
    EXPECT_EQ(ListCount(cb->Handle()), 2);
    EXPECT_EQ(cb->Text(), u"typed name");

    cb->SetItemIndex(0);
    EXPECT_EQ(cb->Text(), u"x");
    // The list has two items, so 5 is past the end and ends as -1 instead of keeping the earlier
    // choice.
    cb->SetItemIndex(5); // out of range: no selection
    EXPECT_EQ(cb->ItemIndex(), -1);
}

TEST(ComboBox, EnterReachesOnKeyPressAndCanBeConsumed)
{
    TTestForm t;
    auto* cb = t.Add<TComboBox>(8, 8, 200, 23);
    int enters = 0;
    std::u16string typed;
    WORD lastKeyDown = 0;
    cb->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { lastKeyDown = key; };
    // The key arrives by reference: setting it to 0 swallows it, and any other key is left for the
    // edit field to handle.
    cb->OnKeyPress = [&](TObject* sender, char16_t& key) {
        EXPECT_EQ(sender, cb);
        if (key == 13) {
            ++enters;
            key = 0;
        } else {
            typed += key;
        }
    };
    int changes = 0;
    cb->OnChange = [&](TObject*) { ++changes; };
    cb->SetText(u"abc");
    // Setting the text may itself count as a change, so the counter starts again before the keys
    // are sent.
    changes = 0;
    // Typing goes to the inner edit window, not to the combo box. The caret is placed behind the
    // third letter so that the later x is appended.
    HWND edit = cb->EditHandle();
    ASSERT_TRUE(edit);
    ::SendMessageW(edit, EM_SETSEL, 3, 3);

    ::SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    ::SendMessageW(edit, WM_CHAR, 13, 0x001C0001);
    ::SendMessageW(edit, WM_KEYUP, VK_RETURN, 0xC01C0001);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(lastKeyDown, VK_RETURN);
    EXPECT_EQ(cb->Text(), u"abc");
    EXPECT_EQ(changes, 0);

    // Other keys edit the text as usual and report the change.
    ::SendMessageW(edit, WM_CHAR, u'x', 0x002D0001);
    EXPECT_EQ(typed, u"x");
    EXPECT_EQ(cb->Text(), u"abcx");
    // The number of notifications per key is left open; at least one has to arrive.
    EXPECT_GE(changes, 1);
}

TEST(ComboBox, KeepsTheAskedHeightWhateverItsFont)
{
    TTestForm t;
    auto* cb = t.Add<TComboBox>(8, 8, 409, 23);
    // A native combo box sizes its field to the font, so a font change is the moment when the
    // asked height of 23 could be lost.
    cb->Font().SetName(u"Segoe UI");
    cb->Font().SetHeight(12);
    RECT r;
    ::GetWindowRect(cb->Handle(), &r);
    EXPECT_EQ(r.bottom - r.top, 23);
    EXPECT_EQ(cb->Height(), 23);
    EXPECT_EQ(cb->Width(), 409);
    cb->SetBounds(8, 8, 300, 27);
    ::GetWindowRect(cb->Handle(), &r);
    EXPECT_EQ(r.bottom - r.top, 27);
    EXPECT_EQ(cb->Width(), 300);
}

TEST(SpeedButton, ClicksOnReleaseInsideAndLeavesTheFocusAlone)
{
    TTestForm t;
    auto* cb = t.Add<TComboBox>(8, 8, 200, 23);
    auto* sb = t.Add<TSpeedButton>(220, 7, 69, 23);
    sb->SetCaption(u"Compare");
    int clicks = 0;
    sb->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, sb);
        ++clicks;
    };
    ::SetFocus(cb->EditHandle());
    // The later focus check would prove nothing unless the edit field really held the focus before
    // the button was pressed.
    ASSERT_EQ(::GetFocus(), cb->EditHandle());
    HWND h = sb->Handle();
    EXPECT_FALSE(::GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP);

    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_TRUE(sb->Pressed());
    EXPECT_EQ(clicks, 0);
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(sb->Pressed());
    EXPECT_EQ(::GetFocus(), cb->EditHandle());

    // Pressed, dragged off and released outside: no click.
    ::SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    ::SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 10));
    // The button is 69 pixels wide, so x = 200 is outside. It has to spring up while the mouse is
    // still held, and the release there must not count.
    EXPECT_FALSE(sb->Pressed());
    ::SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(200, 10));
    EXPECT_EQ(clicks, 1);
}

TEST(SpeedButton, PaintsItsCaptionCentredInItsFont)
{
    TTestForm t;
    auto* sb = t.Add<TSpeedButton>(0, 0, 69, 23);
    sb->SetCaption(u"Compare");
    sb->Font().SetColor(clBlack);
    TBitmap b;
    b.SetSize(69, 23);
    sb->PaintTo(b.Canvas().Handle(), Rect(0, 0, 69, 23));

    const TColor face = static_cast<TColor>(ColorToRGB(sb->Color()));
    // The box starts inside out, so maxX stays -1 if no pixel differs from the face colour.
    int minX = 69, maxX = -1, minY = 23, maxY = -1;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 69; ++x)
            if (b.Pixel(x, y) != face) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "nothing drawn";
    // Flat and not hovered: no frame, only the caption, about centred.
    EXPECT_GT(minX, 2);
    EXPECT_LT(maxX, 66);
    // The sum of the two edges is twice the centre. For columns 0 to 68 an exact centre gives 68,
    // so a difference of 6 allows 3 pixels; vertically 22 is exact and 8 allows 4.
    EXPECT_LE(std::abs((minX + maxX) - 68), 6);
    EXPECT_LE(std::abs((minY + maxY) - 22), 8);

    // Disabled: the caption turns grey.
    sb->SetEnabled(false);
    // Painted over the first picture, so the black caption also has to be covered by a fresh
    // background.
    sb->PaintTo(b.Canvas().Handle(), Rect(0, 0, 69, 23));
    bool black = false;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 69; ++x)
            black |= b.Pixel(x, y) == clBlack;
    EXPECT_FALSE(black);
}

TEST(Button, ClickFromTheNativeNotification)
{
    TTestForm t;
    auto* b = t.Add<TButton>(10, 10, 75, 25);
    b->SetCaption(u"OK");
    int clicks = 0;
    // A native button reports its click to its parent window, so the form has to pass the
    // notification back to the button for this handler to run.
    b->OnClick = [&](TObject*) { ++clicks; };
    EXPECT_EQ(WindowText(b->Handle()), u"OK");
    ::SendMessageW(b->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    b->SetEnabled(false);
    EXPECT_FALSE(::IsWindowEnabled(b->Handle()));
}

TEST(Label, ShowsItsCaptionAndSizesToIt)
{
    TTestForm t;
    // Starts at one pixel by one, so the size checked below can only come from the caption.
    auto* l = t.Add<TLabel>(10, 10, 1, 1);
    l->SetCaption(u"File Left");
    EXPECT_EQ(WindowText(l->Handle()), u"File Left");
    EXPECT_GT(l->Width(), 20);
    EXPECT_GT(l->Height(), 5);
    const int w = l->Width();
    l->SetCaption(u"File Left and more");
    EXPECT_GT(l->Width(), w);
}

TEST(ScrollBox, BorderlessContainerThatReportsResizes)
{
    TTestForm t;
    auto* box = t.Add<TScrollBox>(423, 35, 74, 534);
    box->SetBorderStyle(TBorderStyle::bsNone);
    int resizes = 0;
    box->OnResize = [&](TObject*) { ++resizes; };
    HWND h = box->Handle();
    EXPECT_TRUE(::GetWindowLongW(h, GWL_STYLE) & WS_CLIPCHILDREN);
    EXPECT_FALSE(::GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    // Without a border the client area equals the bounds given above.
    EXPECT_EQ(box->ClientWidth(), 74);
    EXPECT_EQ(box->ClientHeight(), 534);

    // Given its bounds before it has a parent; its window has to end up inside the box, not
    // directly on the form.
    auto* inner = TComponent::Create<TImage>(&t.Form);
    inner->SetBounds(0, 0, 30, 30);
    inner->SetParent(box);
    EXPECT_EQ(::GetParent(inner->Handle()), h);

    box->SetBounds(423, 35, 73, 600);
    EXPECT_GE(resizes, 1);
    EXPECT_EQ(box->ClientHeight(), 600);

    box->SetBorderStyle(TBorderStyle::bsSingle);
    // A border change may recreate the window, so the handle is asked for again and not taken from
    // h. The child has to hang on the current window afterwards.
    EXPECT_TRUE(::GetWindowLongW(box->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_LT(box->ClientWidth(), 73);
    EXPECT_EQ(::GetParent(inner->Handle()), box->Handle());
}

TEST(Image, HiddenHolderOfAPicture)
{
    TTestForm t;
    auto* img = t.Add<TImage>(312, 306, 8, 8);
    img->SetVisible(false);
    img->Picture().SetSize(8, 8);
    img->Picture().Canvas().Brush().SetColor(clWhite);
    img->Picture().Canvas().FillRect(Rect(0, 0, 8, 8));
    img->Picture().SetPixel(3, 3, clSilver);
    // Hiding the control affects only its window; the picture can still be written and read.
    EXPECT_FALSE(::IsWindowVisible(img->Handle()));
    EXPECT_EQ(img->Picture().Pixel(3, 3), clSilver);

    TBitmap shown;
    shown.SetSize(8, 8);
    // PaintTo has to draw the picture even though the control is hidden, pixel for pixel as both
    // are 8 by 8.
    img->PaintTo(shown.Canvas().Handle(), Rect(0, 0, 8, 8));
    EXPECT_EQ(shown.Pixel(3, 3), clSilver);
    EXPECT_EQ(shown.Pixel(4, 3), clWhite);
}
