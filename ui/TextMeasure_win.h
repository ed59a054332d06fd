#pragma once
// Text widths in a font, fast enough for a million entries: widths of the
// Latin characters are read once and summed (GDI's extent of such a text is
// the sum of its character widths); any other text asks GDI as a whole, since
// font linking may draw it in another font.

#include "ui/Graphics_win.h"

#include <array>
#include <string_view>

namespace zw {

class TTextMeasurer {
public:
    explicit TTextMeasurer(const TFont& font);
    ~TTextMeasurer();
    TTextMeasurer(const TTextMeasurer&) = delete;
    TTextMeasurer& operator=(const TTextMeasurer&) = delete;

    int Width(std::u16string_view text);

private:
    static constexpr char16_t kCachedLimit = 0x250;
    HDC FDC = nullptr;
    HGDIOBJ FOldFont = nullptr;
    TFont FFont;
    std::array<int, kCachedLimit> FWidths{};
};

} // namespace zw
