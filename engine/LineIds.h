#pragma once
// Lines compared through small integer ids: equal lines get equal ids and
// different lines different ones (the table hashes but compares exactly), so
// the alignment of the ids is the alignment of the lines.

#include "base/LineStore.h"
#include "base/Strings.h"

#include <cstdint>
#include <vector>

namespace zw {

struct LineIds {
    std::vector<std::uint32_t> First;
    std::vector<std::uint32_t> Second;
};

LineIds InternLines(const TStrings& first, const TStrings& second);
LineIds InternLines(const TLineStore& first, const TLineStore& second);

} // namespace zw
