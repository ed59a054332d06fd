#pragma once
// The text a copy of selected rows puts on the clipboard: one side's lines
// of the rows, in order, with CR LF between them. A filler has no line and
// gives nothing, not even an empty line.

#include "RowSource.h"

#include <string>

namespace zw {

std::u16string CopyText(const IRowSource& rows, TSide side, size_t first, size_t last);

} // namespace zw
