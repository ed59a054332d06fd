/*
 * Checks drawing by its pixels and by its effect on GDI. The pixel tests paint into a small bitmap
 * through its canvas, read it back and compare it with a colour worked out for each place. Brush,
 * pen and font settings stay on the canvas until changed, so each drawing call depends on the
 * setters before it. The other tests look at handles: what a canvas leaves selected in a borrowed
 * DC, whether painting leaks objects, and whether a bitmap can be selected elsewhere.
 */
#include "ui/Graphics_win.h"

#include "ui/tests/WinTestSupport_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace zw;
using zw::test::GdiHighWater;

namespace {

constexpr TColor kSilver = RGBColor(192, 192, 192);
constexpr TColor kWhite = RGBColor(255, 255, 255);

// The filler pattern: white with a silver top-left to bottom-right diagonal.
void MakeHatch(TBitmap& b)
{
    b.SetSize(8, 8);
    b.Canvas().Brush().SetColor(clWhite);
    b.Canvas().FillRect(Rect(0, 0, 8, 8));
    // Silver lies where x equals y. Tiled from the origin, the pattern is therefore silver
    // wherever x - y is a multiple of 8.
    for (int i = 0; i < 8; ++i)
        b.SetPixel(i, i, clSilver);
}

// A background in which every pixel differs from its neighbours.
void FillGradient(TBitmap& b)
{
    // Red grows by 7 per column and green by 11 per row; pixel (2, 1) gets red 17, green 16 and
    // blue 2. A drawing that shifts or smears pixels thus shows up, which a plain background would
    // hide.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, RGBColor(x * 7 + 3, y * 11 + 5, (x * y) & 0xFF));
}

// Goes row by row, so pixel (x, y) is at index y * width + x, which the tests use to look up the
// old colour.
std::vector<TColor> Snapshot(TBitmap& b)
{
    std::vector<TColor> v;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            v.push_back(b.Pixel(x, y));
    return v;
}

bool OnFrame(const TRect& r, int x, int y)
{
    // Right and Bottom lie just outside the rectangle. For (3, 4, 25, 20) the last frame column is
    // 24 and the last row 19.
    bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
    return inside && (x == r.Left || x == r.Right - 1 || y == r.Top || y == r.Bottom - 1);
}

} // namespace

TEST(Graphics, ColorToRGBResolvesSystemColours)
{
    // System colours are names for whatever the current theme uses, so they are compared with the
    // live values. An ordinary colour must pass through unchanged.
    EXPECT_EQ(ColorToRGB(clBtnFace), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(clInfoBk), ::GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(ColorToRGB(RGBColor(255, 185, 185)), RGB(255, 185, 185));
}

TEST(Graphics, FillRectCoversExactlyTheRectangle)
{
    TBitmap b;
    b.SetSize(20, 20);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 20, 20));
    c.Brush().SetColor(clBtnFace);
    c.FillRect(Rect(5, 6, 15, 16));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Left and top belong to the rectangle, right and bottom do not: columns 5 to 14 and
            // rows 6 to 15 are filled.
            bool in = x >= 5 && x < 15 && y >= 6 && y < 16;
            // Pixels read back as plain RGB, so the symbolic clBtnFace has to be resolved before
            // it can be compared.
            ASSERT_EQ(b.Pixel(x, y), in ? static_cast<TColor>(ColorToRGB(clBtnFace)) : kWhite) << x << "," << y;
        }
}

