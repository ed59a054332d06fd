#pragma once
// A whole number as its decimal digits, for messages, captions and what is
// said to screen readers.

#include <concepts>
#include <cstdint>
#include <string>

namespace zw {

template <std::integral T>
std::u16string Decimal(T n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// A count as a user reads it, its digits in groups of three: "4,210".
inline std::u16string Grouped(std::uint64_t n)
{
    const std::u16string digits = Decimal(n);
    std::u16string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

} // namespace zw
