// Windows-1252 stands in for the ANSI code page where the system has none.
#include "AnsiCodePage.h"

namespace zw {

namespace {

// 0x80..0x9F; the five unassigned bytes map to the C1 controls of the same
// value, as the Windows converter does, so every byte survives a round trip.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int ToByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == c)
            return 0x80 + k;
    return -1;
}

} // namespace

std::u16string AnsiToUtf16(std::string_view bytes)
{
    std::u16string out(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : static_cast<char16_t>(b);
    }
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text, bool* lossless)
{
    std::string out(text.size(), '\0');
    bool all = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Each half of a surrogate pair is replaced on its own, as Windows does.
        int b = ToByte(c);
        if (b < 0) {
            all = false;
            b = '?';
        }
        out[i] = static_cast<char>(b);
    }
    if (lossless)
        *lossless = all;
    return out;
}

} // namespace zw
