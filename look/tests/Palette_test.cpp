// The palettes: the light one is the documented look, colour for colour;
// the dark one keeps every row's text readable (WCAG AA, 4.5:1) and each
// status's meaning; high contrast shows statuses without colour.
#include "look/Palette.h"
#include "look/MovedColors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zw {
namespace {

TEST(Palette, TheLightPaletteIsTheDocumentedLook)
{
    const TPalette& p = kLightPalette;
    EXPECT_EQ(p.Rows.Changed, RGBColor(255, 185, 185));
    EXPECT_EQ(p.Rows.Added, RGBColor(138, 255, 138));
    EXPECT_EQ(p.Rows.Removed, RGBColor(154, 214, 250));
    EXPECT_EQ(p.Ticks.Changed, RGBColor(255, 185, 185));
    EXPECT_EQ(p.Ticks.Added, RGBColor(138, 255, 138));
    EXPECT_EQ(p.Ticks.Removed, RGBColor(154, 214, 250));
    EXPECT_EQ(p.DifferingChar, RGBColor(255, 0, 0));
    EXPECT_EQ(p.Text, clBlack);
    EXPECT_EQ(p.Window, clWindow);
    EXPECT_EQ(p.Gutter, clInfoBk);
    EXPECT_EQ(p.GutterText, clBlack);
    EXPECT_EQ(p.HatchBack, RGBColor(255, 255, 255));
    EXPECT_EQ(p.HatchLine, RGBColor(192, 192, 192));
    EXPECT_EQ(p.OverviewBack, clWindow);
    EXPECT_EQ(p.Face, clBtnFace);
    EXPECT_EQ(p.FaceText, clWindowText);
    EXPECT_FALSE(p.Marks);
}

TEST(Palette, ContrastFollowsTheWcagFormula)
{
    EXPECT_NEAR(ContrastRatio(clBlack, clWhite), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(clWhite, clWhite), 1.0, 1e-9);
    // Published reference values: #777 on white 4.48, #767676 on white 4.54.
    EXPECT_NEAR(ContrastRatio(RGBColor(0x77, 0x77, 0x77), clWhite), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(RGBColor(0x76, 0x76, 0x76), clWhite), 4.54, 0.01);
}

// Every background a row's text is drawn on, with the colours drawn on it.
struct TPairing {
    const char* What;
    TColor Back, Fore;
};

std::vector<TPairing> TextOnRows(const TPalette& p, TColor window, TColor gutter)
{
    return {
        {"text on equal rows", window, p.Text},
        {"ignored characters on equal rows", window, p.IgnoredChar},
        {"text on changed rows", p.Rows.Changed, p.Text},
        {"differing characters on changed rows", p.Rows.Changed, p.DifferingChar},
        {"ignored characters on changed rows", p.Rows.Changed, p.IgnoredChar},
        {"text on added rows", p.Rows.Added, p.Text},
        {"text on removed rows", p.Rows.Removed, p.Text},
        {"text on moved rows", MovedLook(p).Row.value_or(window), p.Text},
        {"line numbers in the gutter", gutter, p.GutterText},
    };
}

TEST(Palette, TheButtonsCaptionsAreReadableInTheDarkPalette)
{
    EXPECT_GE(ContrastRatio(kDarkPalette.Face, kDarkPalette.FaceText), 4.5);
}

TEST(Palette, EveryRowsTextIsReadableInTheDarkPalette)
{
    for (const TPairing& t : TextOnRows(kDarkPalette, kDarkPalette.Window, kDarkPalette.Gutter))
        EXPECT_GE(ContrastRatio(t.Back, t.Fore), 4.5) << t.What;
    EXPECT_GE(ContrastRatio(kDarkPalette.Selection, kDarkPalette.SelectionText), 4.5) << "the selected line numbers";
}

TEST(Palette, PlainTextIsReadableInTheLightPalette)
{
    // With the default system colours (window white, tooltip background
    // light yellow). The documented red and grey of single characters are
    // kept as they are; they are not the row's text.
    const TColor window = RGBColor(255, 255, 255), gutter = RGBColor(255, 255, 225);
    for (const TPairing& t : TextOnRows(kLightPalette, window, gutter)) {
        if (t.Fore == kDifferingCharColor || t.Fore == kIgnoredCharColor)
            continue;
        EXPECT_GE(ContrastRatio(t.Back, t.Fore), 4.5) << t.What;
    }
}

// The strongest channel of a colour: 'r', 'g' or 'b'.
char Strongest(TColor c)
{
    const int r = GetRed(c), g = GetGreen(c), b = GetBlue(c);
    return r > g && r > b ? 'r' : g > b ? 'g' : 'b';
}

TEST(Palette, TheDarkPaletteKeepsWhatEachStatusMeans)
{
    const TPalette& p = kDarkPalette;
    // Changed rows and differing characters lean to red, added to green,
    // removed to blue; all stand apart from equal rows and from each other.
    for (const TStatusColors& s : {p.Rows, p.Ticks}) {
        EXPECT_EQ(Strongest(s.Changed), 'r');
        EXPECT_EQ(Strongest(s.Added), 'g');
        EXPECT_EQ(Strongest(s.Removed), 'b');
        EXPECT_NE(s.Changed, p.Window);
        EXPECT_NE(s.Added, p.Window);
        EXPECT_NE(s.Removed, p.Window);
    }
    EXPECT_EQ(Strongest(p.DifferingChar), 'r');
    // The ticks stand out on the overview's background.
    for (TColor tick : {p.Ticks.Changed, p.Ticks.Added, p.Ticks.Removed})
        EXPECT_GE(ContrastRatio(tick, p.OverviewBack), 3.0);
    // A filler's hatch shows on its background.
    EXPECT_GE(ContrastRatio(p.HatchLine, p.HatchBack), 1.5);
}

TEST(Palette, HighContrastShowsStatusesWithoutColour)
{
    const TColor window = RGBColor(0, 0, 0), text = RGBColor(255, 255, 255), highlight = RGBColor(26, 235, 255);
    const TPalette p = HighContrastPalette(window, text, highlight, window);
    EXPECT_TRUE(p.Marks);
    EXPECT_EQ(p.Rows.Changed, window);
    EXPECT_EQ(p.Text, text);
    EXPECT_EQ(p.DifferingChar, highlight);
    EXPECT_EQ(StatusMark(EditOp::Changed, true, false), u'*');
    EXPECT_EQ(StatusMark(EditOp::Added, true, false), u'+');
    EXPECT_EQ(StatusMark(EditOp::Removed, true, false), u'-');
    EXPECT_EQ(StatusMark(EditOp::Equal, true, false), 0);
    EXPECT_EQ(StatusMark(EditOp::Added, false, false), 0) << "a filler";
    EXPECT_EQ(StatusMark(EditOp::Added, true, true), 0) << "a blank line set aside";
}

TEST(Palette, LineColoursComeFromThePalette)
{
    EXPECT_EQ(LineColor(kDarkPalette, EditOp::Added, true, false), kDarkPalette.Rows.Added);
    EXPECT_EQ(LineColor(kDarkPalette, EditOp::Added, true, false, true), kDarkPalette.Ticks.Added);
    EXPECT_EQ(LineColor(kLightPalette, EditOp::Changed, true, false), LineColor(EditOp::Changed, true, false));
    EXPECT_FALSE(LineColor(kDarkPalette, EditOp::Equal, true, false));
    EXPECT_FALSE(LineColor(kDarkPalette, EditOp::Removed, false, false));
    EXPECT_FALSE(LineColor(kDarkPalette, EditOp::Removed, true, true));
}

// Amber: red and green well above blue, which no status colour is (each
// leans to one channel).
bool Amber(TColor c) { return std::min(GetRed(c), GetGreen(c)) > GetBlue(c) + 40; }

TEST(Palette, MovedLinesHaveATintOfTheirOwnOrAMarkInHighContrast)
{
    for (const TPalette* p : {&kLightPalette, &kDarkPalette}) {
        const TMovedLook moved = MovedLook(*p);
        ASSERT_TRUE(moved.Row);
        EXPECT_EQ(moved.Mark, 0);
        // Apart from every status and from equal rows, on the rows and on
        // the overview.
        const char* name = p == &kDarkPalette ? "dark" : "light";
        EXPECT_TRUE(Amber(*moved.Row) && Amber(moved.Tick)) << name;
        for (TColor other : {p->Rows.Changed, p->Rows.Added, p->Rows.Removed, p->Window, p->Ticks.Changed,
                             p->Ticks.Added, p->Ticks.Removed, p->OverviewBack})
            EXPECT_FALSE(Amber(other)) << name;
        EXPECT_GE(ContrastRatio(moved.Tick, p->OverviewBack), p == &kDarkPalette ? 3.0 : 1.5) << name;
    }
    const TColor window = RGBColor(0, 0, 0), text = RGBColor(255, 255, 255), highlight = RGBColor(26, 235, 255);
    const TMovedLook moved = MovedLook(HighContrastPalette(window, text, highlight, window));
    EXPECT_FALSE(moved.Row);
    EXPECT_NE(moved.Mark, 0);
    for (char16_t status : {u'*', u'+', u'-'})
        EXPECT_NE(moved.Mark, status);
    EXPECT_EQ(moved.Tick, text) << "apart from the statuses' highlight";
}

} // namespace
} // namespace zw
