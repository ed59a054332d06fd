#pragma once
// Shortening a file path to a width: folder names are replaced by ".." one
// at a time from the left; the file name itself is never shortened.

#include "compare/Measure.h"

#include <string>
#include <string_view>

namespace zw {

std::u16string FitPath(const TMeasure& measure, std::u16string_view path, int maxWidth);

// FitPath's text, or the file name alone when even that is wider than
// maxWidth: the room goes to the name, not to a row of "..".
std::u16string FitPathToName(const TMeasure& measure, std::u16string_view path, int maxWidth);

// Without one trailing backslash, except for a drive root ("C:\") and "\\".
std::u16string TrimTrailingBackslash(std::u16string_view text);

// 1-based position of the first occurrence of what at or after start, 0 when
// there is none or start lies beyond the end.
size_t PosFrom(size_t start, std::u16string_view text, std::u16string_view what);

} // namespace zw
