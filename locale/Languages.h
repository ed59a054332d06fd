#pragma once
// The user-interface languages: each has a resource library file and a
// Windows primary language identifier under which the choice is stored.

#include <cstdint>
#include <string_view>

namespace zw {

enum TLanguage : int {
    lgEnglish,
    lgGerman,
    lgFrench,
    lgItalian,
    lgSpanish,
    lgRussian,
    lgJapanese,
    lgChinese,
};

// Bare file name of the language's resource library; an unknown value gets
// the English one.
std::u16string_view LanguageLibraryName(TLanguage language);

// Windows primary language identifier stored in the registry, and back; an
// identifier outside the table reads as English.
std::uint32_t LanguageToRegistryId(TLanguage language);
TLanguage LanguageFromRegistryId(std::uint32_t id);

} // namespace zw
