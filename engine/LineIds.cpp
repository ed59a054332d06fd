#include "LineIds.h"

#include <string_view>
#include <unordered_map>

namespace zw {

LineIds InternLines(const TStrings& first, const TStrings& second)
{
    LineIds ids;
    std::unordered_map<std::u16string_view, std::uint32_t> table;
    table.reserve(static_cast<size_t>(first.Count()) + static_cast<size_t>(second.Count()));
    auto intern = [&](const TStrings& lines, std::vector<std::uint32_t>& out) {
        out.reserve(static_cast<size_t>(lines.Count()));
        for (int i = 0; i < lines.Count(); ++i) {
            // The views point into the lists, which outlive the table.
            auto [it, added] = table.try_emplace(std::u16string_view(lines.Get(i)),
                                                 static_cast<std::uint32_t>(table.size()));
            out.push_back(it->second);
        }
    };
    intern(first, ids.First);
    intern(second, ids.Second);
    return ids;
}

} // namespace zw
