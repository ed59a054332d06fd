/*
 * Checks a status bar of seven panels through real windows, both what the native control holds and
 * what the drawing handler is given. One helper builds the same bar on a test form for each test.
 * The text tests read parts and edges back with window messages; the drawing tests let the bar
 * paint into a bitmap or on screen and record the calls to OnDrawPanel. The expected numbers come
 * from the helper's height of 19 and its panel widths, so changing those means reworking the
 * tests.
 */
#include "ui/ComCtrls_win.h"
#include "ui/tests/StdTestForm_win.h"

#include "ui/tests/WinTestSupport_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace zw;
using zw::test::GdiHighWater;
using zw::test::TTestForm;

namespace {

// The seven panels of a comparison's summary: 0, 3 and 6 drawn by the owner.
TStatusBar* MakeSummaryBar(TTestForm& t)
{
    auto* bar = TComponent::Create<TStatusBar>(&t.Form);
    bar->SetHeight(19);
    const int widths[] = {50, 150, 150, 50, 150, 150, 50};
    for (int i = 0; i < 7; ++i) {
        TStatusPanel* p = bar->Panels().Add();
        p->SetWidth(widths[i]);
        if (i % 3 == 0)
            p->SetStyle(psOwnerDraw);
        else
            p->SetAlignment(taCenter);
    }
    // The parent comes last, so height and panels are set before the bar can have a window and
    // must be carried over when it is made.
    bar->SetParent(&t.Form);
    return bar;
}

std::u16string PartText(HWND bar, int i)
{
    // SB_GETTEXTW is given no buffer size, so the texts under test must stay shorter than this
    // buffer.
    wchar_t buf[256] = {};
    ::SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    return reinterpret_cast<const char16_t*>(buf);
}

} // namespace

TEST(StatusBar, DocksAlongTheBottomOfItsParent)
{
    TTestForm t(999, 693);
    TStatusBar* bar = MakeSummaryBar(t);
    HWND h = bar->Handle();
    EXPECT_TRUE(::GetWindowLongW(h, GWL_STYLE) & SBARS_SIZEGRIP);
    EXPECT_EQ(bar->Height(), 19);
    EXPECT_EQ(bar->Top(), 693 - 19);
    EXPECT_EQ(bar->Left(), 0);
    EXPECT_EQ(bar->Width(), 999);

    // The parent's resize handler already sees the bar in its new place.
    int seenTop = -1;
    // Setting width and height resizes the form twice; seenTop keeps the value of the last call,
    // 500 - 19 = 481.
    t.Form.OnResize = [&](TObject*) { seenTop = bar->Top(); };
    t.Form.SetClientWidth(800);
    t.Form.SetClientHeight(500);
    EXPECT_EQ(bar->Top(), 500 - 19);
    EXPECT_EQ(bar->Width(), 800);
    EXPECT_EQ(seenTop, 500 - 19);
}

TEST(StatusBar, TextPanelsCarryTheirAlignment)
{
    TTestForm t(999, 693);
    TStatusBar* bar = MakeSummaryBar(t);
    bar->Panels()[1]->SetText(u"3 Zeile(n) hinzugefügt");
    bar->Panels()[2]->SetAlignment(taLeftJustify);
    bar->Panels()[2]->SetText(u"left");
    // A leading tab is how the native status bar is told to centre a text; panel 2, set back to
    // left, has none.
    EXPECT_EQ(PartText(bar->Handle(), 1), u"\t3 Zeile(n) hinzugefügt");
    EXPECT_EQ(PartText(bar->Handle(), 2), u"left");
    EXPECT_EQ(::SendMessageW(bar->Handle(), SB_GETPARTS, 0, 0), 7);

    // Panel widths add up to the part edges; the last part runs to the end.
    int edges[7] = {};
    ::SendMessageW(bar->Handle(), SB_GETPARTS, 7, reinterpret_cast<LPARAM>(edges));
    // The edges are running sums: 50, 50 + 150 = 200, 200 + 150 = 350. With panel 0 widened to 136
    // the second edge moves to 136 + 150 = 286.
    EXPECT_EQ(edges[0], 50);
    EXPECT_EQ(edges[2], 350);
    EXPECT_EQ(edges[6], -1);
    bar->Panels()[0]->SetWidth(136);
    ::SendMessageW(bar->Handle(), SB_GETPARTS, 7, reinterpret_cast<LPARAM>(edges));
    EXPECT_EQ(edges[0], 136);
    EXPECT_EQ(edges[1], 286);
}

