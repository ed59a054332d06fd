#pragma once
// UTF-8 <-> UTF-16 for messages and file names. Invalid input never throws:
// broken sequences become U+FFFD, as the Windows converters do.

#include <string>
#include <string_view>

namespace zw {

std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

} // namespace zw
