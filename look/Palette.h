#pragma once
// The colours the window paints with, in one place. The light palette is
// the documented look; the dark one is for users who chose dark apps; the
// high-contrast one is made of the system's colours. Every palette keeps
// what each status means (changed reddish, added greenish, removed bluish,
// differing characters stand out), and the dark one keeps every row's text
// at a contrast of at least 4.5:1. In high contrast the statuses do not rest
// on colour at all: a mark in the gutter and a frame of its own tell them.

#include "compare/RowSource.h"
#include "StatusColors.h"
#include "base/Types.h"

#include <optional>

namespace zw {

struct TStatusColors {
    TColor Changed, Added, Removed;
};

enum class TPaletteKind { Light, Dark, HighContrast };

struct TPalette {
    TPaletteKind Kind;
    TColor Face;           // the window around the controls
    TColor FaceText;       // captions on it (the buttons')
    TColor Window;         // a list: equal rows and empty slots
    TColor Text;           // row text, equal characters
    TStatusColors Rows;    // backgrounds of changed, added and removed rows
    TStatusColors Ticks;   // the overview's ticks
    TColor DifferingChar;  // characters that differ
    TColor IgnoredChar;    // characters that differ only in ignored ways
    TColor Gutter, GutterText;
    TColor HatchBack, HatchLine;  // filler rows
    TColor OverviewBack;
    // The statuses also without colour: "*", "+", "-" in the gutter and a
    // frame around the text (solid changed, thick added, dotted removed).
    bool Marks;
    // The selected rows of the list with the focus: their gutter and frame,
    // and the line numbers on it.
    TColor Selection, SelectionText;
};

inline constexpr TPalette kLightPalette{
    TPaletteKind::Light,
    clBtnFace,
    clWindowText,
    clWindow,
    clBlack,
    {kChangedColor, kAddedColor, kRemovedColor},
    {kChangedColor, kAddedColor, kRemovedColor},
    kDifferingCharColor,
    kIgnoredCharColor,
    clInfoBk,
    clBlack,
    RGBColor(255, 255, 255),
    RGBColor(192, 192, 192),
    clWindow,
    false,
    clHighlight,
    clHighlightText,
};

inline constexpr TPalette kDarkPalette{
    TPaletteKind::Dark,
    RGBColor(32, 32, 32),
    RGBColor(230, 230, 230),
    RGBColor(30, 30, 30),
    RGBColor(230, 230, 230),
    {RGBColor(110, 40, 40), RGBColor(30, 90, 40), RGBColor(30, 70, 120)},
    {RGBColor(230, 110, 110), RGBColor(100, 210, 110), RGBColor(100, 160, 235)},
    RGBColor(255, 150, 150),
    RGBColor(175, 175, 175),
    RGBColor(45, 45, 48),
    RGBColor(200, 200, 200),
    RGBColor(30, 30, 30),
    RGBColor(80, 80, 80),
    RGBColor(30, 30, 30),
    false,
    RGBColor(0, 95, 184),
    RGBColor(255, 255, 255),
};

// From the system's colours as high contrast sets them: rows keep the
// window's background, differences show in the highlight colour.
constexpr TPalette HighContrastPalette(TColor window, TColor text, TColor highlight, TColor face)
{
    return TPalette{TPaletteKind::HighContrast,
                    face,
                    text,
                    window,
                    text,
                    {window, window, window},
                    {highlight, highlight, highlight},
                    highlight,
                    text,
                    window,
                    text,
                    window,
                    text,
                    window,
                    true,
                    highlight,
                    clHighlightText};
}

// WCAG 2 relative luminance of a fixed colour, and the contrast ratio of
// two (1 to 21).
double RelativeLuminance(TColor color);
double ContrastRatio(TColor a, TColor b);

// The background of one side of a row in a palette: changed, added or
// removed lines have one; equal rows, fillers and set-aside blank lines
// have none.
constexpr std::optional<TColor> LineColor(const TPalette& palette, EditOp step, bool present, bool blank,
                                          bool tick = false)
{
    if (!present || blank)
        return std::nullopt;
    const TStatusColors& c = tick ? palette.Ticks : palette.Rows;
    switch (step) {
    case EditOp::Changed: return c.Changed;
    case EditOp::Added: return c.Added;
    case EditOp::Removed: return c.Removed;
    default: return std::nullopt;
    }
}

// The gutter mark of a status, 0 for none.
constexpr char16_t StatusMark(EditOp step, bool present, bool blank)
{
    if (!present || blank)
        return 0;
    switch (step) {
    case EditOp::Changed: return u'*';
    case EditOp::Added: return u'+';
    case EditOp::Removed: return u'-';
    default: return 0;
    }
}

} // namespace zw
