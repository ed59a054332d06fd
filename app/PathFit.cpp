/*
 * Shortens paths by trial, swapping folder names for ".." and measuring again, with positions that
 * count from 1 so that 0 can mean not found.
 */
#include "PathFit.h"

#include <algorithm>

namespace zw {

std::u16string TrimTrailingBackslash(std::u16string_view text)
{
    const bool driveRoot = text.size() == 3 && text[1] == u':' && text[2] == u'\\';
    if (driveRoot || text == u"\\\\")
        return std::u16string(text);
    if (!text.empty() && text.back() == u'\\')
        text.remove_suffix(1);
    return std::u16string(text);
}

size_t PosFrom(size_t start, std::u16string_view text, std::u16string_view what)
{
    if (start < 1)
        start = 1;
    if (what.empty() || start > text.size())
        return 0;
    // find counts from 0, hence the shift both ways: start 3 in "a\b\c" searches from index 2,
    // finds the backslash at index 3 and gives 4.
    const size_t at = text.find(what, start - 1);
    return at == std::u16string_view::npos ? 0 : at + 1;
}

namespace {

// Like PosFrom for a folder separator: a backslash, or a forward slash as
// tools such as git hand names over.
size_t SeparatorFrom(size_t start, std::u16string_view text)
{
    const size_t back = PosFrom(start, text, u"\\"), forward = PosFrom(start, text, u"/");
    return back == 0 ? forward : forward == 0 ? back : std::min(back, forward);
}

} // namespace

std::u16string FitPath(const TMeasure& measure, std::u16string_view path, int maxWidth)
{
    std::u16string s = TrimTrailingBackslash(path);
    size_t p = SeparatorFrom(1, s);
    if (p == 0)
        return s;
    while (measure(s) > maxWidth) {
        const size_t b = SeparatorFrom(p + 1, s);
        if (b == 0)
            break;
        // What lies left of p is kept. "C:\dir\sub\f.txt" has p 3 and b 7 and becomes
        // "C:\..\sub\f.txt"; p then moves to 6, the separator before the next name.
        s = s.substr(0, p) + u".." + s[b - 1] + s.substr(b);
        p += 3;
    }
    return s;
}

std::u16string FitPathToName(const TMeasure& measure, std::u16string_view path, int maxWidth)
{
    std::u16string fitted = FitPath(measure, path, maxWidth);
    if (measure(fitted) <= maxWidth)
        return fitted;
    const size_t slash = fitted.find_last_of(u"\\/");
    // A text without a separator, or ending in one such as "C:\", has no name to cut out and stays
    // whole even if too wide.
    return slash == std::u16string::npos || slash + 1 == fitted.size() ? fitted : fitted.substr(slash + 1);
}

} // namespace zw
