#pragma once
// The system's ANSI code page. Windows asks the system; elsewhere
// Windows-1252 stands in for it.

#include <string>
#include <string_view>

namespace zw {

std::u16string AnsiToUtf16(std::string_view bytes);

// Characters the code page cannot hold become its default replacement
// character; lossless (when given) tells whether that happened.
std::string Utf16ToAnsi(std::u16string_view text, bool* lossless = nullptr);

} // namespace zw
