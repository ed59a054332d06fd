// The system's ANSI code page, asked one character at a time while its
// tables are made (AnsiCodePage.cpp); reading and writing use the tables.
#include "AnsiCodePage.h"

#include <windows.h>

namespace zw {

namespace {

class TSystemCodePage final : public TCodePageConverter {
public:
    TSystemCodePage() : FCodePage(GetACP())
    {
        CPINFO info{};
        if (FCodePage != CP_UTF8 && GetCPInfo(FCodePage, &info) && info.MaxCharSize > 1) {
            for (int k = 0; k + 1 < MAX_LEADBYTES && info.LeadByte[k] != 0; k += 2)
                for (int b = info.LeadByte[k]; b <= info.LeadByte[k + 1]; ++b)
                    FLead[b] = true;
        }
    }

    bool IsUtf8() const override { return FCodePage == CP_UTF8; }
    bool IsLeadByte(unsigned char byte) const override { return FLead[byte]; }

    int ToUnit(std::string_view bytes) const override
    {
        wchar_t units[2];
        const int n = MultiByteToWideChar(FCodePage, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                          units, 2);
        return n == 1 ? static_cast<int>(units[0]) : -1;
    }

    // No best fit: a character the code page lacks has no bytes, rather than
    // those of a look-alike.
    std::string FromUnit(char16_t unit) const override
    {
        const auto* in = reinterpret_cast<const wchar_t*>(&unit);
        char bytes[4];
        BOOL usedDefault = FALSE;
        const int n = WideCharToMultiByte(FCodePage, WC_NO_BEST_FIT_CHARS, in, 1, bytes, sizeof bytes, nullptr,
                                          &usedDefault);
        if (n <= 0 || usedDefault)
            return {};
        return std::string(bytes, static_cast<size_t>(n));
    }

private:
    UINT FCodePage;
    bool FLead[256] = {};
};

} // namespace

const TCodePageConverter& SystemCodePage()
{
    static const TSystemCodePage codePage;
    return codePage;
}

} // namespace zw
