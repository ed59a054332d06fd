#pragma once
// One row of a line list: both sides of one alignment step, own side first.
//   8 hex digits own number, 4 hex digits own entry length, own entry,
//   8 hex digits other number, 4 hex digits other length, other entry.
// Digits are upper-case. An entry is the status character and the line text,
// or the filler "#" alone.
//
// An entry of 65535 code units or more does not fit four digits: its length
// field is "FFFF" followed by eight more digits holding the real length.
// Every row with shorter entries keeps the plain layout, so the own status is
// the 13th character there; read rows only through DecodeRow / RowStatus.

#include "base/LineStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zw {

class TStrings;

inline constexpr char16_t csFiller = u'#';

struct TRowSide {
    std::uint32_t Number = 0;
    std::u16string_view Entry;

    char16_t Status() const { return Entry.empty() ? char16_t(0) : Entry.front(); }
    std::u16string_view Text() const { return Entry.empty() ? Entry : Entry.substr(1); }
};

struct TDisplayRow {
    TRowSide Own;
    TRowSide Other;
};

// An entry given as its status character and line text (empty for "#").
struct TEntry {
    char16_t Status = csFiller;
    TLineText Text;
    size_t Size() const { return 1 + Text.size(); }
};

// Appends the encoded row to out.
void AppendRow(std::u16string& out, std::uint32_t ownNumber, TEntry own, std::uint32_t otherNumber, TEntry other);

std::u16string EncodeRow(std::uint32_t ownNumber, std::u16string_view ownEntry, std::uint32_t otherNumber,
                         std::u16string_view otherEntry);

// The same step seen from the other side: the two halves swapped.
std::u16string MirrorRow(std::u16string_view row);

// Views into row. A malformed or cut-off row never reads past its end: a
// field takes only the characters present, and a non-digit counts as 0.
TDisplayRow DecodeRow(std::u16string_view row);

// The own entry's status character (0 when the row has none), without
// decoding the other side.
char16_t RowStatus(std::u16string_view row);

// The status pair (left, right) of a row as the left list holds it.
inline void RowStatuses(std::u16string_view leftRow, char16_t& left, char16_t& right)
{
    const TDisplayRow r = DecodeRow(leftRow);
    left = r.Own.Status();
    right = r.Other.Status();
}

// A list row's two statuses (own, other) as the tag of a list whose rows
// are made on demand, so that a reader of statuses alone makes no row.
inline std::uint32_t StatusTag(char16_t own, char16_t other) { return (std::uint32_t(own) << 16) | other; }

// The same pair for row i of a list: from the list's tags when it has them,
// otherwise decoded from the row.
void RowStatuses(const TStrings& rows, int i, char16_t& own, char16_t& other);

} // namespace zw
