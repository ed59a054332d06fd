#include "Find.h"

#include "base/Cancel.h"
#include "engine/MatchOptions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace zw {

namespace {

bool IsWordUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    // Letters of other scripts count as word characters; their spaces do not.
    return !IsMatchSpace(c);
}

// One-byte units folded, looked up instead of folded one by one: most lines
// of most files are held a byte a unit.
const std::array<char16_t, 256>& ByteFolds()
{
    static const std::array<char16_t, 256> folds = [] {
        std::array<char16_t, 256> f{};
        for (int i = 0; i < 256; ++i)
            f[static_cast<size_t>(i)] = FoldCase(static_cast<char16_t>(i));
        return f;
    }();
    return folds;
}

// The query as it is looked for: folded unless case matters.
struct TPattern {
    std::u16string Text;
    bool Fold = false;
    bool WholeWord = false;
};

TPattern PatternOf(const TFindQuery& q)
{
    TPattern p{q.Text, !q.MatchCase, q.WholeWord};
    if (p.Fold)
        for (char16_t& c : p.Text)
            c = FoldCase(c);
    return p;
}

// The units that fold to c: c itself, and for an ASCII letter its other case
// (the only folds a one-byte unit has besides itself are looked up).
struct TFirstUnits {
    char16_t A, B;
};

TFirstUnits FirstUnitsOf(const TPattern& p)
{
    const char16_t first = p.Text[0];
    if (!p.Fold)
        return {first, first};
    for (int c = 0; c < 256; ++c)
        if (ByteFolds()[static_cast<size_t>(c)] == first && c != first)
            return {first, static_cast<char16_t>(c)};
    return {first, first};
}

// The next position at or after from where the first unit (in either of its
// forms) stands, or n. memchr and char_traits::find do the scanning: most
// positions are passed over without a look of their own.
size_t NextFirst(const unsigned char* s, size_t n, size_t from, const TFirstUnits& f)
{
    if (from >= n)
        return n;
    const auto scan = [&](char16_t c) -> size_t {
        if (c > 0xFF)
            return n;
        const void* hit = std::memchr(s + from, c, n - from);
        return hit ? static_cast<size_t>(static_cast<const unsigned char*>(hit) - s) : n;
    };
    const size_t a = scan(f.A);
    return f.B == f.A ? a : std::min(a, scan(f.B));
}

size_t NextFirst(const char16_t* s, size_t n, size_t from, const TFirstUnits& f)
{
    if (from >= n)
        return n;
    const auto scan = [&](char16_t c) -> size_t {
        const char16_t* hit = std::char_traits<char16_t>::find(s + from, n - from, c);
        return hit ? static_cast<size_t>(hit - s) : n;
    };
    const size_t a = scan(f.A);
    return f.B == f.A ? a : std::min(a, scan(f.B));
}

char16_t Folded(unsigned char c, bool fold) { return fold ? ByteFolds()[c] : c; }
char16_t Folded(char16_t c, bool fold)
{
    if (!fold)
        return c;
    return c < 0x100 ? ByteFolds()[c] : FoldCase(c);
}

// The first match at or after from in the n units of s.
template <class Unit>
size_t FindUnits(const Unit* s, size_t n, const TPattern& p, const TFirstUnits& first, size_t from)
{
    const size_t m = p.Text.size();
    if (m == 0 || m > n)
        return std::u16string_view::npos;
    const bool foldOthers = p.Fold && sizeof(Unit) > 1;
    for (size_t i = NextFirst(s, n - m + 1, from, first); i + m <= n; i = NextFirst(s, n - m + 1, i + 1, first)) {
        size_t k = 1;
        while (k < m && Folded(s[i + k], p.Fold) == p.Text[k])
            ++k;
        if (k < m)
            continue;
        if (p.WholeWord && ((i > 0 && IsWordUnit(s[i - 1])) || (i + m < n && IsWordUnit(s[i + m]))))
            continue;
        return i;
    }
    // A wide line's first unit may fold to the pattern's from beyond one
    // byte (a Greek or Cyrillic capital): those positions are looked at one
    // by one.
    if (foldOthers) {
        for (size_t i = from; i + m <= n; ++i) {
            if (s[i] < 0x100 || Folded(s[i], true) != p.Text[0])
                continue;
            size_t k = 1;
            while (k < m && Folded(s[i + k], true) == p.Text[k])
                ++k;
            if (k < m)
                continue;
            if (p.WholeWord && ((i > 0 && IsWordUnit(s[i - 1])) || (i + m < n && IsWordUnit(s[i + m]))))
                continue;
            return i;
        }
    }
    return std::u16string_view::npos;
}

