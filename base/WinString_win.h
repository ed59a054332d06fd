#pragma once
// The Windows API's wide strings are UTF-16 in a 16-bit wchar_t: the same
// code units as char16_t, so a string passes to the API as it is.

#include <string>
#include <string_view>

namespace zw {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide strings are UTF-16");

// Null-terminated, for the API's string parameters.
inline const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
// Not terminated: for the calls that take a length as well.
inline const wchar_t* W(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }

} // namespace zw
