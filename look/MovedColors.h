#pragma once
// How moved lines look in each palette: a tint of their own (amber, apart
// from the reddish, greenish and bluish statuses) on their rows and their
// ticks in the overview; in high contrast, where rows keep the window's
// colour, a mark in the gutter and ticks in the text colour.

#include "Palette.h"

#include <optional>

namespace zw {

struct TMovedLook {
    std::optional<TColor> Row;  // none: the row keeps the window's colour
    TColor Tick;
    char16_t Mark = 0;          // the gutter's mark, 0 for none
};

inline constexpr TColor kMovedColor = RGBColor(250, 205, 90);

constexpr TMovedLook MovedLook(const TPalette& palette)
{
    switch (palette.Kind) {
    case TPaletteKind::Light: return {kMovedColor, kMovedColor, 0};
    case TPaletteKind::Dark: return {RGBColor(100, 80, 25), RGBColor(235, 190, 70), 0};
    case TPaletteKind::HighContrast: break;
    }
    return {std::nullopt, palette.Text, u'>'};
}

} // namespace zw
