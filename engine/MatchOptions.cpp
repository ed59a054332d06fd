/*
 * Reads lines by their match keys: hashes them, compares them, writes them out and tells blank
 * lines. Hashing and comparing both pull key units from the cursor that WithCursor picks for the
 * options, so lines with equal keys hash alike; a change to one reading must reach the other. The
 * cursor in turn folds and tests whitespace through kBytes and the functions here, and all folding
 * rests on one delta table.
 */
#include "MatchOptions.h"

#include "MatchKey.h"

#include <cstring>

namespace zw {

namespace {
#include "CaseFoldTable.inc"

// The table gives a delta to the low 16 bits; foldings stay in their plane.
constexpr char32_t FoldTable(char32_t c)
{
    if (c >= kFoldLimit)
        return c;
    // The high bits of c pick a block and the low bits an entry in it; the limit test above keeps
    // the index in range. Deltas wrap at 16 bits, so a fold can go down: U+212A to U+006B takes
    // 0xDF41, as the sum 0x1006B is masked to 0x006B.
    const unsigned short delta = kFoldDelta[kFoldIndex[c >> kFoldBlockBits]][c & ((1u << kFoldBlockBits) - 1)];
    return (c & ~char32_t(0xFFFF)) | ((c + delta) & 0xFFFF);
}

} // namespace

bool IsMatchSpace(char16_t c)
{
    switch (c) {
    case u' ': case u'\t': case u'\v': case u'\f': case u'\r':
    case 0x00A0: case 0x1680: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

char16_t FoldCase(char16_t c)
{
    return static_cast<char16_t>(FoldTable(c));
}

char32_t FoldCodePoint(char32_t c)
{
    return FoldTable(c);
}

namespace matchkey {

namespace {
constexpr TByteTables MakeByteTables()
{
    TByteTables t{};
    for (unsigned c = 0; c < 256; ++c) {
        t.Fold[c] = static_cast<char16_t>(FoldTable(c));
        // Must agree with IsMatchSpace below 256, or a line's whitespace would depend on the path
        // taken; both leave out the line feed.
        t.Space[c] = c == 0x20 || c == 0xA0 || (c >= 0x09 && c <= 0x0D && c != 0x0A);
    }
    return t;
}
} // namespace

constinit const TByteTables kBytes = MakeByteTables();

char16_t FoldLowSurrogate(char16_t high, char16_t low)
{
    // The pair D801 DC00 makes U+10400, which folds to U+10428; its low ten bits, 0x28, give DC28.
    const char32_t c = 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
    return static_cast<char16_t>(0xDC00 + ((FoldTable(c) - 0x10000) & 0x3FF));
}

namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t chunk)
{
    return ((h << 5 | h >> 59) ^ chunk) * 0x517CC1B727220A95ull;
}

template <class Cursor>
std::uint32_t Hash(Cursor cursor)
{
    std::uint64_t h = 0x2545F4914F6CDD1Dull, chunk = 0;
    unsigned filled = 0;
    std::uint64_t count = 0;
    char16_t unit = 0;
    while (cursor.Next(unit)) {
        chunk |= std::uint64_t(unit) << (16 * filled);
        if (++filled == 4) {
            h = Mix(h, chunk);
            chunk = 0;
            filled = 0;
            count += 4;
        }
    }
    h = Mix(h, chunk);
    // The length tells apart keys whose last chunks look the same, since an unfilled slot is zero
    // just like a U+0000 unit.
    h = Mix(h, count + filled);
    // Only the low 32 bits are returned, so the shifts bring the high bits down into them.
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

template <class A, class B>
bool Equal(A a, B b)
{
    char16_t x = 0, y = 0;
    for (;;) {
        const bool moreA = a.Next(x), moreB = b.Next(y);
        if (moreA != moreB)
            return false;
        if (!moreA)
            return true;
        if (x != y)
            return false;
    }
}

} // namespace

std::uint32_t HashKey(TLineText line, const TMatchOptions& options)
{
    return WithCursor(line, options, [](auto cursor) { return Hash(cursor); });
}

bool KeysEqual(TLineText a, TLineText b, const TMatchOptions& options)
{
    // Lines met again (most lines of two versions of a file) are equal as
    // they stand, which is quicker to see.
    if (a == b)
        return true;
    // The cursors may differ in type, one over bytes and one over UTF-16 units, but both yield
    // char16_t.
    return WithCursor(a, options, [&](auto ca) {
        return WithCursor(b, options, [&](auto cb) { return Equal(ca, cb); });
    });
}

} // namespace matchkey

void AppendMatchKey(TLineText line, const TMatchOptions& options, std::u16string& out)
{
    if (options.Whitespace == TWhitespaceRule::Compare && !options.IgnoreCase) {
        line.AppendTo(out);
        return;
    }
    matchkey::WithCursor(line, options, [&](auto cursor) {
        char16_t unit = 0;
        while (cursor.Next(unit))
            out.push_back(unit);
    });
}

bool IsBlankLine(TLineText line, const TMatchOptions& options)
{
    // Without a whitespace rule a line of spaces is not blank; with one, an empty line passes the
    // loop below and is.
    if (options.Whitespace == TWhitespaceRule::Compare)
        return line.empty();
    for (size_t i = 0; i < line.size(); ++i)
        if (!matchkey::IsSpace(line[i]))
            return false;
    return true;
}

bool KeyIsFiner(const TMatchOptions& finer, const TMatchOptions& options)
{
    // Dropping trailing whitespace, then making every run one space, then
    // dropping every space: each key is the one before with more taken out.
    return finer.Whitespace <= options.Whitespace && (!finer.IgnoreCase || options.IgnoreCase);
}

bool LinesMatch(TLineText a, TLineText b, const TMatchOptions& options)
{
    if (options.Whitespace == TWhitespaceRule::Compare && !options.IgnoreCase)
        return a == b;
    return matchkey::KeysEqual(a, b, options);
}

} // namespace zw