TEST(Graphics, TextRectFillsAndClipsToTheRectangle)
{
    TBitmap b;
    b.SetSize(80, 30);
    TCanvas& c = b.Canvas();
    // Red marks what has not been touched: none may remain inside the rectangle, and nothing else
    // may appear outside it.
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, 80, 30));
    c.Font().SetName(u"Courier New");
    c.Font().SetHeight(13);
    c.Font().SetColor(clBlack);
    c.Brush().SetColor(clWhite);
    const TRect r = Rect(10, 5, 30, 25);
    // Twenty letters are far wider than the 20 pixels of the rectangle, so without clipping the
    // text would run on over the red.
    c.TextRect(r, 12, 7, u"WWWWWWWWWWWWWWWWWWWW");

    int black = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            TColor p = b.Pixel(x, y);
            if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) {
                ASSERT_NE(p, clRed) << "not filled at " << x << "," << y;
                // Counts pure black only. Smoothed glyph edges may have other shades, which is
                // also why the filled area is tested as not red instead of white.
                black += p == clBlack;
            } else {
                ASSERT_EQ(p, clRed) << "drawn outside at " << x << "," << y;
            }
        }
    EXPECT_GT(black, 10);
    EXPECT_GT(c.TextWidth(u"WWWW"), c.TextWidth(u"WW"));
    EXPECT_GT(c.TextHeight(u"W"), 8);
}

TEST(Graphics, TextOutPaintsCellsInBrushColourUnlessClear)
{
    TBitmap b;
    b.SetSize(60, 20);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, 60, 20));
    c.Font().SetColor(clBlack);
    c.Brush().SetColor(clLime);
    c.TextOut(2, 2, u"ab");
    // One pixel into the first cell and above the low letter a, so this shows the cell's
    // background, not a glyph.
    EXPECT_EQ(b.Pixel(3, 3), clLime);
    c.Brush().SetStyle(bsClear);
    c.TextOut(30, 2, u"ab");
    // The same offset within the second text: with a clear brush the red beneath must still show.
    EXPECT_EQ(b.Pixel(31, 3), clRed);
}

// Laid-out text takes the canvas's font and colour, and a clear brush leaves
// the background between its glyphs (a tab's face behind its name).
TEST(Graphics, DrawTextUsesTheCanvasFontColourAndBrush)
{
    TBitmap b;
    b.SetSize(80, 40);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, 80, 40));
    c.Font().SetColor(clBlue);
    // In GDI a negative height measures the characters without the cell's extra leading. Glyphs
    // this large have strokes with plenty of pure blue pixels.
    c.Font().SetHeight(-24);
    // Lime appears nowhere else in the picture, so any lime pixel would mean that the clear style
    // was ignored.
    c.Brush().SetColor(clLime);
    c.Brush().SetStyle(bsClear);
    c.DrawText(Rect(0, 0, 80, 40), u"WWW", DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int blue = 0, lime = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            blue += b.Pixel(x, y) == clBlue;
            lime += b.Pixel(x, y) == clLime;
        }
    EXPECT_GT(blue, 40);  // in the canvas's colour
    EXPECT_EQ(lime, 0);   // no cell painted behind the glyphs
}

TEST(Graphics, PatternBrushTilesFromTheOrigin)
{
    TBitmap hatch;
    MakeHatch(hatch);
    TBitmap b;
    b.SetSize(40, 30);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, 40, 30));
    // The pattern takes over from the brush's red. TextRect with an empty text below paints only
    // its background, which makes it a second way to fill with the pattern.
    c.Brush().SetBitmap(&hatch);
    c.FillRect(Rect(0, 0, 20, 30));
    // A rectangle that starts off the tile grid continues the same lines.
    c.TextRect(Rect(23, 5, 40, 30), 0, 0, u"");
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            TColor p = b.Pixel(x, y);
            // Neither fill reaches columns 20 to 22, nor rows 0 to 4 to the right of them.
            if (x >= 20 && (x < 23 || y < 5)) {
                ASSERT_EQ(p, clRed) << x << "," << y;
                continue;
            }
            // The remainder is negative when y exceeds x, so 8 is added: at (0, 3) it is -3, then
            // 5, white. At (23, 5) the value is 18 % 8 = 2, also white; a pattern restarted at the
            // second rectangle's corner would give silver there.
            ASSERT_EQ(p, ((x - y) % 8 + 8) % 8 == 0 ? kSilver : kWhite) << x << "," << y;
        }

    // Cleared again, the brush paints plain colour.
    c.Brush().SetBitmap(nullptr);
    c.Brush().SetColor(clBlue);
    c.FillRect(Rect(0, 0, 8, 8));
    // Both points lie on the diagonal, so a pattern still in use would show silver here.
    EXPECT_EQ(b.Pixel(0, 0), clBlue);
    EXPECT_EQ(b.Pixel(3, 3), clBlue);
}

