#pragma once
// How the merge window colours a line by where it came from, in each
// palette: LOCAL's changes bluish, REMOTE's greenish, changes alike in both
// violet, an open conflict the palette's changed (reddish), BASE's lines
// sandy, edited lines amber; unchanged lines keep the window's colour. In
// high contrast rows keep the window's colour (the status marks tell).

#include "compare/MergeResult.h"
#include "look/Palette.h"

#include <optional>

namespace zw {

constexpr std::optional<TColor> OriginColor(const TPalette& palette, TLineOrigin origin)
{
    const bool dark = palette.Kind == TPaletteKind::Dark;
    switch (palette.Kind == TPaletteKind::HighContrast ? TLineOrigin::Unchanged : origin) {
    case TLineOrigin::Local: return dark ? RGBColor(30, 60, 110) : RGBColor(200, 220, 255);
    case TLineOrigin::Remote: return dark ? RGBColor(30, 90, 40) : RGBColor(200, 240, 200);
    case TLineOrigin::Both: return dark ? RGBColor(80, 50, 100) : RGBColor(225, 205, 245);
    case TLineOrigin::Conflict: return palette.Rows.Changed;
    case TLineOrigin::Base: return dark ? RGBColor(90, 80, 40) : RGBColor(240, 230, 190);
    case TLineOrigin::Edited: return dark ? RGBColor(100, 80, 25) : RGBColor(250, 215, 140);
    case TLineOrigin::Unchanged: break;
    }
    return std::nullopt;
}

} // namespace zw
