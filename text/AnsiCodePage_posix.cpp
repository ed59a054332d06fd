// Windows-1252 stands in for the ANSI code page where the system has none;
// iconv converts the other code pages, asked one character at a time while
// their tables are made (AnsiCodePage.cpp).
#include "AnsiCodePage.h"

#include "base/Decimal.h"

#include <iconv.h>

#include <cerrno>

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

// Windows' numbers for the code pages iconv knows by other names; the
// rest it calls "CP" and the number.
struct TKnownCodePage {
    std::uint16_t CodePage;
    const char* IconvName;
    const char16_t* Name;
};
constexpr TKnownCodePage kKnown[] = {
    {437, "CP437", u"437 (OEM - United States)"},     {850, "CP850", u"850 (OEM - Multilingual Latin I)"},
    {866, "CP866", u"866 (OEM - Russian)"},           {874, "CP874", u"874 (ANSI/OEM - Thai)"},
    {932, "CP932", u"932 (ANSI/OEM - Japanese Shift-JIS)"},
    {936, "CP936", u"936 (ANSI/OEM - Simplified Chinese GBK)"},
    {949, "CP949", u"949 (ANSI/OEM - Korean)"},        {950, "CP950", u"950 (ANSI/OEM - Traditional Chinese Big5)"},
    {1250, "CP1250", u"1250 (ANSI - Central Europe)"}, {1251, "CP1251", u"1251 (ANSI - Cyrillic)"},
    {1252, "CP1252", u"1252 (ANSI - Latin I)"},        {1253, "CP1253", u"1253 (ANSI - Greek)"},
    {1254, "CP1254", u"1254 (ANSI - Turkish)"},        {1255, "CP1255", u"1255 (ANSI - Hebrew)"},
    {1256, "CP1256", u"1256 (ANSI - Arabic)"},         {1257, "CP1257", u"1257 (ANSI - Baltic)"},
    {1258, "CP1258", u"1258 (ANSI/OEM - Viet Nam)"},   {20866, "KOI8-R", u"20866 (Russian - KOI8)"},
    {21866, "KOI8-U", u"21866 (Ukrainian - KOI8-U)"},  {28591, "ISO-8859-1", u"28591 (ISO 8859-1 Latin I)"},
    {28592, "ISO-8859-2", u"28592 (ISO 8859-2 Central Europe)"},
    {28595, "ISO-8859-5", u"28595 (ISO 8859-5 Cyrillic)"},
    {28597, "ISO-8859-7", u"28597 (ISO 8859-7 Greek)"},
    {28605, "ISO-8859-15", u"28605 (ISO 8859-15 Latin 9)"},
};

// One conversion descriptor each way; only the thread making the tables
// uses them.
class TIconvCodePage final : public TCodePageConverter {
public:
    TIconvCodePage(iconv_t in, iconv_t out) : FIn(in), FOut(out)
    {
        for (int b = 0x80; b < 0x100; ++b) {
            const char byte = static_cast<char>(b);
            FLead[b] = Convert(FIn, &byte, 1, nullptr, 0) == EINVAL;
        }
    }
    ~TIconvCodePage() override
    {
        iconv_close(FIn);
        iconv_close(FOut);
    }
    TIconvCodePage(const TIconvCodePage&) = delete;
    TIconvCodePage& operator=(const TIconvCodePage&) = delete;

    bool IsUtf8() const override { return false; }
    bool IsLeadByte(unsigned char byte) const override { return FLead[byte]; }
    int ToUnit(std::string_view bytes) const override
    {
        char16_t units[2];
        const size_t n = Converted(FIn, bytes.data(), bytes.size(), reinterpret_cast<char*>(units), sizeof units);
        return n == 2 ? units[0] : -1;
    }
    std::string FromUnit(char16_t unit) const override
    {
        char bytes[8];
        const size_t n = Converted(FOut, reinterpret_cast<const char*>(&unit), 2, bytes, sizeof bytes);
        return n == static_cast<size_t>(-1) ? std::string() : std::string(bytes, n);
    }

private:
    // 0 when all of the input was converted, else the error.
    static int Convert(iconv_t cd, const char* in, size_t inSize, char* out, size_t outSize, size_t* written = nullptr)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[16];
        char* o = out ? out : buffer;
        size_t room = out ? outSize : sizeof buffer;
        const size_t had = room;
        char* i = const_cast<char*>(in);
        size_t left = inSize;
        const int error = iconv(cd, &i, &left, &o, &room) == static_cast<size_t>(-1) ? errno : 0;
        if (written)
            *written = had - room;
        return error;
    }
    // The bytes written for all of the input; -1 when it did not convert.
    static size_t Converted(iconv_t cd, const char* in, size_t inSize, char* out, size_t outSize)
    {
        size_t written = 0;
        return Convert(cd, in, inSize, out, outSize, &written) == 0 ? written : static_cast<size_t>(-1);
    }

    iconv_t FIn, FOut;
    bool FLead[256] = {};
};

std::string IconvName(std::uint16_t codePage)
{
    for (const TKnownCodePage& known : kKnown)
        if (known.CodePage == codePage)
            return known.IconvName;
    std::string name = "CP";
    for (const char16_t c : Decimal(codePage))
        name += static_cast<char>(c);
    return name;
}

} // namespace

const TCodePageConverter& SystemCodePage()
{
    static const TWindows1252 codePage;
    return codePage;
}

std::unique_ptr<TCodePageConverter> MakeCodePageConverter(std::uint16_t codePage)
{
    // The Unicode ones have encodings of their own.
    if (codePage == 0 || codePage == 1200 || codePage == 1201 || codePage == 65000 || codePage == 65001)
        return nullptr;
    const std::string name = IconvName(codePage);
    const iconv_t in = iconv_open("UTF-16LE", name.c_str());
    if (in == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    const iconv_t out = iconv_open(name.c_str(), "UTF-16LE");
    if (out == reinterpret_cast<iconv_t>(-1)) {
        iconv_close(in);
        return nullptr;
    }
    return std::make_unique<TIconvCodePage>(in, out);
}

std::vector<TCodePageEntry> InstalledCodePages()
{
    std::vector<TCodePageEntry> entries;
    for (const TKnownCodePage& known : kKnown)
        entries.push_back({known.CodePage, known.Name});
    return entries;
}

} // namespace zw
