#pragma once
// Which characters of a row pair differ, and how: the marks the row painter
// draws with. Kept per pair while they stay useful, like the character
// comparisons they come from.

#include "MatchOptions.h"

#include <string_view>
#include <vector>

namespace zw {

class TCancelToken;

// One mark per code unit of first (firstMarks) and of second (secondMarks).
// With exact options a unit is Differs exactly when TCharComparer's walk
// does not pair it as equal; under options, units that pair only thanks to
// the options (another case, other whitespace) and whitespace the options
// drop are Ignored unless the other side has the same there.
// cancel (when given) ends the work with ECancelled once it is set.
void MarkCharacters(std::u16string_view first, std::u16string_view second, const TMatchOptions& options,
                    std::vector<TCharMark>& firstMarks, std::vector<TCharMark>& secondMarks,
                    const TCancelToken* cancel = nullptr);

} // namespace zw
