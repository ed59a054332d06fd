#pragma once
// Whether a file without a byte-order mark is UTF-8: it is when its bytes
// are well-formed UTF-8 and hold at least one multi-byte sequence. Pure
// ASCII reads the same either way and stays with the ANSI code page, and so
// does anything that is not well-formed: overlong forms, encoded surrogates,
// code points above U+10FFFF, stray continuation bytes, and a sequence cut
// off at the end of the file.

#include <cstdint>
#include <string_view>

namespace zw {

// Checks a file in pieces as it is read, so the bytes need not be held.
class TUtf8Check {
public:
    void Feed(std::string_view bytes);
    // True when everything fed is UTF-8 with a multi-byte sequence in it.
    bool IsUtf8() const { return FValid && FPending == 0 && FMultiByte; }
    // False as soon as the bytes cannot be UTF-8: the rest need not be fed.
    bool StillPossible() const { return FValid; }

private:
    bool FValid = true;
    bool FMultiByte = false;
    int FPending = 0;            // continuation bytes still owed
    std::uint8_t FLow = 0x80;    // the next continuation byte's range
    std::uint8_t FHigh = 0xBF;
};

bool IsUtf8WithoutMark(std::string_view bytes);

} // namespace zw
