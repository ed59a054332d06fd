#pragma once
// Lines compared through small integer ids: equal lines get equal ids and
// different lines different ones (the table hashes but compares exactly), so
// the alignment of the ids is the alignment of the lines. Under match options
// "equal" is "the same match key".

#include "MatchOptions.h"
#include "base/LineStore.h"
#include "base/Strings.h"

#include <cstdint>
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
// Equal ids exactly for lines that match under options (LinesMatch).
LineIds InternLines(const TLineStore& first, const TLineStore& second, const TMatchOptions& options,
                    const TCancelToken* cancel = nullptr);

} // namespace zw
