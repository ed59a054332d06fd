// Windows-1252 stands in for the ANSI code page where the system has none.
#include "AnsiCodePage.h"

namespace zw {

namespace {

// 0x80..0x9F; the five unassigned bytes map to the C1 controls of the same
// value, as the Windows converter does, so every byte is a character.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

class TWindows1252 final : public TCodePageConverter {
public:
    bool IsUtf8() const override { return false; }
    bool IsLeadByte(unsigned char) const override { return false; }
    int ToUnit(std::string_view bytes) const override
    {
        if (bytes.size() != 1)
            return -1;
        const auto b = static_cast<unsigned char>(bytes[0]);
        return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
    }
    std::string FromUnit(char16_t c) const override
    {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            return std::string(1, static_cast<char>(c));
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == c)
                return std::string(1, static_cast<char>(0x80 + k));
        return {};
    }
};

} // namespace

const TCodePageConverter& SystemCodePage()
{
    static const TWindows1252 codePage;
    return codePage;
}

} // namespace zw
