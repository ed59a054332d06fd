/*
 * Builds the two line containers the tests need from plain vectors, keeping the order; the list
 * comes back owned by the caller, the store by value.
 */
#pragma once

#include "base/LineStore.h"
#include "base/Strings.h"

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

} // namespace zw::test
