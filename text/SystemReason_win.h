#pragma once
// The system's text for a Windows error code, without the trailing break and
// full stop, as the message texts add their own.

#include <string>

namespace zw {

std::u16string SystemReason(unsigned long error);

} // namespace zw
