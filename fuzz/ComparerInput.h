#pragma once
// The comparers' options from one byte of the fuzzer's input: every method
// of the aligner, with and without its shortcuts, and short recomputation
// intervals so that small inputs reach the code large ones use.

#include "engine/Aligner.h"

#include <cstdint>

namespace zw::fuzz {

inline AlignOptions OptionsFrom(std::uint8_t b)
{
    AlignOptions options;
    options.Method = static_cast<AlignMethod>(b % 5);
    options.TrimEnds = b & 0x08;
    options.DropUnmatched = b & 0x10;
    options.Interval = b >> 5;  // 0 lets the aligner choose
    return options;
}

// Inputs beyond this length per side make the full-table reference slow
// without reaching new cases.
inline constexpr std::size_t kMaxElements = 500;

} // namespace zw::fuzz
