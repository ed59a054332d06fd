// The window at the display scale of the prefix it runs in: the 96-DPI test
// prefix checks the documented numbers themselves, the 144- and 192-DPI
// prefixes of app/tests/scale_prefixes.sh the same numbers scaled. A change
// of scale is a message and runs in any prefix.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "base/Dpi.h"
#include "ui/ComCtrls_win.h"
#include "ui/Dpi_win.h"
#include "ui/ExtCtrls_win.h"
#include "ui/StdCtrls_win.h"
#include "ui/TextMeasure_win.h"
#include "view/ScrollControl_win.h"

namespace zw::test {
namespace {

std::string Lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// Within the pixels that halving odd widths moves about at other scales.
void ExpectScaled(const TRect& got, const TRect& documented, int dpi, const char* what)
{
    // ScaleToDpi returns a design size unchanged at 96 DPI, so there the match must be exact.
    // Elsewhere each edge and size is rounded on its own: at 144 DPI a top of 35 becomes 52.5 and
    // is expected at 53.
    const int slack = dpi == kDesignDpi ? 0 : 2;
    EXPECT_NEAR(got.Left, ScaleToDpi(documented.Left, dpi), slack) << what << " at " << dpi;
    EXPECT_NEAR(got.Top, ScaleToDpi(documented.Top, dpi), slack) << what << " at " << dpi;
    EXPECT_NEAR(got.Width(), ScaleToDpi(documented.Width(), dpi), slack) << what << " at " << dpi;
    EXPECT_NEAR(got.Height(), ScaleToDpi(documented.Height(), dpi), slack) << what << " at " << dpi;
}

TEST_F(MainFormTest, ScaleControlsAreTheDesignSizesScaled)
{
    const int dpi = SystemDpi();
    std::printf("display scale: %d DPI\n", dpi);
    Open();
    const TScale S{dpi};
    Form->SetClientWidth(S(999));
    Form->SetClientHeight(S(693));
    EXPECT_EQ(Form->StatusBar1->Height(), S(19));
    ExpectScaled(Form->ListBox1->BoundsRect(), Bounds(8, 35, 451, 631), dpi, "left list");
    ExpectScaled(Form->ListBox2->BoundsRect(), Bounds(540, 35, 451, 631), dpi, "right list");
    ExpectScaled(Form->ScrollBox1->BoundsRect(), Bounds(463, 35, 73, 631), dpi, "overview");
    EXPECT_NEAR(Form->ComboBox1->Left(), S(8), 0);
    // The box and its file's format beside it share the design's width.
    EXPECT_NEAR(Form->FormatLabel1->Left() + Form->FormatLabel1->Width() - Form->ComboBox1->Left(), S(424),
                dpi == kDesignDpi ? 0 : 2);
    EXPECT_NEAR(Form->ComboBox2->Left(), S(540), dpi == kDesignDpi ? 0 : 2);
    EXPECT_EQ(Form->SpeedButton1->Width(), S(23));
    EXPECT_EQ(Form->SpeedButton3->Width(), S(69));
    EXPECT_NEAR(Form->SpeedButton1->Left(), S(436), dpi == kDesignDpi ? 0 : 2);
    EXPECT_NEAR(Form->SpeedButton3->Left(), S(465), dpi == kDesignDpi ? 0 : 2);
    EXPECT_NEAR(Form->SpeedButton2->Left(), S(968), dpi == kDesignDpi ? 0 : 2);
    EXPECT_EQ(Form->SpeedButton1->Top(), S(7));
    EXPECT_EQ(Form->SpeedButton3->Height(), Form->ComboBox1->Height() + S(2));
    const int panels[7] = {136, 150, 150, 127, 150, 150, 136};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(Form->StatusBar1->Panels()[i]->Width(), S(panels[i]), dpi == kDesignDpi ? 0 : 2) << "panel " << i;
}

TEST_F(MainFormTest, ScaleStatusTextsFitTheirPanels)
{
    const TScale S{SystemDpi()};
    Open();
    Form->SetClientWidth(S(999));
    Form->SetClientHeight(S(693));
    // Counts of five digits: the longest texts a usual comparison shows.
    std::string left = Lines(20000), right;
    // Every odd line differs from the left file, which makes 10000 changed lines among the first
    // 20000; the 10000 lines appended afterwards exist on the right only.
    for (int i = 0; i < 20000; ++i)
        right += (i % 2 ? "changed " : "line ") + std::to_string(i) + "\r\n";
    right += Lines(10000);
    Compare(Write("a.txt", left), Write("b.txt", right));
    TTextMeasurer font(Form->StatusBar1->Font());
    for (int i : {1, 2, 4, 5}) {
        const std::u16string text = Form->StatusBar1->Panels()[i]->Text();
        // An empty text would fit any panel and prove nothing.
        ASSERT_FALSE(text.empty());
        // The panel's borders and the text's margins take a few pixels.
        EXPECT_LE(font.Width(text) + S(6), Form->StatusBar1->Panels()[i]->Width()) << "panel " << i;
    }
}

// A window smaller than it asks to be (a 1280 x 1024 screen at 200%): every
// control and every status bar panel inside the client area, the counters
// giving way; back at its size, they have their widths again.
TEST_F(MainFormTest, ScaleANarrowWindowKeepsEveryControlAndPanelInside)
{
    const TScale S{SystemDpi()};
    Open();
    Form->Constraints().MinWidth = 0;
    Form->SetClientWidth(1270);
    Form->SetClientHeight(900);
    // As wide as the screen lets it be.
    const int width = Form->ClientWidth();
    RECT client;
    GetClientRect(Form->Handle(), &client);
    for (HWND child = GetWindow(Form->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, Form->Handle(), reinterpret_cast<POINT*>(&r), 2);
        RECT both;
        IntersectRect(&both, &r, &client);
        EXPECT_TRUE(EqualRect(&both, &r)) << r.left << " " << r.top << " " << r.right << " " << r.bottom;
    }
    int right = 0;
    for (int i = 0; i < 7; ++i) {
        EXPECT_GE(Form->StatusBar1->Panels()[i]->Width(), 0) << "panel " << i;
        right += Form->StatusBar1->Panels()[i]->Width();
    }
    EXPECT_EQ(right, width) << "the panels end where the window does";
    Form->SetClientWidth(S(999));
    EXPECT_EQ(Form->StatusBar1->Panels()[1]->Width(), S(150)) << "the counters' width again";
}

TEST_F(MainFormTest, ScaleRowsFollowTheFont)
{
    const TScale S{SystemDpi()};
    Open();
    Form->SetClientWidth(S(999));
    Form->SetClientHeight(S(693));
    Compare(Write("a.txt", Lines(500)), Write("b.txt", Lines(500)));
    // One pixel is enough, as the bitmap only lends its canvas for measuring text in the list's
    // font.
    TBitmap scratch;
    scratch.SetSize(1, 1);
    scratch.Canvas().Font().Assign(Form->ListBox1->Font());
    EXPECT_EQ(Form->ListBox1->ItemHeight(), S(19));
    EXPECT_EQ(Form->ListBox1->Font().Height(), S(13));
    EXPECT_GE(Form->ListBox1->ItemHeight(), scratch.Canvas().TextHeight(u"Wg")) << "a row holds its text";
    // Whole rows only, rounded down, whereas ShowCount below rounds up to include a row cut off at
    // the bottom. A client height of 630 with rows of 19 gives 33 here and 34 there.
    EXPECT_EQ(Form->ListBox1->ShowItems(), Form->ListBox1->ClientHeight() / Form->ListBox1->ItemHeight());
    EXPECT_EQ(Form->State().ShowCount, (Form->ListBox1->ClientHeight() + S(19) - 1) / S(19));
}

TEST_F(MainFormTest, ScaleChangeTakesTheSuggestedRectangleAndKeepsTheRows)
{
    Open();
    Form->SetClientWidth(999);
    Form->SetClientHeight(693);
    Compare(Write("a.txt", Lines(2000)), Write("b.txt", Lines(2000)));
    // The position travels in the high word of wParam. Only the left list gets the message, so the
    // check on the right list shows that the two scroll together before the scale changes.
    SendMessageW(Form->ListBox1->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 700), 0);
    ASSERT_EQ(Form->ListBox2->TopIndex(), 700);

