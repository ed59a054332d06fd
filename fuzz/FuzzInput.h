#pragma once
// Turning the fuzzer's bytes into the inputs the targets need.

#include "base/LineStore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zw::fuzz {

// Little-endian pairs of bytes as UTF-16 code units (so every unit, lone
// surrogates included, can occur); an odd last byte is dropped.
inline std::u16string Units(const std::uint8_t* data, std::size_t size)
{
    std::u16string units(size / 2, u'\0');
    for (std::size_t k = 0; k < units.size(); ++k)
        units[k] = static_cast<char16_t>(data[2 * k] | data[2 * k + 1] << 8);
    return units;
}

// The pieces between separators; text without one is a single piece, and
// empty text none.
inline std::vector<std::u16string> SplitAt(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string> pieces;
    if (text.empty())
        return pieces;
    for (;;) {
        const std::size_t at = text.find(separator);
        pieces.emplace_back(text.substr(0, at));
        if (at == std::u16string_view::npos)
            return pieces;
        text.remove_prefix(at + 1);
    }
}

// Lines held as the files' lines are: in a line store.
inline TLineStore Store(const std::vector<std::u16string>& lines)
{
    TLineStore store;
    for (const auto& s : lines)
        store.Add(s);
    return store;
}

} // namespace zw::fuzz
