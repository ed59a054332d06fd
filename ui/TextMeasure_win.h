#pragma once
// Text widths in a font, fast enough for a million entries without a GDI
// call per text. The advance widths of the Latin characters are read once
// and summed: GDI's extent of such a text is the sum of its characters'
// advances. The control characters (a tab, for one) join the table only when
// the font shows that they add their own advance like any other character.
// Any other text is measured by GDI as a whole: a surrogate pair, a
// combining mark or a character the font lacks (drawn through font linking
// in another font) has no width of its own to add.

#include "ui/Graphics_win.h"

#include <array>
#include <memory>
#include <string_view>

namespace zw {

class TTextMeasurer {
public:
    explicit TTextMeasurer(const TFont& font);
    ~TTextMeasurer();
    TTextMeasurer(const TTextMeasurer&) = delete;
    TTextMeasurer& operator=(const TTextMeasurer&) = delete;

    int Width(std::u16string_view text);
    // What GDI gives for the whole text, always asking it.
    int MeasuredWidth(std::u16string_view text);

private:
    static constexpr char16_t kCachedLimit = 0x250;
    static constexpr int kUnknown = -1;
    // Destroyed in reverse: the font is deselected before the DC goes.
    TFont FFont;
    TMemoryDc FDC;
    std::unique_ptr<TSelectObject> FSelected;
    std::array<int, kCachedLimit> FWidths{};  // kUnknown: ask GDI for texts holding the character
};

} // namespace zw
