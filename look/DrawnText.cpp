/*
 * Expands a line into what is drawn, recording for each drawn unit the index it came from.
 * NeedsLayout is a cheap scan that lets DrawnText return a plain copy when nothing would change;
 * otherwise LayOutText builds the text.
 */
#include "DrawnText.h"

#include <algorithm>

namespace zw {

namespace {

bool LowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

bool DrawnAsNothing(char16_t c)
{
    // Unicode's White_Space property.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool NeedsLayout(std::u16string_view line, const TTextLayout& layout)
{
    const std::u16string_view special = layout.ShowWhitespace ? std::u16string_view(u"\t ") : u"\t";
    return line.find_first_of(special) != std::u16string_view::npos;
}

void LayOutText(std::u16string_view line, const TTextLayout& layout, TDrawnText& out)
{
    // A width of 0 would divide by zero where the next stop is computed.
    const int tabWidth = std::max(1, layout.TabWidth);
    out.Text.clear();
    out.Source.clear();
    out.Text.reserve(line.size());
    out.Source.reserve(line.size());
    size_t column = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        const auto source = static_cast<std::uint32_t>(i);
        if (c == u'\t') {
            // The first multiple of tabWidth beyond column, so the loop below runs at least once:
            // with width 4, column 2 gives 4 and column 4 gives 8.
            const size_t stop = (column / tabWidth + 1) * tabWidth;
            bool first = true;
            for (; column < stop; ++column) {
                out.Text += layout.ShowWhitespace && first ? kShownTab : u' ';
                out.Source.push_back(source);
                first = false;
            }
            continue;
        }
        out.Text += c == u' ' && layout.ShowWhitespace ? kShownSpace : c;
        out.Source.push_back(source);
        // The high surrogate has already counted the pair's column; both halves still get their
        // own entry in Source.
        if (!LowSurrogate(c))
            ++column;
    }
}

std::u16string DrawnText(std::u16string_view line, const TTextLayout& layout)
{
    if (!NeedsLayout(line, layout))
        return std::u16string(line);
    TDrawnText drawn;
    LayOutText(line, layout, drawn);
    return std::move(drawn.Text);
}

} // namespace zw
