// The system's code pages, asked one character at a time while their tables
// are made (AnsiCodePage.cpp); reading and writing use the tables.
#include "AnsiCodePage.h"

#include "base/Decimal.h"

#include <windows.h>

#include <algorithm>

namespace zw {

namespace {

// The constructor fills FLead once, so IsLeadByte is a plain lookup, while ToUnit and FromUnit ask
// the system on each call.
class TWindowsCodePage final : public TCodePageConverter {
public:
    explicit TWindowsCodePage(UINT codePage) : FCodePage(codePage)
    {
        CPINFO info{};
        if (FCodePage != CP_UTF8 && GetCPInfo(FCodePage, &info) && info.MaxCharSize > 1) {
            // LeadByte holds pairs of first and last byte, both inclusive, ended by zeros: 81 9F
            // E0 FC for code page 932 marks 0x81 to 0x9F and 0xE0 to 0xFC.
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
        // Room for two units lets a pair show up as n == 2 and be turned down. The flag makes
        // invalid bytes fail with 0 instead of yielding a replacement character, so they give -1
        // too.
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

// EnumSystemCodePagesW hands its callback no context of its own.
thread_local std::vector<std::uint16_t>* tFound = nullptr;

BOOL CALLBACK AddCodePage(LPWSTR number)
{
    const unsigned long n = wcstoul(number, nullptr, 10);
    if (n > 0 && n < 0x10000)
        tFound->push_back(static_cast<std::uint16_t>(n));
    return TRUE;
}

} // namespace

const TCodePageConverter& SystemCodePage()
{
    static const TWindowsCodePage codePage(GetACP());
    return codePage;
}

std::unique_ptr<TCodePageConverter> MakeCodePageConverter(std::uint16_t codePage)
{
    CPINFO info{};
    // 0 is CP_ACP, an alias and not a code page of its own. The size limit leaves at most one lead
    // byte and one trail byte per character, which also keeps UTF-8 out.
    if (codePage == 0 || !IsValidCodePage(codePage) || !GetCPInfo(codePage, &info) || info.MaxCharSize > 2)
        return nullptr;
    return std::make_unique<TWindowsCodePage>(codePage);
}

std::vector<TCodePageEntry> InstalledCodePages()
{
    std::vector<std::uint16_t> found;
    // AddCodePage writes through this pointer during the enumeration, so it must be set before the
    // call and cleared before found goes away.
    tFound = &found;
    EnumSystemCodePagesW(AddCodePage, CP_INSTALLED);
    tFound = nullptr;
    // unique drops only neighbouring duplicates, hence the sort first.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<TCodePageEntry> entries;
    for (const std::uint16_t codePage : found) {
        CPINFOEXW info{};
        std::u16string name = Decimal(codePage);
        // A system name that already begins with the number is kept; otherwise "Name" for 1252
        // becomes "1252 (Name)".
        if (GetCPInfoExW(codePage, 0, &info) && info.CodePageName[0]) {
            std::u16string given(reinterpret_cast<const char16_t*>(info.CodePageName));
            name = given.starts_with(name) ? given : name + u" (" + given + u")";
        }
        entries.push_back({codePage, std::move(name)});
    }
    return entries;
}

} // namespace zw
