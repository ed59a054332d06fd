/*
 * One table, indexed by a language's ordinal, gives both its library name and its registry
 * identifier. The reverse lookup searches the same table, and values outside it end up at English.
 */
#include "Languages.h"

#include <array>

namespace zw {

namespace {

struct LanguageInfo {
    std::u16string_view Library;
    std::uint32_t RegistryId;
};

// Row order must follow the TLanguage ordinals: lgRussian is 5, so row 5 holds its file and 25.
constexpr std::array<LanguageInfo, 8> kLanguages{{
    {u"lgeng.dll", 9},
    {u"lgger.dll", 7},
    {u"lgfre.dll", 12},
    {u"lgita.dll", 16},
    {u"lgspa.dll", 10},
    {u"lgrus.dll", 25},
    {u"lgjap.dll", 17},
    {u"lgchi.dll", 4},
}};

const LanguageInfo& Info(TLanguage language)
{
    const int i = static_cast<int>(language);
    return (i >= 0 && i < static_cast<int>(kLanguages.size())) ? kLanguages[static_cast<size_t>(i)] : kLanguages[0];
}

} // namespace

std::u16string_view LanguageLibraryName(TLanguage language) { return Info(language).Library; }

std::uint32_t LanguageToRegistryId(TLanguage language) { return Info(language).RegistryId; }

TLanguage LanguageFromRegistryId(std::uint32_t id)
{
    // The index of the match is itself the language: 12 stands at index 2, so it reads as
    // lgFrench.
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguages[i].RegistryId == id)
            return static_cast<TLanguage>(i);
    return lgEnglish;
}

} // namespace zw
