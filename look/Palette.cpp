/*
 * Measures contrast by making sRGB channels linear, weighting them into a luminance and comparing
 * two luminances.
 */
#include "look/Palette.h"

#include <algorithm>
#include <cmath>

namespace zw {

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(TColor color)
{
    return 0.2126 * Linear(GetRed(color)) + 0.7152 * Linear(GetGreen(color)) + 0.0722 * Linear(GetBlue(color));
}

double ContrastRatio(TColor a, TColor b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // Argument order does not matter; black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace zw