TEST(Graphics, PatternFollowsChangesOfItsBitmap)
{
    TBitmap hatch;
    MakeHatch(hatch);
    TBitmap b;
    b.SetSize(8, 8);
    b.Canvas().Brush().SetBitmap(&hatch);
    b.Canvas().FillRect(Rect(0, 0, 8, 8));
    EXPECT_EQ(b.Pixel(1, 0), kWhite);
    // The brush has already painted with the old pixels. If it went on using a copy from the first
    // fill, (1, 0) would stay white.
    hatch.SetPixel(1, 0, clBlack);
    b.Canvas().FillRect(Rect(0, 0, 8, 8));
    EXPECT_EQ(b.Pixel(1, 0), clBlack);
}

TEST(Graphics, NotXorRectangleDrawnTwiceRestoresThePixels)
{
    TBitmap b;
    b.SetSize(30, 24);
    FillGradient(b);
    const std::vector<TColor> before = Snapshot(b);
    TCanvas& c = b.Canvas();
    // Without the clear style the inside would be filled as well, and the test expects only the
    // frame to change.
    c.Brush().SetStyle(bsClear);
    c.Pen().SetStyle(psSolid);
    // This mode writes NOT (pen XOR pixel). With a black pen, which is 0, each pixel turns into
    // its complement, and a second pass turns it back.
    c.Pen().SetMode(pmNotXor);
    c.Pen().SetColor(clBlack);
    const TRect r = Rect(3, 4, 25, 20);

    c.Rectangle(r);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 30; ++x) {
            TColor was = before[static_cast<size_t>(y * 30 + x)];
            // The mask drops the unused top byte that ~ also sets. Pixel (3, 4) starts as 24, 49,
            // 12 and becomes 231, 206, 243.
            TColor expect = OnFrame(r, x, y) ? (~was & 0xFFFFFF) : was;
            ASSERT_EQ(b.Pixel(x, y), expect) << x << "," << y;
        }
    c.Rectangle(r);
    EXPECT_EQ(Snapshot(b), before);
}

TEST(Graphics, FocusRectInvertsDottedFrameAndSecondCallErasesIt)
{
    TBitmap b;
    b.SetSize(40, 20);
    TCanvas& c = b.Canvas();
    c.Brush().SetColor(RGBColor(255, 185, 185));
    c.FillRect(Rect(0, 0, 40, 20));
    c.Font().SetColor(clRed); // the colours last used must not tint the frame
    const std::vector<TColor> before = Snapshot(b);
    const TRect r = Rect(2, 3, 38, 17);

    c.DrawFocusRect(r);
    int changed = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            TColor was = before[static_cast<size_t>(y * 40 + x)];
            TColor now = b.Pixel(x, y);
            if (!OnFrame(r, x, y)) {
                ASSERT_EQ(now, was) << x << "," << y;
            } else if (now != was) {
                // A frame pixel may stay as it was or be inverted exactly; a tinted one fails.
                ASSERT_EQ(now, ~was & 0xFFFFFF) << x << "," << y;
                ++changed;
            }
        }
    // Dotted: about every other frame pixel.
    const int frame = 2 * (r.Width() + r.Height()) - 4;
    // The 36 by 14 rectangle has 2 * 50 - 4 = 96 frame pixels, the 4 corners being counted twice
    // in the sum. More than 32 and fewer than 96 must change, which leaves open where the dots
    // start.
    EXPECT_GT(changed, frame / 3);
    EXPECT_LT(changed, frame);
    c.DrawFocusRect(r);
    EXPECT_EQ(Snapshot(b), before);
}

