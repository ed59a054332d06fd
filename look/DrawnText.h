#pragma once
// A line as the lists draw it: tabs expanded to the next tab stop, and, while
// whitespace is shown, spaces as a middle dot and a tab as an arrow followed
// by the spaces to its stop. Every drawn character remembers the character
// of the line it stands for, so that the character marks of a changed row
// (made for the line itself) colour the drawn text. The line's text, its
// comparison and its export are untouched.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

inline constexpr int kDefaultTabWidth = 4;
inline constexpr char16_t kShownSpace = u'\u00B7';  // middle dot
inline constexpr char16_t kShownTab = u'\u2192';    // rightwards arrow

struct TTextLayout {
    int TabWidth = kDefaultTabWidth;  // columns from one tab stop to the next, at least 1
    bool ShowWhitespace = false;

    bool operator==(const TTextLayout&) const = default;
};

struct TDrawnText {
    std::u16string Text;
    // Source[i]: the index in the line of the character that drawn character
    // i stands for.
    std::vector<std::uint32_t> Source;
};

// Whether a character is whitespace that the font draws as nothing (a space,
// a tab, a no-break space and the other Unicode spaces and line breaks): a
// difference in it needs a mark of its own to be seen.
bool DrawnAsNothing(char16_t c);

// Whether the line is drawn other than as it stands.
bool NeedsLayout(std::u16string_view line, const TTextLayout& layout);

// The drawn text of a line. A column is a UTF-16 code unit, except that the
// second half of a surrogate pair takes none.
void LayOutText(std::u16string_view line, const TTextLayout& layout, TDrawnText& out);
std::u16string DrawnText(std::u16string_view line, const TTextLayout& layout);

} // namespace zw
