#pragma once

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

} // namespace zw::test
