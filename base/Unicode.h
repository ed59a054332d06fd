#pragma once
// UTF-8 <-> UTF-16 for messages and file names. Invalid input never throws:
// broken sequences become U+FFFD, as the Windows converters do.

#include <string>
#include <string_view>

namespace zw {

std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// File names on a system that names files by bytes (Linux), where a name
// need not be UTF-8 (a Latin-1 "caf\xE9.txt"). Bytes that are UTF-8 are
// decoded; every other byte B (0x80 to 0xFF) becomes the lone low surrogate
// U+DC00 + B, which no decoded text holds, and turns back into B on the way
// to the system. So every name reaches the system as the bytes it was given,
// and two different names never meet in one.
std::u16string FileNameFromBytes(std::string_view bytes);
std::string FileNameBytes(std::u16string_view name);

// A high and a low surrogate together are one character outside the Basic
// Multilingual Plane; only a low surrogate that is not the second half of
// one can be an escaped byte.
inline constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
inline constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }
inline constexpr bool StartsPair(std::u16string_view s, size_t i)
{
    return i + 1 < s.size() && IsHighSurrogate(s[i]) && IsLowSurrogate(s[i + 1]);
}

// The unit that stands for byte B of a name that is not UTF-8, and back.
inline constexpr char16_t kFirstNameByte = 0xDC80;
inline bool IsNameByte(char16_t c) { return c >= kFirstNameByte && c <= 0xDCFF; }

} // namespace zw
