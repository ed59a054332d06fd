#pragma once
// UTF-8 as files hold it, both ways, so that decoding and encoding again
// gives back every file's bytes: only the shortest form of a code point
// that is no surrogate and at most U+10FFFF reads as that code point, and
// each byte of anything else becomes an escape (ByteEscape.h).

#include <string>
#include <string_view>
#include <vector>

namespace zw {

std::u16string DecodeUtf8(std::string_view bytes);

// Appends text as UTF-8: surrogate pairs as their code point, escapes of
// bytes above 0x7F as those bytes. UTF-8 cannot hold any other lone
// surrogate: each is written as U+FFFD and its index goes to missing (when
// given).
void EncodeUtf8(std::u16string_view text, std::string& out, std::vector<size_t>* missing = nullptr);

} // namespace zw
