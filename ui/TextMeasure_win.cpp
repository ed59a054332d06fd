#include "TextMeasure_win.h"

namespace zw {

TTextMeasurer::TTextMeasurer(const TFont& font)
{
    FFont.Assign(font);
    FDC = CreateCompatibleDC(nullptr);
    FOldFont = SelectObject(FDC, FFont.Handle());
    INT widths[kCachedLimit];
    if (GetCharWidth32W(FDC, 0, kCachedLimit - 1, widths)) {
        for (size_t i = 0; i < FWidths.size(); ++i)
            FWidths[i] = widths[i];
    } else {
        FWidths.fill(-1);
    }
}

TTextMeasurer::~TTextMeasurer()
{
    SelectObject(FDC, FOldFont);
    DeleteDC(FDC);
}

int TTextMeasurer::Width(std::u16string_view text)
{
    int sum = 0;
    bool cached = FWidths[0] >= 0;
    for (char16_t c : text) {
        // Control characters draw as whatever the font has; ask GDI for those too.
        if (c >= kCachedLimit || c < 0x20) {
            cached = false;
            break;
        }
        sum += FWidths[c];
    }
    if (cached)
        return sum;
    SIZE size{};
    GetTextExtentPoint32W(FDC, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &size);
    return size.cx;
}

} // namespace zw