size_t FindInText(TLineText line, const TPattern& p, const TFirstUnits& first, size_t from = 0)
{
    return line.Wide() ? FindUnits(line.Units(), line.size(), p, first, from)
                       : FindUnits(line.Bytes(), line.size(), p, first, from);
}

// Rows are read in slices: a backward search finds the last match of a
// slice, and the token is looked at between slices.
constexpr size_t kSlice = 4096;

} // namespace

size_t FindInLine(std::u16string_view line, const TFindQuery& query, size_t from)
{
    const TPattern p = PatternOf(query);
    return p.Text.empty() ? std::u16string_view::npos : FindInText(TLineText(line), p, FirstUnitsOf(p), from);
}

std::optional<TFindHit> FindRow(const IRowSource& rows, const TFindQuery& query, size_t from, bool forward,
                                const TCancelToken* cancel)
{
    const size_t count = rows.RowCount();
    if (query.Text.empty() || count == 0)
        return std::nullopt;
    const TPattern p = PatternOf(query);
    const TFirstUnits firstUnits = FirstUnitsOf(p);
    const bool start = from == kNoRow || from >= count;
    // The rows in the order they are searched, as [first, last) ranges of
    // the comparison; the second range is the wrap.
    struct TRange {
        size_t First, Last;
        bool Wrapped;
    };
    std::vector<TRange> ranges;
    if (forward) {
        if (start)
            ranges.push_back({0, count, false});
        else
            ranges = {{from + 1, count, false}, {0, from + 1, true}};
    } else {
        if (start)
            ranges.push_back({0, count, false});
        else
            ranges = {{0, from, false}, {from, count, true}};
    }
    const auto hitIn = [&](size_t row, TLineText left, TLineText right, bool wrapped) -> std::optional<TFindHit> {
        size_t at = FindInText(left, p, firstUnits);
        if (at != std::u16string_view::npos)
            return TFindHit{row, TSide::Left, at, p.Text.size(), wrapped};
        at = FindInText(right, p, firstUnits);
        if (at != std::u16string_view::npos)
            return TFindHit{row, TSide::Right, at, p.Text.size(), wrapped};
        return std::nullopt;
    };
    std::optional<TFindHit> found;
    for (const TRange& r : ranges) {
        if (forward) {
            for (size_t first = r.First; first < r.Last && !found; first += kSlice) {
                CheckCancel(cancel);
                rows.VisitRows(first, std::min(r.Last, first + kSlice), [&](size_t row, TLineText l, TLineText rt) {
                    found = hitIn(row, l, rt, r.Wrapped);
                    return !found;
                });
            }
        } else {
            for (size_t last = r.Last; last > r.First && !found; last -= std::min(kSlice, last - r.First)) {
                CheckCancel(cancel);
                const size_t first = last - std::min(kSlice, last - r.First);
                rows.VisitRows(first, last, [&](size_t row, TLineText l, TLineText rt) {
                    if (auto hit = hitIn(row, l, rt, r.Wrapped))
                        found = hit;  // the slice's last match wins
                    return true;
                });
            }
        }
        if (found)
            break;
    }
    return found;
}

} // namespace zw
