#pragma once

#include <functional>
#include <string_view>

namespace zw {

// Width in pixels of a text in some font.
using TMeasure = std::function<int(std::u16string_view)>;

} // namespace zw
