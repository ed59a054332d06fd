/*
 * Encodes lists of lines as tagged binary values and decodes them again. WriteDataValue frames the
 * strings from WriteFormString between vaList and vaNull, and ReadDataValue walks the same layout
 * through ReadFormString. The readers work on a local position and store their results only after
 * the checks have passed, so a failed read leaves the caller's position and output as they were.
 */
#include "FormData.h"

#include "base/Unicode.h"

#include <cstring>

namespace zw {

namespace {

// Lowest byte first, whatever the machine's byte order: 300 becomes 2C 01 00 00.
void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool GetU32(std::string_view in, std::size_t& pos, std::uint32_t& v)
{
    // Needs pos <= in.size(); beyond that the unsigned subtraction would wrap and the test would
    // pass.
    if (in.size() - pos < 4)
        return false;
    v = 0;
    // The cast through unsigned char keeps bytes from 0x80 up from being sign-extended over the
    // higher bits.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
    pos += 4;
    return true;
}

// A lone surrogate does not survive UTF-8; such a line goes as UTF-16.
bool WellFormed(std::u16string_view s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00) {
            // A high surrogate needs a low one right behind it; the pair is then skipped as a
            // unit, so a low surrogate met by the loop itself is a lone one.
            if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] >= 0xE000)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c < 0xE000) {
            return false;
        }
    }
    return true;
}

} // namespace

void WriteFormString(std::string& out, std::u16string_view s)
{
    const std::string utf8 = Utf16ToUtf8(s);
    // "aé" takes 3 bytes in UTF-8 against 4 and goes as vaUTF8String; "é" alone takes 2 against 2
    // and goes as vaWString. So does an empty string, since 0 < 0 fails, with a count of 0.
    if (utf8.size() < 2 * s.size() && WellFormed(s)) {
        // Equal sizes mean one byte per code unit, hence pure ASCII, as other well-formed
        // characters take more bytes than units.
        if (utf8.size() == s.size()) {
            if (utf8.size() <= 255) {
                out.push_back(static_cast<char>(vaString));
                out.push_back(static_cast<char>(utf8.size()));
            } else {
                out.push_back(static_cast<char>(vaLString));
                PutU32(out, static_cast<std::uint32_t>(utf8.size()));
            }
        } else {
            out.push_back(static_cast<char>(vaUTF8String));
            PutU32(out, static_cast<std::uint32_t>(utf8.size()));
        }
        out += utf8;
        return;
    }
    out.push_back(static_cast<char>(vaWString));
    // Counts code units, not bytes; ReadFormString doubles it again.
    PutU32(out, static_cast<std::uint32_t>(s.size()));
    for (char16_t c : s) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
}

bool ReadFormString(std::string_view in, std::size_t& pos, std::u16string& s)
{
    std::size_t p = pos;
    if (p >= in.size())
        return false;
    const auto type = static_cast<std::uint8_t>(in[p++]);
    std::uint32_t length = 0;
    switch (type) {
    case vaString:
        if (p >= in.size())
            return false;
        length = static_cast<unsigned char>(in[p++]);
        break;
    case vaLString:
    case vaUTF8String:
    case vaWString:
        if (!GetU32(in, p, length))
            return false;
        break;
    default:
        return false;
    }
    // Only vaWString counts two-byte units. Within the limit checked next, even the doubled length
    // fits 32 bits.
    const std::size_t bytes = type == vaWString ? 2 * static_cast<std::size_t>(length) : length;
    // Lengths are signed in the stream: a negative one is malformed too.
    if (length > 0x7FFFFFFFu || in.size() - p < bytes)
        return false;
    const std::string_view data = in.substr(p, bytes);
    switch (type) {
    case vaWString:
        // Sized only after the bounds check, so a false length cannot ask for more than the input
        // holds.
        s.resize(length);
        for (std::size_t i = 0; i < length; ++i)
            s[i] = static_cast<char16_t>(static_cast<unsigned char>(data[2 * i]) |
                                         (static_cast<unsigned char>(data[2 * i + 1]) << 8));
        break;
    case vaUTF8String:
        s = Utf8ToUtf16(data);
        break;
    default:
        // Short strings are written in ASCII only; other bytes are taken as Latin-1.
        s.assign(data.size(), u'\0');
        for (std::size_t i = 0; i < data.size(); ++i)
            s[i] = static_cast<unsigned char>(data[i]);
        break;
    }
    pos = p + bytes;
    return true;
}

std::string WriteDataValue(const TStrings& lines)
{
    std::string out;
    out.push_back(static_cast<char>(vaList));
    for (int i = 0; i < lines.Count(); ++i)
        WriteFormString(out, lines[i]);
    out.push_back(static_cast<char>(vaNull));
    return out;
}

bool ReadDataValue(std::string_view in, std::size_t& pos, std::vector<std::u16string>& lines)
{
    std::size_t p = pos;
    if (p >= in.size() || static_cast<std::uint8_t>(in[p]) != vaList)
        return false;
    ++p;
    std::vector<std::u16string> read;
    for (;;) {
        if (p >= in.size())
            return false;
        // No string marker is 0, so vaNull at the start of an entry can only be the end of the
        // list.
        if (static_cast<std::uint8_t>(in[p]) == vaNull) {
            ++p;
            break;
        }
        std::u16string line;
        if (!ReadFormString(in, p, line))
            return false;
        read.push_back(std::move(line));
    }
    lines = std::move(read);
    pos = p;
    return true;
}

bool DataNeedsWriting(const TStrings& lines, const TStrings* ancestorLines)
{
    // Position matters: the same lines in another order count as different. With unequal counts
    // the ancestor plays no part, so an empty list is not stored even against a filled one.
    if (ancestorLines && lines.Count() > 0 && ancestorLines->Count() == lines.Count()) {
        for (int i = 0; i < lines.Count(); ++i)
            if (!SameText(lines[i], (*ancestorLines)[i]))
                return true;
        return false;
    }
    return lines.Count() > 0;
}

} // namespace zw
