/*
 * Converts between UTF-8 and UTF-16 one code point at a time, with no state kept between calls.
 * Each direction pairs a reader, which yields a code point and how far to advance, with an
 * appender that encodes it. The text and file name converters share these helpers and differ only
 * in what they do with malformed input: text gets U+FFFD, while names keep each undecodable byte
 * as a lone low surrogate that converts back.
 */
#include "Unicode.h"

namespace zw {

namespace {

// The code point of the UTF-8 sequence at s[i] and its length. False when
// the bytes there are no well-formed sequence (a stray or missing
// continuation, an overlong form, a surrogate, beyond U+10FFFF); len then
// covers the bytes that one U+FFFD replaces.
bool DecodeAt(std::string_view s, size_t i, char32_t& cp, size_t& len)
{
    const size_t n = s.size();
    // The bounds check comes first, so a sequence cut off by the end of the string fails here
    // instead of reading past it.
    auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    auto low = [&](size_t k) { return static_cast<char32_t>(s[k] & 0x3F); };
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        cp = c;
        len = 1;
        return true;
    }
    // Lead bytes C0 and C1 could only encode values below 0x80, so starting at C2 rejects those
    // overlong forms.
    if (c >= 0xC2 && c < 0xE0 && cont(i + 1)) {
        cp = ((c & 0x1F) << 6) | low(i + 1);
        len = 2;
        return true;
    }
    if (c >= 0xE0 && c < 0xF0 && cont(i + 1) && cont(i + 2)) {
        cp = ((c & 0x0F) << 12) | (low(i + 1) << 6) | low(i + 2);
        len = 3;
        // len stays 3 on failure too: ED A0 80 gives one U+FFFD in text, but FileNameFromBytes
        // ignores len and escapes three bytes.
        return cp >= 0x800 && (cp < 0xD800 || cp >= 0xE000);
    }
    if (c >= 0xF0 && c < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        cp = ((c & 0x07) << 18) | (low(i + 1) << 12) | (low(i + 2) << 6) | low(i + 3);
        len = 4;
        return cp >= 0x10000 && cp <= 0x10FFFF;
    }
    len = 1;
    return false;
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    // For U+1F600 the remainder is 0xF600: its upper bits 0x3D give D83D, its low ten bits 0x200
    // give DE00.
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Callers replace surrogates first; the three-byte branch would encode them as they are.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The code point at s[i] (a surrogate pair taken together) and how many
// units it takes; a lone surrogate comes back as itself.
char32_t CodePointAt(std::u16string_view s, size_t& i)
{
    const char32_t c = s[i];
    if (StartsPair(s, i)) {
        const char32_t cp = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
        i += 2;
        return cp;
    }
    ++i;
    return c;
}

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp < 0xE000; }

} // namespace

std::u16string Utf8ToUtf16(std::string_view s)
{
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        size_t len = 1;
        AppendUtf16(out, DecodeAt(s, i, cp, len) ? cp : 0xFFFD);
        i += len;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const char32_t cp = CodePointAt(s, i);
        AppendUtf8(out, IsSurrogate(cp) ? 0xFFFD : cp);
    }
    return out;
}

std::u16string FileNameFromBytes(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        size_t len = 1;
        if (DecodeAt(bytes, i, cp, len)) {
            AppendUtf16(out, cp);
            i += len;
        } else {
            // ASCII always decodes, so the byte is at least 0x80 and the unit falls in DC80 to
            // DCFF.
            out.push_back(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return out;
}

std::string FileNameBytes(std::u16string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        const char32_t cp = CodePointAt(name, i);
        // The range test must precede the cast, or U+1DC80 would be cut to DC80 and written as one
        // byte.
        if (cp <= 0xFFFF && IsNameByte(static_cast<char16_t>(cp)))
            out.push_back(static_cast<char>(cp - 0xDC00));
        else
            AppendUtf8(out, IsSurrogate(cp) ? 0xFFFD : cp);
    }
    return out;
}

} // namespace zw