    // Sizes the test display holds (the null driver's screen is small, and a
    // window cannot be larger than its screen nor smaller than its minimum):
    // from 100% to 125% and back.
    for (int dpi : {120, 96}) {
        // At 120 DPI the rectangle is 975 by 625 pixels with its corner at (40, 30); back at 96 it
        // is 780 by 500.
        RECT suggested{40, 30, 40 + ScaleToDpi(780, dpi), 30 + ScaleToDpi(500, dpi)};
        // SendMessageW returns only after the window has handled the message, so the local
        // rectangle outlives its use and the new layout can be checked at once.
        SendMessageW(Form->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        RECT now;
        GetWindowRect(Form->Handle(), &now);
        EXPECT_EQ(now.left, suggested.left) << dpi;
        EXPECT_EQ(now.top, suggested.top) << dpi;
        EXPECT_EQ(now.right - now.left, suggested.right - suggested.left) << dpi;
        EXPECT_EQ(now.bottom - now.top, suggested.bottom - suggested.top) << dpi;
        // Row heights go from 19 to 24 pixels at 120 DPI, so the top row stays at 700 only if the
        // position is kept in rows and not in pixels.
        EXPECT_EQ(Form->ListBox1->TopIndex(), 700) << dpi;
        EXPECT_EQ(Form->ListBox2->TopIndex(), 700) << dpi;
        EXPECT_EQ(Form->State().TopLine, 700) << dpi;
        EXPECT_EQ(Form->ListBox1->Left(), ScaleToDpi(8, dpi)) << "laid out for the new scale";
        EXPECT_EQ(Form->ListBox1->Top(), ScaleToDpi(35, dpi)) << dpi;
        EXPECT_EQ(Form->ListBox1->ItemHeight(), ScaleToDpi(19, dpi)) << dpi;
        EXPECT_EQ(Form->StatusBar1->Height(), ScaleToDpi(19, dpi)) << dpi;
        // Expected widths are 20 and 10 pixels at 120 DPI; the second pass shows that they return
        // to 16 and 8.
        EXPECT_EQ(Form->ImageList1->Width(), ScaleToDpi(16, dpi)) << "the marks are drawn anew";
        EXPECT_EQ(Form->Image1->Picture().Width(), ScaleToDpi(8, dpi)) << "and the hatch";
    }
}

} // namespace
} // namespace zw::test
