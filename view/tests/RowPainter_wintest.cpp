// Rows painted in each palette: the dark palette's colours exactly, and in
// high contrast every status told without colour (a gutter mark and a frame
// of its own), read back from the pixels of a real list.

#include "look/Palette.h"
#include "engine/CharMarkCache.h"
#include "ui/Forms_win.h"
#include "ui/tests/WinTestSupport_win.h"
#include "view/RowPainter_win.h"
#include "view/ScrollControl_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zw;
using zw::test::TSurface;

namespace {

constexpr int kRowHeight = 19;

// Left sides of rows, one of each kind.
class TGivenRows : public IRowSource {
public:
    size_t RowCount() const override { return FSteps.size(); }
    EditOp Step(size_t row) const override { return FSteps[row]; }
    bool Blank(size_t) const override { return false; }
    TRowLine Line(TSide side, size_t row) const override
    {
        const bool present = side == TSide::Left ? FSteps[row] != EditOp::Added : FSteps[row] != EditOp::Removed;
        if (!present)
            return {false, static_cast<std::uint32_t>(row), {}};
        return {true, static_cast<std::uint32_t>(row + 1), FSteps[row] == EditOp::Changed && side == TSide::Right
                                                              ? TLineText(u"abd")
                                                              : TLineText(u"abc")};
    }
    const TMatchOptions& Options() const override { return FOptions; }
    const TDifferenceBlocks& Blocks() const override { return FBlocks; }

    // Row 0 equal, 1 changed, 2 removed, 3 added (a filler on the left).
    std::vector<EditOp> FSteps{EditOp::Equal, EditOp::Changed, EditOp::Removed, EditOp::Added};
    TMatchOptions FOptions;
    TDifferenceBlocks FBlocks = TDifferenceBlocks::Of(FSteps.size(), [this](size_t r) { return Differs(r); });
};

class RowPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 640, 480);
        list = TComponent::Create<TScrollControl>(form.get());
        list->SetBorderStyle(TBorderStyle::bsNone);
        list->SetItemHeight(kRowHeight);
        list->SetBounds(0, 0, 300, 6 * kRowHeight);
        list->SetParent(form.get());
        list->Font().SetName(u"Courier New");
        list->Font().SetHeight(13);
        TStringList items;
        for (size_t i = 0; i < rows.RowCount(); ++i)
            items.Add(u"row");
        list->SetItems(items);
        hatch.SetSize(8, 8);
        painter = std::make_unique<TRowPainter>(hatch, marks);
        painter->SetRows(&rows);
        list->OnDrawItem = [this](TWinControl*, int i, const TRect& r, TOwnerDrawState) {
            painter->Paint(*list, TSide::Left, i, r);
        };
    }
    std::unique_ptr<TSurface> Paint(const TPalette& palette)
    {
        painter->SetPalette(palette);
        list->SetColor(palette.Window);
        auto s = std::make_unique<TSurface>(list->ClientWidth(), list->ClientHeight());
        list->PaintTo(s->Dc(), TRect{0, 0, list->ClientWidth(), list->ClientHeight()});
        return s;
    }
    // Whether a pixel of the rectangle has the colour.
    static bool Has(const TSurface& s, int left, int top, int right, int bottom, COLORREF c)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (s.Pixel(x, y) == c)
                    return true;
        return false;
    }

    TGivenRows rows;
    TBitmap hatch;
    TCharMarkCache marks;
    std::unique_ptr<TForm> form;
    TScrollControl* list = nullptr;
    std::unique_ptr<TRowPainter> painter;
};

} // namespace

TEST_F(RowPainterTest, TheDarkPalettePaintsRowsGutterAndCharactersInItsColours)
{
    const TPalette& p = kDarkPalette;
    const auto s = Paint(p);
    const int w = list->ClientWidth(), h = kRowHeight;
    EXPECT_EQ(s->Pixel(w - 3, 0 * h + 1), ColorToRGB(p.Window));
    EXPECT_EQ(s->Pixel(w - 3, 1 * h + 1), ColorToRGB(p.Rows.Changed));
    EXPECT_EQ(s->Pixel(w - 3, 2 * h + 1), ColorToRGB(p.Rows.Removed));
    EXPECT_EQ(s->Pixel(1, 1), ColorToRGB(p.Gutter));
    EXPECT_TRUE(Has(*s, 0, 0, 20, h, ColorToRGB(p.GutterText))) << "the line number";
    EXPECT_TRUE(Has(*s, 20, 0, w, h, ColorToRGB(p.Text))) << "the text of an equal row";
    EXPECT_TRUE(Has(*s, 20, h, w, 2 * h, ColorToRGB(p.DifferingChar))) << "c against d";
    EXPECT_FALSE(Has(*s, 0, 0, w, h, ColorToRGB(p.DifferingChar)));
}

TEST_F(RowPainterTest, HighContrastTellsEachStatusWithoutColour)
{
    const COLORREF back = RGB(0, 0, 0), text = RGB(255, 255, 255), highlight = RGB(26, 235, 255);
    const auto s = Paint(HighContrastPalette(back, text, highlight, back));
    const int w = list->ClientWidth(), h = kRowHeight;
    // Every row keeps the window's colour.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(s->Pixel(w / 2, row * h + h / 2), back) << "row " << row;
    // A frame of the text colour along a differing row's top, none on an
    // equal row; the removed row's is dotted.
    const auto run = [&](int y) {
        int longest = 0, current = 0;
        for (int x = w / 2; x < w - 3; ++x) {
            current = s->Pixel(x, y) == text ? current + 1 : 0;
            longest = std::max(longest, current);
        }
        return longest;
    };
    EXPECT_EQ(run(0 * h + 1), 0) << "equal";
    EXPECT_EQ(run(1 * h + 1), w - 3 - w / 2) << "changed: solid";
    EXPECT_GT(run(2 * h + 1), 0) << "removed: dotted";
    EXPECT_LT(run(2 * h + 1), 10) << "removed: dotted";
    // A mark left of the number on a differing row: ink further left than
    // on the equal row.
    const auto leftmostInk = [&](int row) {
        for (int x = 0; x < w; ++x)
            for (int y = row * h + 2; y < (row + 1) * h - 2; ++y)
                if (s->Pixel(x, y) == text)
                    return x;
        return w;
    };
    EXPECT_LT(leftmostInk(1), leftmostInk(0));
    EXPECT_LT(leftmostInk(2), leftmostInk(0));
    // Differing characters in the highlight colour.
    EXPECT_TRUE(Has(*s, 0, h, w, 2 * h, highlight));
}

TEST_F(RowPainterTest, TheLightPaletteKeepsTheDocumentedColours)
{
    const auto s = Paint(kLightPalette);
    const int w = list->ClientWidth(), h = kRowHeight;
    EXPECT_EQ(s->Pixel(w - 3, 0 * h + 1), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(s->Pixel(w - 3, 1 * h + 1), RGB(255, 185, 185));
    EXPECT_EQ(s->Pixel(w - 3, 2 * h + 1), RGB(154, 214, 250));
    EXPECT_EQ(s->Pixel(1, 1), GetSysColor(COLOR_INFOBK));
    EXPECT_TRUE(Has(*s, 20, h, w, 2 * h, RGB(255, 0, 0)));
}