TEST(Graphics, CanvasRestoresTheObjectsOfAForeignDc)
{
    TBitmap target;
    target.SetSize(10, 10);
    HBITMAP bmp = target.Handle();
    TMemoryDc dc(::CreateCompatibleDC(nullptr));
    HGDIOBJ oldBmp = ::SelectObject(dc.get(), bmp);
    // Read before the canvas touches the DC; these are the objects it must put back.
    HGDIOBJ font = ::GetCurrentObject(dc.get(), OBJ_FONT);
    HGDIOBJ brush = ::GetCurrentObject(dc.get(), OBJ_BRUSH);
    HGDIOBJ pen = ::GetCurrentObject(dc.get(), OBJ_PEN);
    HFONT ourFont = nullptr;
    {
        // The inner scope ends the canvas while the DC still lives, so the last check can see what
        // its destruction released.
        TCanvas c;
        c.SetHandle(dc.get());
        c.Font().SetHeight(20);
        c.TextOut(0, 0, u"x");
        ourFont = c.Font().Handle();
        EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_FONT), ourFont);
        c.Rectangle(1, 1, 5, 5);
        // Changing the font while it is selected: the old one is let go and deleted.
        c.Font().SetHeight(12);
        // GetObjectType gives 0 for a handle that no longer names an object. The old font has to
        // leave the DC before it is deleted, as GDI objects must not be deleted while selected.
        EXPECT_EQ(::GetObjectType(ourFont), 0u);
        c.TextOut(0, 0, u"y");
        ourFont = c.Font().Handle();
        // Letting go of the DC must restore its own font, brush and pen at once, not only when the
        // canvas is destroyed.
        c.SetHandle(nullptr);
        EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_FONT), font);
        EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_BRUSH), brush);
        EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_PEN), pen);
    }
    EXPECT_EQ(::GetObjectType(ourFont), 0u);
    ::SelectObject(dc.get(), oldBmp);
}

// One painting pass as the list rows do it: fonts, solid and pattern
// brushes, pen modes, text and focus rectangles on a DC the canvas only borrows.
static void PaintOnce(HDC dc, TBitmap& hatch, int i)
{
    TCanvas c;
    c.SetHandle(dc);
    TFont listFont;
    listFont.SetName(u"Courier New");
    // Heights run through 13, 14 and 15 and the brush colour alternates below, so successive
    // passes need different objects and a forgotten one adds up.
    listFont.SetHeight(13 + i % 3);
    c.Font().Assign(listFont);
    c.Brush().SetBitmap(&hatch);
    c.FillRect(Rect(0, 0, 50, 19));
    c.Brush().SetBitmap(nullptr);
    c.Brush().SetColor(i % 2 ? RGBColor(255, 185, 185) : clWindow);
    c.Font().SetColor(clBlack);
    c.TextRect(Rect(0, 0, 50, 19), 2, 2, u"line");
    c.Font().SetColor(clRed);
    c.TextOut(10, 2, u"x");
    c.Brush().SetStyle(bsClear);
    c.Pen().SetMode(pmNotXor);
    c.Pen().SetColor(clBlack);
    c.Rectangle(0, 0, 50, 19);
    c.Pen().SetMode(pmCopy);
    c.Brush().SetStyle(bsSolid);
    c.DrawFocusRect(Rect(0, 0, 50, 19));
}

