/*
 * Turns UTF-8 bytes into UTF-16 text and back with two independent functions that share no state.
 * What ties them is the escape: decoding writes one lone surrogate for each byte it cannot use,
 * and encoding turns that unit back into the byte. Both size their output for the worst case,
 * write through a raw pointer and trim at the end, so a change to what gets written must still fit
 * that first size.
 */
#include "Utf8Codec.h"

#include "ByteEscape.h"
#include "base/Unicode.h"

namespace zw {

// Large files are mostly ASCII: runs of it are copied without the sequence
// logic.
std::u16string DecodeUtf8(std::string_view s)
{
    // Enough room: four bytes give at most two units, an escaped byte one.
    std::u16string out(s.size(), u'\0');
    char16_t* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    // The bounds test comes first, so a sequence cut off at the end fails without a read past it.
    auto cont = [&](size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            *o++ = c;
            ++i;
            continue;
        }
        char32_t cp = 0;
        size_t len = 0;
        if (c >= 0xC2 && c < 0xE0 && cont(i + 1)) {
            cp = ((c & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
            len = 2;
        } else if (c >= 0xE0 && c < 0xF0 && cont(i + 1) && cont(i + 2)) {
            cp = ((c & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
            // ED B2 80 would give U+DC80, the same unit as the escape of byte 80, and be encoded
            // as that one byte; hence surrogates are refused.
            len = cp < 0x800 || (cp >= 0xD800 && cp < 0xE000) ? 0 : 3;
        } else if (c >= 0xF0 && c < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            cp = ((c & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
            len = cp < 0x10000 || cp > 0x10FFFF ? 0 : 4;
        }
        if (len == 0) {
            // Not the start of a well-formed sequence: this byte alone is
            // escaped, and the next is looked at afresh.
            *o++ = EscapeByte(c);
            ++i;
        } else if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            i += len;
        } else {
            *o++ = static_cast<char16_t>(cp);
            i += len;
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

void EncodeUtf8(std::u16string_view s, std::string& out, std::vector<size_t>* missing)
{
    const size_t at = out.size();
    // Three bytes a unit is the most needed, as a pair takes four for two.
    out.resize(at + 3 * s.size());
    char* o = out.data() + at;
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        char32_t cp = s[i];
        if (cp < 0x80) {
            *o++ = static_cast<char>(cp);
            continue;
        }
        if (cp >= 0xD800 && cp < 0xE000) {
            if (StartsPair(s, i)) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
                // Skips the low half, which could pass for an escape: U+1F480 is D83D DC80.
                ++i;
            } else if (IsEscapedHighByte(static_cast<char16_t>(cp))) {
                *o++ = static_cast<char>(EscapedByte(static_cast<char16_t>(cp)));
                continue;
            } else {
                // The index counts units of s, not bytes written.
                if (missing)
                    missing->push_back(i);
                cp = 0xFFFD;
            }
        }
        if (cp < 0x800) {
            *o++ = static_cast<char>(0xC0 | (cp >> 6));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *o++ = static_cast<char>(0xE0 | (cp >> 12));
            *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *o++ = static_cast<char>(0xF0 | (cp >> 18));
            *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
}

} // namespace zw
