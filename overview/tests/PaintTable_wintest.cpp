// The paint surface in a real window.

#include "overview/PaintTable_win.h"
#include "ui/Forms_win.h"
#include "ui/tests/WinTestSupport_win.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zw;
using zw::test::TSurface;

namespace {

// Gives each test a new form with one paint surface in it. The form is passed as the surface's
// owner, so the tests hold the surface by a bare pointer and use it only while the form exists.
class PaintTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetClientWidth(300);
        form->SetClientHeight(300);
        table = TComponent::Create<TPaintTable>(form.get());
        table->SetParent(form.get());
    }
    std::unique_ptr<TForm> form;
    TPaintTable* table = nullptr;
};

} // namespace

TEST_F(PaintTableTest, ANewSurfaceIs105PixelsSquare)
{
    EXPECT_EQ(table->Width(), 105);
    EXPECT_EQ(table->Height(), 105);
    // Client width equal to the full width shows that the surface has no border.
    EXPECT_EQ(table->ClientWidth(), 105);
}

TEST_F(PaintTableTest, OnPaintDrawsOnTheCanvasWithTheClipRectangle)
{
    table->SetColor(RGBColor(0, 128, 255));
    TRect seenClip{};
    int paints = 0;
    table->OnPaint = [&](TObject* sender) {
        EXPECT_EQ(sender, table);
        ++paints;
        TCanvas& c = table->Canvas();
        seenClip = c.ClipRect();
        // The brush has the control's colour before the handler sets anything.
        EXPECT_EQ(c.Brush().Color(), RGBColor(0, 128, 255));
        // The handler fills the whole client area, yet only the clip may change; the checks below
        // look at pixels inside it, above it and to its right.
        c.FillRect(table->ClientRect());
    };
    TSurface s(105, 105);
    s.Fill(RGB(255, 0, 255));
    table->PaintTo(s.Dc(), TRect{10, 20, 50, 60});
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(seenClip, (TRect{10, 20, 50, 60}));
    EXPECT_TRUE(s.All(10, 20, 50, 60, RGB(0, 128, 255)));
    EXPECT_TRUE(s.All(0, 0, 105, 20, RGB(255, 0, 255)));
    EXPECT_TRUE(s.All(50, 20, 105, 105, RGB(255, 0, 255)));
}

TEST_F(PaintTableTest, WithoutOnPaintNothingIsDrawnAndNothingErased)
{
    TSurface s(105, 105);
    // Magenta is a marker: wherever it remains, nothing was drawn.
    s.Fill(RGB(255, 0, 255));
    // The answer 0 reports that the background was not erased.
    EXPECT_EQ(SendMessageW(table->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(s.Dc()), 0), 0);
    table->PaintTo(s.Dc(), table->ClientRect());
    SendMessageW(table->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(s.Dc()), PRF_CLIENT);
    EXPECT_TRUE(s.All(0, 0, 105, 105, RGB(255, 0, 255)));

    // In a form designer it shows where it is.
    table->SetDesigning(true);
    table->SetColor(RGBColor(0, 128, 255));
    table->PaintTo(s.Dc(), table->ClientRect());
    // The middle of the surface shows the fill, well away from the dashed outline.
    EXPECT_EQ(s.Pixel(50, 50), RGB(0, 128, 255));
}

TEST_F(PaintTableTest, AsksForArrowKeys)
{
    EXPECT_EQ(SendMessageW(table->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(PaintTableTest, HoldsTheMouseWhileAButtonIsDown)
{
    int moves = 0, ups = 0;
    table->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
        ++moves;
        EXPECT_EQ(x, 10);
        EXPECT_EQ(y, 400);
    };
    table->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int, int y) {
        ++ups;
        EXPECT_EQ(b, TMouseButton::mbLeft);
        EXPECT_EQ(y, 400);
    };
    // Position 400 lies below both the 105-pixel surface and the 300-pixel form. The messages are
    // sent straight to the window, so the capture itself is proved by GetCapture, which must name
    // the surface after the press and nothing after the release.
    HWND h = table->Handle();
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(GetCapture(), h);
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 400));
    // The key state is 0 because no button is held any more once this one is up.
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(10, 400));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(PaintTableTest, WheelReachesOnMouseWheel)
{
    int delta = 0;
    table->OnMouseWheel = [&](TObject* sender, TShiftState, int d, TPoint, bool& handled) {
        EXPECT_EQ(sender, table);
        delta = d;
        handled = true;
    };
    // The turn travels in the upper word as an unsigned value, 0xFF88 for -120, so the test also
    // shows that its sign comes back.
    SendMessageW(table->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(delta, -120);
}
