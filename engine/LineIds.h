#pragma once
// Lines compared through small integer ids: equal lines get equal ids and
// different lines different ones (the table hashes but compares exactly), so
// the alignment of the ids is the alignment of the lines. Under match options
// "equal" is "the same match key".

#include "MatchOptions.h"
#include "base/LineStore.h"
#include "base/Strings.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zw {

struct LineIds {
    std::vector<std::uint32_t> First;
    std::vector<std::uint32_t> Second;
};

class TCancelToken;

// Throws ECancelled when cancel is set.
LineIds InternLines(const TStrings& first, const TStrings& second, const TCancelToken* cancel = nullptr);
LineIds InternLines(const TLineStore& first, const TLineStore& second, const TCancelToken* cancel = nullptr);
// From this many lines in both files on, the table's work is split over up
// to four threads, each over the lines whose hashes fall in its part:
// measured on a busy machine, a pair of 2M lines in all gained no time and
// spent twice the processor's, one of 8M gained a quarter.
inline constexpr size_t kInternApartLines = size_t(1) << 22;

// Equal ids exactly for lines that match under options (LinesMatch);
// apartFrom as above (tests make the split on small pairs).
LineIds InternLines(const TLineStore& first, const TLineStore& second, const TMatchOptions& options,
                    const TCancelToken* cancel = nullptr, size_t apartFrom = kInternApartLines);

// The same through ids the lines were given under a finer key: every two
// lines with one id there must match under options (no switch is finer
// than any, a whitespace rule finer than a later one of the list, and a key
// without -i finer than the same key with it; KeyIsFiner). Only one line of
// each finer id is hashed and looked up, the others take its new id. The
// ids are InternLines(first, second, options)'s; merged (if not null) tells
// whether any two finer ids became one (always, for a pair large enough to
// be interned apart): false leaves every equality as it was.
LineIds InternLines(const LineIds& finer, const TLineStore& first, const TLineStore& second,
                    const TMatchOptions& options, const TCancelToken* cancel = nullptr, bool* merged = nullptr);

// Ids over one table for any number of files (a three-way merge): equal ids
// exactly for lines that match under options and, unless a whitespace rule
// is on (which takes a line end for whitespace at the end of its line), end
// alike; a last line without an end differs from the same line with one.
// One vector of ids per file, in the order given.
std::vector<std::vector<std::uint32_t>> InternLinesWithEnds(std::span<const TLineStore* const> files,
                                                            const TMatchOptions& options,
                                                            const TCancelToken* cancel = nullptr);

} // namespace zw
