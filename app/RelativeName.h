#pragma once
// A file's name as seen from a folder, for a patch saved into that folder:
// patch run there finds the files by these names.

#include <string>

namespace zw {

// The part of path below folder, with "/" between its parts ("sub/a.txt"),
// when path lies in folder or below it (letters compared without case, as
// Windows names are); path as it is otherwise. Both names are full ones,
// "\\" or "/" between their parts.
std::u16string NameRelativeTo(const std::u16string& path, const std::u16string& folder);

} // namespace zw
