#pragma once
// A byte that is not valid where it stands in its file's encoding (broken
// UTF-8, a byte the ANSI code page does not map, the odd last byte of a
// UTF-16 file) is kept as a character of its own: U+DC00 + the byte, a lone
// low surrogate. So two files that differ only in such bytes still differ
// line by line, and writing the character gives the byte back.
//
// Telling them from real characters: UTF-8 and the ANSI code pages never
// decode to a surrogate, so there every lone U+DC80..U+DCFF is an escaped
// byte (the bytes below 0x80 are always valid there). UTF-16 keeps a lone
// surrogate of the file as the code unit it is; its only escaped byte is an
// odd last byte, which the file's format marks (TTextFormat::OddLastByte),
// so that only the last unit of the last line is ever read as one. Writing
// follows the same rules: in UTF-8 and the ANSI code page an escape becomes
// its byte, whatever that byte then reads as; in UTF-16 it is the unit it is.

#include <cstdint>

namespace zw {

constexpr char16_t EscapeByte(unsigned char byte) { return static_cast<char16_t>(0xDC00 + byte); }

constexpr bool IsEscapedByte(char16_t c) { return c >= 0xDC00 && c <= 0xDCFF; }

// Only bytes above 0x7F are ever invalid in UTF-8 or an ANSI code page, so
// only their escapes are bytes there.
constexpr bool IsEscapedHighByte(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

constexpr unsigned char EscapedByte(char16_t c) { return static_cast<unsigned char>(c - 0xDC00); }

} // namespace zw