TEST(StatusBar, OwnerDrawnPanelsGetTheirRectAndAPreparedCanvas)
{
    TTestForm t(999, 693);
    TStatusBar* bar = MakeSummaryBar(t);
    bar->Panels()[0]->SetText(u"C:\\left.txt");

    struct Call {
        int index;
        TRect rect;
        std::u16string font;
        TColor brush;
        TBrushStyle style;
    };
    std::vector<Call> calls;
    bar->OnDrawPanel = [&](TStatusBar* sb, TStatusPanel* panel, const TRect& r) {
        TCanvas& c = sb->Canvas();
        // The canvas is recorded before the handler changes it, so a red or clear brush left over
        // from one panel would show in the next panel's record.
        calls.push_back({panel->Index(), r, c.Font().Name(), c.Brush().Color(), c.Brush().Style()});
        c.Font().SetColor(clBlack);
        c.TextRect(r, r.Left + 2, r.Top, panel->Text());
        // Handlers may change the canvas; the next panel gets it prepared again.
        c.Brush().SetColor(clRed);
        c.Brush().SetStyle(bsClear);
    };

    TBitmap b;
    b.SetSize(999, 19);
    // Lime stands out from button face, so a panel left unfilled would fail the pixel check below.
    b.Canvas().Brush().SetColor(clLime);
    b.Canvas().FillRect(Rect(0, 0, 999, 19));
    bar->PaintTo(b.Canvas().Handle());

    ASSERT_EQ(calls.size(), 3u);
    const int expected[] = {0, 3, 6};
    for (size_t i = 0; i < 3; ++i) {
        const Call& c = calls[i];
        EXPECT_EQ(c.index, expected[i]);
        EXPECT_EQ(c.rect, bar->PanelRect(c.index)) << "panel " << c.index;
        EXPECT_EQ(c.font, bar->Font().Name());
        EXPECT_EQ(c.brush, clBtnFace);
        EXPECT_EQ(c.style, bsSolid);
    }
    // Panel 0 was filled with button face and holds dark text pixels.
    const TRect r0 = calls[0].rect;
    // This pixel lies at the far end from the text, which starts at Left + 2, so it shows the bare
    // fill.
    EXPECT_EQ(b.Pixel(r0.Right - 2, r0.Top + 1), static_cast<TColor>(ColorToRGB(clBtnFace)));
    int dark = 0;
    for (int y = r0.Top; y < r0.Bottom; ++y)
        for (int x = r0.Left; x < r0.Right; ++x)
            dark += b.Pixel(x, y) == clBlack;
    EXPECT_GT(dark, 5);
}

TEST(StatusBar, RepaintingLeaksNoGdiObjects)
{
    TTestForm t(999, 693);
    TStatusBar* bar = MakeSummaryBar(t);
    bar->OnDrawPanel = [](TStatusBar* sb, TStatusPanel*, const TRect& r) {
        sb->Canvas().TextRect(r, r.Left + 2, r.Top, u"C:\\..\\readme.txt");
    };
    TBitmap b;
    b.SetSize(999, 19);
    HDC dc = b.Canvas().Handle();
    // One painting comes before the baseline, so objects made once are already counted. One object
    // lost per painting would add 300, far beyond the allowance of 16.
    bar->PaintTo(dc);
    const unsigned before = GdiHighWater();
    for (int i = 0; i < 300; ++i)
        bar->PaintTo(dc);
    EXPECT_LE(GdiHighWater(), before + 16);
}

TEST(StatusBar, ShownBarAsksForItsOwnerDrawnPanelsThroughItsParent)
{
    TTestForm t(999, 693);
    TStatusBar* bar = MakeSummaryBar(t);
    std::vector<std::pair<int, TRect>> calls;
    bar->OnDrawPanel = [&](TStatusBar*, TStatusPanel* p, const TRect& r) { calls.emplace_back(p->Index(), r); };
    ::ShowWindow(t.Form.Handle(), SW_SHOWNOACTIVATE);
    ::RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::ShowWindow(t.Form.Handle(), SW_HIDE);
    // RDW_UPDATENOW paints before RedrawWindow returns, so no message loop is needed and a single
    // painting has been recorded.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].first, 3);
    EXPECT_EQ(calls[1].second, bar->PanelRect(3));
}
