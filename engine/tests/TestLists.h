/*
 * Helpers for tests: two turn plain strings into the program's own list and store, keeping their
 * order, and one computes a longest common subsequence length to check results against.
 */
#pragma once

#include "base/LineStore.h"
#include "base/Strings.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zw::test {

inline std::unique_ptr<TStringList> MakeList(const std::vector<std::u16string>& lines)
{
    auto list = std::make_unique<TStringList>();
    for (const auto& s : lines)
        list->Add(s);
    return list;
}

inline TLineStore MakeStore(const std::vector<std::u16string>& lines)
{
    TLineStore store;
    for (const auto& s : lines)
        store.Add(s);
    return store;
}

// The length of a longest common subsequence, by the textbook recurrence.
inline size_t LcsLength(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    std::vector<size_t> row(b.size() + 1, 0);
    for (const auto x : a) {
        size_t diagonal = 0;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Keeps the previous row's value before it is overwritten, as the next column's
            // diagonal. For {5} against {5, 5} the result stays 1; reading the new row[1] instead
            // would give 2.
            const size_t up = row[j];
            row[j] = x == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = up;
        }
    }
    return row[b.size()];
}

} // namespace zw::test
