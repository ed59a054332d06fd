#pragma once
// Display scale. Every size the program sets itself is a 96-DPI design size
// (100%) scaled to the window's DPI the way the system's MulDiv does it:
// rounded to the nearest pixel, halves away from zero. At 96 DPI a size is
// exactly its design size.

namespace zw {

inline constexpr int kDesignDpi = 96;

constexpr int ScaleToDpi(int designPixels, int dpi)
{
    const long long product = static_cast<long long>(designPixels) * dpi;
    const long long half = kDesignDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignDpi : (product - half) / kDesignDpi);
}

// A window's scale: S(8) is 8 design pixels at its DPI.
struct TScale {
    int Dpi = kDesignDpi;
    constexpr int operator()(int designPixels) const { return ScaleToDpi(designPixels, Dpi); }
};

} // namespace zw
