#pragma once
// A whole number as its decimal digits, for messages, captions and what is
// said to screen readers.

#include <concepts>
#include <string>

namespace zw {

template <std::integral T>
std::u16string Decimal(T n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace zw
