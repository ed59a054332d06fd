/*
 * Checks UTF-8 as a small state machine: FPending counts the bytes a sequence still needs, and
 * FLow and FHigh bound the next one. This state outlives a call to Feed, so a sequence may be
 * split between two chunks. After the first bad byte the rest is ignored.
 */
#include "text/Utf8Check.h"

#include <cstring>

namespace zw {

void TUtf8Check::Feed(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto* end = p + bytes.size();
    while (FValid && p < end) {
        if (FPending == 0) {
            // Runs of ASCII, eight bytes at a time.
            while (end - p >= 8) {
                std::uint64_t word;
                // Copied because p need not be aligned for a 64-bit read.
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080ull)
                    break;
                p += 8;
            }
            if (p == end)
                break;
            const std::uint8_t b = *p++;
            if (b < 0x80)
                continue;
            FMultiByte = true;
            FLow = 0x80;
            FHigh = 0xBF;
            // C0 and C1 could only begin overlong forms, so they end up refused below, like a
            // stray 80 to BF.
            if (b >= 0xC2 && b <= 0xDF) {
                FPending = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                FPending = 2;
                if (b == 0xE0)
                    FLow = 0xA0;  // shorter forms are overlong
                else if (b == 0xED)
                    FHigh = 0x9F;  // U+D800 to U+DFFF are surrogates
            } else if (b >= 0xF0 && b <= 0xF4) {
                FPending = 3;
                if (b == 0xF0)
                    FLow = 0x90;
                else if (b == 0xF4)
                    FHigh = 0x8F;  // nothing above U+10FFFF
            } else {
                FValid = false;
            }
        } else {
            const std::uint8_t b = *p++;
            if (b < FLow || b > FHigh) {
                FValid = false;
                break;
            }
            // Only the second byte can have a narrower range: E0 9F is refused, but E0 A0 80
            // passes.
            FLow = 0x80;
            FHigh = 0xBF;
            --FPending;
        }
    }
}

bool IsUtf8WithoutMark(std::string_view bytes)
{
    TUtf8Check check;
    check.Feed(bytes);
    return check.IsUtf8();
}

} // namespace zw
