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

// The rule and the folding are part of the type, so that the loops that
// read keys (a million lines' worth when a file is interned) carry no
// tests for switches that are off.
template <class Unit, TWhitespaceRule Rule, bool Folded>
class TKeyCursor {
public:
    TKeyCursor(const Unit* units, size_t size) : FUnits(units), FEnd(size)
    {
        if constexpr (Rule == TWhitespaceRule::IgnoreTrailing || Rule == TWhitespaceRule::IgnoreChange)
            while (FEnd > 0 && IsSpace(FUnits[FEnd - 1]))
                --FEnd;
    }

    // The next key unit; false after the last.
    bool Next(char16_t& unit)
    {
        while (FPos < FEnd) {
            const Unit c = FUnits[FPos];
            if constexpr (Rule == TWhitespaceRule::IgnoreAll || Rule == TWhitespaceRule::IgnoreChange) {
                if (IsSpace(c)) {
                    if constexpr (Rule == TWhitespaceRule::IgnoreAll) {
                        ++FPos;
                        continue;
                    } else {
                        FBegin = FPos;
                        while (FPos < FEnd && IsSpace(FUnits[FPos]))
                            ++FPos;
                        unit = u' ';
                        return true;
                    }
                }
            }
            FBegin = FPos++;
            if constexpr (Folded)
                unit = Fold(c);
            else
                unit = static_cast<char16_t>(c);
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
};

// Calls f with a cursor over units under options.
template <class Unit, class F>
decltype(auto) WithCursor(const Unit* units, size_t size, const TMatchOptions& options, F&& f)
{
    using R = TWhitespaceRule;
    auto rule = [&]<bool Fold>() -> decltype(auto) {
        switch (options.Whitespace) {
        case R::IgnoreTrailing: return f(TKeyCursor<Unit, R::IgnoreTrailing, Fold>(units, size));
        case R::IgnoreChange: return f(TKeyCursor<Unit, R::IgnoreChange, Fold>(units, size));
        case R::IgnoreAll: return f(TKeyCursor<Unit, R::IgnoreAll, Fold>(units, size));
        default: return f(TKeyCursor<Unit, R::Compare, Fold>(units, size));
        }
    };
    if (options.IgnoreCase)
        return rule.template operator()<true>();
    return rule.template operator()<false>();
}

// The same for a line, whichever way it is held.
template <class F>
decltype(auto) WithCursor(TLineText line, const TMatchOptions& options, F&& f)
{
    if (line.Wide())
        return WithCursor(line.Units(), line.size(), options, f);
    return WithCursor(line.Bytes(), line.size(), options, f);
}

// A hash of the key: equal keys hash alike however their lines are held.
std::uint32_t HashKey(TLineText line, const TMatchOptions& options);

// Whether two lines' keys are equal.
bool KeysEqual(TLineText a, TLineText b, const TMatchOptions& options);

} // namespace zw::matchkey
