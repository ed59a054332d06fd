#include "TextMeasure_win.h"

#include "base/WinString_win.h"

namespace zw {

TTextMeasurer::TTextMeasurer(const TFont& font)
{
    FFont.Assign(font);
    FDC.reset(CreateCompatibleDC(nullptr));
    FSelected = std::make_unique<TSelectObject>(FDC.get(), FFont.Handle());
    INT widths[kCachedLimit];
    if (!GetCharWidth32W(FDC.get(), 0, kCachedLimit - 1, widths)) {
        FWidths.fill(kUnknown);
        return;
    }
    for (size_t i = 0; i < FWidths.size(); ++i)
        FWidths[i] = widths[i];
    // A control character may be drawn as anything or nothing: it is in the
    // table only when it adds exactly its advance between two letters.
    const int x = FWidths[u'x'];
    for (char16_t c = 0; c < 0x20; ++c) {
        const char16_t probe[] = {u'x', c, u'x'};
        if (MeasuredWidth(std::u16string_view(probe, 3)) != 2 * x + FWidths[c])
            FWidths[c] = kUnknown;
    }
}

TTextMeasurer::~TTextMeasurer() = default;

int TTextMeasurer::MeasuredWidth(std::u16string_view text)
{
    SIZE size{};
    GetTextExtentPoint32W(FDC.get(), W(text), static_cast<int>(text.size()), &size);
    return size.cx;
}

int TTextMeasurer::Width(std::u16string_view text)
{
    int sum = 0;
    for (char16_t c : text) {
        if (c >= kCachedLimit || FWidths[c] == kUnknown)
            return MeasuredWidth(text);
        sum += FWidths[c];
    }
    return sum;
}

} // namespace zw
