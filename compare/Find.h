#pragma once
// Finding text in a comparison's lines: both sides of each row, row by row
// from a starting row forwards or backwards, wrapping around at the end.
// Portable: the window's find box and go-to-line use it, tests drive it.

#include "RowSource.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zw {

class TCancelToken;

struct TFindQuery {
    std::u16string Text;
    bool MatchCase = false;  // otherwise simple case folding, as "Ignore case"
    bool WholeWord = false;  // no letter, digit or '_' just before or after
};

struct TFindHit {
    size_t Row = 0;
    TSide Side = TSide::Left;
    size_t Start = 0, Length = 0;  // in the line's UTF-16 code units
    bool Wrapped = false;          // found only after going round the end
};

// The first match in a line at or after from; npos when none.
size_t FindInLine(std::u16string_view line, const TFindQuery& query, size_t from = 0);

// The next row after `from` (forward) or before it (backward) with a match
// in either side's line, the left line's first; after the last row the
// search goes on from the first (before the first, from the last), up to
// and including `from` itself. from may be npos: no row selected, the whole
// comparison from its first (or last) row, with no wrap. None when no line
// matches or the query is empty.
inline constexpr size_t kNoRow = static_cast<size_t>(-1);
std::optional<TFindHit> FindRow(const IRowSource& rows, const TFindQuery& query, size_t from, bool forward,
                                const TCancelToken* cancel = nullptr);

} // namespace zw
