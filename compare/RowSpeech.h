#pragma once
// What a screen reader says about the comparison: a row of a list, the rows
// in view, and a step to a difference. Built from the typed rows one row at
// a time, so saying something about a row of a million costs no more than
// about a row of ten (a step reads the rows of the block it lands on).

#include "RowSource.h"

#include <cstdint>
#include <string>

namespace zw {

class TMoves;

// A row of one side's list: "Line 42, removed: int count = 0;" (changed,
// added, removed or equal; a blank line set aside by the match options
// reads as equal), "Line 7, equal" for an empty line, and "no line" for a
// filler. A moved line says where it went or came from in place of its
// status, as its tint does: "Line 120, moved to line 40: ...", "Line 40,
// moved from line 120: ...".
std::u16string RowName(const IRowSource& rows, TSide side, size_t row, const TMoves* moves = nullptr);

// The rows in view, 0-based first and count of visible rows (a partly
// visible last row counts): "rows 1,201 to 1,233 of 50,000"; "no rows".
std::u16string RowsInView(size_t first, size_t visible, size_t count);

// The block of differing rows that starts at row, found as block index of
// count: "Difference 3 of 12, lines 40 to 44" ("line 40" for one line). The
// lines are the side's own; a block with none of them (added lines seen
// from the left) gives the other side's.
std::u16string DifferenceText(const IRowSource& rows, TSide side, size_t row, int index, int count);

inline constexpr const char16_t* kNoMoreDifferences = u"No more differences";

} // namespace zw
