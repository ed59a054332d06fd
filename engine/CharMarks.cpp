#include "CharMarks.h"

#include "Aligner.h"
#include "MatchKey.h"
#include "base/Exception.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace zw {

namespace {

// The walk over code units, as TCharComparer takes it: a unit is Same
// exactly when the walk pairs it as equal.
void MarkExactly(std::u16string_view first, std::u16string_view second, std::vector<TCharMark>& firstMarks,
                 std::vector<TCharMark>& secondMarks, const AlignOptions& align)
{
    const std::vector<std::uint32_t> a(first.begin(), first.end()), b(second.begin(), second.end());
    firstMarks.reserve(first.size());
    secondMarks.reserve(second.size());
    for (EditOp op : AlignSequences(a, b, align)) {
        const TCharMark mark = op == EditOp::Equal ? TCharMark::Same : TCharMark::Differs;
        if (op != EditOp::Added)
            firstMarks.push_back(mark);
        if (op != EditOp::Removed)
            secondMarks.push_back(mark);
    }
}

// A line's match key with, for every key unit, the units it stands for.
struct Key {
    std::vector<std::uint32_t> Units;
    std::vector<std::uint32_t> Begin, End;  // [Begin[k], End[k]) of the line
    std::vector<std::int32_t> Partner;      // key unit of the other line paired equal, or -1
};

Key KeyOf(std::u16string_view line, const TMatchOptions& options)
{
    Key key;
    matchkey::WithCursor(line.data(), line.size(), options, [&](auto cursor) {
        char16_t unit = 0;
        while (cursor.Next(unit)) {
            key.Units.push_back(unit);
            key.Begin.push_back(static_cast<std::uint32_t>(cursor.Begin()));
            key.End.push_back(static_cast<std::uint32_t>(cursor.End()));
        }
    });
    key.Partner.assign(key.Units.size(), -1);
    return key;
}

std::u16string_view Span(std::u16string_view line, std::uint32_t begin, std::uint32_t end)
{
    return line.substr(begin, end - begin);
}

// The units of the gap before key unit k (k == size: after the last one):
// whitespace the options dropped.
std::pair<std::uint32_t, std::uint32_t> Gap(const Key& key, std::size_t k, std::size_t lineSize)
{
    const std::uint32_t from = k == 0 ? 0 : key.End[k - 1];
    const std::uint32_t to = k == key.Units.size() ? static_cast<std::uint32_t>(lineSize) : key.Begin[k];
    return {from, to};
}

// Marks one side: key units by their pairing, gaps by whether the other
// side has the identical gap between the same paired neighbours.
void MarkSide(std::u16string_view own, const Key& ownKey, std::u16string_view other, const Key& otherKey,
              std::vector<TCharMark>& marks)
{
    marks.assign(own.size(), TCharMark::Ignored);
    const std::size_t count = ownKey.Units.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::int32_t p = ownKey.Partner[k];
        TCharMark mark = TCharMark::Differs;
        if (p >= 0)
            mark = Span(own, ownKey.Begin[k], ownKey.End[k]) ==
                           Span(other, otherKey.Begin[static_cast<size_t>(p)], otherKey.End[static_cast<size_t>(p)])
                       ? TCharMark::Same
                       : TCharMark::Ignored;
        std::fill(marks.begin() + ownKey.Begin[k], marks.begin() + ownKey.End[k], mark);
    }
    for (std::size_t k = 0; k <= count; ++k) {
        const auto [from, to] = Gap(ownKey, k, own.size());
        if (from == to)
            continue;
        // The other side's gap between the partners of this gap's neighbours
        // (the line's start and end are partners of each other).
        const std::int64_t before = k == 0 ? -1 : ownKey.Partner[k - 1];
        const std::int64_t after =
            k == count ? static_cast<std::int64_t>(otherKey.Units.size()) : ownKey.Partner[k];
        if ((k > 0 && before < 0) || (k < count && after < 0) || after != before + 1)
            continue;
        const auto [otherFrom, otherTo] = Gap(otherKey, static_cast<std::size_t>(after), other.size());
        if (Span(own, from, to) == Span(other, otherFrom, otherTo))
            std::fill(marks.begin() + from, marks.begin() + to, TCharMark::Same);
    }
    // The two halves of a surrogate pair show one character: one mark.
    for (std::size_t i = 1; i < own.size(); ++i)
        if (own[i - 1] >= 0xD800 && own[i - 1] < 0xDC00 && own[i] >= 0xDC00 && own[i] < 0xE000)
            marks[i - 1] = marks[i] = std::max(marks[i - 1], marks[i]);
}

void MarkUnderOptions(std::u16string_view first, std::u16string_view second, const TMatchOptions& options,
                      std::vector<TCharMark>& firstMarks, std::vector<TCharMark>& secondMarks,
                      const AlignOptions& align)
{
    Key a = KeyOf(first, options), b = KeyOf(second, options);
    std::size_t i = 0, j = 0;
    for (EditOp op : AlignSequences(a.Units, b.Units, align)) {
        if (op == EditOp::Equal) {
            a.Partner[i] = static_cast<std::int32_t>(j);
            b.Partner[j] = static_cast<std::int32_t>(i);
        }
        i += op != EditOp::Added;
        j += op != EditOp::Removed;
    }
    MarkSide(first, a, second, b, firstMarks);
    MarkSide(second, b, first, a, secondMarks);
}

} // namespace

void MarkCharacters(std::u16string_view first, std::u16string_view second, const TMatchOptions& options,
                    std::vector<TCharMark>& firstMarks, std::vector<TCharMark>& secondMarks,
                    const TCancelToken* cancel)
{
    firstMarks.clear();
    secondMarks.clear();
    AlignOptions align;
    align.Cancel = cancel;
    try {
        if (options.Whitespace == TWhitespaceRule::Compare && !options.IgnoreCase)
            MarkExactly(first, second, firstMarks, secondMarks, align);
        else
            MarkUnderOptions(first, second, options, firstMarks, secondMarks, align);
    } catch (const std::bad_alloc&) {
        firstMarks.clear();
        secondMarks.clear();
        throw EOutOfMemory();
    }
}

} // namespace zw
