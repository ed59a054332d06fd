#pragma once
// The match key of a line, read a unit at a time without building it: what
// interning hashes and compares, and what the character marks align. Each
// key unit knows the code units of the line it stands for: one character
// (folded under -i), or one whole whitespace run under -b. Whitespace that
// the rule drops stands for nothing in the key. Internal to the engine.

#include "MatchOptions.h"

#include <cstddef>
#include <cstdint>

namespace zw::matchkey {

// Code units U+0000..U+00FF (every unit of a line held as bytes): their
// folding (µ folds out of that range, so UTF-16 units) and whether they are
// whitespace.
struct TByteTables {
    char16_t Fold[256];
    bool Space[256];
};
extern const TByteTables kBytes;

inline bool IsSpace(unsigned char c) { return kBytes.Space[c]; }
inline bool IsSpace(char16_t c) { return c < 256 ? kBytes.Space[c] : IsMatchSpace(c); }

// The folding of the low surrogate of a supplementary character: simple
// folding keeps every character in its plane, so the high one stays.
char16_t FoldLowSurrogate(char16_t high, char16_t low);

template <class Unit>
class TKeyCursor {
public:
    TKeyCursor(const Unit* units, size_t size, const TMatchOptions& options)
        : FUnits(units), FEnd(size), FRule(options.Whitespace), FFold(options.IgnoreCase)
    {
        if (FRule == TWhitespaceRule::IgnoreTrailing || FRule == TWhitespaceRule::IgnoreChange)
            while (FEnd > 0 && IsSpace(FUnits[FEnd - 1]))
                --FEnd;
    }

    // The next key unit; false after the last.
    bool Next(char16_t& unit)
    {
        while (FPos < FEnd) {
            const Unit c = FUnits[FPos];
            if (FRule >= TWhitespaceRule::IgnoreChange && IsSpace(c)) {
                if (FRule == TWhitespaceRule::IgnoreAll) {
                    ++FPos;
                    continue;
                }
                FBegin = FPos;
                while (FPos < FEnd && IsSpace(FUnits[FPos]))
                    ++FPos;
                unit = u' ';
                return true;
            }
            FBegin = FPos++;
            unit = FFold ? Fold(c) : static_cast<char16_t>(c);
            return true;
        }
        return false;
    }

    // The line's units [Begin(), End()) that the last key unit stands for.
    size_t Begin() const { return FBegin; }
    size_t End() const { return FPos; }

private:
    char16_t Fold(unsigned char c) const { return kBytes.Fold[c]; }
    char16_t Fold(char16_t c) const
    {
        if (c < 256)
            return kBytes.Fold[c];
        if (c >= 0xDC00 && c < 0xE000 && FBegin > 0 && FUnits[FBegin - 1] >= 0xD800 && FUnits[FBegin - 1] < 0xDC00)
            return FoldLowSurrogate(FUnits[FBegin - 1], c);
        return FoldCase(c);
    }

    const Unit* FUnits;
    size_t FEnd;
    size_t FPos = 0, FBegin = 0;
    TWhitespaceRule FRule;
    bool FFold;
};

// Calls f with a cursor over line's units, whichever way the line is held.
template <class F>
decltype(auto) WithCursor(TLineText line, const TMatchOptions& options, F&& f)
{
    if (line.Wide())
        return f(TKeyCursor<char16_t>(line.Units(), line.size(), options));
    return f(TKeyCursor<unsigned char>(line.Bytes(), line.size(), options));
}

// A hash of the key: equal keys hash alike however their lines are held.
std::uint32_t HashKey(TLineText line, const TMatchOptions& options);

// Whether two lines' keys are equal.
bool KeysEqual(TLineText a, TLineText b, const TMatchOptions& options);

} // namespace zw::matchkey