// Wine has no GDI object count (GetGuiResources gives 0). Its handle table
// reuses freed slots first, so the highest slot that a burst of fresh objects
// reaches climbs only by the number of objects that stayed alive meanwhile.
TEST(Graphics, PaintingLeaksNoGdiObjects)
{
    TBitmap hatch;
    MakeHatch(hatch);
    TBitmap target;
    target.SetSize(50, 19);
    HDC dc = target.Canvas().Handle();
    // A first pass before counting, so that objects made once and then kept do not look like
    // leaks.
    PaintOnce(dc, hatch, 0);

    const DWORD before = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    const unsigned slotBefore = GdiHighWater();
    // One object lost per pass would add 2000, far beyond the slack of 2 objects or 16 slots
    // allowed below.
    for (int i = 0; i < 2000; ++i)
        PaintOnce(dc, hatch, i);
    const DWORD after = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    if (before != 0)
        EXPECT_LE(after, before + 2);
    else
        EXPECT_LE(GdiHighWater(), slotBefore + 16);
}

TEST(Graphics, BitmapHandleIsFreeForOtherDcs)
{
    TBitmap b;
    b.SetSize(4, 4);
    b.Canvas().Brush().SetColor(clLime);
    b.Canvas().FillRect(Rect(0, 0, 4, 4));
    // GDI lets a bitmap be selected into one DC at a time. Handle must therefore take it out of
    // the bitmap's own DC, or the SelectObject below returns null.
    HBITMAP h = b.Handle();
    TMemoryDc dc(::CreateCompatibleDC(nullptr));
    HGDIOBJ old = ::SelectObject(dc.get(), h);
    ASSERT_NE(old, nullptr) << "bitmap still selected into its own DC";
    EXPECT_EQ(static_cast<TColor>(::GetPixel(dc.get(), 2, 2)), clLime);
    ::SelectObject(dc.get(), old);
    // The canvas comes back on demand with its pixels.
    EXPECT_EQ(b.Pixel(1, 1), clLime);
}

TEST(Graphics, ImageListDrawsMaskedImagesTransparently)
{
    TImageList list(nullptr);
    EXPECT_EQ(list.Width(), 16);
    TBitmap img;
    img.SetSize(16, 16);
    img.Canvas().Brush().SetColor(clFuchsia);
    img.Canvas().FillRect(Rect(0, 0, 16, 16));
    img.Canvas().Brush().SetColor(clGreen);
    // Ellipse draws its outline with the pen, so pen and brush are both green to make a disc of
    // one colour.
    img.Canvas().Pen().SetColor(clGreen);
    img.Canvas().Ellipse(0, 0, 16, 16);
    EXPECT_EQ(list.AddMasked(img, clFuchsia), 0);
    // Masking usually blanks the transparent colour in the picture, so it has to work on a copy:
    // the caller's corner must still be fuchsia.
    EXPECT_EQ(img.Pixel(0, 0), clFuchsia) << "source picture changed";
    // The picture is reused for the second image. The first must still draw green later, so the
    // list needs pixels of its own.
    img.Canvas().Brush().SetColor(clRed);
    img.Canvas().FillRect(Rect(0, 0, 16, 16));
    EXPECT_EQ(list.Add(img), 1);
    EXPECT_EQ(list.Count(), 2);

    TBitmap target;
    target.SetSize(40, 20);
    target.Canvas().Brush().SetColor(clBlue);
    target.Canvas().FillRect(Rect(0, 0, 40, 20));
    list.Draw(target.Canvas(), 2, 1, 0);
    list.Draw(target.Canvas(), 20, 1, 1);
    list.Draw(target.Canvas(), 0, 0, 7); // no such image: nothing
    // Image 0 is drawn at (2, 1), so this is its pixel (0, 0), and (10, 9) below is its pixel (8,
    // 8).
    EXPECT_EQ(target.Pixel(2, 1), clBlue);   // corner of the disc: transparent
    EXPECT_EQ(target.Pixel(10, 9), clGreen); // centre
    EXPECT_EQ(target.Pixel(20, 1), clRed);
    EXPECT_EQ(target.Pixel(0, 0), clBlue);
}
